/*
 * Runs the store, product and template pickers against a fake HTTP platform and checks what they
 * hand back when a record is tapped or the panel is closed. A test starts a picker as a pending
 * task, waits for its panel, clicks inside it, then waits for the task to finish and reads its
 * value. The fixture owns the client, the repositories, the in-memory stores and the clock that
 * moves the panel's slide. The requests recorded by the fake server tell which page, search text
 * and store were asked for. The last test needs no fixture and compares tile colours with a table.
 */
#include "quelva_ravureda/src/widgets/record_pickers.h"

#include "quelva/core/http_client.h"
#include "quelva/product_landing_page_templates/product_landing_page_template_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/config/theme/color_scheme.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/model_tile.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::waitUntil;

// Keeps its data in public fields, so a test can fill them before a picker runs and read
// afterwards what the picker passed to setCurrentStore().
class FixedPickerStores final : public PickerStores {
 public:
  [[nodiscard]] QList<quelva::Store> stores() const override { return stores_; }
  [[nodiscard]] std::optional<quelva::Store> currentStore() const override { return current_; }
  void setCurrentStore(const quelva::Store& store) override { current_ = store; }

  QList<quelva::Store> stores_;
  std::optional<quelva::Store> current_;
};

quelva::Store pickerStore(const QString& id, const QString& name, std::optional<QString> logo = std::nullopt) {
  quelva::Store store;
  store.id = id;
  store.name = name;
  store.logoUrl = std::move(logo);
  return store;
}

using test_support::PendingTask;

class RecordPickersTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // The client comes first because both repositories are built on it. Members are destroyed in
    // reverse order of declaration, so the repositories also go before the client.
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    products_ = std::make_unique<quelva::ProductRepository>(*http_);
    templates_ = std::make_unique<quelva::ProductLandingPageTemplateRepository>(*http_);
    // The first logo is three blanks and the second is absent. Both stores must still get a row
    // with their name.
    stores_.stores_ = {pickerStore(QStringLiteral("sto_atlas01"), QStringLiteral("Atlas Mode"), QStringLiteral("   ")),
                       pickerStore(QStringLiteral("sto_sahel02"), QStringLiteral("Sahel Shop"))};
  }

  // Hands out plain pointers to members of the fixture, which keeps ownership, so a picker must
  // finish before the test ends.
  [[nodiscard]] RecordPickerServices services() { return {&stores_, products_.get(), templates_.get()}; }

  // The open panel, once it has slid to its place.
  PanelRoute* openPanel(common_views_test::CommonViewsWindow& screen) {
    PanelRoute* open = nullptr;
    // The result of the wait is not checked here: if no panel opens, the method returns null and
    // the caller has to test for it.
    waitUntil([&] {
      // A closed route can still be a child of the window, as when one picker follows another, so
      // closed ones are passed over.
      for (auto* route : screen.window.findChildren<PanelRoute*>())
        if (!route->isClosed()) open = route;
      return open != nullptr;
    });
    // The slide follows the test clock, so time has to be moved by hand before clicks can hit
    // their targets.
    clock_.advance(300ms);
    QApplication::processEvents();
    return open;
  }

  // Gives null both for a null route and for a panel without a list, so one check in the caller
  // covers the two cases.
  static QListWidget* listOf(PanelRoute* route) {
    return route ? route->findChild<QListWidget*>(QStringLiteral("recordPickerList")) : nullptr;
  }

  static void clickRow(QListWidget* list, int row) {
    // An item view gets its mouse events through the viewport, and visualItemRect() is in viewport
    // coordinates, so the centre needs no mapping.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }

  static QStringList rowNames(QListWidget* list) {
    QStringList names;
    // A null list yields no names instead of a crash, and a comparison in the caller then fails
    // normally.
    for (int row = 0; list && row < list->count(); ++row) names.append(list->item(row)->text());
    return names;
  }

  // Holds what the server has recorded so far, so tests use its size to wait for the next request.
  [[nodiscard]] auto productRequests() {
    return server().requests("GET", QStringLiteral("/v1/products"));
  }

  // Declared before the other members, so it exists before they are built and outlives them.
  timing::TestClock clock_;
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::ProductRepository> products_;
  std::unique_ptr<quelva::ProductLandingPageTemplateRepository> templates_;
  FixedPickerStores stores_;
};

