// A new merchant's walk through the real window: nothing stored, so the
// program opens in Arabic, right to left, on the language page over the
// sign-in screen; the merchant clicks a language, types the account into the
// sign-in page, clicks it and lands on the stores list. The whole walk goes
// on into a store, its orders (a search, a row's menu, a status change from
// a row, that status's tab, an order's panel in full with an edit saved), a
// new order's form, the point of sale (a sale and its message), a product
// saved in its editor, the profile menu, the language switch on three
// screens and the theme switch, the sign-out and a sign-in again as the
// same merchant and as another account. Each step is checked for texts of
// another language and for failure texts, each switch for the direction and
// the colours, and each step keeps its picture.

#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva_ravureda/src/auth/auth_pages.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"
#include "quelva_ravureda/src/auth/passkeys/software_authenticator.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"
#include "quelva_ravureda/src/orders/update/order_form_widgets.h"
#include "quelva_ravureda/src/pos/pos_view.h"
#include "quelva_ravureda/src/settings/settings_event.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"
#include "quelva_ravureda/src/widgets/first_start/typing_greeting_widget.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/i18n/visible_texts.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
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
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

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
    // Every snack bar in the error colour, with what it said: a step that
    // went well shows none.
    QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &snackBarWatch_, [this](SnackBarView* view) {
      const QString said = visible_texts::visibleTextsUnder(*view).join(u' ');
      shownSnackBars_.append(said);
      if (view->item().background == currentTheme().colorScheme.error) errorSnackBars_.append(said);
    });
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
  // `data`: texts of the platform's records on show (a customer's name),
  // which are in no language's table.
  void check(const QString& step, AppLocale locale, const QStringList& data = {}) {
    test_support::drainEvents();
    QStringList foreign = visible_texts::foreignTexts(tables_, locale);
    foreign.removeIf([&](const QString& text) {
      // The history's times are written the Algerian way in every language.
      static const QRegularExpression algerianTime(
          QStringLiteral("^\\d{1,2}\u200f/\\d{1,2}\u200f/\\d{4} \\d{1,2}:\\d{2} [\u0635\u0645]$"));
      return algerianTime.match(text).hasMatch() ||
             std::any_of(data.begin(), data.end(), [&](const QString& part) { return text.contains(part); });
    });
    EXPECT_EQ(foreign.join(QStringLiteral(" | ")).toStdString(), "") << step.toStdString();
    EXPECT_EQ(visible_texts::errorTexts().join(QStringLiteral(" | ")).toStdString(), "") << step.toStdString();
    EXPECT_EQ(errorSnackBars_.join(QStringLiteral(" | ")).toStdString(), "") << step.toStdString();
    errorSnackBars_.clear();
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
    // The pricing asked for below is this form's own.
    server().clearRequests();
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

  // The profile's sign-out through the logout page, whose pauses run on a
  // test clock, to the sign-in screen; nothing of the signed-in screens
  // asks the platform afterwards.
  void signOut() {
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
  }

  // The sign-in screen shown after a sign-out: the account typed and sent,
  // and the stores list once it has settled.
  void signInAgain(const QString& email, const QString& password) {
    auto* form = visibleChild<SigninForm>(QStringLiteral("signin_form"));
    ASSERT_NE(form, nullptr);
    QLineEdit* emailField = form->findChild<FormTextField*>(QStringLiteral("formField_email"))->edit();
    QLineEdit* passwordField = form->findChild<FormTextField*>(QStringLiteral("formField_password"))->edit();
    emailField->clear();
    passwordField->clear();
    QTest::mouseClick(emailField, Qt::LeftButton);
    QTest::keyClicks(emailField, email);
    QTest::mouseClick(passwordField, Qt::LeftButton);
    QTest::keyClicks(passwordField, password);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("signinButton")), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return window->router.currentMatch().location.path == u"/stores"; }, 10s))
        << window->router.currentMatch().uri().toStdString() << " " << form->errorText().toStdString();
    ASSERT_TRUE(test_support::waitUntil([&] { return settled() && window->stores.state().status == ReravuzaStoresStatus::loaded; }, 10s))
        << int(window->stores.state().status);
    test_support::drainEvents();
  }

  // The ids of the store cards the stores list shows.
  [[nodiscard]] QStringList shownStoreCards() const {
    QStringList ids;
    for (QWidget* card : window->root->findChildren<QWidget*>())
      if (card->objectName().startsWith(QStringLiteral("storeCard_")) && card->isVisible())
        ids.append(card->objectName().mid(10));
    ids.sort();
    ids.removeDuplicates();
    return ids;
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

  // A snack bar that said `text` showed since the last check.
  [[nodiscard]] bool snackBarSaid(const QString& text) const {
    return std::any_of(shownSnackBars_.begin(), shownSnackBars_.end(),
                       [&](const QString& said) { return said.contains(text); });
  }

  // After a switch: the window and its pages run in the language's
  // direction, the window's colours are those of the theme, and no icon on a
  // flat button (nor a field's icon) is drawn in the colour of what is
  // behind it.
  void checkDirectionAndColours(AppLocale locale) {
    test_support::drainEvents();
    const Qt::LayoutDirection direction = locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight;
    EXPECT_EQ(QGuiApplication::layoutDirection(), direction);
    EXPECT_EQ(window->root->layoutDirection(), direction);
    const ColorScheme& scheme = currentTheme().colorScheme;
    EXPECT_EQ(window->root->palette().color(QPalette::Window).lightnessF() < 0.5,
              scheme.surface.lightnessF() < 0.5);
    const auto lightness = [](const QIcon& icon) -> std::optional<double> {
      const QImage image = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
      double sum = 0;
      int count = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          if (pixel.alpha() < 128) continue;
          sum += pixel.lightnessF();
          ++count;
        }
      if (count == 0) return std::nullopt;
      return sum / count;
    };
    const double behind = scheme.surface.lightnessF();
    QStringList unseen;
    const auto checkIcon = [&](const QWidget& owner, const QIcon& icon) {
      if (icon.isNull() || !owner.isVisible()) return;
      const std::optional<double> shade = lightness(icon);
      if (shade && std::abs(*shade - behind) < 0.25)
        unseen.append(QString::fromLatin1(owner.metaObject()->className()) + u'#' + owner.objectName());
    };
    for (QToolButton* button : window->root->findChildren<QToolButton*>())
      if (button->autoRaise() && button->isVisibleTo(window->root.get())) checkIcon(*button, button->icon());
    for (QLineEdit* edit : window->root->findChildren<QLineEdit*>())
      if (edit->isVisibleTo(window->root.get()))
        for (QAction* action : edit->actions()) checkIcon(*edit, action->icon());
    EXPECT_EQ(unseen.join(QStringLiteral(", ")).toStdString(), "");
  }

  // An order from the list: its form comes up in the sheet, the wheel over
  // the form brings the sheet to its whole height, the history names the
  // status changed from its row, and an internal note typed into its control
  // card is saved.
  void openAnOrderAndSaveAnEdit(AppLocale locale) {
    const QString code = languageCode(locale);
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    OrdersView* view = ordersView();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isWide()) << "the screen beside the menu is narrower than the panel needs";
    auto [index, first] = firstOrderRow(*view);
    ASSERT_TRUE(first);
    const QString id = first->id;
    QTest::mouseClick(view->listView().viewport(), Qt::LeftButton, {},
                      orderPart(*view, index, *first, OrderCardPart::body));
    CreateOrUpdateOrderForm* form = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      form = visibleChild<CreateOrUpdateOrderForm>(QStringLiteral("ordersScreenForm"));
      return form && form->state().order && form->state().order->id == id &&
             std::abs(view->sheetSize() - 0.27) < 1e-6;
    }, 10s));
    QWidget* content = form->scrollArea()->viewport();
    ASSERT_TRUE(test_support::waitUntil([&] {
      const QPointF at(content->width() / 2.0, content->height() / 2.0);
      QWheelEvent wheel(at, content->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(content, &wheel);
      return view->sheetSize() >= 1.0;
    }));
    EXPECT_EQ(form->scrollArea()->verticalScrollBar()->value(), 0) << "the sheet came up before the form moved";
    EXPECT_EQ(view->formSheetSlot().height(), view->height());
    auto* history = form->findChild<OrderFormSection*>(QStringLiteral("historySection"));
    ASSERT_NE(history, nullptr);
    QTest::mouseClick(history->findChild<QToolButton*>(QStringLiteral("sectionToggle")), Qt::LeftButton);
    const QList<quelva::OrderHistoryEvent> entries = quelva::orderHistory(*form->bloc().givenOrder());
    ASSERT_GE(entries.size(), 2) << "the status chosen from the row is in the history";
    EXPECT_EQ(history->findChildren<QWidget*>(QStringLiteral("historyRow")).size(), entries.size());
    EXPECT_NE(history->summary(), texts.app().general().noInformationAvailable());
    EXPECT_TRUE(entries.first().message.contains(*form->bloc().givenOrder()->customStatus));
    form->scrollArea()->verticalScrollBar()->setValue(history->mapTo(form->scrollArea()->widget(), QPoint(0, 0)).y());
    const QStringList customer{first->customerName.value_or(QString())};
    check(QStringLiteral("7f_order_panel_") + code, locale, customer);

    auto* control = form->findChild<OrderFormSection*>(QStringLiteral("controlSection"));
    ASSERT_NE(control, nullptr);
    if (!control->isOpen()) QTest::mouseClick(control->findChild<QToolButton*>(QStringLiteral("sectionToggle")), Qt::LeftButton);
    QLineEdit* note = form->findChild<FormTextField*>(QStringLiteral("formField_note"))->edit();
    form->scrollArea()->ensureWidgetVisible(note);
    QTest::mouseClick(note, Qt::LeftButton);
    note->selectAll();
    QTest::keyClicks(note, QStringLiteral("Call before noon"));
    auto* save = form->findChild<QPushButton*>(QStringLiteral("saveOrderButton"));
    ASSERT_NE(save, nullptr);
    form->scrollArea()->ensureWidgetVisible(save);
    shownSnackBars_.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return form->saveStatus() == FutureStatus::success && settled(); }, 10s))
        << form->state().saveErrorText().toStdString();
    EXPECT_EQ(server().record(QStringLiteral("orders"), id)["metadata"]["note"], "Call before noon");
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return snackBarSaid(texts.createOrUpdateOrderForm().success().orderUpdated()); }));
    check(QStringLiteral("7g_order_saved_") + code, locale, customer);

    // Closed, the list is whole again.
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("ordersSheetClose")), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return view->sheetSize() == 0 && !view->focusedOrder() && settled(); }));
  }

  // The cart paid at the counter: the sale's message and its ticket.
  void sellTheCart(POSView* pos, const QString& step, AppLocale locale) {
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    auto* checkout = pos->findChild<QPushButton*>(QStringLiteral("posCheckout"));
    ASSERT_TRUE(checkout && checkout->isVisible() && checkout->isEnabled());
    const qsizetype before = server().requests("POST", QStringLiteral("/v1/orders")).size();
    shownSnackBars_.clear();
    QTest::mouseClick(checkout, Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] {
      return server().requests("POST", QStringLiteral("/v1/orders")).size() == before + 1 &&
             snackBarSaid(texts.app().orders().createNewOrder()) &&
             visibleChild<QWidget>(QStringLiteral("posPreviewDialog")) != nullptr && settled();
    }, 10s)) << shownSnackBars_.join(u'|').toStdString();
    EXPECT_TRUE(pos->state().cart.isEmpty());
    check(step, locale);
    QTest::mouseClick(visibleChild<QPushButton>(QStringLiteral("posPreviewClose")), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return visibleChild<QWidget>(QStringLiteral("posPreviewDialog")) == nullptr; }));
  }

  // A product of the store opened in its editor, its price changed and saved.
  void editAProduct(const QString& step, AppLocale locale) {
    QString productId;
    for (const fake_platform::Json& product : server().collection(QStringLiteral("products")))
      if (product.value("storeId", "") == "sto_atlas01") {
        productId = QString::fromStdString(product["id"].get<std::string>());
        break;
      }
    ASSERT_FALSE(productId.isEmpty());
    go(QStringLiteral("/stores/sto_atlas01/products/") + productId);
    FormTextField* price = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      price = visibleChild<FormTextField>(QStringLiteral("formField_price"));
      return price && !price->edit()->text().isEmpty() && settled();
    }, 10s));
    check(step + QStringLiteral("_open"), locale);
    QTest::mouseClick(price->edit(), Qt::LeftButton);
    price->edit()->selectAll();
    QTest::keyClicks(price->edit(), QStringLiteral("7300"));
    auto* save = visibleChild<QPushButton>(QStringLiteral("productEditorSave"));
    ASSERT_NE(save, nullptr);
    shownSnackBars_.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    ASSERT_TRUE(test_support::waitUntil([&] {
      return snackBarSaid(texts.merchantStoreProductsCreateView().success().productUpdatedSuccessfully()) && settled();
    }, 10s)) << shownSnackBars_.join(u'|').toStdString();
    EXPECT_EQ(server().record(QStringLiteral("products"), productId)["price"].dump(), "7300");
    check(step, locale);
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
    // The narrowed rows start their entrance once the list has synced.
    test_support::drainEvents();
    ASSERT_TRUE(test_support::waitUntil([&] { return rowsSettled(*view); }));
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
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressMenuEntry(statuses, chosen));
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
  QObject snackBarWatch_;
  QStringList errorSnackBars_;
  // What every snack bar said, in the order they showed.
  QStringList shownSnackBars_;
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

