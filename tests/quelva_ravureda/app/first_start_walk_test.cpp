// A new merchant's walk through the real window: nothing stored, so the
// program opens in Arabic, right to left, on the language page over the
// sign-in screen; the merchant clicks a language, types the account into the
// sign-in page, clicks it and lands on the stores list. The whole walk goes
// on into a store, its orders (a search, a row's menu, a status change from
// a row, that status's tab), the order form, the point of sale, the profile
// menu, the language and theme switches and the sign-out. Each step is
// checked for texts of another language and for failure texts, and keeps
// its picture.

#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva_ravureda/src/auth/auth_pages.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"
#include "quelva_ravureda/src/auth/passkeys/software_authenticator.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"
#include "quelva_ravureda/src/pos/pos_view.h"
#include "quelva_ravureda/src/settings/settings_event.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"
#include "quelva_ravureda/src/widgets/first_start/typing_greeting_widget.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/i18n/visible_texts.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"
#include "tests/support/clock_steps.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace ravureda::store_window_test {
namespace {

using namespace std::chrono_literals;

class WalkTest : public StoreWindowTest {
 protected:
  // Nobody signed in: the client starts over an empty session store.
  void SetUp() override {
    test_support::FreshQuelvaTest::SetUp();
    quelva::qv().setRealtimeBaseUrl(hostUrl());
    test_support::runTask(quelva::qv().init(apiBaseUrl(), std::make_shared<RavuredaQuelvaConfig>(), nullptr,
                                            std::make_shared<quelva::InMemoryQuelvaStorage>()));
    passkeys_ = std::make_unique<PasskeyService>(quelva::qv().client(), authenticator_);
  }
  // The window's pages use the passkeys: the window goes first.
  void TearDown() override {
    window.reset();
    passkeys_.reset();
    StoreWindowTest::TearDown();
  }

  // The window as the program builds it at a first start: Arabic loaded,
  // nothing in the preferences, the account's pages registered, the first
  // location asked for at once (the language page shows over it).
  void startFirstTime(QSize size) {
    applyLocaleToApplication(AppLocale::ar);
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
    window = std::make_unique<StoreWindow>(AppLocale::ar, StoreWindowStart::firstStart);
    AuthPagesContext pages;
    pages.auth = &window->signIn;
    pages.session = &window->session;
    pages.router = &window->router;
    pages.users = &quelva::qv().users();
    pages.preferences = &window->preferences;
    pages.webAuth = &webAuth_;
    pages.passkeys = passkeys_.get();
    pages.apiBaseUrl = apiBaseUrl();
    registerAuthPages(appPages(), pages);
    window->screens.shell().confirmSignOut = [pages](QWidget* context) { openLogoutPage(context, pages); };
    window->root->resize(size);
    window->root->show();
    window->router.go(QStringLiteral("/"));
  }

  FirstTimeSetupWrapper& setup() const { return *window->root->firstTimeSetup(); }
  // The sign-in page's logos move all the time: its pages are in place once
  // no page stack slides.
  [[nodiscard]] bool pagesInPlace() const {
    const QList<PageStack*> stacks = window->root->findChildren<PageStack*>();
    return std::none_of(stacks.begin(), stacks.end(), [](const PageStack* stack) { return stack->isTransitioning(); });
  }

  // Checks the step's texts against the tables and keeps its picture.
  void check(const QString& step, AppLocale locale) {
    test_support::drainEvents();
    EXPECT_EQ(visible_texts::foreignTexts(tables_, locale).join(QStringLiteral(" | ")).toStdString(), "")
        << step.toStdString();
    EXPECT_EQ(visible_texts::errorTexts().join(QStringLiteral(" | ")).toStdString(), "") << step.toStdString();
    test_support::keepScreenshot(window->root->grab().toImage(), QStringLiteral("walk_") + step);
  }

  template <typename W>
  W* visibleChild(const QString& name) const {
    for (W* widget : window->root->findChildren<W*>(name))
      if (widget->isVisible()) return widget;
    return nullptr;
  }

