// A merchant's way from screen to screen in the real window, with the mouse:
// the overview's quick links, the sidebar, a row of a list, the way back.
// Every press goes to the window at the control's place, as the pointer's
// would, and every screen reached is checked to be the one meant: its
// location, its page (no error page in its place) and what it shows. A
// screen reached through another one must not depend on where that one was
// opened (a list kept beneath an editor, a product opened by its link).

#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_date_filter.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/views/orders_page.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_view.h"
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"
#include "quelva_ravureda/src/router/router_view.h"
#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"
#include "quelva_ravureda/src/stores/views/merchant_stores_dashboard_view.h"
#include "quelva_ravureda/src/stores/views/overview.h"
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "testing/fake_platform/order_generator.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace ravureda::merchant_walk_test {
namespace {

using namespace std::chrono_literals;
using store_window_test::StoreWindowTest;

const QString kStore = QStringLiteral("sto_atlas01");

class MerchantWalkTest : public StoreWindowTest {
 protected:
  template <typename W>
  W* shown(const QString& name = {}) const {
    for (W* widget : window->root->findChildren<W*>(name))
      if (widget->isVisible()) return widget;
    return nullptr;
  }

  // A press and release at `at` of `control` (its centre by default), sent
  // to the window at that point: what lies on top there receives it.
  void clickOnWindow(QWidget* control, std::optional<QPoint> at = std::nullopt) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible());
    // Scrolled into view first, as the merchant would: the control, or the
    // point of it, well clear of the edges (where bands float over lists).
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
      auto* scroll = qobject_cast<QScrollArea*>(parent);
      if (!scroll || !scroll->widget()) continue;
      if (!at) {
        scroll->ensureWidgetVisible(control);
        continue;
      }
      const QPoint inside = control->mapTo(scroll->widget(), *at);
      scroll->ensureVisible(inside.x(), inside.y(), 50, 150);
    }
    test_support::drainEvents();
    QWidget* top = control->window();
    const QPoint point = control->mapTo(top, at.value_or(control->rect().center()));
    ASSERT_EQ(top->childAt(point) == control || control->isAncestorOf(top->childAt(point)), true)
        << "something else lies over " << control->objectName().toStdString() << ": "
        << (top->childAt(point) ? top->childAt(point)->metaObject()->className() : "nothing") << " "
        << (top->childAt(point) ? top->childAt(point)->objectName().toStdString() : std::string());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, point);
    test_support::drainEvents();
  }

  [[nodiscard]] QString location() const { return window->router.currentMatch().uri(); }

  // What the store's screens show: the store, its loading logo or an error.
  [[nodiscard]] QString shownStoreContent() const {
    auto* shell = shown<MerchantStoresDashboardView>();
    return shell ? shell->shownContent() : QStringLiteral("no store screens");
  }

  // Waits until the location is `expected`, its pages are in place and the
  // top page is a screen (no error page stands in its place) inside the
  // store's dashboard, whose sidebar shows.
  void expectAt(const QString& expected) {
    const bool arrived = test_support::waitUntil([&] { return location() == expected && settled(); }, 10s);
    ASSERT_TRUE(arrived) << "at " << location().toStdString() << ", meant " << expected.toStdString();
    ASSERT_FALSE(window->router.currentMatch().error.has_value()) << location().toStdString();
    QWidget* page = window->root->routerView()->currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->objectName(), QStringLiteral("placeholderPage")) << location().toStdString();
    EXPECT_NE(shown<NavigationSidebar>(), nullptr) << "no sidebar at " << location().toStdString();
  }

  void clickSidebar(const QString& key) {
    NavigationSidebarItem* item = nullptr;
    for (NavigationSidebarItem* candidate : window->root->findChildren<NavigationSidebarItem*>())
      if (candidate->isVisible() && candidate->property("entryKey").toString() == key) item = candidate;
    ASSERT_NE(item, nullptr) << key.toStdString();
    clickOnWindow(item);
  }

  MerchantStoreProductsView* productsWithRows() {
    MerchantStoreProductsView* view = nullptr;
    EXPECT_TRUE(test_support::waitUntil([&] {
      view = shown<MerchantStoreProductsView>();
      return view && view->listModel().rowCount() > 1 && view->rowsSettled() && settled();
    }, 10s));
    return view;
  }

  // Clicks the first row of the products list from `from` on whose product
  // is not `other`; returns the product's id.
  QString clickProductRow(int from, const QString& other = {}) {
    MerchantStoreProductsView* view = productsWithRows();
    if (!view) return {};
    int row = from;
    while (row + 1 < view->listModel().rowCount() && view->listModel().recordAt(row)->id == other) ++row;
    const QModelIndex index = view->listModel().index(row, 0);
    const QString id = view->listModel().recordAt(row)->id;
    // The middle of the row: clear of its check box and menu at its ends.
    clickOnWindow(view->list()->viewport(), view->list()->visualRect(index).center());
    return id;
  }

  // The editor shows the product of the platform with that id.
  void expectEditorOf(const QString& productId) {
    const std::string name = server().record(QStringLiteral("products"), productId)["name"].get<std::string>();
    EXPECT_TRUE(test_support::waitUntil([&] {
      auto* field = shown<FormTextField>(QStringLiteral("formField_name"));
      return field && field->edit()->text().toStdString() == name;
    }, 10s)) << productId.toStdString();
  }

  void typeInto(const QString& field, const QString& text) {
    auto* input = shown<FormTextField>(field);
    ASSERT_NE(input, nullptr) << field.toStdString();
    clickOnWindow(input->edit());
    input->edit()->selectAll();
    QTest::keyClicks(input->edit(), text);
  }

  // A visible button of that name, in the window or in a popup (a window of
  // its own).
  static QAbstractButton* anywhere(const QString& name) {
    for (QWidget* widget : QApplication::allWidgets())
      if (widget->objectName() == name && widget->isVisible())
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button;
    return nullptr;
  }

  // The profile menu's language entry, until the window is in that language
  // and the menu gone.
  void switchLanguageInProfileMenu(AppLocale locale) {
    clickOnWindow(shown<QAbstractButton>(QStringLiteral("profileAvatar")));
    const QString entry = QStringLiteral("language_") + languageCode(locale);
    QAbstractButton* language = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] { return (language = anywhere(entry)); }));
    clickOnWindow(language);
    ASSERT_TRUE(test_support::waitUntil([&] {
      return window->settings->state().localeCode() == languageCode(locale) &&
             QGuiApplication::layoutDirection() == layoutDirection(locale) && !anywhere(entry) && settled();
    }));
    // The profile menu's layer leaves with the menu's closing.
    const bool layerGone = test_support::waitUntil([&] {
      const auto* layer = window->root->findChild<QWidget*>(QStringLiteral("menuLayer"));
      return !layer || !layer->isVisible();
    });
    if (!layerGone) {
      // Which menu still stands over the window, for the report.
      std::string menus;
      for (const Menu* menu : window->root->findChildren<Menu*>())
        if (menu->layer() && menu->layer()->isVisible())
          menus += " " + menu->anchor()->objectName().toStdString() + (menu->isVisible() ? " (shown)" : " (hidden)");
      FAIL() << "a menu layer stays over the window:" << menus;
    }
  }

  void SetUp() override {
    StoreWindowTest::SetUp();
    open({1400, 900});
    go(storeLocation(kStore));
  }
};

