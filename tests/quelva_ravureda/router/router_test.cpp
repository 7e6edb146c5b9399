/*
 * Drives the router through sign-in changes, pushes and pops, redirect chains and overlapping
 * navigations, and checks the current match and the stack afterwards. Navigation is asynchronous:
 * runTask() waits for one navigation to end, while calls that return at once are followed by
 * waitUntil() on the state they should lead to. Where nothing is supposed to happen there is no
 * state to wait for, so those tests drain the event queue before they look.
 */
#include "quelva_ravureda/src/router/router.h"

#include "tests/quelva_ravureda/router/test_router_fixture.h"

#include <QCoro/QCoroSignal>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using router_testing::RouterFixture;
using router_testing::TestSession;
using test_support::runTask;
using test_support::waitUntil;

TEST(Router, SigningOutAndInAgainReturnsToTheSameScreen) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  fixture.go(QStringLiteral("/stores/s1/orders?status=new"));
  ASSERT_EQ(fixture.router.currentMatch().uri(), QStringLiteral("/stores/s1/orders?status=new"));

  // No navigation is asked for here: the change of session alone makes the router run the guards
  // again. The place to return to is kept in the address of the sign-in screen, and the guard of
  // "/auth" reads it back after signing in.
  fixture.session.signOut();
  ASSERT_TRUE(waitUntil([&] { return fixture.router.currentMatch().location.path == QStringLiteral("/auth"); }));
  EXPECT_EQ(fixture.router.currentMatch().uri(),
            QStringLiteral("/auth?form=signin&redirect=%2Fstores%2Fs1%2Forders%3Fstatus%3Dnew"));

  fixture.session.signIn();
  ASSERT_TRUE(waitUntil([&] { return fixture.router.currentMatch().location.path != QStringLiteral("/auth"); }));
  EXPECT_EQ(fixture.router.currentMatch().uri(), QStringLiteral("/stores/s1/orders?status=new"));
}

TEST(Router, RefreshThatStaysKeepsTheStack) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  fixture.go(QStringLiteral("/stores/s1/orders"));
  runTask(fixture.router.navigate(Router::Mode::Push, QStringLiteral("/stores/s1/orders/o1")));
  // Connected after the push, so the count covers the refresh alone.
  int changes = 0;
  QObject::connect(&fixture.router, &Router::locationChanged, [&] { ++changes; });
  fixture.session.signIn();  // another sign-in of the same owner: every guard lets them stay
  test_support::drainEvents();
  EXPECT_EQ(changes, 0);
  // A refresh carried out as a plain go would leave one entry and lose the orders list under the
  // order.
  EXPECT_EQ(fixture.router.stack().size(), 2u);
}

TEST(Router, PushAndPop) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  fixture.go(QStringLiteral("/stores/s1/orders"));
  runTask(fixture.router.navigate(Router::Mode::Push, QStringLiteral("/profile"), QStringLiteral("extra")));
  ASSERT_EQ(fixture.router.stack().size(), 2u);
  EXPECT_EQ(fixture.router.currentMatch().extra, QStringLiteral("extra"));

  // With a second entry on the stack the pop takes effect at once, hence no wait, unlike the pops
  // to a parent below.
  fixture.router.pop();
  EXPECT_EQ(fixture.router.currentMatch().uri(), QStringLiteral("/stores/s1/orders"));
  // The last location pops to its parent route's page.
  ASSERT_TRUE(fixture.router.canPop());
  fixture.router.pop();
  ASSERT_TRUE(waitUntil([&] { return fixture.router.currentMatch().uri() == QStringLiteral("/stores/s1"); }));
  fixture.router.pop();
  ASSERT_TRUE(waitUntil([&] { return fixture.router.currentMatch().uri() == QStringLiteral("/stores"); }));
  // "/stores" has no page beneath it, so there is nowhere left to go.
  EXPECT_FALSE(fixture.router.canPop());
}

