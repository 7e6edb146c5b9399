/*
 * Checks the e-mail verification banner against a fake server: the resend cooldown, the text of a
 * failed resend and the dialog that takes the code. The fixture signs up an unverified account
 * first, so the banner has a user to appear for. Countdown and slide-in run on the test clock,
 * while server replies are waited for. The cooldown's moment lives in a preferences store under
 * the user's id and so outlasts a banner that is destroyed and built again.
 */
#include "quelva_ravureda/src/auth/widgets/email_verification_banner.h"

#include "quelva/core/http_client.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_email_verification_banner.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_preferences.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/clock_steps.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ravureda;
using namespace std::chrono_literals;
using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

namespace {

using ravureda::common_views_test::pressOnScreen;

// The folder is declared before the store whose file lies in it, and the window before the banner
// placed on it, so in destruction the dependent one goes first.
class EmailVerificationBannerTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    users_ = std::make_unique<quelva::UserRepository>(client_);
    // A new account: its e-mail is not verified yet.
    runTask(users_->signup(QStringLiteral("nadia@example.dz"), QStringLiteral("Nadia"), QStringLiteral("long-enough-1"),
                           std::nullopt, std::nullopt));
    // Built after the sign-up, so that the bloc starts over a repository that already holds the
    // session.
    auth_ = std::make_unique<AuthBloc>(*users_);
    preferences_ = std::make_unique<PreferencesStore>(folder_.filePath(QStringLiteral("prefs.ini")));
  }
  void TearDown() override {
    // The banner refers to the bloc and the repository and sits on the window, so it goes before
    // all of them.
    banner_.reset();
    auth_.reset();
    users_.reset();
    FakePlatformTest::TearDown();
  }
  EmailVerificationGlobalBanner& show() {
    banner_ = std::make_unique<EmailVerificationGlobalBanner>(*auth_, *users_, *preferences_, &screen_.window);
    banner_->resize(560, banner_->sizeHint().height());
    screen_.window.show();
    return *banner_;
  }
  // Needs a session in the repository; the sign-up in SetUp provides it.
  QString userId() const { return users_->auth()->user.id; }
  // Advancing the clock makes timers due, and processing events afterwards lets the widgets catch
  // up before a test reads them.
  void tick(timing::Duration step) {
    clock_.advance(step);
    QApplication::processEvents();
  }

  QTemporaryDir folder_;
  common_views_test::CommonViewsWindow screen_{AppLocale::en, {600, 640}};
  timing::TestClock clock_;
  quelva::HttpClient client_{QUrl()};
  std::unique_ptr<quelva::UserRepository> users_;
  std::unique_ptr<AuthBloc> auth_;
  std::unique_ptr<PreferencesStore> preferences_;
  std::unique_ptr<EmailVerificationGlobalBanner> banner_;
};

TEST_F(EmailVerificationBannerTest, ResendBarsTheButtonForTenMinutesAcrossRestarts) {
  EmailVerificationGlobalBanner& banner = show();
  EXPECT_TRUE(banner.isVisibleTo(&screen_.window));
  pressOnScreen(banner.resendButton());
  ASSERT_TRUE(waitUntil([&] { return banner.isCooldownActive(); }));
  EXPECT_FALSE(banner.resendButton()->isEnabled());
  // The cooldown is 600 seconds and moves only with the test clock, however long the reply took:
  // after one second 599 are left, shown as 09:59.
  tick(1s);
  EXPECT_EQ(banner.resendButton()->text(), "Resend in 09:59");
  test_support::keepScreenshot(banner.grab().toImage(), QStringLiteral("email_banner_cooldown"));
  tick(1s);
  EXPECT_EQ(banner.resendButton()->text(), "Resend in 09:58");

  // A new banner (a restart) reads the stored moment.
  banner_.reset();
  // The preferences store and the clock live on in the fixture; only the banner is new, so the
  // cooldown it shows must come from the stored moment.
  EmailVerificationGlobalBanner& again = show();
  EXPECT_TRUE(again.isCooldownActive());
  // With the two seconds already ticked this makes 2 + 598 = 600, exactly the end of the cooldown,
  // and the button must be back at that very moment.
  tick(598s);
  EXPECT_FALSE(again.isCooldownActive());
  EXPECT_EQ(again.resendButton()->text(), "Resend verification email");
  EXPECT_TRUE(again.resendButton()->isEnabled());
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/users/auth/verify-email/resend")).size(), 1);
}

