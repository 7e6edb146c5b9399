/*
 * Tests the smart filter bar against a host made of plain members: the config reads them, and its
 * callbacks write the new lists, toggles and refreshes back. Pins take another road, through a
 * preferences store in a temporary file, which lets a second bar see what a first one pinned.
 * Deletion is answered by a timer set beforehand, because a modal dialog waits for it. The last
 * test covers loading saved filters from the store, with the notice, the log line and the text
 * that stays when they can't be read.
 */
#include "quelva_ravureda/src/widgets/filter/smart_filter_bar.h"

#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "quelva_ravureda/src/widgets/filter/saved_filters_store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"
#include "tests/support/log_capture.h"

#include <QApplication>
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace ravureda {
namespace {


// The id "a" gives the name "Filter a". Two calls with the same id build equal filters, which lets
// a test name one without holding the object from the list.
SavedFilter barSavedFilter(const QString& id) {
  return SavedFilter(id, QStringLiteral("Filter ") + id,
                     quelva::Json::parse(QStringLiteral(R"({"filtering":{"condition":"and"}})")));
}

// Answers the next modal dialog's delete button.
void confirmNextDeletion() {
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      if (auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("deleteFilterConfirm")))
        common_views_test::pressOnScreen(confirm);
  });
}

class SmartFilterBarTest : public ::testing::Test {
 protected:
  // The saved filters and the active id are copied at the call, whereas isFilterActive looks at
  // `activeKeys` each time it is asked. A change to the first two reaches a bar only through a new
  // config.
  SmartFilterBarConfig config() {
    SmartFilterBarConfig c;
    c.filterKeys = {QStringLiteral("date"), QStringLiteral("status"), QStringLiteral("tag")};
    c.isFilterActive = [this](const QString& key) { return activeKeys.contains(key); };
    c.buildFilter = [](const QString& key) { return new QPushButton(key); };
    c.savedFilters = savedFilters;
    c.activeSavedFilterId = activeId;
    c.onSavedFiltersChanged = [this](const QList<SavedFilter>& next) { savedFilters = next; };
    c.onSavedFilterToggled = [this](const SavedFilter& f, bool on) {
      // Logged as id and state, such as "b:off", so one comparison checks the filter, the
      // direction and the number of calls.
      toggles.append(QStringLiteral("%1:%2").arg(f.id(), on ? "on" : "off"));
      if (on)
        activeId = f.id();
      else
        activeId.reset();
    };
    c.onRefresh = [this] { ++refreshes; };
    return c;
  }

  // Declared before the store, so the directory exists when the store is opened and is removed
  // after the store has gone.
  QTemporaryDir dir;
  PreferencesStore store{dir.filePath(QStringLiteral("prefs.ini"))};
  QStringList activeKeys;
  QList<SavedFilter> savedFilters{barSavedFilter("a"), barSavedFilter("b"), barSavedFilter("c")};
  std::optional<QString> activeId;
  QStringList toggles;
  int refreshes = 0;
};

TEST_F(SmartFilterBarTest, ChipsShowWhatIsInUseOrPinnedAndPinsAreSharedThroughTheStore) {
  activeKeys = {QStringLiteral("tag")};
  activeId = QStringLiteral("b");
  {
    SmartFilterBar bar(config(), PinnedFiltersService(store));
    EXPECT_EQ(bar.visibleFilterKeys(), QStringList{QStringLiteral("tag")});
    EXPECT_EQ(bar.visibleSavedFilterIds(), QStringList{QStringLiteral("b")});
    bar.toggleFilterPin(QStringLiteral("date"));
    bar.toggleSavedFilterPin(QStringLiteral("c"));
    bar.toggleSavedFilterPin(QStringLiteral("gone"));  // an id this list lacks stays stored, unseen
    // The order is that of filterKeys in the config: date comes before tag although tag was
    // showing first.
    EXPECT_EQ(bar.visibleFilterKeys(), (QStringList{"date", "tag"}));
  }
  // Nothing is in use any more, so whatever the second bar shows must come from the stored pins.
  activeKeys.clear();
  activeId.reset();
  SmartFilterBar another(config(), PinnedFiltersService(store));
  EXPECT_EQ(another.visibleFilterKeys(), QStringList{QStringLiteral("date")});
  EXPECT_EQ(another.visibleSavedFilterIds(), QStringList{QStringLiteral("c")});
  EXPECT_TRUE(another.pinnedSavedFilters().contains(QStringLiteral("gone")));
}