TEST_F(MerchantWalkTest, AddProductFromTheOverviewThenTheSidebarsProductsThenRowsAndBackReachTheScreensMeant) {
  const QString store = storeLocation(kStore);
  expectAt(store);
  clickOnWindow(shown<QAbstractButton>(QStringLiteral("quickAddProduct")));
  expectAt(store + QStringLiteral("/products/create"));

  typeInto(QStringLiteral("formField_name"), QStringLiteral("Walk Shirt"));
  typeInto(QStringLiteral("formField_price"), QStringLiteral("2500"));
  clickOnWindow(shown<QAbstractButton>(QStringLiteral("productEditorSave")));
  QString created;
  ASSERT_TRUE(test_support::waitUntil([&] {
    for (const fake_platform::Json& product : server().collection(QStringLiteral("products")))
      if (product.value("name", "") == "Walk Shirt") created = QString::fromStdString(product["id"].get<std::string>());
    return !created.isEmpty() && location() == store + QStringLiteral("/products/") + created;
  }, 10s)) << location().toStdString();
  expectAt(store + QStringLiteral("/products/") + created);

  // The list was built beneath the new product's editor: its rows open their
  // own products all the same.
  clickSidebar(QStringLiteral("products"));
  expectAt(store + QStringLiteral("/products"));
  const QString first = clickProductRow(0);
  expectAt(store + QStringLiteral("/products/") + first);
  expectEditorOf(first);

  clickOnWindow(shown<QAbstractButton>(QStringLiteral("productEditorBack")));
  expectAt(store + QStringLiteral("/products"));
  const QString second = clickProductRow(1);
  expectAt(store + QStringLiteral("/products/") + second);
  expectEditorOf(second);

  clickSidebar(QStringLiteral("overview"));
  expectAt(store);
  clickOnWindow(shown<QAbstractButton>(QStringLiteral("quickStoreSettings")));
  expectAt(store + QStringLiteral("/settings"));
  clickSidebar(QStringLiteral("products"));
  expectAt(store + QStringLiteral("/products"));
}

