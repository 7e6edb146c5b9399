#include "quelva_ravureda/src/app/app_root.h"

#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/translation_catalog.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/app/local_auth_service.h"
#include "quelva_ravureda/src/app/local_unlock.h"
#include "quelva_ravureda/src/app/lock_panel_widget.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_pages.h"
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"
#include "quelva_ravureda/src/pos/pos_view.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/widgets/blur_feature.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_preferences.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router_view.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/settings/settings_event.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"
#include "quelva_ravureda/src/settings/settings_state.h"
#include "quelva_ravureda/src/widgets/app_notification_overlay.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/settings/test_locale_target.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"
#include "tests/support/clock_steps.h"
#include "tests/support/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// Lets the test decide when an authentication request answers.
class HeldLocalAuth final : public LocalAuthService {
 public:
  QCoro::Task<bool> canCheckBiometrics() override { co_return true; }
  QCoro::Task<bool> isDeviceSupported() override { co_return true; }
  QCoro::Task<bool> authenticate(QString, LocalAuthOptions) override {
    ++requests;
    co_await qCoro(&gate, &router_testing::Gate::opened);
    co_return answer;
  }
  router_testing::Gate gate;
  bool answer = false;
  int requests = 0;
};

struct RootFixture : router_testing::RouterFixture {
  QTemporaryDir dir;
  PreferencesStore store{dir.filePath(QStringLiteral("prefs.ini"))};
  settings_testing::NoLocaleSwitch locales;
  SettingsBloc settings{QStringLiteral("ar"), store, locales};
  ThemeController themes{UiScale::instance()};
  PageRegistry pages;
  AppLinksService links;
  HeldLocalAuth auth;
  LocalUnlock unlock{auth};
  std::unique_ptr<AppRoot> root;
  // Left false, the language was chosen at an earlier start.
  bool firstStart = false;

  void build() {
    if (!firstStart) store.set(first_time_setup_preferences::kHasSeenLanguageSelection, true);
    root = std::make_unique<AppRoot>(AppRootParts{settings, themes, router, pages, links,
                                                  {QStringLiteral("quelva"), QStringLiteral("app.quelva.test")},
                                                  unlock, store});
    root->resize(800, 600);
    router.go(QStringLiteral("/"));
  }
  // Through the first-start check and its page transition.
  void settleFirstStart() {
    ASSERT_TRUE(test_support::waitUntil([&] { return !root->firstTimeSetup()->isLoading(); }));
    clock.advance(350ms);
  }
  bool settlesOn(const QString& location) {
    return test_support::waitUntil([&] { return router.currentMatch().uri() == location; }, 3s);
  }
};

TEST(AppRootTest, LinksArrivingWhileRunningAreFollowedWhenTheyAreOurs) {
  RootFixture f;
  f.signInAsOwner();
  f.build();
  ASSERT_TRUE(f.settlesOn(QStringLiteral("/stores")));

  f.links.deliver(QUrl(QStringLiteral("quelva://app.quelva.test/stores/s1/orders?status=new")));
  EXPECT_TRUE(f.settlesOn(QStringLiteral("/stores/s1/orders?status=new")));

  f.links.deliver(QUrl(QStringLiteral("quelva://elsewhere.test/profile")));
  f.links.deliver(QUrl(QStringLiteral("https://app.quelva.test/profile")));
  test_support::drainEvents();
  EXPECT_EQ(f.router.currentMatch().uri(), QStringLiteral("/stores/s1/orders?status=new"));
}

TEST(AppRootTest, TheLaunchLinkIsFollowedAfterTheFirstFrame) {
  RootFixture f;
  f.links.setInitialLink(QUrl(QStringLiteral("quelva://app.quelva.test/stores/s1/orders")));
  f.build();
  ASSERT_TRUE(test_support::waitUntil([&] { return f.router.currentMatch().uri().startsWith(QStringLiteral("/auth")); }));
  test_support::drainEvents();
  // Not shown yet: the first location stands.
  EXPECT_EQ(f.router.currentMatch().uri(), QStringLiteral("/auth?form=signin&redirect=%2F"));

  f.root->show();
  // Signed out: the guard sends the link's location on to the sign-in form.
  EXPECT_TRUE(f.settlesOn(QStringLiteral("/auth?form=signin&redirect=%2Fstores%2Fs1%2Forders")));
}