TEST_F(RecordPickersTest, StorePickerCompletesWithTheTappedStoreOrNothingWhenClosed) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1000, 700});
  {
    PendingTask pick(showStorePicker(&screen.window, services()));
    PanelRoute* route = openPanel(screen);
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(route->isSidePanel());
    QListWidget* list = listOf(route);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rowNames(list), (QStringList{QStringLiteral("Atlas Mode"), QStringLiteral("Sahel Shop")}));
    // Row 1 is the second store, so the expected id is sto_sahel02.
    clickRow(list, 1);
    ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
    ASSERT_TRUE(pick.value());
    EXPECT_EQ(pick.value()->id, QStringLiteral("sto_sahel02"));
  }
  {
    // With no stores the panel still opens, but it holds a text in place of the list.
    stores_.stores_.clear();
    PendingTask pick(showStorePicker(&screen.window, services()));
    PanelRoute* route = openPanel(screen);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(listOf(route), nullptr);
    bool saysNoStores = false;
    for (auto* label : route->findChildren<QLabel*>()) saysNoStores |= label->text() == QStringLiteral("No stores");
    EXPECT_TRUE(saysNoStores);
    // The static_cast is unchecked: it relies on the body of this route being a
    // StandardPanelContent.
    common_views_test::pressOnScreen(static_cast<StandardPanelContent*>(route->body())->closeButton());
    ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
    // A closed panel completes the task with an empty value, which is how a caller tells it from a
    // choice.
    EXPECT_FALSE(pick.value());
  }
}

TEST_F(RecordPickersTest, ProductPickerListsOnePageOfTheStoreAndSearchesOnTheServer) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1000, 700});
  PendingTask pick(showProductPicker(&screen.window, services(), QStringLiteral("sto_atlas01")));
  PanelRoute* route = openPanel(screen);
  ASSERT_NE(route, nullptr);
  // Unlike the stores, the products come over HTTP, so the list appears some time after the panel.
  ASSERT_TRUE(waitUntil([&] { return listOf(route) != nullptr; }));
  ASSERT_EQ(productRequests().size(), 1);
  // The raw query is compared as bytes, so the order of the parameters counts too: q goes between
  // limit and store_id.
  EXPECT_EQ(productRequests().first().rawQuery, QByteArray("page=1&limit=10&store_id=sto_atlas01"));
  EXPECT_EQ(listOf(route)->count(), 10);

  auto* view = route->findChild<ResourceView*>();
  ASSERT_NE(view, nullptr);
  // The blanks around the word must not reach the server: "  robe " is sent as q=robe.
  view->searchField()->setText(QStringLiteral("  robe "));
  // The request is recorded before its answer is shown, so the count alone would not prove that
  // the view has its new rows.
  ASSERT_TRUE(waitUntil([&] { return productRequests().size() == 2 && view->shown() == ResourceView::Shown::items; }));
  EXPECT_EQ(productRequests().last().rawQuery, QByteArray("page=1&limit=10&q=robe&store_id=sto_atlas01"));
  // Fewer than ten rows tells the narrowed list from the full first page, so the names below are
  // not read from the old rows.
  ASSERT_TRUE(waitUntil([&] { return listOf(route) && listOf(route)->count() < 10; }));
  const QStringList narrowed = rowNames(listOf(route));
  ASSERT_FALSE(narrowed.isEmpty());
  for (const QString& name : narrowed) EXPECT_TRUE(name.contains(QStringLiteral("robe"), Qt::CaseInsensitive)) << name.toStdString();

  // Clearing the field asks for the whole store again, without "q".
  view->searchField()->setText(QStringLiteral("   "));
  ASSERT_TRUE(waitUntil([&] { return productRequests().size() == 3 && listOf(route) && listOf(route)->count() == 10; }));
  EXPECT_EQ(productRequests().last().rawQuery, QByteArray("page=1&limit=10&store_id=sto_atlas01"));

  // The name is read before the click, because the click completes the picker and the list should
  // not be relied on after that.
  const QString wanted = listOf(route)->item(3)->text();
  clickRow(listOf(route), 3);
  ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
  ASSERT_TRUE(pick.value());
  EXPECT_EQ(pick.value()->name, wanted);
  EXPECT_FALSE(pick.value()->id.isEmpty());
}