TEST_F(MerchantWalkTest, AProductOpenedByItsLinkThenTheSidebarsProductsThenARowOpensThatRowsProduct) {
  const QString store = storeLocation(kStore);
  go(store + QStringLiteral("/products/prd_002"));
  expectAt(store + QStringLiteral("/products/prd_002"));
  clickSidebar(QStringLiteral("products"));
  expectAt(store + QStringLiteral("/products"));
  const QString row = clickProductRow(0, QStringLiteral("prd_002"));
  ASSERT_NE(row, QStringLiteral("prd_002"));
  expectAt(store + QStringLiteral("/products/") + row);
  expectEditorOf(row);
}

// Every entry of the sidebar, and every quick link of the overview pressed
// from the overview, reaches its own screen.
TEST_F(MerchantWalkTest, EverySidebarEntryAndQuickLinkReachesItsOwnScreen) {
  const QString store = storeLocation(kStore);
  expectAt(store);
  const std::pair<const char*, const char*> entries[] = {
      {"products", "/products"},         {"orders", "/orders"},
      {"pos", "/pos"},                   {"landingPages", "/productLandingPages"},
      {"templates", "/templates"},       {"shipping", "/shipping_rates"},
      {"integrations", "/integrations"}, {"media", "/media"},
      {"settings", "/settings"},         {"overview", ""}};
  for (const auto& [key, path] : entries) {
    SCOPED_TRACE(key);
    clickSidebar(QString::fromLatin1(key));
    expectAt(store + QString::fromLatin1(path));
  }
  const std::pair<const char*, const char*> links[] = {{"quickAddProduct", "/products/create"},
                                                       {"quickAbandonedCarts", "/orders?status=draft"},
                                                       {"quickChangeTheme", "/settings"},
                                                       {"quickStoreSettings", "/settings"}};
  for (const auto& [name, path] : links) {
    SCOPED_TRACE(name);
    clickSidebar(QStringLiteral("overview"));
    expectAt(store);
    clickOnWindow(shown<QAbstractButton>(QString::fromLatin1(name)));
    expectAt(store + QString::fromLatin1(path));
  }
}