TEST(AppRootTest, TheLockPanelShowsOnlyWhileLocked) {
  RootFixture f;
  f.build();
  f.root->show();
  f.settleFirstStart();
  BlurFeature* blur = f.root->unlockBlur();
  EXPECT_FALSE(blur->isBlurEnabled());
  EXPECT_FALSE(f.root->lockPanel()->isVisible());
  EXPECT_TRUE(f.root->routerView()->isEnabled());

  f.root->lockPanel()->confirmButton()->click();
  ASSERT_TRUE(test_support::waitUntil([&] { return f.auth.requests == 1; }));
  EXPECT_TRUE(blur->isBlurEnabled());
  EXPECT_TRUE(f.root->lockPanel()->isVisible());
  EXPECT_FALSE(f.root->routerView()->isEnabled());
  EXPECT_TRUE(blur->hasBlurredPicture());
  EXPECT_EQ(f.root->lockPanel()->confirmButton()->text(), QStringLiteral("تأكيد"));
  EXPECT_TRUE(f.root->lockPanel()->message()->text().startsWith(
      QStringLiteral("نستخدم المصادقة المحلية لإخفاء البيانات الحساسة")));

  f.auth.answer = true;
  f.auth.gate.open();
  ASSERT_TRUE(test_support::waitUntil([&] { return f.unlock.isUnlocked(); }));
  EXPECT_FALSE(blur->isBlurEnabled());
  EXPECT_FALSE(f.root->lockPanel()->isVisible());
  EXPECT_TRUE(f.root->routerView()->isEnabled());
  EXPECT_FALSE(blur->hasBlurredPicture());
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

TEST(AppRootTest, AppNotificationsShowOverTheMainAreaAndLeaveOnTheirClock) {
  RootFixture f;
  f.build();
  f.root->show();
  f.settleFirstStart();
  auto* overlay = f.root->findChild<AppNotificationOverlay*>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->isAncestorOf(f.root->routerView()));

  AppNotificationManager::instance().show(QStringLiteral("Saved"), 2s);
  ASSERT_TRUE(overlay->current().has_value());
  EXPECT_EQ(overlay->current()->message, QStringLiteral("Saved"));
  EXPECT_TRUE(overlay->bar()->isVisible());
  f.clock.advance(2s);
  EXPECT_FALSE(overlay->current().has_value());
}

TEST(AppRootTest, TheFirstStartAsksForTheLanguageOnceAndSwitchesToIt) {
  RootFixture f;
  f.firstStart = true;
  const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
  f.build();
  f.root->show();
  f.settleFirstStart();
  FirstTimeSetupWrapper* setup = f.root->firstTimeSetup();
  ASSERT_NE(setup->languagePage(), nullptr);
  EXPECT_TRUE(setup->languagePage()->isVisible());
  EXPECT_FALSE(setup->content()->isVisible());
  // Arabic at first start: right to left.
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);

  setup->languagePage()->languageCard(QStringLiteral("en"))->click();
  test_support::drainEvents();
  // The page fades out to the page colour and the content in.
  f.clock.advance(174ms);
  EXPECT_FALSE(setup->content()->isVisible());
  f.clock.advance(176ms);
  EXPECT_TRUE(setup->content()->isVisible());
  ASSERT_TRUE(test_support::waitUntil([&] { return f.settings.state().localeCode() == u"en"; }));
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(f.store.get(first_time_setup_preferences::kHasSeenLanguageSelection), true);
  EXPECT_EQ(f.store.get(settings_preferences::kLocale), QStringLiteral("en"));
  test_support::drainEvents();
  EXPECT_EQ(setup->languagePage(), nullptr);

  // The next start goes straight to the content.
  f.root.reset();
  f.build();
  setup = f.root->firstTimeSetup();
  ASSERT_TRUE(test_support::waitUntil([&] { return !setup->isLoading(); }));
  EXPECT_EQ(setup->languagePage(), nullptr);
  EXPECT_TRUE(setup->hasSeenLanguageSelection());
  QGuiApplication::setLayoutDirection(before);
}

}  // namespace
}  // namespace ravureda