TEST_F(AppWalkTest, FirstStartStoresStoreOrdersPanelFormCounterSaleProductProfileMenuLanguagesThemeSignOutAndSignInAgain) {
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
  openAnOrderAndSaveAnEdit(AppLocale::en);
  if (HasFatalFailure()) return;
  orderFormWithAProduct(QStringLiteral("8_order_form_en"), AppLocale::en);
  if (HasFatalFailure()) return;

  // The new order's form holds what was chosen and not saved: leaving asks
  // first, and the merchant lets it go.
  window->router.go(QStringLiteral("/stores/sto_atlas01/pos"));
  QPushButton* discard = nullptr;
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return (discard = visibleChild<QPushButton>(QStringLiteral("confirmDialogConfirm"))) != nullptr; }));
  common_views_test::pressOnScreen(discard);
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return window->router.currentMatch().uri() == u"/stores/sto_atlas01/pos" && settled(); }, 10s));

  // The point of sale sells in the interface's language and follows a switch.
  POSView* pos = sellOneProduct(QStringLiteral("9_pos_en"), AppLocale::en);
  ASSERT_NE(pos, nullptr);
  switchLanguage(QStringLiteral("fr"));
  checkDirectionAndColours(AppLocale::fr);
  expectCartTotal(pos);
  check(QStringLiteral("9a_pos_fr"), AppLocale::fr);
  sellTheCart(pos, QStringLiteral("9b_pos_sold_fr"), AppLocale::fr);
  if (HasFatalFailure()) return;
  switchLanguage(QStringLiteral("en"));

  // A product's price changed in its editor, which then follows a switch to
  // Arabic and back.
  editAProduct(QStringLiteral("9c_product_saved_en"), AppLocale::en);
  if (HasFatalFailure()) return;
  switchLanguage(QStringLiteral("ar"));
  checkDirectionAndColours(AppLocale::ar);
  check(QStringLiteral("9d_product_ar"), AppLocale::ar);
  switchLanguage(QStringLiteral("en"));
  checkDirectionAndColours(AppLocale::en);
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
  checkDirectionAndColours(AppLocale::fr);
  check(QStringLiteral("11_orders_fr"), AppLocale::fr);

  switchLanguage(QStringLiteral("ar"));
  checkDirectionAndColours(AppLocale::ar);
  // The add button went over to the end side of the list at once.
  OrdersView* switched = ordersView();
  ASSERT_NE(switched, nullptr);
  auto* addButton = switched->findChild<QWidget*>(QStringLiteral("ordersAddButton"));
  ASSERT_NE(addButton, nullptr);
  EXPECT_LT(addButton->x(), switched->width() / 2);
  check(QStringLiteral("12_orders_ar"), AppLocale::ar);

  window->settings->add(settings_event::ThemeEvent{ThemeMode::dark, kSeedColor});
  ASSERT_TRUE(test_support::waitUntil([&] { return window->settings->state().themeMode() == ThemeMode::dark; }));
  checkDirectionAndColours(AppLocale::ar);
  check(QStringLiteral("13_orders_ar_dark"), AppLocale::ar);

  signOut();
  if (HasFatalFailure()) return;
  check(QStringLiteral("14_signed_out_ar"), AppLocale::ar);
  // The session's channels ended with it.
  for (const auto& [channel, subscription] : quelva::qv().realtime().subscriptions())
    EXPECT_TRUE(!subscription || subscription->status() != transmit::SubscriptionStatus::Created) << channel.toStdString();

  // Signed in again in the same run, the merchant finds both stores as at
  // the first sign-in: no question of a first store.
  signInAgain(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test_support::waitUntil([&] { return shownStoreCards().size() == 2; }, 10s))
      << shownStoreCards().join(u' ').toStdString();
  EXPECT_EQ(shownStoreCards(), (QStringList{QStringLiteral("sto_atlas01"), QStringLiteral("sto_sahel02")}));
  EXPECT_EQ(visibleChild<QWidget>(QStringLiteral("reravuzaCreateStore")), nullptr);
  check(QStringLiteral("15_stores_again_ar"), AppLocale::ar);
  // The store opens afresh: its orders screen from its first page, no search,
  // no order open.
  go(QStringLiteral("/stores/sto_atlas01/orders"));
  OrdersView* orders = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    orders = ordersView();
    return orders && orders->visibleOrders() && orders->visibleOrders()->size() > 1 && rowsSettled(*orders);
  }, 10s));
  EXPECT_FALSE(orders->filters().customStatus);
  EXPECT_TRUE(visibleChild<QLineEdit>(QStringLiteral("ordersSearch")) == nullptr ||
              visibleChild<QLineEdit>(QStringLiteral("ordersSearch"))->text().isEmpty());
  EXPECT_EQ(window->stores.state().store->id, QStringLiteral("sto_atlas01"));
  check(QStringLiteral("16_orders_again_ar"), AppLocale::ar);

  // Another account in the same window: the store's order confirmer sees
  // the one store she works in and nothing of the first merchant's.
  signOut();
  if (HasFatalFailure()) return;
  signInAgain(QStringLiteral("amina@example.dz"), QStringLiteral("sample-confirmer-2026"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test_support::waitUntil([&] { return !shownStoreCards().isEmpty(); }, 10s));
  EXPECT_EQ(shownStoreCards(), QStringList{QStringLiteral("sto_atlas01")});
  EXPECT_EQ(visibleChild<QWidget>(QStringLiteral("reravuzaCreateStore")), nullptr);
  for (const QString& text : visible_texts::visibleTexts()) {
    EXPECT_FALSE(text.contains(QStringLiteral("Yacine"))) << text.toStdString();
    EXPECT_FALSE(QString(text).remove(u' ').remove(QChar(0x202F)).remove(QChar(0xA0)).contains(QStringLiteral("12450")))
        << text.toStdString();
  }
  EXPECT_TRUE(window->stores.state().stores.size() == 1);
  check(QStringLiteral("17_stores_other_account_ar"), AppLocale::ar);
}



}  // namespace
}  // namespace ravureda::store_window_test