// A location without a screen keeps the store's sidebar around its error
// page, and the page's way back leads to the nearest screen above it.
TEST_F(MerchantWalkTest, ALocationWithoutAScreenKeepsTheSidebarAndLeadsBackToTheNearestScreen) {
  const QString store = storeLocation(kStore);
  go(store + QStringLiteral("/products/prd_001/nothing"));
  ASSERT_TRUE(test_support::waitUntil([&] { return settled(); }));
  ASSERT_TRUE(window->router.currentMatch().error.has_value());
  EXPECT_NE(shown<NavigationSidebar>(), nullptr);
  clickOnWindow(shown<QAbstractButton>(QStringLiteral("placeholderBack")));
  expectAt(store + QStringLiteral("/products/prd_001"));

  go(store + QStringLiteral("/nothing"));
  ASSERT_TRUE(test_support::waitUntil([&] { return settled() && window->router.currentMatch().error.has_value(); }));
  clickSidebar(QStringLiteral("products"));
  expectAt(store + QStringLiteral("/products"));
}

// The wizard that opened a page's editor over itself stays beneath it, as it
// was left, for the way back; opening the wizard again opens a new one.
TEST_F(MerchantWalkTest, TheLandingPageWizardOpenedAgainOpensFreshWhileTheWayBackFindsItAsItWasLeft) {
  const QString wizardAt = storeLocation(kStore, {QStringLiteral("productLandingPages"), QStringLiteral("create"),
                                                  QStringLiteral("wizard")});
  go(wizardAt);
  expectAt(wizardAt);
  QPointer<ProductLandingPageWizardView> first = shown<ProductLandingPageWizardView>();
  ASSERT_TRUE(first);
  WizardTypeStep* types = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    types = qobject_cast<WizardTypeStep*>(first->stepView());
    return types && !types->entrance()->isAnimating();
  }, 10s));
  WizardTypeCard* image = nullptr;
  for (WizardTypeCard* card : types->cards())
    if (card->type() == ProductLandingPageWizardType::image) image = card;
  clickOnWindow(image);
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return first->bloc().state().wizardType == ProductLandingPageWizardType::image && settled(); }));

  // As the wizard opens the page made from its picture: the editor above it.
  const QString editorAt = ProductLandingPageWizardView::editorLocation(kStore, QStringLiteral("lpg_001"));
  test_support::runTask(window->router.navigate(Router::Mode::Push, editorAt));
  expectAt(editorAt);
  window->router.pop();
  expectAt(wizardAt);
  EXPECT_EQ(shown<ProductLandingPageWizardView>(), first.data());
  EXPECT_EQ(first->bloc().state().wizardType, ProductLandingPageWizardType::image);

  // A link to the wizard while the editor covers it opens a new one.
  test_support::runTask(window->router.navigate(Router::Mode::Push, editorAt));
  expectAt(editorAt);
  go(wizardAt);
  expectAt(wizardAt);
  EXPECT_TRUE(first.isNull());
  auto* fresh = shown<ProductLandingPageWizardView>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->bloc().state().wizardType, ProductLandingPageWizardType::custom);
  EXPECT_EQ(fresh->bloc().state().currentStepIndex, 0);
}