TEST_F(RecordPickersTest, ProductPickerWithoutStoreSwitchesTheCurrentStoreEvenWhenClosedEmpty) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1000, 700});
  // Without a store id the store picker opens first, and the product picker follows with the store
  // tapped there.
  PendingTask pick(showProductPicker(&screen.window, services()));
  PanelRoute* storePanel = openPanel(screen);
  // A missing panel fails here as well, since listOf() passes null through.
  ASSERT_NE(listOf(storePanel), nullptr);
  clickRow(listOf(storePanel), 1);
  ASSERT_TRUE(waitUntil([&] { return !productRequests().isEmpty(); }));
  ASSERT_TRUE(stores_.current_);
  EXPECT_EQ(stores_.current_->id, QStringLiteral("sto_sahel02"));
  EXPECT_EQ(productRequests().first().rawQuery, QByteArray("page=1&limit=10&store_id=sto_sahel02"));

  // The store panel is closed by now, so openPanel() finds the product panel.
  PanelRoute* productPanel = openPanel(screen);
  ASSERT_NE(productPanel, nullptr);
  common_views_test::pressOnScreen(static_cast<StandardPanelContent*>(productPanel->body())->closeButton());
  ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
  EXPECT_FALSE(pick.value());
  // Closing the product panel gives no product but does not undo the switch from the step before.
  EXPECT_EQ(stores_.current_->id, QStringLiteral("sto_sahel02"));
}

TEST_F(RecordPickersTest, FailedListShowsTheErrorStateAndRetryLoadsAgain) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1000, 700});
  // Set before the picker opens, because opening sends the first request. The 500 answers that one
  // request, and the retry then gets the normal reply.
  server().overrideRoute("GET", QStringLiteral("/v1/products"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"boom"})"), 1));
  PendingTask pick(showProductPicker(&screen.window, services(), QStringLiteral("sto_atlas01")));
  PanelRoute* route = openPanel(screen);
  ASSERT_NE(route, nullptr);
  auto* view = route->findChild<ResourceView*>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(waitUntil([&] { return view->shown() == ResourceView::Shown::error; }));
  bool saysFailed = false;
  for (auto* label : view->findChildren<QLabel*>())
    saysFailed |= label->isVisibleTo(view) && label->text() == QStringLiteral("Failed to load data");
  EXPECT_TRUE(saysFailed);
  EXPECT_EQ(view->retryButton()->text(), QStringLiteral("Retry"));

  common_views_test::pressOnScreen(view->retryButton());
  ASSERT_TRUE(waitUntil([&] { return view->shown() == ResourceView::Shown::items; }));
  // One failed request and one retry make two.
  EXPECT_EQ(productRequests().size(), 2);
  EXPECT_EQ(listOf(route)->count(), 10);
  // Closing the panel completes the task while its window still exists.
  common_views_test::pressOnScreen(static_cast<StandardPanelContent*>(route->body())->closeButton());
  ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
}

