// The sign-in side as the program joins it to the store shell: the check of
// a restored session that finds the server gone shows the shell's offline
// bar, whose retry checks again; the shell's sign-out asks first.

#include "quelva_ravureda/src/app/auth_shell_hooks.h"

#include "quelva/core/http_client.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/router/router_view.h"
#include "quelva_ravureda/src/stores/views/merchant_stores_dashboard_view.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "tests/quelva_ravureda/router/test_router_session.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

class AuthShellHooksTest : public stores_testing::StoresHolderTest {
 protected:
  void SetUp() override {
    StoresHolderTest::SetUp();
    signInClient.setBaseUrl(apiBaseUrl());
    users = std::make_unique<quelva::UserRepository>(signInClient);
    // Signing in before the AuthBloc is built lets the bloc start on a repository that already
    // holds a session, as after a restart.
    runTask(users->signin(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026")));
    auth = std::make_unique<AuthBloc>(*users);
    // The router asks this test session, not the AuthBloc, so it needs a sign-in of its own.
    session.signIn(kSampleMerchantId);
    context = std::make_unique<StoreShellContext>(StoreShellContext{*bloc, router});
    context->userId = [] { return QString(kSampleMerchantId); };
    AuthPagesContext signIn;
    signIn.auth = auth.get();
    signIn.router = &router;
    signIn.users = users.get();
    signIn.preferences = &preferences;
    // SetUp itself gives the context only userId; the hooks under test come from this call, made
    // before the shell is registered with the context.
    connectAuthToShell(*auth, *context, signIn);
    registerStoreShell(pages, *context);
  }
  // Users go before what they use. The view is a child of the screen's window, so it must go
  // first: the window would otherwise delete it and leave the unique_ptr to delete it again. The
  // context follows, then auth, then the repository auth was built on.
  void TearDown() override {
    view.reset();
    screen.reset();
    context.reset();
    auth.reset();
    users.reset();
    StoresHolderTest::TearDown();
  }
  // Shows the location in a real window and returns once the store content is up. A failed ASSERT
  // here ends only this function, not the calling test.
  void open(const QString& location) {
    screen = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::ar, QSize(1000, 760));
    view = std::make_unique<RouterView>(router, pages);
    view->setAnimationsEnabled(false);
    auto* layout = new QVBoxLayout(&screen->window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view.get());
    runTask(router.navigate(Router::Mode::Go, location));
    ASSERT_TRUE(waitUntil([&] {
      // The cast gives null while there is no dashboard or another kind of one, so the wait simply
      // goes on.
      auto* shell = qobject_cast<MerchantStoresDashboardView*>(view->currentDashboard());
      return shell && shell->shownContent() == u"store";
    }));
  }
  // Counts session checks that reached the fake server, dropped ones included. Tests compare it
  // with an earlier count, since requests add up over a test.
  [[nodiscard]] qsizetype checks() { return server().requests("GET", QStringLiteral("/v1/users/auth")).size(); }

  QTemporaryDir folder;
  PreferencesStore preferences{folder.filePath(QStringLiteral("prefs.ini"))};
  quelva::HttpClient signInClient{QUrl()};
  std::unique_ptr<quelva::UserRepository> users;
  std::unique_ptr<AuthBloc> auth;
  router_testing::TestSession session;
  RouteGroups groups;
  // Holds on to session and groups, so both are declared before it and outlive it.
  Router router{session, groups};
  PageRegistry pages;
  std::unique_ptr<StoreShellContext> context;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  std::unique_ptr<RouterView> view;
};

TEST_F(AuthShellHooksTest, AnUnreachableServerAtTheCheckShowsTheOfflineBarAndItsRetryChecksAgain) {
  // The request gets no answer at all, which must count as offline and not as a rejected session.
  server().overrideRoute("GET", QStringLiteral("/v1/users/auth"), Override::drop());
  const qsizetype before = checks();
  checkRestoredSession(*auth);
  ASSERT_TRUE(waitUntil([&] { return auth->state().offline(); }));
  EXPECT_TRUE(auth->state().isSignedIn());  // the cached session stays
  EXPECT_GT(checks(), before);

  // The shell opens after the check has already failed, so the bar has to come from the current
  // state and not only from a change.
  open(QStringLiteral("/stores/sto_atlas01"));
  QPushButton* retry = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    retry = screen->window.findChild<QPushButton*>(QStringLiteral("offlineRetry"));
    return retry && retry->isVisible();
  }));
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("store_shell_offline"));

  // The server has to answer again before the press, or the retry would end offline too.
  server().clearOverrides();
  // A fresh count, so that requests of the first check cannot pass for the retry.
  const qsizetype beforeRetry = checks();
  pressOnScreen(retry);
  // The check runs beside the holder's queue: wait for its answer, not only for
  // its request (the holder is "loading", signed in or not, until then).
  ASSERT_TRUE(waitUntil([&] {
    return checks() > beforeRetry && !auth->state().isLoading() && !auth->state().offline();
  }));
  EXPECT_TRUE(auth->state().isSignedIn());
}

TEST_F(AuthShellHooksTest, NoSessionNoCheckAndTheShellsSignOutAsksFirst) {
  // A second bloc on the same repository, built while still signed in; the wait below lets it
  // follow the sign-out before the check is tried.
  AuthBloc signedOut(*users);
  runTask(users->signout());
  ASSERT_TRUE(waitUntil([&] { return !signedOut.state().isSignedIn(); }));
  const qsizetype before = checks();
  checkRestoredSession(signedOut);
  test_support::drainEvents();
  // Without a session the check must return without sending a request.
  EXPECT_EQ(checks(), before);

  common_views_test::CommonViewsWindow window(AppLocale::en, {800, 600});
  context->confirmSignOut(&window.window);
  QPushButton* yes = nullptr;
  // The predicate also stores the button it finds, so yes is set once the wait succeeds.
  ASSERT_TRUE(waitUntil([&] { return (yes = window.window.findChild<QPushButton*>(QStringLiteral("confirmYes"))); }));
  // The logout page must not exist while the question is open; only the press below may bring it.
  EXPECT_FALSE(window.window.findChild<QWidget*>(QStringLiteral("logoutPage")));
  pressOnScreen(yes);
  EXPECT_TRUE(waitUntil([&] { return window.window.findChild<QWidget*>(QStringLiteral("logoutPage")) != nullptr; }));
}

}  // namespace
}  // namespace ravureda
