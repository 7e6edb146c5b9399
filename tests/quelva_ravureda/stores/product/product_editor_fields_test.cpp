// The checks of the editor's main fields in English, and the one number
// reader that the checks and the fields' handlers share.

#include "quelva_ravureda/src/stores/views/product/product_editor_fields.h"

#include "quelva/core/number.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace ravureda {
namespace {

// Each row runs one field's whole check list over raw text, and the result is the single message
// shown, or nothing when the text passes.
TEST(ProductEditorRules, FieldChecks) {
  const auto en = test_support::runTask(buildTranslations(AppLocale::en));
  // Unscoped on purpose of the output below: it streams as an int, so a failing price row prints
  // 2.
  enum FieldKind { name, description, price, discount };
  struct Case {
    FieldKind field;
    QString text;
    std::optional<QString> message;
  };
  const QString empty = QStringLiteral("This field cannot be empty.");
  const QString numeric = QStringLiteral("Value must be numeric.");
  // Both limits are inclusive: 255 characters and 1000000 pass, 256 and 1000001 do not. Blank text
  // fails a name or a price but passes for a description or a discount.
  const std::vector<Case> cases{
      {name, QStringLiteral("   "), empty},
      {name, QString(255, u'x'), std::nullopt},
      {name, QString(256, u'x'), QStringLiteral("Value must have a length less than or equal to 255.")},
      {description, QString(), std::nullopt},
      {description, QString(256, u'x'), QStringLiteral("Value must have a length less than or equal to 255.")},
      {price, QString(), empty},
      {price, QStringLiteral("12a"), numeric},
      {price, QStringLiteral("1000000"), std::nullopt},
      {price, QStringLiteral("1000001"), QStringLiteral("Value must be less than or equal to 1000000.")},
      {price, QStringLiteral("-1"), QStringLiteral("Value must be greater than or equal to 0.")},
      {price, QStringLiteral("1299.5"), std::nullopt},
      {discount, QStringLiteral("  "), std::nullopt},
      {discount, QStringLiteral("x"), numeric},
      {discount, QStringLiteral("-1"), QStringLiteral("Value must be greater than or equal to 0.")},
  };
  for (const Case& c : cases) {
    // The last branch takes whatever is left, so a new kind without its own branch would run the
    // discount checks.
    const QList<FieldCheck> checks = c.field == name          ? productNameChecks()
                                     : c.field == description ? productDescriptionChecks()
                                     : c.field == price       ? productPriceChecks()
                                                              : productDiscountChecks();
    // The cut to 20 characters keeps the 256-character rows from flooding a failure message.
    EXPECT_EQ(runFieldChecks(checks, c.text, *en), c.message) << c.field << " " << c.text.left(20).toStdString();
  }

  // The handlers read the text with the same reader: a whole number stays whole.
  EXPECT_EQ(readFieldNumber(QStringLiteral(" 1500 ")), std::optional<quelva::Number>(1500));
  EXPECT_TRUE(readFieldNumber(QStringLiteral("1500"))->isInteger());
  // The written form decides, not the value: 1300.0 reads as real although it has no fraction.
  EXPECT_TRUE(readFieldNumber(QStringLiteral("1300.0"))->isReal());
  EXPECT_EQ(readFieldNumber(QStringLiteral("12a")), std::nullopt);
  // Empty and malformed text both read as nullopt; only the checks tell them apart, as the price
  // rows show.
  EXPECT_EQ(readFieldNumber(QString()), std::nullopt);
}

}  // namespace
}  // namespace ravureda
