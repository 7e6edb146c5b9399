/*
 * Runs the text check of a custom field over a table of cases, and separately checks how stored
 * times are read back as hours and minutes. A row of the table becomes a field and a typed value,
 * and the message that comes back is compared with the one in the row. The time test shares
 * nothing with the table.
 */
#include "quelva_ravureda/src/orders/update/custom_field_input.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/translation_catalog.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::CustomFieldType;

struct TextCheckCase {
  const char* name;
  CustomFieldType type;
  bool required;
  const char* pattern;
  const char* value;
  const char* problem;  // empty: passes
};

class CustomFieldTextCheckTest : public ::testing::TestWithParam<TextCheckCase> {};

TEST_P(CustomFieldTextCheckTest, FirstFailingCheckGivesTheMessage) {
  quelva::CustomField field;
  field.type = GetParam().type;
  field.required = GetParam().required;
  // With an empty pattern the field's regexPattern is left untouched, so those rows exercise the
  // required and type checks alone.
  if (*GetParam().pattern) field.regexPattern = QString::fromUtf8(GetParam().pattern);
  // The Arabic tables: the messages are written as the merchants of the
  // platform's own forms know them.
  static const std::unique_ptr<Translations> arabic = test_support::runTask(buildTranslations(AppLocale::ar));
  const auto problem = customFieldTextProblem(field, QString::fromUtf8(GetParam().value), *arabic);
  // A missing problem is folded into an empty string, which lets one comparison serve both the
  // passing and the failing rows.
  EXPECT_EQ(problem.value_or(QString()), QString::fromUtf8(GetParam().problem));
}

// A pattern needs to match only somewhere in the value: "\d" accepts "a1b", while "^\d+$" refuses
// "12a" because of its own anchors. Blank counts as no value, so a single space passes that same
// pattern when the field is optional.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomFieldTextCheckTest,
    ::testing::Values(TextCheckCase{"required_blank", CustomFieldType::text, true, "", "  ", "هذا الحقل مطلوب"},
                      TextCheckCase{"optional_blank_passes_pattern", CustomFieldType::text, false, "^\\d+$", " ", ""},
                      TextCheckCase{"pattern_miss", CustomFieldType::text, false, "^\\d+$", "12a", "القيمة غير صحيحة"},
                      TextCheckCase{"pattern_anywhere", CustomFieldType::text, false, "\\d", "a1b", ""},
                      TextCheckCase{"email_bad", CustomFieldType::email, false, "", "a@b", "البريد الإلكتروني غير صحيح"},
                      TextCheckCase{"email_good", CustomFieldType::email, false, "", "Nadia.B@Shop.dz", ""},
                      TextCheckCase{"phone_spaces_inside", CustomFieldType::phone, false, "", "0550 12", "رقم الهاتف غير صحيح"},
                      TextCheckCase{"phone_padded", CustomFieldType::phone, false, "", " 0550123456 ", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CustomFieldValueTest, StoredTimesReadAsHoursAndMinutes) {
  EXPECT_EQ(customFieldTimeText(quelva::Json(QStringLiteral("9:5"))), QStringLiteral("09:05"));
  // Seconds are dropped, not rounded.
  EXPECT_EQ(customFieldTimeText(quelva::Json(QStringLiteral("14:30:00"))), QStringLiteral("14:30"));
  // An hour that is no number reads as 0, but a text without a colon gives no time at all.
  EXPECT_EQ(customFieldTimeText(quelva::Json(QStringLiteral("x:30"))), QStringLiteral("00:30"));
  EXPECT_EQ(customFieldTimeText(quelva::Json(QStringLiteral("1430"))), std::nullopt);
  EXPECT_EQ(customFieldTimeText(quelva::Json()), std::nullopt);
}

}  // namespace
}  // namespace ravureda