// An order opened from its row as a merchant opens it, with the row's menu
// pressed at its place on the card and its "Edit" entry: the editor shows
// that order, and its way back finds the list as it was left, scrolled to
// the same rows.
TEST_F(MerchantWalkTest, AnOrdersRowOpensItsEditorAndBackReturnsToTheListWhereItWasLeft) {
  const QString store = storeLocation(kStore);
  clickSidebar(QStringLiteral("orders"));
  expectAt(store + QStringLiteral("/orders"));
  QPointer<OrdersView> view;
  // The rows laid out: the list scrolls (it measures its cards over a few
  // turns once filled).
  ASSERT_TRUE(test_support::waitUntil([&] {
    view = shown<OrdersView>();
    return view && view->visibleOrders() && view->visibleOrders()->size() > 10 && !view->listEffects().isRunning() &&
           view->listView().verticalScrollBar()->maximum() > 0 && settled();
  }, 10s));
  QListView& list = view->listView();
  // Some rows down, as a merchant scrolls to an order further on.
  list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
  test_support::drainEvents();
  const int scrolled = list.verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);
  // The first order row wholly in sight.
  QModelIndex index;
  OrderRef order;
  for (int row = 0; row < view->listModel().rowCount() && !order; ++row) {
    const auto* entry = std::get_if<order_list::OrderItem>(&view->listModel().recordAt(row));
    const QRect rect = list.visualRect(view->listModel().index(row, 0));
    if (!entry || !list.viewport()->rect().contains(rect)) continue;
    index = view->listModel().index(row, 0);
    order = entry->order;
  }
  ASSERT_TRUE(order);
  const QRect rowAt = list.visualRect(index);
  const QRect menuAt = view->delegate().partRect(rowAt, OrderCardPart::rowMenu, list.layoutDirection(), *order, list.font());
  clickOnWindow(list.viewport(), menuAt.center());
  OrderRowMenuButton* menu = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    menu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
    return menu && menu->controller().isOpen() && menu->menuContent() && menu->menuContent()->isVisible() &&
           settled();
  }));
  clickOnWindow(menu->menuContent()->findChild<QPushButton*>(QStringLiteral("edit")));

  expectAt(store + QStringLiteral("/orders/") + order->id);
  CreateOrUpdateOrderForm* form = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    form = shown<CreateOrUpdateOrderForm>();
    return form && form->state().order && form->state().order->id == order->id && settled();
  }, 10s));

  clickOnWindow(shown<QAbstractButton>(QStringLiteral("orderEditorBack")));
  expectAt(store + QStringLiteral("/orders"));
  ASSERT_EQ(shown<OrdersView>(), view.data()) << "the list beneath the editor is the one left";
  EXPECT_EQ(list.verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(list.visualRect(view->listModel().index(view->listModel().rowOfId(order->id), 0)), rowAt);
}

