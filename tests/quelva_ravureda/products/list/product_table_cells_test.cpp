// What the products table's cells show: the columns of a width, the price
// lines and the stock level with its colour.

#include "quelva_ravureda/src/products/list/models/product_table_cells.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace ravureda {
namespace {

using Col = ProductColumn;

// Reduces the specs to their column ids, so the width tests compare which columns are shown and in
// which order, and leave the measures of each spec aside.
QList<Col> columnsAt(double width) {
  QList<Col> out;
  for (const ProductColumnSpec& spec : activeProductColumns(width)) out.append(spec.column);
  return out;
}

// The limits 500, 960 and 1280 belong to the wider class: 499 still lacks the price and 500 has
// it. Each limit is checked from both sides, so moving one by a single pixel fails here.
TEST(ProductTableColumns, EachWidthClassAddsTheNextColumnAndTheMenuEndsEveryRow) {
  const QList<Col> narrow{Col::selection, Col::picture, Col::name, Col::actions};
  EXPECT_EQ(columnsAt(499), narrow);
  EXPECT_EQ(columnsAt(500), (QList<Col>{Col::selection, Col::picture, Col::name, Col::price, Col::actions}));
  EXPECT_EQ(columnsAt(959), columnsAt(500));
  EXPECT_EQ(columnsAt(960),
            (QList<Col>{Col::selection, Col::picture, Col::name, Col::price, Col::stock, Col::actions}));
  EXPECT_EQ(columnsAt(1279), columnsAt(960));
  const QList<Col> all{Col::selection, Col::picture, Col::name, Col::price, Col::stock, Col::status, Col::actions};
  EXPECT_EQ(columnsAt(1280), all);
  EXPECT_EQ(columnsAt(2500), all);
}

// The 1400 only picks the seven columns; 1136 is the space shared out. 1136 - 136 leaves 1000 for
// ten flex parts, so the name gets 400 and the others 200 each.
TEST(ProductTableColumns, FixedCellsKeepTheirWidthAndFlexSharesTheRest) {
  // 40 + 56 + 40 fixed; 4:2:2:2 of the remaining 1000.
  const QList<int> widths = productColumnWidths(activeProductColumns(1400), 1136);
  EXPECT_EQ(widths, (QList<int>{40, 56, 400, 200, 200, 200, 40}));
}

// The fragment is spliced in after a trailing comma, so it must hold at least one member and end
// without a comma. It may name price again: the price tests rely on the later value replacing the
// 0.
quelva::Product productWith(const char* json) {
  quelva::Json value = quelva::Json::parse(QByteArray(
      R"({"id":"p1","createdAt":"2026-01-01T00:00:00.000Z","updatedAt":"2026-01-01T00:00:00.000Z","slug":"p1","name":"P","storeId":"s1","media":[],"price":0,)") + json + "}");
  return quelva::Product::fromJson(value);
}

// An empty ratio or colour is an expectation of its own: the level must then carry none, which
// differs from a ratio of 0.
struct StockCase {
  const char* name;
  const char* json;
  QString text;
  bool bar;
  std::optional<double> ratio;
  std::optional<QColor> colour;
};

class ProductStockLevelTest : public ::testing::TestWithParam<StockCase> {};

// The presence of the ratio is asserted before its value, because reading an empty optional is
// undefined. The tolerance of 0.005 lets 0.833 stand for 100 / 120.
TEST_P(ProductStockLevelTest, RatioAndColour) {
  const StockCase& c = GetParam();
  const ProductStockLevel level = productStockLevel(productWith(c.json));
  EXPECT_EQ(level.text, c.text);
  EXPECT_EQ(level.hasBar, c.bar);
  ASSERT_EQ(level.ratio.has_value(), c.ratio.has_value());
  if (c.ratio) { EXPECT_NEAR(*level.ratio, *c.ratio, 0.005); }
  EXPECT_EQ(level.colour, c.colour);
}

const QColor kDarkRed(0xB7, 0x1C, 0x1C), kRed(0xF4, 0x43, 0x36), kGreen(0x4C, 0xAF, 0x50);

// Without metadata the ratio is taken against 120: 30 / 120 = 0.25. An initialStock replaces that,
// as text or as number: 9 / 50 = 0.18 is dark red, while 10 / 50 = 0.2 is already red. A stock of
// -10 against -5 would give 2 and is held at 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductStockLevelTest,
    ::testing::Values(StockCase{"DefaultInitialThirty", R"("stock":30)", "30", true, 0.25, kRed},
                      StockCase{"DefaultInitialHundred", R"("stock":100)", "100", true, 0.833, kGreen},
                      StockCase{"DefaultInitialReached", R"("stock":120)", "120", true, std::nullopt, std::nullopt},
                      StockCase{"TextInitialNine", R"("stock":9,"metadata":{"initialStock":"50"})", "9", true, 0.18, kDarkRed},
                      StockCase{"NumberInitialTen", R"("stock":10,"metadata":{"initialStock":50})", "10", true, 0.2, kRed},
                      // Empty, not moving: a ratio of 0 without a colour.
                      StockCase{"Negative", R"("stock":-3)", "-3", true, 0.0, std::nullopt},
                      StockCase{"NegativeInitialBelowTheStock", R"("stock":-10,"metadata":{"initialStock":-5})", "-10",
                                true, 1.0, std::nullopt},
                      StockCase{"NoStock", R"("stock":null)", "", false, std::nullopt, std::nullopt},
                      StockCase{"UnreadableInitial", R"("stock":5,"metadata":{"initialStock":"many"})", "5", false,
                                std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProductPriceLines, DiscountShowsAsASecondLineInThePlainNumbersWithoutGrouping) {
  const test_support::KeptGlobalStates kept;
  // In English, where a grouped form would write "12,300".
  const AppLocale before = LocaleSettings::instance().currentLocale();
  // The change of locale is a task; it has to finish before the first price is formatted.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  // The first line is the price after the discount, 12500 - 200 = 12300. The left-to-right mark
  // keeps the minus in front of the digits inside right-to-left text.
  EXPECT_EQ(productPriceLines(productWith(R"("price":12500,"discount":200)"), QStringLiteral("DA")),
            (ProductPriceLines{QStringLiteral("12300DA"), QStringLiteral("\u200E-200DA")}));
  // A discount of 0 gives no second line, rather than one reading -0DA.
  EXPECT_EQ(productPriceLines(productWith(R"("price":1500,"discount":0)"), QStringLiteral("DA")),
            (ProductPriceLines{QStringLiteral("1500DA"), std::nullopt}));
  // Fractions are kept, and an empty currency adds nothing after the number.
  EXPECT_EQ(productPriceLines(productWith(R"("price":1500.5)"), QString()),
            (ProductPriceLines{QStringLiteral("1500.5"), std::nullopt}));
  // The expectations above do not return early, so this line is reached even when one of them
  // fails.
  test_support::runTask(LocaleSettings::instance().setLocale(before));
}

TEST(ProductToolExtra, TheVoiceOverCarriesItsPrompt) {
  quelva::Store store;
  store.id = QStringLiteral("s1");
  store.name = QStringLiteral("Atlas");
  const quelva::Product product = productWith(R"("price":1)");
  const QVariantMap image = productToolExtra(store, product, false);
  // QVariantMap sorts its keys, so the expected list is alphabetical, whatever the order of
  // insertion.
  EXPECT_EQ(image.keys(), (QStringList{"initialProductId", "initialProductName", "initialStoreId", "initialStoreName"}));
  const QVariantMap voice = productToolExtra(store, product, true);
  // The prompt is compared character for character, up to the Arabic letter at its end, so a
  // change of wording has to be made here too.
  EXPECT_EQ(voice.value("initialPrompt").toString(),
            QStringLiteral("generate clean non professional voice over in algeria dardja -3asima style- it must be "
                           "atleast 15s, spear almost in french accent exept for R speak it as arabic \u0631"));
}

}  // namespace
}  // namespace ravureda
