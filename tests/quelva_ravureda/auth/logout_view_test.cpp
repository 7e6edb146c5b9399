/*
 * Drives the logout screen from its first step to the return home, against a fake platform and
 * with a preferences file in a temporary folder. SetUp signs a merchant in and fills the
 * preferences, open() builds the view with hooks that count its calls, and pass() moves the test
 * clock so that a step's pause ends. The tests read the steps, the stored keys and the counters
 * between these advances. The sign-out also needs the server's answer, so the tests wait for the
 * auth state before they go on.
 */
#include "quelva_ravureda/src/auth/logout_view.h"

#include "quelva/core/http_client.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ravureda;
using namespace std::chrono_literals;
using test_support::waitUntil;

namespace {

using ravureda::common_views_test::pressOnScreen;

// "my_tokenless" is expected to go as well, though it only has "token" inside a longer word.
const QStringList kSessionKeys = {QStringLiteral("services.auth.token"), QStringLiteral("services.auth.user"),
                                  QStringLiteral("services.auth.tokenData"), QStringLiteral("current_store_id"),
                                  QStringLiteral("last_route"), QStringLiteral("cached_storefront_list"),
                                  QStringLiteral("my_tokenless")};
// Near misses that must survive: one holds a user id, another begins with "Auth" in upper case.
const QStringList kKeptKeys = {QStringLiteral("locale"), QStringLiteral("theme_mode"),
                               QStringLiteral("email_verify_resend_after_usr_1"), QStringLiteral("has_seen_language_selection"),
                               QStringLiteral("Auth_upper_case")};

class LogoutViewTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    users_ = std::make_unique<quelva::UserRepository>(client_);
    test_support::runTask(users_->signin(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026")));
    auth_ = std::make_unique<AuthBloc>(*users_);
    preferences_ = std::make_unique<PreferencesStore>(folder_.filePath(QStringLiteral("prefs.ini")));
    for (const QString& key : kSessionKeys + kKeptKeys) preferences_->set(PreferenceKey<QString>{key}, QStringLiteral("v"));
  }
  // The view goes first because it was built over the bloc, and the bloc over the repository; the
  // fake platform stops last.
  void TearDown() override {
    view_.reset();
    auth_.reset();
    users_.reset();
    FakePlatformTest::TearDown();
  }
  LogoutView& open() {
    LogoutHooks hooks;
    hooks.deletePushToken = [this] { ++pushDeletions_; };
    hooks.navigateHome = [this] { ++homes_; };
    // Hides the view and does not destroy it, so a test can still read its steps after it has
    // closed.
    hooks.close = [this] { view_->hide(); };
    // The window is the Qt parent, but the unique_ptr owns the view. It is destroyed before the
    // window, which takes it off the window's children and prevents a second delete.
    view_ = std::make_unique<LogoutView>(*auth_, *preferences_, std::move(hooks), &screen_.window);
    view_->resize(screen_.window.size());
    view_->show();
    return *view_;
  }
  bool has(const QString& key) const { return preferences_->contains(PreferenceKey<QString>{key}); }
  // Lets the step's pause pass on the test clock and its action run.
  void pass(timing::Duration step) {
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
  std::unique_ptr<LogoutView> view_;
  int pushDeletions_ = 0;
  int homes_ = 0;
};

TEST_F(LogoutViewTest, ClearingRemovesOnlyTheSessionsKeys) {
  clearSignedInPreferences(*preferences_);
  for (const QString& key : kSessionKeys) EXPECT_FALSE(has(key)) << key.toStdString();
  for (const QString& key : kKeptKeys) EXPECT_TRUE(has(key)) << key.toStdString();
  // Nothing left to clear is no failure.
  EXPECT_TRUE(clearSignedInPreferences(*preferences_).isEmpty());
}

TEST_F(LogoutViewTest, RunsTheThreeStepsThenSignsOutAndGoesHome) {
  LogoutView& view = open();
  EXPECT_EQ(view.steps()[0].status, LogoutStepStatus::inProgress);
  // Only the current row and the rows no longer pending are emphasised.
  EXPECT_TRUE(view.isEmphasised(0));
  EXPECT_FALSE(view.isEmphasised(1));
  test_support::keepScreenshot(view.grab().toImage(), QStringLiteral("logout_step1"));
  pass(800ms);
  EXPECT_EQ(pushDeletions_, 1);
  EXPECT_EQ(view.steps()[0].status, LogoutStepStatus::complete);
  EXPECT_EQ(view.steps()[1].status, LogoutStepStatus::inProgress);
  pass(800ms);
  EXPECT_FALSE(has(QStringLiteral("services.auth.token")));
  EXPECT_TRUE(has(QStringLiteral("locale")));
  pass(800ms);  // the sign-out is sent...
  // Moving the test clock does not bring the server's reply, so the state is waited for here
  // before the next pause is passed.
  ASSERT_TRUE(waitUntil([&] { return auth_->state().kind() == AuthStateKind::unauthenticated; }));
  EXPECT_FALSE(users_->auth());
  pass(500ms);  // ...and given its half second
  EXPECT_TRUE(view.isComplete());
  EXPECT_FALSE(view.cancelButton()->isVisibleTo(&view));
  test_support::keepScreenshot(view.grab().toImage(), QStringLiteral("logout_complete"));
  // Being complete does not navigate yet: home follows one more second later, 3 x 800 + 500 + 1000
  // = 3900 ms after the start.
  EXPECT_EQ(homes_, 0);
  pass(1s);
  EXPECT_EQ(homes_, 1);
  ASSERT_TRUE(waitUntil([&] { return auth_->state().kind() == AuthStateKind::initial; }));
}

TEST_F(LogoutViewTest, CancelDuringTheCacheStepKeepsTheMerchantSignedIn) {
  LogoutView& view = open();
  pass(800ms);
  pressOnScreen(view.cancelButton());
  pass(800ms);  // the step under way still runs its action
  EXPECT_FALSE(has(QStringLiteral("services.auth.token")));
  // The cancelled run does not move on, so the row keeps this status although its action has run.
  EXPECT_EQ(view.steps()[1].status, LogoutStepStatus::inProgress);
  // Passes the 2300 ms that the third step, its half second and the way home would have taken, so
  // a step still scheduled would show itself.
  pass(800ms);
  pass(500ms);
  pass(1s);
  EXPECT_EQ(view.steps()[2].status, LogoutStepStatus::pending);
  // The repository still holds its session although the token key has left the preferences.
  EXPECT_TRUE(users_->auth());
  EXPECT_EQ(homes_, 0);
}

}  // namespace
