/*
 * Drives a resource view on top of the landing pages controller and a fake server, covering
 * selection, filters, search, refresh, retry and stored filters. An action in the view changes the
 * controller's state, the controller sends a request, and the view shows the answer, so the tests
 * wait for settled() before they read the outcome. The preferences lie in a temporary directory
 * that lasts for the whole test, which lets a second view read what the first one stored. The view
 * belongs to the window a test holds, and view_ merely points to it.
 */
#include "quelva_ravureda/src/widgets/resource_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/quelva_ravureda/core/resource/landing_page_controller_fixture.h"
#include "tests/support/async_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;

class ResourceViewFilterTest : public LandingPageControllerTest {
 protected:
  void SetUp() override {
    // Runs first, because openList() builds its view on the controller of the base fixture.
    LandingPageControllerTest::SetUp();
    // The bar's menu is walked by its English texts.
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without a
    // place for its preferences.
    ASSERT_TRUE(dir_.isValid());
    store_ = std::make_unique<PreferencesStore>(dir_.filePath(QStringLiteral("prefs.ini")));
  }

  // The landing pages list as its screen makes it, in a window `width`
  // logical pixels wide.
  std::unique_ptr<QWidget> openList(int width = 900) {
    // The window becomes the parent of the view and the caller owns the window, so view_ may be
    // used only while the returned pointer lives.
    auto window = std::make_unique<QWidget>();
    ResourceViewFilters filters;
    filters.fields = {
        {.field = QStringLiteral("created_at"), .label = QStringLiteral("Created At"), .type = FilterFieldType::date},
        {.field = QStringLiteral("updated_at"), .label = QStringLiteral("Updated At"), .type = FilterFieldType::date}};
    filters.showSelectAll = true;
    filters.preferences = store_.get();
    view_ = makeResourceView<ProductLandingPageResourceController, quelva::ProductLandingPage>(
        *controller_, QStringLiteral("Search pages"),
        [](const std::optional<QList<quelva::ProductLandingPage>>& items, ProductLandingPageResourceController&) -> QWidget* {
          // A label with the number of records stands for the real list; records not loaded yet
          // count as 0.
          return new QLabel(QString::number(items ? items->size() : 0));
        },
        filters, window.get());
    window->resize(UiScale::instance().px(width), UiScale::instance().px(600));
    // The window has no layout, so the view must be given its size by hand, here and after a later
    // resize.
    view_->resize(window->size());
    window->show();
    // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
    // function that returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }

  QStringList loadedIds() const {
    QStringList ids;
    // value_or() returns a list of its own, which the loop keeps alive; before the first load it
    // is empty and no ids come out.
    for (const auto& page : controller_->state().items.value_or(QList<quelva::ProductLandingPage>{})) ids.append(page.id);
    return ids;
  }

  void TearDown() override {
    // The locale belongs to a shared instance, so English would otherwise leak into the tests that
    // run next.
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
    LandingPageControllerTest::TearDown();
  }

  // Declared before the store, so the directory is removed only after the store that uses a file
  // in it is gone.
  QTemporaryDir dir_;
  std::unique_ptr<PreferencesStore> store_;
  ResourceView* view_ = nullptr;
};

TEST_F(ResourceViewFilterTest, SelectAllTakesTheLoadedRecordsAndTheBarShowsTheFlag) {
  auto window = openList();
  // Both conditions are needed: the controller can be at rest while the view shows something other
  // than items.
  ASSERT_TRUE(waitUntil([&] { return settled() && view_->shown() == ResourceView::Shown::items; }));
  ResourceFilter* bar = view_->filterBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  ASSERT_NE(bar->selectAllBox(), nullptr);
  // The text of the box is the number of loaded records, not a fixed label.
  EXPECT_EQ(bar->selectAllBox()->text(), QString::number(loadedIds().size()));

  // A fatal failure inside a helper ends just the helper, so the macro is needed to stop the test
  // as well.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(bar->selectAllBox()));
  EXPECT_TRUE(view_->allSelected());
  const QStringList ids = loadedIds();
  // Compared as sets, since the order of a selection has no meaning.
  EXPECT_EQ(view_->selectedIds(), QSet<QString>(ids.begin(), ids.end()));
  ASSERT_NE(bar->selectAllBox(), nullptr);
  EXPECT_TRUE(bar->selectAllBox()->isChecked());

  QApplication::processEvents();
  test_support::keepScreenshot(window->grab().toImage(), QStringLiteral("resource_view_filter_row_en"));

  // While records are selected the selection bar stands in the filter row's
  // place: its cancel ends the selection and brings the row back.
  EXPECT_FALSE(bar->selectAllBox()->isVisible());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(
      view_->findChild<QToolButton*>(QStringLiteral("resourceCancelSelection"))));
  EXPECT_FALSE(view_->allSelected());
  EXPECT_TRUE(view_->selectedIds().isEmpty());

