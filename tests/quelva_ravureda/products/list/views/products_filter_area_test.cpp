// The pure parts of the products filter area: the product type read from the
// active saved filter, the date label and the products' date chooser (its
// Apply, presets on the test clock and Cancel).

#include "quelva_ravureda/src/products/list/views/products_filter_area.h"

#include "quelva_ravureda/src/products/views/products_smart_filter_bar.h"

#include "quelva/core/json.h"
#include "timing/test_clock.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

QDateTime productsAreaAt(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

struct ProductTypeCase {
  const char* name;
  const char* query;
  std::optional<quelva::ProductType> type;
  // Kept apart from type because the two can differ: a condition on type with the value "other"
  // marks the key active but selects no product type.
  bool typeKeyActive;
};

class ProductsSelectedTypeTest : public ::testing::TestWithParam<ProductTypeCase> {};

// Both functions get the same filters, so each case shows where they agree and where they part.
TEST_P(ProductsSelectedTypeTest, ReadsTheFirstConditionOnType) {
  ProductListFiltersChange change;
  change.savedFilter = SavedFilter(QStringLiteral("s"), QStringLiteral("Mine"), quelva::Json::parse(QString::fromUtf8(GetParam().query)));
  const ProductListFilters filters = ProductListFilters().copyWith(change);
  EXPECT_EQ(selectedProductType(filters), GetParam().type);
  EXPECT_EQ(productFilterChecker(QStringLiteral("type"), filters), GetParam().typeKeyActive);
}

INSTANTIATE_TEST_SUITE_P(
    Products, ProductsSelectedTypeTest,
    ::testing::Values(
        ProductTypeCase{"Equals", R"({"filtering":{"filters":[{"field":"type","operation":"equals","value":"physical"}]}})",
                        quelva::ProductType::physical, true},
        // The operation is not read: "not physical" still marks Physical.
        ProductTypeCase{"NotEquals", R"({"filtering":{"filters":[{"field":"type","operation":"notEquals","value":"physical"}]}})",
                        quelva::ProductType::physical, true},
        ProductTypeCase{"NoSuchType", R"({"filtering":{"filters":[{"field":"type","operation":"equals","value":"other"}]}})",
                        std::nullopt, true},
        ProductTypeCase{"OtherField", R"({"filtering":{"filters":[{"field":"status","operation":"equals","value":"draft"}]}})",
                        std::nullopt, false},
        ProductTypeCase{"NoFilters", R"({"filtering":{"filters":[]}})", std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProductsTypeFilter, IsTheTemporarySavedFilterOfTheType) {
  const SavedFilter digital = productTypeFilter(quelva::ProductType::digital);
  EXPECT_EQ(digital.id(), QStringLiteral("temp_type_digital"));
  // Compared as text, so the order of the keys and the compact form count, not just the content.
  EXPECT_EQ(digital.queryText(),
            QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"type","operation":"equals","value":"digital"}]}})"));
}

TEST(ProductsDateFilter, LabelsTheTwoDaysAndTheChooserReportsAsTheProductsScreenWants) {
  ProductListFiltersChange change;
  change.createdAfter = quelva::DateTime::fromQDateTime(productsAreaAt(2025, 5, 1));
  change.createdBefore = quelva::DateTime::fromQDateTime(productsAreaAt(2025, 5, 7, 23, 59, 59));
  // Only the month and day enter the label, month first; the 23:59:59 of the upper bound does not
  // push it to 05/08.
  EXPECT_EQ(productsDateFilterLabel(ProductListFilters().copyWith(change)), QStringLiteral("05/01 - 05/07"));

  // An entry of nullopt is a report that there is no range, which differs from no report at all.
  QList<std::optional<DateRange>> reports;
  bool cancelled = false;
  DateRangePickerContent picker([&](std::optional<DateRange> range) { reports.append(range); }, std::nullopt,
                                std::nullopt, nullptr, productsDateRangeOptions());
  picker.setOnCancel([&] { cancelled = true; });
  // No times: the whole days.
  picker.setStartDate(QDate(2025, 5, 1));
  picker.setEndDate(QDate(2025, 5, 7));
  picker.apply();
  // Without times the range runs from 00:00:00 on the first day to 23:59:59 on the last, so May 7
  // is wholly included.
  EXPECT_EQ(reports.last(), DateRange(productsAreaAt(2025, 5, 1), productsAreaAt(2025, 5, 7, 23, 59, 59)));
  picker.setEndTime(QTime(14, 30));
  picker.apply();
  // A chosen end time covers its whole minute: 14:30 is reported as 14:30:59.
  EXPECT_EQ(reports.last()->second, productsAreaAt(2025, 5, 7, 14, 30, 59));
  picker.cancel();
  EXPECT_TRUE(cancelled);
  // The two reports come from the two apply() calls; cancel() goes through its own callback and
  // adds none.
  EXPECT_EQ(reports.size(), 2);

  // The ends open apart: a start alone is shown, and Apply then reports none.
  DateRangePickerContent startOnly([&](std::optional<DateRange> range) { reports.append(range); },
                                   productsAreaAt(2025, 5, 1, 9, 0), std::nullopt, nullptr, productsDateRangeOptions());
  EXPECT_EQ(startOnly.startDate(), QDate(2025, 5, 1));
  startOnly.apply();
  // The report before this one held a range, so nullopt here proves that apply() did report, and
  // without the lone start.
  EXPECT_EQ(reports.last(), std::nullopt);
}

TEST(ProductsDateFilter, PresetsFollowTheTestClock) {
  timing::TestClock clock;
  // Converts through milliseconds since the epoch, so a local date and time given here is read
  // back as the same local date and time.
  const auto setNow = [&](const QDateTime& at) {
    clock.setWallTime(std::chrono::system_clock::time_point(std::chrono::milliseconds(at.toMSecsSinceEpoch())));
  };
  QList<std::optional<DateRange>> reports;
  // Made before the clock is first set and used for both presets, so the current time has to be
  // read when a preset is selected, not when the picker is built.
  DateRangePickerContent picker([&](std::optional<DateRange> range) { reports.append(range); }, std::nullopt,
                                std::nullopt, nullptr, productsDateRangeOptions());
  setNow(productsAreaAt(2025, 1, 1, 8));
  // A preset reports at once, without apply(). From January 1, 2025 at 08:00 it steps back over
  // the year's end to the whole of December 31, 2024.
  picker.selectPreset(2);  // yesterday
  EXPECT_EQ(reports.last(), DateRange(productsAreaAt(2024, 12, 31), productsAreaAt(2024, 12, 31, 23, 59, 59)));
  setNow(productsAreaAt(2025, 3, 9, 9));  // a Sunday
  picker.selectPreset(6);                 // this week
  // Weeks start on Monday: from Sunday, March 9 the start goes back six days to March 3. A week
  // starting on Sunday would give March 9 itself.
  EXPECT_EQ(reports.last()->first, productsAreaAt(2025, 3, 3));
}

}  // namespace
}  // namespace ravureda