TEST_F(RecordPickersTest, TemplatePickerListsTheCurrentStoresTemplatesAndNeedsAStore) {
  {
    common_views_test::CommonViewsWindow screen(AppLocale::en, {1000, 700});
    // No current store is set yet, so the task ends with an error and no panel opens.
    PendingTask pick(showTemplatePicker(&screen.window, services()));
    ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
    EXPECT_TRUE(pick.error());
    // Rethrowing the stored exception is the way to check its type.
    EXPECT_THROW(std::rethrow_exception(pick.error()), NoCurrentStoreError);
    EXPECT_TRUE(screen.window.findChildren<PanelRoute*>().isEmpty());
    SnackBarView* shown = SnackBarQueue::instance().current();
    ASSERT_NE(shown, nullptr);
    bool tellsTheMerchant = false;
    for (auto* label : shown->findChildren<QLabel*>())
      tellsTheMerchant |= label->text() == QStringLiteral("Open a store first to choose a template");
    EXPECT_TRUE(tellsTheMerchant);
  }
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1000, 700});
  // Has to be set before the picker starts, since the request takes its store id from here.
  stores_.current_ = stores_.stores_.first();
  PendingTask pick(showTemplatePicker(&screen.window, services()));
  PanelRoute* route = openPanel(screen);
  ASSERT_NE(route, nullptr);
  // Templates are shown as tiles in a grid, so listOf() is of no use for this panel.
  ASSERT_TRUE(waitUntil([&] { return route->findChild<FlexGrid*>() != nullptr; }));
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/product_landing_page_templates"));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->rawQuery, QByteArray("page=1&limit=10&store_id=sto_atlas01"));
  const auto tiles = route->findChild<FlexGrid*>()->findChildren<ModelTile*>();
  ASSERT_EQ(tiles.size(), 2);
  QTest::mouseClick(tiles[1], Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
  ASSERT_TRUE(pick.value());
  EXPECT_EQ(pick.value()->name, QStringLiteral("Histoire"));
}

TEST_F(RecordPickersTest, ScreenshotsOfTheProductPicker) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    common_views_test::CommonViewsWindow screen(locale, {1000, 700});
    PendingTask pick(showProductPicker(&screen.window, services(), QStringLiteral("sto_atlas01")));
    PanelRoute* route = openPanel(screen);
    ASSERT_TRUE(waitUntil([&] { return listOf(route) != nullptr; }));
    test_support::drainEvents();
    test_support::keepScreenshot(screen.window.grab().toImage(),
                                 QStringLiteral("product_picker_") + (locale == AppLocale::ar ? "ar" : "en"));
    // The panel is closed in each round, so the task is finished before the window of this locale
    // goes away.
    common_views_test::pressOnScreen(static_cast<StandardPanelContent*>(route->body())->closeButton());
    ASSERT_TRUE(waitUntil([&] { return pick.done(); }));
  }
}

TEST(ModelTileColorsTest, BackgroundByRowAndSelectionAndInkFromThePrimaryColour) {
  ColorScheme scheme;
  scheme.surface = QColor(10, 20, 30);
  scheme.primary = QColor(200, 100, 50);
  // Takes the colour by value, so the scheme keeps its opaque colours.
  auto alpha = [](QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
  };
  struct Case {
    bool selected, odd;
    QColor background, pressed;
  };
  // For example, a selected even row has the surface colour at 0.1 and turns to the primary at
  // 0.08 when pressed, while a selected odd row has 0.2 and no pressed colour.
  const Case cases[] = {
      {true, true, alpha(scheme.surface, 0.2), Qt::transparent},
      {true, false, alpha(scheme.surface, 0.1), alpha(scheme.primary, 0.08)},
      {false, true, alpha(QColor(0x9E9E9E), 0.1), Qt::transparent},
      {false, false, Qt::transparent, alpha(scheme.primary, 0.08)},
  };
  for (const Case& c : cases) {
    const ModelTileColors colors = modelTileColors(scheme, c.selected, c.odd);
    EXPECT_EQ(colors.background, c.background) << c.selected << c.odd;
    EXPECT_EQ(colors.pressed.alpha(), c.pressed.alpha()) << c.selected << c.odd;
    // With alpha 0 the red, green and blue parts are invisible and may differ, so the full colour
    // is compared just when something would be seen.
    if (c.pressed.alpha() > 0) { EXPECT_EQ(colors.pressed, c.pressed); }
    EXPECT_EQ(colors.hover, alpha(scheme.primary, 0.1));
    EXPECT_EQ(colors.focus, colors.hover);
  }
}

}  // namespace
}  // namespace ravureda
