// A new merchant's first start in the real window: nothing stored, so the
// program opens in Arabic, right to left, on the language page over the
// sign-in screen; the merchant clicks a language, types the account into the
// sign-in page, clicks it and lands on the stores list. Each step is checked
// for texts of another language and for failure texts.

#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva_ravureda/src/auth/auth_pages.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"
#include "quelva_ravureda/src/auth/passkeys/software_authenticator.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"
#include "quelva_ravureda/src/widgets/first_start/typing_greeting_widget.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/i18n/visible_texts.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"
#include "tests/support/screenshots.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace ravureda::store_window_test {
namespace {

using namespace std::chrono_literals;

class FirstStartWalkTest : public StoreWindowTest, public ::testing::WithParamInterface<AppLocale> {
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
    test_support::keepScreenshot(window->root->grab().toImage(), QStringLiteral("first_start_") + step);
  }

  template <typename W>
  W* visibleChild(const QString& name) const {
    for (W* widget : window->root->findChildren<W*>(name))
      if (widget->isVisible()) return widget;
    return nullptr;
  }

  visible_texts::LanguageTables tables_;
  SoftwareAuthenticator authenticator_{std::make_shared<quelva::InMemoryQuelvaStorage>()};
  std::unique_ptr<PasskeyService> passkeys_;
  BrowserWebAuthSession webAuth_{AppLinksService::instance(), [](const QUrl&) { return false; }};
};

TEST_P(FirstStartWalkTest, LanguagePageThenTheChosenLanguageThroughSignInToTheStoresList) {
  const AppLocale chosen = GetParam();
  const QString code = languageCode(chosen);
  startFirstTime({1000, 800});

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

INSTANTIATE_TEST_SUITE_P(ChosenLanguage, FirstStartWalkTest, ::testing::Values(AppLocale::en, AppLocale::fr),
                         [](const ::testing::TestParamInfo<AppLocale>& info) {
                           return languageCode(info.param).toStdString();
                         });

}  // namespace
}  // namespace ravureda::store_window_test