  // The first start up to the stores list: the language page in Arabic,
  // `chosen` clicked on it, the sign-in page in that language, an empty
  // submit refused, the account typed and sent.
  void walkFirstStart(AppLocale chosen, QSize size) {
    const QString code = languageCode(chosen);
    startFirstTime(size);

    // The language page, in Arabic and right to left, over the sign-in screen.
    ASSERT_TRUE(test_support::waitUntil([&] { return !setup().isLoading() && setup().languagePage() != nullptr; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return setup().languagePage()->isVisible(); }));
    // The merchant reads the first greeting in full before choosing.
    ASSERT_TRUE(test_support::waitUntil([&] {
      const TypingGreetingWidget* greeting = setup().languagePage()->greeting();
      return greeting->phase() == GreetingPhase::hold && greeting->isCursorShown();
    }));
    ASSERT_TRUE(test_support::waitUntil([&] { return window->router.currentMatch().location.path == u"/auth"; }));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window->settings->state().localeCode(), QStringLiteral("ar"));
    check(QStringLiteral("1_language_page_ar"), AppLocale::ar);

    QAbstractButton* card = setup().languagePage()->languageCard(code);
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return window->settings->state().localeCode() == code; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return !setup().isSwitching() && setup().content()->isVisible(); }));
    ASSERT_TRUE(test_support::waitUntil([&] { return pagesInPlace(); }));
    EXPECT_EQ(setup().languagePage(), nullptr);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // The sign-in screen built in Arabic behind the page now reads in the
    // chosen language before anything is typed.
    auto* form = visibleChild<SigninForm>(QStringLiteral("signin_form"));
    ASSERT_NE(form, nullptr);
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    auto* signIn = form->findChild<QPushButton*>(QStringLiteral("signinButton"));
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->text(), texts.app().auth().signIn());
    EXPECT_EQ(form->findChild<FormTextField*>(QStringLiteral("formField_email"))->label(),
              texts.app().users().fields().email().label());
    check(QStringLiteral("2_sign_in_") + code, chosen);

    // An empty form is refused in the chosen language, and asks nothing.
    server().clearRequests();
    QTest::mouseClick(signIn, Qt::LeftButton);
    test_support::drainEvents();
    EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/users/auth/signin")).empty());
    check(QStringLiteral("3_sign_in_refused_") + code, chosen);

    QLineEdit* email = form->findChild<FormTextField*>(QStringLiteral("formField_email"))->edit();
    QLineEdit* password = form->findChild<FormTextField*>(QStringLiteral("formField_password"))->edit();
    QTest::mouseClick(email, Qt::LeftButton);
    QTest::keyClicks(email, QStringLiteral("merchant@example.dz"));
    QTest::mouseClick(password, Qt::LeftButton);
    QTest::keyClicks(password, QStringLiteral("sample-merchant-2026"));
    check(QStringLiteral("4_sign_in_typed_") + code, chosen);
    QTest::mouseClick(signIn, Qt::LeftButton);

    ASSERT_TRUE(test_support::waitUntil([&] { return window->router.currentMatch().location.path == u"/stores"; }, 10s))
        << window->router.currentMatch().uri().toStdString() << " " << form->errorText().toStdString();
    ASSERT_TRUE(test_support::waitUntil([&] { return settled(); }, 10s));
    ASSERT_TRUE(quelva::qv().users().auth().has_value());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(window->settings->state().localeCode(), code);
    check(QStringLiteral("5_stores_") + code, chosen);
  }

  void switchLanguage(const QString& code) {
    window->settings->add(settings_event::SetLocale{code});
    ASSERT_TRUE(test_support::waitUntil([&] { return window->settings->state().localeCode() == code; }));
    // The views retranslate on the language change the root sends.
    test_support::drainEvents();
    ASSERT_TRUE(test_support::waitUntil([&] { return settled(); }));
  }

  // The form of a new order from the orders screen's add button, a product
  // from its picker, and the totals once the platform has priced it.
  void orderFormWithAProduct(const QString& step, AppLocale locale) {
    auto* add = visibleChild<QAbstractButton>(QStringLiteral("ordersAddButton"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    CreateOrUpdateOrderForm* form = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      form = visibleChild<CreateOrUpdateOrderForm>(QStringLiteral("ordersScreenForm"));
      return form != nullptr;
    }));
    // A wilaya and a commune first: the platform prices a line with them.
    auto* wilayas = form->findChild<QComboBox*>(QStringLiteral("wilayaChooser"));
    ASSERT_NE(wilayas, nullptr);
    ASSERT_TRUE(test_support::waitUntil([&] { return wilayas->count() > 16; }));
    wilayas->setCurrentIndex(16);
    emit wilayas->activated(16);
    auto* communes = form->findChild<QComboBox*>(QStringLiteral("communeChooser"));
    ASSERT_NE(communes, nullptr);
    ASSERT_TRUE(test_support::waitUntil([&] { return communes->count() > 1; }));
    communes->setCurrentIndex(1);
    emit communes->activated(1);
    auto* addItem = form->findChild<QAbstractButton*>(QStringLiteral("addItemButton"));
    ASSERT_NE(addItem, nullptr);
    QTest::mouseClick(addItem, Qt::LeftButton);
    QListWidget* products = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      products = visibleChild<QListWidget>(QStringLiteral("recordPickerList"));
      return products != nullptr && products->count() > 0 && settled();
    }));
    check(step + QStringLiteral("_picker"), locale);
    QTest::mouseClick(products->viewport(), Qt::LeftButton, {}, products->visualItemRect(products->item(0)).center());
    ASSERT_TRUE(test_support::waitUntil([&] {
      return form->state().items.size() == 1 && !form->isRecalculating() &&
             !server().requests("POST", QStringLiteral("/v1/orders/calculate")).isEmpty() &&
             visibleChild<QListWidget>(QStringLiteral("recordPickerList")) == nullptr && settled();
    }, 10s)) << "items " << form->state().items.size() << " recalculating " << form->isRecalculating() << " asked "
              << server().requests("POST", QStringLiteral("/v1/orders/calculate")).size() << " picker "
              << (visibleChild<QListWidget>(QStringLiteral("recordPickerList")) != nullptr) << " settled " << settled();
    test_support::drainEvents();
    const quelva::OrderItem& item = form->state().items.first();
    const QString symbol = QStringLiteral("DA");
    auto* itemsTotal = form->findChild<QLabel*>(QStringLiteral("itemsTotal"));
    auto* total = form->findChild<QLabel*>(QStringLiteral("finalAmount"));
    ASSERT_TRUE(itemsTotal && total);
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    // The sum of the lines with two decimals and the shipping price as
    // received, both without a symbol; the final amount, a blank, the symbol.
    EXPECT_EQ(itemsTotal->text(),
              texts.app().general().total() + QStringLiteral(": ") +
                  isolatedText(QString::number(item.price.toDouble() * item.quantity.toDouble(), 'f', 2)));
    EXPECT_EQ(total->text(), isolatedText(form->state().totalShown() + u' ' + symbol));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("shippingPrice"))->text(),
              texts.app().general().shipping() + QStringLiteral(": ") +
                  isolatedText(form->state().shippingShown().toText()));
    EXPECT_GT(form->state().shippingShown().toDouble(), 0);
    EXPECT_GT(form->state().totalShown().toDouble(), 0);
    check(step, locale);
  }

  // The counter with one product from its grid in the cart.
  POSView* sellOneProduct(const QString& step, AppLocale locale) {
    POSView* pos = nullptr;
    EXPECT_TRUE(test_support::waitUntil([&] {
      pos = visibleChild<POSView>(QStringLiteral("posView"));
      return pos && pos->productGrid()->model()->rowCount() > 0;
    }));
    if (!pos) return nullptr;
    check(step + QStringLiteral("_empty"), locale);
    QListView* grid = pos->productGrid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_TRUE(test_support::waitUntil([&] {
      return pos->state().cart.size() == 1 && pos->state().isPriced() && !pos->bloc().isBusy();
    }, 10s));
    expectCartTotal(pos);
    // The added-to-cart note is gone before the walk goes on: its text and
    // its Undo were written in the language of the moment it was shown.
    SnackBarQueue::instance().clear();
    check(step, locale);
    return pos;
  }

  // The checkout section's subtotal in whole units, the symbol straight after it.
  static void expectCartTotal(POSView* pos) {
    test_support::drainEvents();
    const double subtotal = pos->state().subtotal();
    EXPECT_GT(subtotal, 0);
    auto* shown = pos->findChild<QLabel*>(QStringLiteral("posSubtotal"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), isolatedText(QString::number(std::llround(subtotal)) + pos->state().currencySymbol()));
  }

  [[nodiscard]] OrdersView* ordersView() const { return visibleChild<OrdersView>(QStringLiteral("OrdersView")); }
  // The screen is in place and its rows have finished coming in.
  [[nodiscard]] bool rowsSettled(const OrdersView& view) const { return settled() && !view.listEffects().isRunning(); }

  // The index and order of the first order row of the list.
  static std::pair<QModelIndex, OrderRef> firstOrderRow(const OrdersView& view) {
    const OrderListModel& model = view.listModel();
    for (int row = 0; row < model.rowCount(); ++row)
      if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row)))
        return {model.index(row, 0), entry->order};
    return {};
  }

  // Where `part` of `order`'s row sits in the list's viewport.
  static QPoint orderPart(const OrdersView& view, const QModelIndex& index, const quelva::Order& order,
                          OrderCardPart part) {
    QListView& list = view.listView();
    return view.delegate()
        .partRect(list.visualRect(index), part, list.layoutDirection(), order, list.font())
        .center();
  }

  // The orders screen as a merchant works it: a search typed into the filter
  // row narrows the rows, a row's menu opens and closes, a status chosen from
  // a row's status button reaches the platform and shows on the row, and
  // that status's tab narrows the list to it.
  void workTheOrders(AppLocale locale) {
    OrdersView* view = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      view = ordersView();
      return view && view->visibleOrders() && view->visibleOrders()->size() > 1 && rowsSettled(*view);
    }));
    const qsizetype all = view->visibleOrders()->size();

    // The search: the phone of the first order's customer.
    auto [index, first] = firstOrderRow(*view);
    ASSERT_TRUE(first && first->customerPhone);
    auto* search = visibleChild<QLineEdit>(QStringLiteral("ordersSearch"));
    if (!search) {
      auto* open = visibleChild<QAbstractButton>(QStringLiteral("ordersSearchButton"));
      ASSERT_NE(open, nullptr);
      QTest::mouseClick(open, Qt::LeftButton);
      ASSERT_TRUE(test_support::waitUntil([&] { return (search = visibleChild<QLineEdit>(QStringLiteral("ordersSearch"))); }));
    }
    QTest::mouseClick(search, Qt::LeftButton);
    QTest::keyClicks(search, *first->customerPhone);
    const auto narrowedTo = [&](const std::function<bool(const quelva::Order&)>& keeps) {
      const auto& shown = view->visibleOrders();
      return shown && !shown->isEmpty() && shown->size() < all &&
             std::all_of(shown->begin(), shown->end(), [&](const OrderRef& order) { return keeps(*order); }) &&
             view->listModel().rowCount() > 0 && rowsSettled(*view);
    };
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return narrowedTo([&](const quelva::Order& order) { return order.customerPhone == first->customerPhone; }); },
        10s))
        << view->visibleOrders()->size() << " of " << all;
    check(QStringLiteral("7a_orders_searched_") + languageCode(locale), locale);
    search->clear();
    ASSERT_TRUE(test_support::waitUntil([&] { return view->visibleOrders()->size() == all && rowsSettled(*view); }, 10s));

    // A row's menu opens over the list and closes again.
    std::tie(index, first) = firstOrderRow(*view);
    QTest::mouseClick(view->listView().viewport(), Qt::LeftButton, {},
                      orderPart(*view, index, *first, OrderCardPart::rowMenu));
    OrderRowMenuButton* rowMenu = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      rowMenu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
      return rowMenu && rowMenu->controller().isOpen() && rowMenu->menuContent() && rowMenu->menuContent()->isVisible();
    }));
    check(QStringLiteral("7b_orders_row_menu_") + languageCode(locale), locale);
    rowMenu->controller().close();
    ASSERT_TRUE(test_support::waitUntil([&] { return view->cardMenu() == nullptr; }));

    // A status from the row's status button: the store works with its own
    // statuses, so the menu offers those.
    server().clearRequests();
    QTest::mouseClick(view->listView().viewport(), Qt::LeftButton, {},
                      orderPart(*view, index, *first, OrderCardPart::statusButton));
    QMenu* statuses = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      statuses = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      return statuses && statuses->isVisible() && !statuses->actions().isEmpty();
    }));
    check(QStringLiteral("7c_orders_status_menu_") + languageCode(locale), locale);
    QAction* chosen = statuses->actions().last();
    const QString status = chosen->text();
    QTest::mouseClick(statuses, Qt::LeftButton, {}, statuses->actionGeometry(chosen).center());
    const QString path = QStringLiteral("/v1/orders/") + first->id;
    ASSERT_TRUE(test_support::waitUntil([&] { return server().lastRequest("PUT", path).has_value(); }, 10s));
    EXPECT_EQ(server().lastRequest("PUT", path)->json["customStatus"], status.toStdString());
    const quelva::Store store = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_atlas01"))));
    ASSERT_TRUE(test_support::waitUntil([&] {
      const auto [at, shown] = firstOrderRow(*view);
      return shown && shown->id == first->id && shown->customStatus == status && rowsSettled(*view);
    }, 10s));
    const auto [changedIndex, changed] = firstOrderRow(*view);
    const std::optional<quelva::CustomStatusMapping> mapping =
        customStatusMappingOf(store.configs, *changed);
    EXPECT_EQ(orderStatusLabel(*changed, mapping, LocaleSettings::instance().currentTranslations()), status)
        << "the row shows the status chosen";
    check(QStringLiteral("7d_orders_status_changed_") + languageCode(locale), locale);

    // That status's tab keeps its orders only, the changed one among them.
    OrderStatusTab* tab = nullptr;
    for (OrderStatusTab* each : window->root->findChildren<OrderStatusTab*>())
      if (each->isVisible() && each->name() == status) tab = each;
    ASSERT_NE(tab, nullptr) << status.toStdString();
    QTest::mouseClick(tab, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] {
      const auto& shown = view->visibleOrders();
      return view->filters().customStatus == status && shown && !shown->isEmpty() && rowsSettled(*view) &&
             std::all_of(shown->begin(), shown->end(), [&](const OrderRef& o) { return o->customStatus == status; }) &&
             std::any_of(shown->begin(), shown->end(), [&](const OrderRef& o) { return o->id == first->id; });
    }, 10s));
    check(QStringLiteral("7e_orders_tab_") + languageCode(locale), locale);
    auto* allTab = visibleChild<OrderStatusTab>(QStringLiteral("orderStatusTab_all"));
    ASSERT_NE(allTab, nullptr);
    QTest::mouseClick(allTab, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] {
      return !view->filters().customStatus && view->visibleOrders() && view->visibleOrders()->size() > 1 &&
             rowsSettled(*view);
    }, 10s));
  }

  visible_texts::LanguageTables tables_;
  SoftwareAuthenticator authenticator_{std::make_shared<quelva::InMemoryQuelvaStorage>()};
  std::unique_ptr<PasskeyService> passkeys_;
  BrowserWebAuthSession webAuth_{AppLinksService::instance(), [](const QUrl&) { return false; }};
};