TEST_F(EmailVerificationBannerTest, TooManyRequestsStartsTheCooldownAndAnOldMomentGivesNone) {
  // Written as milliseconds since the epoch under this user's key, before the banner is built and
  // reads it. Eleven minutes back is longer ago than the ten-minute cooldown, so nothing of it
  // remains.
  preferences_->set(auth_preferences::kEmailVerifyResendAfter.with(userId()),
                    qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                               (clock_.wallNow() - 11min).time_since_epoch())
                               .count()));
  EmailVerificationGlobalBanner& banner = show();
  EXPECT_FALSE(banner.isCooldownActive());
  server().overrideRoute("POST", QStringLiteral("/v1/users/auth/verify-email/resend"),
                         Override::reply(429, fake_platform::Json{{"message", "Too many requests"}}));
  banner.resend();
  // A 429 starts the cooldown just as a successful resend does.
  ASSERT_TRUE(waitUntil([&] { return banner.isCooldownActive(); }));
}

TEST_F(EmailVerificationBannerTest, AFailedResendTellsWhyInTheInterfaceLanguage) {
  EmailVerificationGlobalBanner& banner = show();
  server().overrideRoute("POST", QStringLiteral("/v1/users/auth/verify-email/resend"),
                         Override::reply(503, QByteArray("<html>down</html>")));
  // The queue is a single instance shared across tests, so a message left by an earlier one could
  // be taken for this failure.
  SnackBarQueue::instance().clear();
  banner.resend();
  // Gives an empty string while no snack bar is up, so the wait can poll it from the start.
  const auto shown = [] {
    SnackBarView* view = SnackBarQueue::instance().current();
    return view ? view->findChild<QLabel*>(QStringLiteral("snackBarText"))->text() : QString();
  };
  ASSERT_TRUE(waitUntil([&] { return !shown().isEmpty(); }));
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  // The reply's HTML must not reach the merchant: the reason is the app's own server error text,
  // set into the banner's sentence.
  EXPECT_EQ(shown(), texts.app().emailVerificationBanner().failedSendVerificationEmail(texts.app().failures().serverError()));
  // Unlike the 429, a 503 bars nothing, and the merchant can try again at once.
  EXPECT_FALSE(banner.isCooldownActive());
}

TEST_F(EmailVerificationBannerTest, CodeDialogKeepsLettersAndDigitsAndVerifies) {
  EmailVerificationGlobalBanner& banner = show();
  banner.openVerifyDialog();
  // The dialog slides in on the test clock.
  ASSERT_TRUE(test_support::advanceInSteps(clock_, [&] { return common_views_test::panelsEntered(screen_.window); },
                                           std::chrono::milliseconds(16), 60));
  auto* code = screen_.window.findChild<QLineEdit*>(QStringLiteral("verificationCode"));
  auto* confirm = screen_.window.findChild<QPushButton*>(QStringLiteral("verifyConfirm"));
  ASSERT_TRUE(code && confirm);
  // The space, the hyphen and the dot are dropped, leaving three characters, too few for the
  // confirm button.
  QTest::keyClicks(code, QStringLiteral("Q V-2."));
  EXPECT_EQ(code->text(), "QV2");
  EXPECT_FALSE(confirm->isEnabled());
  // Three more digits complete the six characters of QV2026, and the button comes on.
  QTest::keyClicks(code, QStringLiteral("0 2 6"));
  EXPECT_EQ(code->text(), "QV2026");
  EXPECT_TRUE(confirm->isEnabled());

  // A wrong code keeps the dialog open with the code, both buttons back.
  code->setText(QStringLiteral("ABC123"));
  pressOnScreen(confirm);
  // The button was on before the press too, so its state alone proves nothing; the recorded
  // request shows that the press was sent, and the enabled button that the dialog is ready again.
  ASSERT_TRUE(waitUntil([&] { return server().requests("POST", QStringLiteral("/v1/users/auth/verify-email/confirm")).size() == 1 && confirm->isEnabled(); }));
  EXPECT_EQ(code->text(), "ABC123");

  code->setText(QStringLiteral("QV2026"));
  pressOnScreen(confirm);
  // The refreshed user carries the verification: the banner hides.
  ASSERT_TRUE(waitUntil([&] { return !banner.isVisibleTo(&screen_.window); }));
  // The banner's hiding is not enough: the repository's own user must carry the verification as
  // well.
  EXPECT_TRUE(users_->auth()->user.emailVerifiedAt.has_value());
}

}  // namespace