TEST(Router, APageOpenedForAResultAnswersItsOpenerOnce) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  fixture.go(QStringLiteral("/stores/s1/orders"));
  QVariantList answers;
  fixture.router.pushForResult(QStringLiteral("/stores/s1/products"), QVariantMap{{QStringLiteral("mode"), QStringLiteral("select")}},
                               [&](const QVariant& result) { answers.append(result); });
  // The push has to arrive first. A pop before that would act on the orders page and not on the
  // one opened for the result.
  ASSERT_TRUE(waitUntil([&] { return fixture.router.stack().size() == 2u; }));
  fixture.router.popWithResult(QStringLiteral("prd_001"));
  EXPECT_EQ(answers, QVariantList{QStringLiteral("prd_001")});
  EXPECT_EQ(fixture.router.currentMatch().uri(), QStringLiteral("/stores/s1/orders"));

  // Left in another way, the opener hears that there is no answer.
  fixture.router.pushForResult(QStringLiteral("/stores/s1/products"), {},
                               [&](const QVariant& result) { answers.append(result); });
  ASSERT_TRUE(waitUntil([&] { return fixture.router.stack().size() == 2u; }));
  fixture.router.pop();
  ASSERT_EQ(answers.size(), 2);
  // An invalid QVariant stands for "no answer", which keeps it apart from any value a page could
  // send, an empty string included.
  EXPECT_FALSE(answers[1].isValid());
}

// "/r0" .. "/r6", each sending to the next, "/r6" staying.
std::vector<Route> redirectChain() {
  std::vector<Route> routes;
  for (int i = 0; i <= 6; ++i) {
    Route route;
    route.path = QStringLiteral("/r%1").arg(i);
    route.page = [](const RouterSession&, const RouteMatch&) { return PageChoice{QStringLiteral("Page"), {}}; };
    if (i < 6) {
      // Captures i by value, since the guard runs long after the loop variable is gone.
      route.guard = [i](const RouterSession&, const RouteMatch&) -> std::optional<QString> {
        return QStringLiteral("/r%1").arg(i + 1);
      };
    }
    routes.push_back(route);
  }
  return routes;
}

TEST(Router, FiveRedirectsPassTheSixthIsAnError) {
  TestSession session;
  RouteGroups groups;
  Router router(session, groups, redirectChain());

  // From "/r1" the guards of r1 to r5 each send on once, which makes five redirects. Starting at
  // "/r0" adds the sixth.
  const RouteMatch five = runTask(router.resolve(QStringLiteral("/r1")));
  EXPECT_FALSE(five.error);
  EXPECT_EQ(five.uri(), QStringLiteral("/r6"));
  EXPECT_EQ(five.redirects, 5);

  const RouteMatch six = runTask(router.resolve(QStringLiteral("/r0")));
  ASSERT_TRUE(six.error);
  EXPECT_EQ(six.error->kind, RouterError::Kind::RedirectLimit);
}

TEST(Router, ALaterNavigationWinsOverOneStillLoading) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  // Holds back the loading of the Profile group, so the first navigation is still waiting when the
  // second one completes.
  router_testing::Gate gate;
  fixture.groups.setLoader(RouteGroup::Profile, gate.loader());
  fixture.router.go(QStringLiteral("/profile"));
  fixture.go(QStringLiteral("/stores"));
  gate.open();
  // The late navigation must get its chance to resume before the checks, or they would pass
  // without having tested anything. It then has to drop out, neither replacing "/stores" nor
  // adding to the stack.
  ASSERT_TRUE(waitUntil([&] { return fixture.groups.isLoaded(RouteGroup::Profile); }));
  test_support::drainEvents();
  EXPECT_EQ(fixture.router.currentMatch().uri(), QStringLiteral("/stores"));
  EXPECT_EQ(fixture.router.stack().size(), 1u);
}

}  // namespace
}  // namespace ravureda