  // Another filter shows other records: the selection goes with the old ones.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(view_->filterBar()->selectAllBox()));
  ASSERT_TRUE(view_->allSelected());
  // Changing the filter must drop the selection by itself; nothing here clears it.
  view_->filterBar()->applyFilter(QStringLiteral("created_at"), QStringLiteral("2026-12-01T00:00:00.000"));
  ASSERT_TRUE(waitUntil([&] { return !view_->allSelected(); }));
  EXPECT_TRUE(view_->selectedIds().isEmpty());
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  // Checked after the new load has settled, so the box is read in its final state.
  EXPECT_FALSE(view_->filterBar()->selectAllBox()->isChecked());
}

TEST_F(ResourceViewFilterTest, BarFiltersTheController) {
  auto window = openList();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  view_->filterBar()->applyFilter(QStringLiteral("created_at"), QStringLiteral("2026-12-01T00:00:00.000"));
  ASSERT_TRUE(waitUntil([&] { return settled() && controller_->state().filters.savedFilter(); }));
  // applyFilter() was given a field and a value but no name, so this is the name the filter gets
  // by itself.
  EXPECT_EQ(controller_->state().filters.savedFilter()->name(), QStringLiteral("Custom Filter"));
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/product_landing_pages"));
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->rawQuery.contains("filterator="));
}

// From 600 on the row holds the bar, the search box and the menu; below it a
// search button stands for the box, and the open search takes the whole row.
TEST_F(ResourceViewFilterTest, TheFilterRowIsWideFrom600AndTheNarrowSearchOpensOverTheBar) {
  // 600 is the first wide width and 599 below the last narrow one, so the pair pins the limit from
  // both sides.
  auto window = openList(600);
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  const auto resize = [&](int width) {
    window->resize(UiScale::instance().px(width), UiScale::instance().px(600));
    // Both sizes go through px(), so the limits hold in logical pixels whatever the scale.
    view_->resize(window->size());
  };
  EXPECT_FALSE(view_->narrowRow());
  EXPECT_TRUE(view_->filterBar()->isVisible());
  EXPECT_TRUE(view_->searchField()->isVisible());
  EXPECT_LE(view_->searchField()->width(), UiScale::instance().px(200));
  EXPECT_FALSE(view_->searchButton()->isVisible());
  EXPECT_TRUE(view_->moreButton()->isVisible());

  resize(599);
  EXPECT_TRUE(view_->narrowRow());
  EXPECT_TRUE(view_->filterBar()->isVisible());
  EXPECT_FALSE(view_->searchField()->isVisible());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(view_->searchButton()));
  EXPECT_TRUE(view_->searchExpanded());
  EXPECT_FALSE(view_->filterBar()->isVisible());
  EXPECT_TRUE(view_->searchField()->isVisible());
  QTest::keyClicks(view_->searchField(), QStringLiteral("robe"));
  // The keys arrive one by one, so the wait is for the full word and not for the first search that
  // settles. A missing query reads as empty.
  ASSERT_TRUE(waitUntil([&] { return settled() && controller_->state().filters.searchQuery().value_or(QString()) == QStringLiteral("robe"); }));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(view_->searchCloseButton()));
  // Closing the search also clears it: the text goes at once, the controller's query follows and
  // is waited for below.
  EXPECT_TRUE(view_->searchField()->text().isEmpty());
  ASSERT_TRUE(waitUntil([&] { return settled() && controller_->state().filters.searchQuery().value_or(QString()).isEmpty(); }));
  EXPECT_TRUE(view_->filterBar()->isVisible());

  // "Refresh" of the more menu starts over at page 1.
  const qsizetype before = server().requests("GET", QStringLiteral("/v1/product_landing_pages")).size();
  ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenuOf(view_->moreButton(), common_views_test::entryNamed(QStringLiteral("resourceRefresh"))));
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/product_landing_pages")).size(), before + 1);
}

