/*
 * Runs the pin service on a real preferences store kept in an ini file of a temporary directory.
 * One test saves through a first store and loads through a second one opened on the same path, so
 * the pins have to outlive the store that took them. The other puts hand-written texts under the
 * two keys and shows that a bad text under one key costs just that key its pins and leaves a log
 * line.
 */
#include "quelva_ravureda/src/widgets/filter/pinned_filters_service.h"

#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "tests/support/log_capture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

class PinnedFiltersServiceTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath(QStringLiteral("prefs.ini")); }
  QTemporaryDir dir_;
};

TEST_F(PinnedFiltersServiceTest, PinsSurviveARestart) {
  {
    PreferencesStore store(path());
    PinnedFiltersService(store).saveAll({QStringLiteral("status"), QStringLiteral("date")}, {QStringLiteral("sf_1")});
  }
  PreferencesStore reopened(path());
  const PinnedFilters pins = PinnedFiltersService(reopened).loadAll();
  EXPECT_EQ(pins.pinnedFilters, (QSet<QString>{QStringLiteral("status"), QStringLiteral("date")}));
  EXPECT_EQ(pins.pinnedSavedFilters, QSet<QString>{QStringLiteral("sf_1")});
}

TEST_F(PinnedFiltersServiceTest, UnreadableKeyLoadsEmptyAndLeavesTheOtherKey) {
  PreferencesStore store(path());
  test_support::LogCapture log;
  const PinnedFiltersService service(store);
  EXPECT_TRUE(service.loadAll().pinnedFilters.isEmpty());  // absent
  // Valid JSON of the wrong shape: an object where a list is expected.
  store.set(filter_preferences::kPinnedFilters, QStringLiteral("{\"not\":\"a list\"}"));
  // The number 1 is no reason to reject the list; it loads as the text "1".
  store.set(filter_preferences::kPinnedSavedFilters, QStringLiteral("[1,\"sf_2\"]"));
  const PinnedFilters pins = service.loadAll();
  EXPECT_TRUE(pins.pinnedFilters.isEmpty());
  EXPECT_EQ(pins.pinnedSavedFilters, (QSet<QString>{QStringLiteral("1"), QStringLiteral("sf_2")}));
  EXPECT_TRUE(log.contains(QStringLiteral("❌ Failed to load pinned filters: ")));
  store.set(filter_preferences::kPinnedSavedFilters, QStringLiteral("[broken"));
  EXPECT_TRUE(service.loadPinnedSavedFilters().isEmpty());
  EXPECT_TRUE(log.contains(QStringLiteral("❌ Failed to load pinned saved filters: ")));
}

}  // namespace
}  // namespace ravureda