// A merchant's walk through the real window: stores, a store, its orders,
// the profile menu, the language and theme switches and the sign-out, each
// step checked for texts of another language and for error texts.
namespace ravureda::store_window_test {
namespace {

using namespace std::chrono_literals;

// The plain texts of each language's table (texts with values left out: they
// never show as they stand).
struct WalkTables {
  std::map<AppLocale, QSet<QString>> texts;

  WalkTables() {
    for (AppLocale locale : AppLocaleUtils::instance().locales()) {
      const std::unique_ptr<Translations> root = test_support::runTask(buildTranslations(locale));
      QSet<QString>& set = texts[locale];
      for (const TranslationMemberInfo& member : translationMembers()) {
        if (member.kind != TranslationMemberKind::text || member.takesValues) continue;
        const QString text = definedText(*root, member.id).trimmed();
        if (!text.isEmpty()) set.insert(text);
      }
    }
  }
};

bool hasArabicLetters(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

QString walkPlainText(QString text) {
  static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
  // Direction marks and isolates around a text leave its words as they are.
  static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
  if (Qt::mightBeRichText(text)) text.remove(tags);
  return text.remove(marks).remove(u'&').trimmed();
}

// Every text a person sees: labels, button texts and empty fields' hints of
// the visible widgets of every visible window.
QStringList visibleWalkTexts() {
  QStringList out;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
      if (!widget->isVisible()) continue;
      QString text;
      if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
      else if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
      else if (auto* field = qobject_cast<QLineEdit*>(widget)) text = field->text().isEmpty() ? field->placeholderText() : QString();
      text = walkPlainText(text);
      if (!text.isEmpty()) out.append(text);
    }
  }
  return out;
}

class AppWalkTest : public StoreWindowTest {
 protected:
  void SetUp() override {
    StoreWindowTest::SetUp();
    tables_ = std::make_unique<WalkTables>();
  }

  // Visible texts that belong to another language than `locale`: a text of
  // another table that is not one of this table's, or Arabic letters outside
  // Arabic (the names of the languages excepted).
  [[nodiscard]] QStringList foreignTexts(AppLocale locale) const {
    const QSet<QString>& own = tables_->texts.at(locale);
    QStringList foreign;
    for (const QString& text : visibleWalkTexts()) {
      if (own.contains(text)) continue;
      bool other = false;
      for (const auto& [l, set] : tables_->texts)
        if (l != locale && set.contains(text)) other = true;
      if (locale != AppLocale::ar && hasArabicLetters(text) && !text.contains(QStringLiteral("العربية"))) other = true;
      if (other) foreign.append(text);
    }
    foreign.removeDuplicates();
    return foreign;
  }

  [[nodiscard]] static QStringList errorTexts() {
    QStringList errors;
    for (const QString& text : visibleWalkTexts())
      if (text.contains(QStringLiteral("status code")) || text.contains(QStringLiteral("Request failed")))
        errors.append(text);
    return errors;
  }

  // Checks the step's texts and keeps its picture.
  void check(const QString& step, AppLocale locale) {
    test_support::drainEvents();
    EXPECT_EQ(foreignTexts(locale).join(QStringLiteral(" | ")).toStdString(), "") << step.toStdString();
    EXPECT_EQ(errorTexts().join(QStringLiteral(" | ")).toStdString(), "") << step.toStdString();
    test_support::keepScreenshot(window->root->grab().toImage(), QStringLiteral("walk_") + step);
  }

  void switchLanguage(const QString& code) {
    window->settings->add(settings_event::SetLocale{code});
    ASSERT_TRUE(test_support::waitUntil([&] { return window->settings->state().localeCode() == code; }));
    // The views retranslate on the language change the root sends.
    test_support::drainEvents();
    ASSERT_TRUE(test_support::waitUntil([&] { return settled(); }));
  }