TEST_F(SmartFilterBarTest, DeletingTheActiveSavedFilterStopsItFilteringAndDropsItsPin) {
  activeId = QStringLiteral("b");
  SmartFilterBar bar(config(), PinnedFiltersService(store));
  bar.toggleSavedFilterPin(QStringLiteral("b"));
  // Set up first, since deleteSavedFilter asks for confirmation and the checks right after it
  // expect the answer to have been given.
  confirmNextDeletion();
  // A freshly built filter with the same id, not the one in the list, so the bar can't go by
  // object identity.
  bar.deleteSavedFilter(barSavedFilter("b"));
  EXPECT_EQ(savedFilters.size(), 2);
  EXPECT_EQ(toggles, QStringList{QStringLiteral("b:off")});
  EXPECT_FALSE(activeId);
  EXPECT_FALSE(PinnedFiltersService(store).loadPinnedSavedFilters().contains(QStringLiteral("b")));
  // At least one refresh; the exact number is left open, as deleting both changes the list and
  // stops the filter.
  EXPECT_GE(refreshes, 1);
}

TEST_F(SmartFilterBarTest, MenuCountsTheSavedFiltersOrInvitesToCreateOne) {
  const auto& t = LocaleSettings::instance().currentTranslations().filterBuilder().smartBar();
  const auto labelTexts = [](const QMenu* menu) {
    QStringList texts;
    for (const QLabel* label : menu->findChildren<QLabel*>()) texts.append(label->text());
    return texts;
  };
  SmartFilterBar bar(config(), PinnedFiltersService(store));
  // Pending events run before the labels are read, here and again after setConfig.
  test_support::drainEvents();
  EXPECT_TRUE(labelTexts(bar.menu()).contains(t.advancedFilters() + QStringLiteral(" (3)")));
  EXPECT_TRUE(labelTexts(bar.menu()).contains(t.allFilters()));
  SmartFilterBarConfig none = config();
  none.savedFilters.clear();
  none.filterKeys.clear();
  bar.setConfig(none);
  test_support::drainEvents();
  EXPECT_FALSE(labelTexts(bar.menu()).contains(t.allFilters()));
  // The list is searched for whole texts, so the title must now stand without a count; "(0)" would
  // fail.
  EXPECT_TRUE(labelTexts(bar.menu()).contains(t.advancedFilters()));
  EXPECT_TRUE(bar.menu()->findChild<QAction*>(QStringLiteral("noSavedFilters")));
}

TEST_F(SmartFilterBarTest, TogglingAndCreatingGoThroughTheHost) {
  SmartFilterBarConfig c = config();
  // Stands in for the host's editor and returns the new filter at once; the optional leaves room
  // for a host that creates none.
  c.onCreateSavedFilter = [](QWidget*) { return std::optional(barSavedFilter("new")); };
  SmartFilterBar bar(c, PinnedFiltersService(store));
  bar.toggleSavedFilter(savedFilters[0]);
  EXPECT_EQ(toggles, QStringList{QStringLiteral("a:on")});
  bar.createSavedFilter();
  ASSERT_EQ(savedFilters.size(), 4);
  EXPECT_EQ(savedFilters.last().id(), QStringLiteral("new"));
  // One refresh for the toggle and one for the new filter.
  EXPECT_EQ(refreshes, 2);
}

TEST_F(SmartFilterBarTest, UnreadableStoredSavedFiltersAreLoggedAndShownAsNone) {
  test_support::LogCapture log;
  timing::TestClock clock;
  // The queue is shared by the whole process, so a notice left by another test could be taken for
  // this one. It is cleared again below, before the window that shows the notice is destroyed.
  SnackBarQueue::instance().clear();
  QWidget window;
  window.resize(900, 600);
  window.show();
  // Valid JSON, but the entry has no query, and that one entry makes the whole list load as empty.
  store.set(filter_preferences::kOrdersSavedFilters, QStringLiteral(R"([{"id":"a","name":"x"}])"));
  EXPECT_TRUE(loadSavedFilters(store, filter_preferences::kOrdersSavedFilters, &window).isEmpty());
  SnackBarView* shown = SnackBarQueue::instance().current();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->findChild<QLabel*>(QStringLiteral("snackBarText"))->text(),
            LocaleSettings::instance().currentTranslations().filterBuilder().savedFiltersUnreadable());
  SnackBarQueue::instance().clear();
  EXPECT_TRUE(log.contains(QStringLiteral("Failed to load saved filters (orders_saved_filters)")));
  // The stored text stays for the merchant to recover.
  EXPECT_TRUE(store.get(filter_preferences::kOrdersSavedFilters)->contains(QStringLiteral("\"id\":\"a\"")));
  storeSavedFilters(store, filter_preferences::kOrdersSavedFilters, savedFilters);
  // After a good list is stored over the bad text, all three filters come back equal and in order,
  // and no window is needed.
  EXPECT_EQ(loadSavedFilters(store, filter_preferences::kOrdersSavedFilters, nullptr), savedFilters);
}

}  // namespace
}  // namespace ravureda
