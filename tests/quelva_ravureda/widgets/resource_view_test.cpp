#include "quelva_ravureda/src/widgets/resource_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"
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
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::Json;
using test_support::waitUntil;

class ResourceViewFilterTest : public LandingPageControllerTest {
 protected:
  void SetUp() override {
    LandingPageControllerTest::SetUp();
    // The bar's menu is walked by its English texts.
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    ASSERT_TRUE(dir_.isValid());
    store_ = std::make_unique<PreferencesStore>(dir_.filePath(QStringLiteral("prefs.ini")));
  }

  // The landing pages list as its screen makes it, in a window `width`
  // logical pixels wide.
  std::unique_ptr<QWidget> openList(int width = 900) {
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
          return new QLabel(QString::number(items ? items->size() : 0));
        },
        filters, window.get());
    window->resize(UiScale::instance().px(width), UiScale::instance().px(600));
    view_->resize(window->size());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }

  QStringList loadedIds() const {
    QStringList ids;
    for (const auto& page : controller_->state().items.value_or(QList<quelva::ProductLandingPage>{})) ids.append(page.id);
    return ids;
  }

  void TearDown() override {
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
    LandingPageControllerTest::TearDown();
  }

  QTemporaryDir dir_;
  std::unique_ptr<PreferencesStore> store_;
  ResourceView* view_ = nullptr;
};

TEST_F(ResourceViewFilterTest, SelectAllTakesTheLoadedRecordsAndTheBarShowsTheFlag) {
  auto window = openList();
  ASSERT_TRUE(waitUntil([&] { return settled() && view_->shown() == ResourceView::Shown::items; }));
  ResourceFilter* bar = view_->filterBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  ASSERT_NE(bar->selectAllBox(), nullptr);
  EXPECT_EQ(bar->selectAllBox()->text(), QString::number(loadedIds().size()));

  bar->selectAllBox()->click();
  EXPECT_TRUE(view_->allSelected());
  const QStringList ids = loadedIds();
  EXPECT_EQ(view_->selectedIds(), QSet<QString>(ids.begin(), ids.end()));
  ASSERT_NE(bar->selectAllBox(), nullptr);
  EXPECT_TRUE(bar->selectAllBox()->isChecked());

  QApplication::processEvents();
  test_support::keepScreenshot(window->grab().toImage(), QStringLiteral("resource_view_filter_row_en"));

  bar->selectAllBox()->click();
  EXPECT_FALSE(view_->allSelected());
  EXPECT_TRUE(view_->selectedIds().isEmpty());

  // Another filter shows other records: the selection goes with the old ones.
  view_->filterBar()->selectAllBox()->click();
  ASSERT_TRUE(view_->allSelected());
  view_->filterBar()->applyFilter(QStringLiteral("created_at"), QStringLiteral("2026-12-01T00:00:00.000"));
  ASSERT_TRUE(waitUntil([&] { return !view_->allSelected(); }));
  EXPECT_TRUE(view_->selectedIds().isEmpty());
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  EXPECT_FALSE(view_->filterBar()->selectAllBox()->isChecked());
}

TEST_F(ResourceViewFilterTest, BarFiltersTheControllerAndIsOnlyShownFromDesktopWidths) {
  auto window = openList();
  ASSERT_TRUE(waitUntil([&] { return settled(); }));
  view_->filterBar()->applyFilter(QStringLiteral("created_at"), QStringLiteral("2026-12-01T00:00:00.000"));
  ASSERT_TRUE(waitUntil([&] { return settled() && controller_->state().filters.savedFilter(); }));
  EXPECT_EQ(controller_->state().filters.savedFilter()->name(), QStringLiteral("Custom Filter"));
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/product_landing_pages"));
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->rawQuery.contains("filterator="));

  window->resize(UiScale::instance().px(599), UiScale::instance().px(600));
  view_->resize(window->size());
  EXPECT_FALSE(view_->filterBar()->isVisible());
  window->resize(UiScale::instance().px(600), UiScale::instance().px(600));
  view_->resize(window->size());
  EXPECT_TRUE(view_->filterBar()->isVisible());
}

TEST_F(ResourceViewFilterTest, SavedFiltersAndPinsSurviveAReopenThroughThePreferences) {
  {
    auto window = openList();
    ResourceFilter* bar = view_->filterBar();
    bar->applyFilter(QStringLiteral("created_at"), QStringLiteral("2026-12-01T00:00:00.000"));
    bar->togglePin(bar->activeFilters()[0]);

    // An advanced filter kept on "Yes".
    std::unique_ptr<QMenu> menu(bar->buildMenu(nullptr));
    QAction* advanced = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == QStringLiteral("Advanced Filter")) advanced = action;
    ASSERT_NE(advanced, nullptr);
    advanced->trigger();
    FilterBuilderDialog* builder = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (builder = bar->findChild<FilterBuilderDialog*>()) && builder->isVisible(); }));
    builder->builder()->nameField()->setText(QStringLiteral("December"));
    auto condition = std::make_shared<FilterCondition>();
    condition->field = QStringLiteral("updated_at");
    condition->operation = QueryOperation::greaterThan;
    condition->value = Json(QStringLiteral("2026-12-01T00:00:00.000"));
    builder->builder()->rootGroup()->filters.append(condition);
    builder->submit();
    QPushButton* yes = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (yes = bar->findChild<QPushButton*>(QStringLiteral("resourceFilterYes"))) && yes->isVisible();
    }));
    yes->click();
    ASSERT_EQ(view_->savedFilters().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
  }
  EXPECT_EQ(store_->get(filter_preferences::kResourcePinnedFilters),
            QStringLiteral(R"([{"id":"filterator_created_at","label":"Created At","icon":null,)"
                           R"("value":"2026-12-01T00:00:00.000","values":null}])"));

  auto window = openList();
  ASSERT_EQ(view_->savedFilters().size(), 1);
  EXPECT_EQ(view_->savedFilters()[0].name(), QStringLiteral("December"));
  EXPECT_EQ(view_->savedFilters()[0].queryJson().dumpString(),
            QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"updated_at","operation":"greaterThan","value":"2026-12-01T00:00:00.000"}]}})"));
  std::unique_ptr<QMenu> menu(view_->filterBar()->buildMenu(nullptr));
  EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("December"));
  // The pin comes back as a reminder of its value.
  ASSERT_EQ(view_->filterBar()->chips().size(), 1);
  EXPECT_TRUE(view_->filterBar()->chips()[0]->text().contains(QStringLiteral("2026-12-01")));
}

TEST_F(ResourceViewFilterTest, UnreadablePinsStartEmptyAndLeaveNoKeyBehind) {
  struct Row {
    const char* name;
    const char* stored;
    bool logged;
  };
  const Row rows[] = {{"bare keys of earlier versions", R"(["filterator_created_at"])", false},
                      {"not JSON", "[{", true},
                      {"not an array", R"({"id":"x"})", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    store_->set(filter_preferences::kResourcePinnedFilters, QString::fromUtf8(row.stored));
    test_support::LogCapture log;
    auto window = openList();
    EXPECT_TRUE(view_->pinnedFilters().isEmpty());
    EXPECT_TRUE(view_->filterBar()->chips().isEmpty());
    EXPECT_FALSE(store_->contains(filter_preferences::kResourcePinnedFilters));
    EXPECT_EQ(log.contains(QStringLiteral("❌ Failed to load pinned filters: ")), row.logged);
  }
}

}  // namespace
}  // namespace ravureda
