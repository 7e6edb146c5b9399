#include "quelva_ravureda/src/products/views/products_smart_filter_bar.h"

#include "quelva_ravureda/src/core/preferences_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::Json;

ProductListFilters withSavedQuery(const char* filtering) {
  return ProductListFilters().copyWith(
      {.savedFilter = SavedFilter(QStringLiteral("t"), QStringLiteral("Type"),
                                  Json::parse(QStringLiteral(R"({"filtering":%1})").arg(QString::fromUtf8(filtering))))});
}

TEST(ProductsSmartFilterBar, TypeIsInUseOnlyWhenTheFirstConditionIsOnType) {
  const struct {
    const char* filtering;
    bool inUse;
  } rows[] = {
      {R"({"condition":"and","filters":[{"field":"type","operation":"equals","value":"digital"}]})", true},
      {R"({"condition":"and","filters":[{"field":"status"},{"field":"type"}]})", false},
      {R"({"condition":"and","filters":[]})", false},
      {R"({"condition":"and","groups":[{"condition":"and","filters":[{"field":"type"}]}]})", false},
      {R"({"condition":"and","filters":[{"operation":"equals"}]})", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.filtering);
    EXPECT_EQ(productFilterChecker(QStringLiteral("type"), withSavedQuery(row.filtering)), row.inUse);
  }
  EXPECT_FALSE(productFilterChecker(QStringLiteral("type"), ProductListFilters()));
}

TEST(ProductsSmartFilterBar, DateSheetResultSetsOrClearsBothBoundsAndKeepsTheRest) {
  QTemporaryDir dir;
  PreferencesStore store(dir.filePath(QStringLiteral("prefs.ini")));
  ProductsSmartFilterBarParams params;
  params.filters = withSavedQuery(R"({"condition":"and"})").copyWith({.categoryId = QStringLiteral("cat_1")});
  params.savedFilters = {*params.filters.savedFilter()};
  std::optional<ProductListFilters> seen;
  params.onFiltersChanged = [&](const ProductListFilters& next) { seen = next; };
  ProductsSmartFilterBar bar(params, PinnedFiltersService(store));
  EXPECT_EQ(bar.bar()->visibleSavedFilterIds(), QStringList{QStringLiteral("t")});  // the applied one shows

  bar.applyDateRange(DateRange(QDateTime(QDate(2025, 3, 2), QTime(0, 0)), QDateTime(QDate(2025, 3, 3), QTime(23, 59, 59))));
  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->createdAfter() && seen->createdBefore());
  EXPECT_EQ(seen->categoryId(), QStringLiteral("cat_1"));
  params.filters = *seen;
  bar.setParams(params);
  bar.applyDateRange(std::nullopt);
  EXPECT_FALSE(seen->createdAfter() || seen->createdBefore());
  EXPECT_TRUE(seen->savedFilter());
}

}  // namespace
}  // namespace ravureda
