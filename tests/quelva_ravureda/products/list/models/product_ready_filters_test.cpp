// The ready-made product filters: their stored JSON, the date bounds written
// in local time from the process clock, the merge into a stored list, and
// the names they show in each language.

#include "quelva_ravureda/src/products/list/models/product_ready_filters.h"

#include "quelva/core/date_time.h"
#include "quelva_ravureda/i18n/strings.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

// Checks the ready filters as data and as shown text: exact JSON for some of them, the order of
// the whole list, the date bounds, the merge with stored filters and the shown names. Each table
// row holds a pointer to the function that makes the filter, so the filter is built when its test
// runs and not when the table is set up. The date and language tests work through process-wide
// state, the clock and LocaleSettings, because the filter functions take no arguments.
struct ReadyFilterCase {
  const char* name;
  SavedFilter (*make)();
  const char* json;
};

class ProductReadyFilterJsonTest : public ::testing::TestWithParam<ReadyFilterCase> {};

TEST_P(ProductReadyFilterJsonTest, WritesItsStoredForm) {
  // The whole text is compared, so key order, the lack of spaces and the unescaped Arabic letters
  // are all part of the stored form.
  EXPECT_EQ(GetParam().make().toJson().dumpString().toStdString(), GetParam().json);
}

// Low stock is two conditions joined by "and": above 0 and at most 10, so a stock of 10 matches
// and a stock of 0 does not. An "ordering" member is written only for the best sellers here, and
// the has_media value is a JSON false, not a text.
INSTANTIATE_TEST_SUITE_P(
    Ready, ProductReadyFilterJsonTest,
    ::testing::Values(
        ReadyFilterCase{"Draft", &ProductReadyFilters::draftProducts,
                        R"({"id":"ready_draft","name":"المسودات","queryJson":{"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"draft"}]}}})"},
        ReadyFilterCase{"LowStock", &ProductReadyFilters::lowStockProducts,
                        R"({"id":"ready_low_stock","name":"مخزون منخفض","queryJson":{"filtering":{"condition":"and","filters":[{"field":"stock","operation":"greaterThan","value":0},{"field":"stock","operation":"lessOrEqual","value":10}]}}})"},
        ReadyFilterCase{"BestSellers", &ProductReadyFilters::bestSellers,
                        R"({"id":"ready_best_sellers","name":"الأكثر مبيعًا","queryJson":{"filtering":{"condition":"and","filters":[{"field":"sold","operation":"greaterThan","value":0}]},"ordering":[{"field":"sold","dir":"desc"}]}})"},
        ReadyFilterCase{"WithoutMedia", &ProductReadyFilters::productsWithoutMedia,
                        R"({"id":"ready_without_media","name":"بدون وسائط","queryJson":{"filtering":{"condition":"and","filters":[{"field":"has_media","operation":"equals","value":false}]}}})"},
        ReadyFilterCase{"Digital", &ProductReadyFilters::digitalProducts,
                        R"({"id":"ready_digital","name":"منتجات رقمية","queryJson":{"filtering":{"condition":"and","filters":[{"field":"type","operation":"equals","value":"digital"}]}}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProductReadyFiltersTest, AllFourteenInTheirOrder) {
  QStringList ids;
  for (const SavedFilter& filter : ProductReadyFilters::getAll()) ids.append(filter.id());
  // The position in getAll is part of what is checked, so a new ready filter needs its id added
  // here at its place.
  EXPECT_EQ(ids, (QStringList{"ready_published", "ready_draft", "ready_out_of_stock", "ready_low_stock",
                              "ready_in_stock", "ready_best_sellers", "ready_recently_added", "ready_recently_updated",
                              "ready_with_media", "ready_with_variants", "ready_physical", "ready_digital",
                              "ready_service", "ready_without_media"}));
}

// Reads the value of the first condition only, which is where the two date filters keep their
// bound.
QString readyBound(const SavedFilter& filter) {
  return filter.queryJson().value(QStringLiteral("filtering")).value(QStringLiteral("filters")).at(0).value(QStringLiteral("value")).toString();
}