// A second round through the same store after the language changed: its
// orders, Arabic from the profile menu, the program's link back to the
// stores list, then the store and its orders again, which show as they did
// the first time (the store's screens, not their loading logo).
TEST_F(MerchantWalkTest, TheStoresOrdersOpenAgainAfterTheLanguageChangedAndTheLinkBackToTheStoresList) {
  fake_platform::addGeneratedOrders(server(), kStore, 300);
  server().setDefaultPageSize(1000);
  qsizetype storeOrders = 0;
  for (const fake_platform::Json& order : server().collection(QStringLiteral("orders")))
    if (order.value("storeId", "") == kStore.toStdString()) ++storeOrders;
  const QString store = storeLocation(kStore);
  const auto ordersListed = [&] {
    auto* page = shown<OrdersPage>();
    if (!page) return false;
    const OrdersState& orders = page->bloc().state();
    return orders.status == FetchStatus::loaded && orders.orders && orders.orders->size() == storeOrders;
  };
  const auto openStoresOrders = [&](int round) {
    SCOPED_TRACE(round);
    QWidget* card = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      card = shown<QWidget>(QStringLiteral("storeCard_") + kStore);
      return card && settled();
    }, 10s));
    // The store's screens, once they show it, stay on it: the sidebar the
    // merchant goes on with does not make way for their loading logo.
    bool storeShown = false;
    bool loadingAgain = false;
    const QMetaObject::Connection watch = QObject::connect(&window->stores, &BlocBase::stateChanged, [&] {
      const ReravuzaStoresState& now = window->stores.state();
      if (now.isCurrent(kStore) && now.status != ReravuzaStoresStatus::finding) storeShown = true;
      if (storeShown && now.status == ReravuzaStoresStatus::finding) loadingAgain = true;
    });
    storeShown = window->stores.state().isCurrent(kStore) &&
                 window->stores.state().status != ReravuzaStoresStatus::finding;
    clickOnWindow(card->findChild<QWidget*>(QStringLiteral("storeName")));
    expectAt(store);
    ASSERT_TRUE(test_support::waitUntil([&] { return !window->stores.isBusy(); }));
    QObject::disconnect(watch);
    EXPECT_FALSE(loadingAgain) << "the store's screens went back to their loading logo";
    clickSidebar(QStringLiteral("orders"));
    expectAt(store + QStringLiteral("/orders"));
    EXPECT_TRUE(test_support::waitUntil([&] { return ordersListed() && settled(); }, 20s))
        << "the store shows " << shownStoreContent().toStdString();
  };

  go(QStringLiteral("/stores"));
  openStoresOrders(1);

  // A search, all its orders selected and moved on to processing.
  auto* search = shown<QLineEdit>(QStringLiteral("ordersSearch"));
  ASSERT_NE(search, nullptr);
  clickOnWindow(search);
  for (const QChar key : QStringLiteral("atlas01_1")) QTest::keyClick(search->window()->windowHandle(), key.toLatin1());
  ASSERT_TRUE(test_support::waitUntil([&] {
    auto* page = shown<OrdersPage>();
    return page && page->bloc().state().search == QStringLiteral("atlas01_1") &&
           page->bloc().state().status == FetchStatus::loaded && settled();
  }, 10s));
  const auto& orders = shown<OrdersPage>()->bloc();
  const qsizetype found = orders.state().visible ? orders.state().visible->size() : 0;
  ASSERT_GT(found, 10);
  clickOnWindow(shown<QWidget>(QStringLiteral("selectAll")));
  ASSERT_TRUE(test_support::waitUntil([&] { return orders.state().selected.size() == found; }))
      << orders.state().selected.size() << " of " << found;
  const auto clickEntry = [&](const QString& menuName, const QString& entry) {
    ASSERT_TRUE(test_support::waitUntil([&] {
      const QMenu* menu = common_views_test::shownMenu();
      return menu != nullptr && menu->objectName() == menuName;
    })) << menuName.toStdString();
    common_views_test::pressMenuPath({common_views_test::entryNamed(entry)});
  };
  clickOnWindow(shown<QWidget>(QStringLiteral("ordersMoreButton")));
  clickEntry(QStringLiteral("ordersMoreMenu"), QStringLiteral("ordersChangeStatus"));
  clickEntry(QStringLiteral("ordersChangeStatusMenu"), QStringLiteral("ordersStatusTo_processing"));
  QWidget* question = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    for (QWidget* widget : QApplication::allWidgets())
      if (widget->objectName() == u"ordersChangeStatusDialog" && widget->isVisible()) question = widget;
    return question != nullptr;
  }));
  clickOnWindow(question->findChild<QWidget*>(QStringLiteral("formSubmitButton")));
  // The selection goes with the platform's answer.
  ASSERT_TRUE(test_support::waitUntil([&] { return orders.state().selected.isEmpty() && !orders.isBusy(); }, 20s));

  switchLanguageInProfileMenu(AppLocale::ar);
  // The products, then back to the page before the store's screens.
  clickSidebar(QStringLiteral("products"));
  expectAt(store + QStringLiteral("/products"));
  productsWithRows();
  clickOnWindow(shown<QAbstractButton>(QStringLiteral("productsStatusBack")));
  expectAt(store);

  AppLinksService::instance().deliver(QUrl(QStringLiteral("quelva://app.quelva.dz/stores")));
  ASSERT_TRUE(test_support::waitUntil([&] { return location() == QStringLiteral("/stores") && settled(); }, 10s))
      << location().toStdString();
  openStoresOrders(2);
}

