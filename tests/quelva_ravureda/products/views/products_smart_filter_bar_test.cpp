/*
 * Checks how the products filter bar reads a saved filter, what it reports when the date range
 * changes, and how it names the ready-made filters. Filters go in through the params and come out
 * through onFiltersChanged; the test then passes them back with setParams(), as the bar's owner
 * would. Preferences live in a temporary directory, so pinned filters from elsewhere play no part.
 * The last test also changes the interface language, which is global state, and so has to guard
 * it.
 */
#include "quelva_ravureda/src/products/views/products_smart_filter_bar.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/products/list/models/product_ready_filters.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravureda {
namespace {


// The argument is the JSON object placed under "filtering", not the whole query:
// {"condition":"and"} becomes {"filtering":{"condition":"and"}}.
ProductListFilters withSavedQuery(const char* filtering) {
  return ProductListFilters().copyWith(
      {.savedFilter = SavedFilter(QStringLiteral("t"), QStringLiteral("Type"),
                                  quelva::Json::parse(QStringLiteral(R"({"filtering":%1})").arg(QString::fromUtf8(filtering))))});
}

// Only the field of the first top-level condition decides. With status first and type second the
// answer is false, and a type condition inside a group is not looked at. An empty list or a
// condition without a field also gives false.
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
  // The category and the saved filter are there to show that a change of dates leaves both alone.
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
  // The reported filters are handed back so that the clearing below starts from a bar that holds
  // both dates.
  params.filters = *seen;
  bar.setParams(params);
  // No range means no bounds: both dates are cleared together, never one alone.
  bar.applyDateRange(std::nullopt);
  EXPECT_FALSE(seen->createdAfter() || seen->createdBefore());
  EXPECT_TRUE(seen->savedFilter());
}

// The ready-made filters show their names in the interface's language, on
// the applied one's chip and in the menu, while the list keeps the stored
// Arabic names.
TEST(ProductsSmartFilterBar, ReadyFiltersShowTheirNamesInTheLanguage) {
  // Declared first so that it is destroyed last, after the bar and the store.
  const test_support::KeptGlobalStates kept;
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  QTemporaryDir dir;
  PreferencesStore store(dir.filePath(QStringLiteral("prefs.ini")));
  ProductsSmartFilterBarParams params;
  params.savedFilters = ProductReadyFilters::getAll();
  params.filters = ProductListFilters().copyWith({.savedFilter = ProductReadyFilters::publishedProducts()});
  ProductsSmartFilterBar bar(params, PinnedFiltersService(store));
  // Lets pending events run before the bar's children are looked up.
  test_support::drainEvents();
  const auto* chip = bar.findChild<QWidget*>(QStringLiteral("savedFilterChip"));
  ASSERT_TRUE(chip);
  QStringList chipTexts;
  // The chip may hold more than one button, so all their texts are gathered and the name only has
  // to be among them.
  for (const QPushButton* button : chip->findChildren<QPushButton*>()) chipTexts << button->text();
  EXPECT_TRUE(chipTexts.contains(QStringLiteral("Published products"))) << chipTexts.join(u'|').toStdString();
  const auto* row = bar.findChild<QWidget*>(QStringLiteral("savedFilterItem_ready_draft"));
  ASSERT_TRUE(row);
  ASSERT_TRUE(row->findChild<QPushButton*>());
  EXPECT_EQ(row->findChild<QPushButton*>()->text(), QStringLiteral("Drafts"));
  // Relies on the drafts filter being second in the list that getAll() returns.
  EXPECT_EQ(params.savedFilters.at(1).name(), QStringLiteral("المسودات"));
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
}

}  // namespace
}  // namespace ravureda