class FirstStartWalkTest : public WalkTest, public ::testing::WithParamInterface<AppLocale> {};

TEST_P(FirstStartWalkTest, LanguagePageThenTheChosenLanguageThroughSignInToTheStoresList) {
  walkFirstStart(GetParam(), {1000, 800});
}

INSTANTIATE_TEST_SUITE_P(ChosenLanguage, FirstStartWalkTest, ::testing::Values(AppLocale::en, AppLocale::fr),
                         [](const ::testing::TestParamInfo<AppLocale>& info) {
                           return languageCode(info.param).toStdString();
                         });


// The whole walk, from the first start to the sign-out, in one window.
class AppWalkTest : public WalkTest {};

TEST_F(AppWalkTest, FirstStartStoresStoreOrdersFormCounterProfileMenuLanguagesThemeAndSignOut) {
  walkFirstStart(AppLocale::en, {1400, 900});
  if (HasFatalFailure()) return;

  // A store from the list, once the list has drawn it (on a loaded machine
  // the cards come after the screen has settled).
  QWidget* card = nullptr;
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return (card = visibleChild<QWidget>(QStringLiteral("storeCard_sto_atlas01"))) != nullptr; }, 10s));
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(60, 20));
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return window->router.currentMatch().location.path == u"/stores/sto_atlas01" && settled(); }, 10s))
      << window->router.currentMatch().uri().toStdString();
  check(QStringLiteral("6_store_en"), AppLocale::en);
  go(QStringLiteral("/stores/sto_atlas01/orders"));
  check(QStringLiteral("7_orders_en"), AppLocale::en);
  workTheOrders(AppLocale::en);
  if (HasFatalFailure()) return;
  orderFormWithAProduct(QStringLiteral("8_order_form_en"), AppLocale::en);
  if (HasFatalFailure()) return;

  // The point of sale sells in the interface's language and follows a switch.
  go(QStringLiteral("/stores/sto_atlas01/pos"));
  POSView* pos = sellOneProduct(QStringLiteral("9_pos_en"), AppLocale::en);
  ASSERT_NE(pos, nullptr);
  switchLanguage(QStringLiteral("fr"));
  expectCartTotal(pos);
  check(QStringLiteral("9a_pos_fr"), AppLocale::fr);
  switchLanguage(QStringLiteral("en"));
  go(QStringLiteral("/stores/sto_atlas01/orders"));

  auto* avatar = visibleChild<QAbstractButton>(QStringLiteral("profileAvatar"));
  ASSERT_NE(avatar, nullptr);
  QTest::mouseClick(avatar, Qt::LeftButton);
  ASSERT_TRUE(test_support::waitUntil([&] { return visibleChild<QWidget>(QStringLiteral("profileMenu")) != nullptr; }));
  check(QStringLiteral("10_profile_menu_en"), AppLocale::en);

  auto* french = visibleChild<QAbstractButton>(QStringLiteral("language_fr"));
  ASSERT_NE(french, nullptr);
  QTest::mouseClick(french, Qt::LeftButton);
  ASSERT_TRUE(test_support::waitUntil([&] { return window->settings->state().localeCode() == u"fr"; }));
  test_support::drainEvents();
  check(QStringLiteral("11_orders_fr"), AppLocale::fr);

  switchLanguage(QStringLiteral("ar"));
  check(QStringLiteral("12_orders_ar"), AppLocale::ar);

  window->settings->add(settings_event::ThemeEvent{ThemeMode::dark, kSeedColor});
  ASSERT_TRUE(test_support::waitUntil([&] { return window->settings->state().themeMode() == ThemeMode::dark; }));
  check(QStringLiteral("13_orders_ar_dark"), AppLocale::ar);

  // The sign-out page's pauses run on the test clock.
  timing::TestClock clock;
  server().clearRequests();
  window->screens.shell().confirmSignOut(window->root.get());
  // Its three steps, the sign-out's half second and the pause before home.
  const auto pass = [&](timing::Duration pause) {
    ASSERT_TRUE(test_support::waitUntil([&] { return clock.nextDue().has_value(); }));
    clock.advance(pause);
    test_support::drainEvents();
  };
  pass(800ms);
  pass(800ms);
  pass(800ms);
  ASSERT_TRUE(test_support::waitUntil([&] { return !quelva::qv().users().auth(); }));
  pass(500ms);
  pass(1s);
  ASSERT_TRUE(test_support::waitUntil([&] {
    return window->router.currentMatch().location.path == u"/auth" &&
           window->root->findChild<QWidget*>(QStringLiteral("logoutPage")) == nullptr;
  })) << window->router.currentMatch().uri().toStdString() << " logout page "
      << (window->root->findChild<QWidget*>(QStringLiteral("logoutPage")) != nullptr) << " auth "
      << int(window->signIn.state().kind());
  // The sign-in page's entrance runs on the test clock too (its logo is
  // its own, not a loading sign).
  ASSERT_TRUE(test_support::runClockUntil(clock, [&] {
    const QList<PageStack*> stacks = window->root->findChildren<PageStack*>();
    return std::none_of(stacks.begin(), stacks.end(), [](const PageStack* stack) { return stack->isTransitioning(); });
  }));
  test_support::drainEvents();
  EXPECT_EQ(visibleChild<QWidget>(QStringLiteral("reravuzaCreateStore")), nullptr);
  // Nothing of the signed-in screens asks the platform once the session ended.
  QStringList afterSignOut;
  for (const fake_platform::Request& request : server().requests()) {
    if (!request.path.startsWith(QStringLiteral("/__transmit/events")) && request.header("Authorization").isEmpty())
      afterSignOut.append(QString::fromLatin1(request.method) + u' ' + request.path);
  }
  EXPECT_EQ(afterSignOut.join(u'\n').toStdString(), "");
  check(QStringLiteral("14_signed_out_ar"), AppLocale::ar);
}



}  // namespace
}  // namespace ravureda::store_window_test