// The selection bar hands its actions the selected records that are loaded,
// never the ids of records that left the list.
TEST_F(ResourceViewFilterTest, ASelectionActionGetsTheSelectedLoadedRecordsOnly) {
  // Builds its own view, because openList() sets up neither selectable rows nor selection actions.
  auto window = std::make_unique<QWidget>();
  // Gets one entry per press of the action, so its size also shows that the action ran once.
  QList<QStringList> handed;
  ResourceViewConfig<ProductLandingPageResourceController, quelva::ProductLandingPage> config;
  config.searchHint = QStringLiteral("Search pages");
  ResourceViewFilters filters;
  filters.showSelectAll = true;
  config.filters = filters;
  config.selectable = true;
  config.selectionActions = {{QStringLiteral("Archive"), LineIcon::archive, false,
                              [&handed](const QList<quelva::ProductLandingPage>& pages) {
                                QStringList ids;
                                for (const auto& page : pages) ids.append(page.id);
                                handed.append(ids);
                              }}};
  view_ = makeResourceView<ProductLandingPageResourceController, quelva::ProductLandingPage>(*controller_, config,
                                                                                           window.get());
  window->resize(UiScale::instance().px(900), UiScale::instance().px(600));
  view_->resize(window->size());
  window->show();
  ASSERT_TRUE(waitUntil([&] { return settled() && view_->shown() == ResourceView::Shown::items; }));
  // The plain list: one checked box per selected row.
  auto* box = view_->findChild<QCheckBox*>(QStringLiteral("resourceRowCheck_lpg_003"));
  ASSERT_NE(box, nullptr);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(box));
  view_->toggleSelection(QStringLiteral("lpg_001"));
  // This id is not among the loaded records and plays the part of one that left the list.
  view_->toggleSelection(QStringLiteral("lpg_elsewhere"), true);
  // The count covers the ids lpg_003, lpg_001 and lpg_elsewhere, although just two of them can be
  // handed to an action.
  EXPECT_EQ(view_->selectionCount()->text(), QStringLiteral("3 selected"));
  EXPECT_TRUE(view_->selectionBar()->isVisible());
  EXPECT_FALSE(view_->filterBar()->isVisible());
  ASSERT_EQ(view_->selectionActionButtons().size(), 1);
  EXPECT_EQ(view_->selectionActionButtons()[0]->toolTip(), QStringLiteral("Archive"));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(view_->selectionActionButtons()[0]));
  ASSERT_EQ(handed.size(), 1);
  // The records come in list order, not in the order of selection: lpg_003 was picked first but
  // stands second.
  EXPECT_EQ(handed[0], (QStringList{QStringLiteral("lpg_001"), QStringLiteral("lpg_003")}));

  // Unchecking the last selected record brings the filter row back.
  view_->clearSelection();
  EXPECT_FALSE(view_->selectionBar()->isVisible());
  EXPECT_TRUE(view_->filterBar()->isVisible());
}