TEST(ProductReadyFiltersTest, DateBoundsAreLocalTextsOfTheClockWithMicrosecondsWhenThere) {
  const quelva::DateTime at = quelva::DateTime::local(2025, 3, 31, 10, 20, 30, 123, 456);
  // The clock is set to a local time with 123 milliseconds and 456 microseconds, so that the
  // fraction shows up in the bounds.
  timing::TestClock clock(timing::WallTime(std::chrono::microseconds(at.microsecondsSinceEpoch())));
  // Recently added reaches back 30 days, from 31 March to 1 March, and recently updated 7 days, to
  // 24 March. The time of day stays 10:20:30.123456.
  EXPECT_EQ(readyBound(ProductReadyFilters::recentlyAdded()), QStringLiteral("2025-03-01T10:20:30.123456"));
  EXPECT_EQ(readyBound(ProductReadyFilters::recentlyUpdated()), QStringLiteral("2025-03-24T10:20:30.123456"));
  // Taking off the 456 microseconds leaves whole milliseconds, and the fraction is then written
  // with three digits instead of six.
  clock.setWallTime(timing::WallTime(std::chrono::microseconds(at.microsecondsSinceEpoch() - 456)));
  EXPECT_EQ(readyBound(ProductReadyFilters::recentlyUpdated()), QStringLiteral("2025-03-24T10:20:30.123"));
}

TEST(ProductReadyFiltersTest, MissingOnesGoInFrontAndNoneMissingWritesNothing) {
  QList<SavedFilter> stored = ProductReadyFilters::getAll();
  const SavedFilter mine(QStringLiteral("mine"), QStringLiteral("Mine"), quelva::Json::object());
  stored.prepend(mine);
  // No value means there is nothing to write back. A filter of the merchant's own in the list does
  // not count as a difference.
  EXPECT_FALSE(withMissingReadyFilters(stored).has_value());

  // With the merchant's filter at 0 and ready_published at 1, ready_draft is at index 2.
  stored.removeAt(2);  // ready_draft
  const std::optional<QList<SavedFilter>> merged = withMissingReadyFilters(stored);
  ASSERT_TRUE(merged.has_value());
  // Removing one of the 15 leaves 14, and the merge puts the missing one back.
  ASSERT_EQ(merged->size(), 15);
  // The missing filter goes ahead of everything, even the merchant's own filter, and not back to
  // its place in the ready order.
  EXPECT_EQ(merged->at(0).id(), QStringLiteral("ready_draft"));
  EXPECT_EQ(merged->at(1), mine);
}

// The stored name stays Arabic in every language (the stored list is data);
// the shown name follows the language until the merchant renames the filter.
TEST(ProductReadyFiltersTest, StoredNamesStayWhileTheShownOnesFollowTheLanguage) {
  const test_support::KeptGlobalStates kept;
  const SavedFilter published = ProductReadyFilters::publishedProducts();
  // Only the name differs from the ready filter. The id and the query are the same, so the changed
  // name alone must stop the translation.
  SavedFilter renamed(published.id(), QStringLiteral("Vitrine"), published.queryJson());
  // The opposite case: the name is the stored one of ready_draft, but the id is not a ready id.
  const SavedFilter mine(QStringLiteral("mine"), QStringLiteral("المسودات"), quelva::Json::object());
  struct Case {
    AppLocale locale;
    const char* shown;
  };
  for (const Case& c : {Case{AppLocale::ar, "المنتجات المنشورة"}, Case{AppLocale::en, "Published products"},
                        Case{AppLocale::fr, "Produits publiés"}}) {
    // setLocale gives back a task, which is run here before any name is read.
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    // The filter is made anew in each language to show that the name it would be stored with does
    // not depend on the language at that moment.
    EXPECT_EQ(ProductReadyFilters::publishedProducts().name(), QStringLiteral("المنتجات المنشورة"));
    EXPECT_EQ(shownSavedFilterName(published), QString::fromUtf8(c.shown));
    EXPECT_EQ(shownSavedFilterName(renamed), QStringLiteral("Vitrine"));
    // A filter of the merchant's own under a ready filter's name keeps it.
    EXPECT_EQ(shownSavedFilterName(mine), QStringLiteral("المسودات"));
  }
  // The loop ends in French and the language belongs to the one LocaleSettings instance, so it is
  // set to Arabic again.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
}

}  // namespace
}  // namespace ravureda