  template <typename W>
  W* visibleChild(const QString& name) const {
    for (W* widget : window->root->findChildren<W*>(name))
      if (widget->isVisible()) return widget;
    return nullptr;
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
    const auto money = [&](double amount) { return isolatedText(formatMoney(locale, amount, symbol)); };
    EXPECT_EQ(itemsTotal->text(), texts.app().general().total() + QStringLiteral(": ") +
                                      money(item.price.toDouble() * item.quantity.toDouble()));
    EXPECT_EQ(total->text(), money(form->state().totalShown().toDouble()));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("shippingPrice"))->text(),
              texts.app().general().shipping() + QStringLiteral(": ") + money(form->state().shippingShown().toDouble()));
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
    expectCartTotal(pos, locale);
    // The added-to-cart note is gone before the walk goes on: its text and
    // its Undo were written in the language of the moment it was shown.
    SnackBarQueue::instance().clear();
    check(step, locale);
    return pos;
  }

  // The checkout section's subtotal, in whole units, in the language's money form.
  static void expectCartTotal(POSView* pos, AppLocale locale) {
    test_support::drainEvents();
    const double subtotal = pos->state().subtotal();
    EXPECT_GT(subtotal, 0);
    auto* shown = pos->findChild<QLabel*>(QStringLiteral("posSubtotal"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(),
              isolatedText(formatMoney(locale, static_cast<double>(std::llround(subtotal)), pos->state().currencySymbol())));
  }

  std::unique_ptr<WalkTables> tables_;
};

TEST_F(AppWalkTest, StoresStoreOrdersProfileMenuLanguagesThemeAndSignOut) {
  open({1400, 900}, AppLocale::en);
  AuthPagesContext authPages;
  authPages.auth = &window->signIn;
  authPages.session = &window->session;
  authPages.router = &window->router;
  authPages.users = &quelva::qv().users();
  authPages.preferences = &window->preferences;
  registerAuthPages(appPages(), authPages);
  window->screens.shell().confirmSignOut = [authPages](QWidget* context) { openLogoutPage(context, authPages); };

  go(QStringLiteral("/stores"));
  check(QStringLiteral("1_stores_en"), AppLocale::en);
  go(QStringLiteral("/stores/sto_atlas01"));
  check(QStringLiteral("2_store_en"), AppLocale::en);
  go(QStringLiteral("/stores/sto_atlas01/orders"));
  check(QStringLiteral("3_orders_en"), AppLocale::en);
  orderFormWithAProduct(QStringLiteral("3a_order_form_en"), AppLocale::en);

  // The point of sale sells in the interface's language and follows a switch.
  go(QStringLiteral("/stores/sto_atlas01/pos"));
  POSView* pos = sellOneProduct(QStringLiteral("3b_pos_en"), AppLocale::en);
  ASSERT_NE(pos, nullptr);
  switchLanguage(QStringLiteral("fr"));
  expectCartTotal(pos, AppLocale::fr);
  check(QStringLiteral("3c_pos_fr"), AppLocale::fr);
  switchLanguage(QStringLiteral("en"));
  go(QStringLiteral("/stores/sto_atlas01/orders"));

  auto* avatar = visibleChild<QAbstractButton>(QStringLiteral("profileAvatar"));
  ASSERT_NE(avatar, nullptr);
  QTest::mouseClick(avatar, Qt::LeftButton);
  ASSERT_TRUE(test_support::waitUntil([&] { return visibleChild<QWidget>(QStringLiteral("profileMenu")) != nullptr; }));
  check(QStringLiteral("4_profile_menu_en"), AppLocale::en);

  auto* french = visibleChild<QAbstractButton>(QStringLiteral("language_fr"));
  ASSERT_NE(french, nullptr);
  QTest::mouseClick(french, Qt::LeftButton);
  ASSERT_TRUE(test_support::waitUntil([&] { return window->settings->state().localeCode() == u"fr"; }));
  test_support::drainEvents();
  check(QStringLiteral("5_orders_fr"), AppLocale::fr);

  switchLanguage(QStringLiteral("ar"));
  check(QStringLiteral("6_orders_ar"), AppLocale::ar);

  window->settings->add(settings_event::ThemeEvent{ThemeMode::dark, kSeedColor});
  ASSERT_TRUE(test_support::waitUntil([&] { return window->settings->state().themeMode() == ThemeMode::dark; }));
  check(QStringLiteral("7_orders_ar_dark"), AppLocale::ar);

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
  check(QStringLiteral("8_signed_out_ar"), AppLocale::ar);
}

}  // namespace
}  // namespace ravureda::store_window_test