// The language switched on the orders screen reaches the overview beneath
// them too: back on it, the same page shows the new language's texts, laid
// out as a switch made while it shows lays it out, and the switch asked the
// platform for nothing.
TEST_F(MerchantWalkTest, TheOverviewBeneathTheOrdersTakesTheLanguageSwitchedOnThem) {
  const QString store = storeLocation(kStore);
  const auto overviewBuilt = [&] {
    auto* page = shown<StoreOverview>();
    return page && page->findChild<QWidget*>(QStringLiteral("overviewGreeting")) && settled() ? page : nullptr;
  };
  ASSERT_TRUE(test_support::waitUntil([&] { return overviewBuilt() != nullptr; }, 10s));
  const QPointer<StoreOverview> overview = overviewBuilt();
  clickSidebar(QStringLiteral("orders"));
  expectAt(store + QStringLiteral("/orders"));
  ASSERT_TRUE(test_support::waitUntil([&] { return settled() && !shown<StoreOverview>(); }, 10s));
  test_support::drainEvents();
  const qsizetype asked = server().requests().size();

  switchLanguageInProfileMenu(AppLocale::ar);
  clickSidebar(QStringLiteral("overview"));
  expectAt(store);
  ASSERT_TRUE(test_support::waitUntil([&] { return overviewBuilt() != nullptr; }, 10s));
  test_support::drainEvents();
  ASSERT_EQ(shown<StoreOverview>(), overview.data()) << "the overview was made again";
  // Leaving the orders ends their realtime subscription, whenever its request
  // goes: that one is the way back's, not the switch's.
  for (const fake_platform::Request& request : server().requests().mid(asked))
    if (request.path != u"/__transmit/unsubscribe")
      ADD_FAILURE() << "asked " << request.method.toStdString() << " " << request.path.toStdString();

  // Its texts, in Arabic.
  const Translations& arabic = LocaleSettings::instance().currentTranslations();
  const auto visibleIn = [&](const QString& name) -> QWidget* {
    for (QWidget* part : overview->findChildren<QWidget*>(name))
      if (part->isVisible()) return part;
    return nullptr;
  };
  auto* period = qobject_cast<QPushButton*>(visibleIn(QStringLiteral("overviewPeriod")));
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(period->text(), arabic.app().dateFilter().custom());
  auto* greeting = qobject_cast<QLabel*>(visibleIn(QStringLiteral("overviewGreeting")));
  ASSERT_NE(greeting, nullptr);
  EXPECT_TRUE(greeting->text().contains(arabic.app().dashboard().welcome().toHtmlEscaped())) << greeting->text().toStdString();
  auto* addProduct = qobject_cast<QPushButton*>(visibleIn(QStringLiteral("quickAddProduct")));
  ASSERT_NE(addProduct, nullptr);
  EXPECT_TRUE(addProduct->text().contains(arabic.app().dashboard().sections().overview().quickLinks().addProduct()));

  // Its layout: each part where a switch made on the overview itself puts it.
  const QStringList parts = {QStringLiteral("overviewGreeting"), QStringLiteral("overviewPeriod"),
                             QStringLiteral("overviewFigures"),  QStringLiteral("overviewStart"),
                             QStringLiteral("overviewEnd"),      QStringLiteral("OrdersDistributionMap"),
                             QStringLiteral("ecotrackSummaryCard"), QStringLiteral("quickAddProduct")};
  const auto layoutOf = [&] {
    QStringList places;
    for (const QString& name : parts) {
      QWidget* part = visibleIn(name);
      const QRect place = part ? QRect(part->mapTo(overview.data(), QPoint(0, 0)), part->size()) : QRect();
      places.append(QStringLiteral("%1 %2,%3 %4x%5")
                        .arg(name)
                        .arg(place.x())
                        .arg(place.y())
                        .arg(place.width())
                        .arg(place.height()));
    }
    return places;
  };
  const QStringList afterBack = layoutOf();
  EXPECT_EQ(overview->columnCount(), 2);
  switchLanguageInProfileMenu(AppLocale::en);
  switchLanguageInProfileMenu(AppLocale::ar);
  test_support::drainEvents();
  EXPECT_EQ(afterBack, layoutOf());
}

}  // namespace
}  // namespace ravureda::merchant_walk_test