// A failed page shows the error panel; "Retry" starts over at page 1.
TEST_F(ResourceViewFilterTest, RetryStartsOverAtTheFirstPage) {
  // The failure is for one request, so the first load fails and the retry gets real records.
  server().overrideRoute("GET", QStringLiteral("/v1/product_landing_pages"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  auto window = openList();
  ASSERT_TRUE(waitUntil([&] { return settled() && view_->shown() == ResourceView::Shown::error; }));
  EXPECT_EQ(view_->retryButton()->text(), QStringLiteral("Retry"));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(view_->retryButton()));
  ASSERT_TRUE(waitUntil([&] { return settled() && view_->shown() == ResourceView::Shown::items; }));
  // The "&" matters: without it page=10 would match too.
  EXPECT_TRUE(server().lastRequest("GET", QStringLiteral("/v1/product_landing_pages"))->rawQuery.startsWith("page=1&"));
}

TEST_F(ResourceViewFilterTest, SavedFiltersAndPinsSurviveAReopenThroughThePreferences) {
  {
    // The block destroys the window and its view at the end, so the view opened after it has to
    // take its filters and pins from the preferences.
    auto window = openList();
    ResourceFilter* bar = view_->filterBar();
    bar->applyFilter(QStringLiteral("created_at"), QStringLiteral("2026-12-01T00:00:00.000"));
    // The filter just applied is the only one asked for, so it is the first active filter; pinning
    // it is what writes the preference checked below.
    bar->togglePin(bar->activeFilters()[0]);

    // An advanced filter kept on "Yes".
    ASSERT_NO_FATAL_FAILURE(
        common_views_test::chooseInMenuOf(bar->menuButton(), common_views_test::entryWithText(QStringLiteral("Advanced Filter"))));
    FilterBuilderDialog* builder = nullptr;
    // The assignment inside the condition keeps the dialog found by the last try, so builder is
    // set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (builder = bar->findChild<FilterBuilderDialog*>()) && builder->isVisible(); }));
    builder->builder()->nameField()->setText(QStringLiteral("December"));
    auto condition = std::make_shared<FilterCondition>();
    condition->field = QStringLiteral("updated_at");
    condition->operation = QueryOperation::greaterThan;
    condition->value = quelva::Json(QStringLiteral("2026-12-01T00:00:00.000"));
    // The condition goes straight into the root group of the builder, without clicks through its
    // fields.
    builder->builder()->rootGroup()->filters.append(condition);
    builder->submit();
    QPushButton* yes = nullptr;
    // Submitting leads to a question first, and the filter is kept after "Yes" is pressed.
    ASSERT_TRUE(waitUntil([&] {
      return (yes = bar->findChild<QPushButton*>(QStringLiteral("resourceFilterYes"))) && yes->isVisible();
    }));
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(yes));
    ASSERT_EQ(view_->savedFilters().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
  }
  // The stored text is compared exactly, so key order and the null entries count. The id is
  // "filterator_" followed by the field name.
  EXPECT_EQ(store_->get(filter_preferences::kResourcePinnedFilters),
            QStringLiteral(R"([{"id":"filterator_created_at","label":"Created At","icon":null,)"
                           R"("value":"2026-12-01T00:00:00.000","values":null}])"));

  auto window = openList();
  ASSERT_EQ(view_->savedFilters().size(), 1);
  EXPECT_EQ(view_->savedFilters()[0].name(), QStringLiteral("December"));
  // The single condition is still wrapped in its root group, which joins its members with "and".
  EXPECT_EQ(view_->savedFilters()[0].queryJson().dumpString(),
            QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"updated_at","operation":"greaterThan","value":"2026-12-01T00:00:00.000"}]}})"));
  // Built without a parent, so no widget would delete the menu and the unique_ptr has to.
  std::unique_ptr<QMenu> menu(view_->filterBar()->buildMenu(nullptr));
  // Saved filters come at the end of the menu, so the only one is the last action.
  EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("December"));
  // The pin comes back as a reminder of its value.
  ASSERT_EQ(view_->filterBar()->chips().size(), 1);
  EXPECT_TRUE(view_->filterBar()->chips()[0]->text().contains(QStringLiteral("2026-12-01")));
}

TEST_F(ResourceViewFilterTest, UnreadablePinsStartEmptyAndLeaveNoKeyBehind) {
  // One bad preference value and whether reading it should leave a message in the log.
  struct Row {
    const char* name;
    const char* stored;
    bool logged;
  };
  // The first value is a proper JSON array whose entries are plain strings, so it is dropped
  // quietly. The other two cannot be read as an array and are logged.
  const Row rows[] = {{"bare keys of earlier versions", R"(["filterator_created_at"])", false},
                      {"not JSON", "[{", true},
                      {"not an array", R"({"id":"x"})", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Written before the view is built, because the pins are read while it opens.
    store_->set(filter_preferences::kResourcePinnedFilters, QString::fromUtf8(row.stored));
    // A new capture for each row, started before the view opens, so a message of an earlier row
    // cannot satisfy this one.
    test_support::LogCapture log;
    auto window = openList();
    EXPECT_TRUE(view_->pinnedFilters().isEmpty());
    EXPECT_TRUE(view_->filterBar()->chips().isEmpty());
    // The bad value is removed, not just ignored, so the next opening does not meet it again.
    EXPECT_FALSE(store_->contains(filter_preferences::kResourcePinnedFilters));
    // Comparing with the flag checks both ways: the message must be there when expected and
    // missing when not.
    EXPECT_EQ(log.contains(QStringLiteral("❌ Failed to load pinned filters: ")), row.logged);
  }
}

}  // namespace
}  // namespace ravureda
