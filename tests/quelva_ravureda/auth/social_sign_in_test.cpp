/*
 * Runs a social sign-in from the opened provider page to the signed-in state, against the platform
 * double. The session passes its address to open(), which fetches it and feeds the redirect's
 * target to links_; the code in that link is then posted to the double and auth_ changes state.
 * The session and the pretend browser must therefore share the same links_ object. Sign-ins run as
 * coroutines, so the tests let events run before they check the outcome.
 */
#include "quelva_ravureda/src/auth/social_sign_in.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace ravureda;
using test_support::waitUntil;

namespace {

// The system browser of the tests: it follows the double's provider page to
// the call-back address and hands that to the program, as the desktop does
// through the app's URL scheme; or, told so, hands over a forged call-back
// or nothing at all.
class SocialSignInTest : public test_support::FakePlatformTest {
 protected:
  enum class Browser { follow, forge, closed };

  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    users_ = std::make_unique<quelva::UserRepository>(client_);
    auth_ = std::make_unique<AuthBloc>(*users_);
    session_ = std::make_unique<BrowserWebAuthSession>(links_, [this](const QUrl& url) { return open(url); });
  }
  void TearDown() override {
    // Taken down in the reverse of the order in SetUp: auth_ was built on users_, and the
    // session's opener points back at this fixture.
    session_.reset();
    auth_.reset();
    users_.reset();
    FakePlatformTest::TearDown();
  }
  bool open(const QUrl& url) {
    opened_.append(url);
    if (browser_ == Browser::closed) return true;
    if (browser_ == Browser::forge) {
      // The code is the same as in the good call-back, so the wrong state is what marks this link
      // as forged.
      links_.deliver(QUrl(QStringLiteral("quelva://oauth-callback?code=sample-github-code&state=guessed")));
      return true;
    }
    // The lambda takes the fixture and the address as parameters, not captures: parameters are
    // kept in the coroutine's frame, while the closure is gone once this statement ends.
    [](SocialSignInTest* test, QUrl url) -> QCoro::Task<void> {
      quelva::HttpRequest request;
      request.path = url.toString();
      // The target has the app's own scheme, which HTTP cannot fetch. Left unfollowed, the
      // redirect arrives as an HttpError whose Location header holds the link; an error without a
      // response leaves location empty, and nothing is delivered.
      request.followRedirects = false;
      std::optional<QUrl> location;
      try {
        co_await test->plain_.send(request);
      } catch (const quelva::HttpError& redirect) {
        if (redirect.response()) location = QUrl(QString::fromUtf8(redirect.response()->header("Location")));
      }
      if (location) test->links_.deliver(*location);
    }(this, url);
    return true;
  }

  common_views_test::CommonViewsWindow screen_{AppLocale::en};
  quelva::HttpClient client_{QUrl()};
  quelva::HttpClient plain_{QUrl()};
  AppLinksService links_;
  std::unique_ptr<quelva::UserRepository> users_;
  std::unique_ptr<AuthBloc> auth_;
  std::unique_ptr<BrowserWebAuthSession> session_;
  Browser browser_ = Browser::follow;
  QList<QUrl> opened_;
};

TEST_F(SocialSignInTest, GitHubCodeComesBackThroughTheCallbackAndSignsIn) {
  runSocialSignIn(&screen_.window, *auth_, *session_, apiBaseUrl(), QStringLiteral("github"));
  ASSERT_TRUE(waitUntil([&] { return auth_->state().isSignedIn(); }));
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_EQ(opened_[0].path(), "/v1/social/github/redirect");
  EXPECT_EQ(QUrlQuery(opened_[0]).queryItemValue(QStringLiteral("callbackScheme")), "quelva");
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/social/github/callback"))->json["code"],
            "sample-github-code");
}

TEST_F(SocialSignInTest, AForgedCallbackIsIgnoredAndACancelIsSilent) {
  browser_ = Browser::forge;
  bool done = false;
  // done turns true only after the sign-in returns, so a false value below shows that it is still
  // pending.
  [](QWidget* context, AuthBloc* auth, BrowserWebAuthSession* session, QString api, bool* done) -> QCoro::Task<void> {
    co_await runSocialSignIn(context, *auth, *session, api, QStringLiteral("facebook"));
    *done = true;
  }(&screen_.window, auth_.get(), session_.get(), apiBaseUrl(), &done);
  QApplication::processEvents();
  // The link's state is not the one sent: still waiting.
  EXPECT_TRUE(session_->isWaiting());
  EXPECT_FALSE(done);
  session_->cancel();
  ASSERT_TRUE(waitUntil([&] { return done; }));
  // The forged code was not exchanged, neither when it arrived nor after the cancel.
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/social/facebook/callback")).isEmpty());
  EXPECT_FALSE(SnackBarQueue::instance().current());
  // A call-back that comes when nothing waits is not taken either.
  links_.deliver(QUrl(QStringLiteral("quelva://oauth-callback?code=sample-github-code")));
  QApplication::processEvents();
  EXPECT_EQ(auth_->state().kind(), AuthStateKind::initial);
}

}  // namespace
