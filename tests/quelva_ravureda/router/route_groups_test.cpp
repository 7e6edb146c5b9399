/*
 * Swaps in loaders that fail a set number of times or wait on a gate, then checks what a group
 * load does to navigation, the log and the window. Most tests go through the fixture's router,
 * because entering a route is what triggers the load of its group. Retry waits run on the
 * fixture's test clock, so they are stepped by hand. Loaders are set before the first entry into
 * their group, since a loaded group is not loaded again.
 */
#include "quelva_ravureda/src/router/route_groups.h"

#include "quelva_ravureda/src/router/route_loading_overlay.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"

#include <QCoro/QCoroSignal>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using router_testing::RouterFixture;

// A loader that fails its first `failures` calls with `kind`.
template <typename Error>
RouteGroups::Loader failing(int failures, int& calls) {
  // The limit is copied but the counter is shared with the test, so it must outlive the loader.
  // With a limit of 2, calls 1 and 2 throw "chunk 1 missing" and "chunk 2 missing", and call 3
  // returns.
  return [failures, &calls]() -> QCoro::Task<void> {
    ++calls;
    if (calls <= failures) throw Error("chunk " + std::to_string(calls) + " missing");
    // Also makes the lambda a coroutine, so the throw above is kept in the task and comes out
    // where the task is awaited.
    co_return;
  };
}

// The flag stays false if the load throws, as the exception skips the line that sets it.
QCoro::Task<void> loadAndMark(RouteGroups& groups, RouteGroup group, bool& done) {
  co_await groups.load(group);
  done = true;
}

TEST(RouteGroupsTest, AGroupLoadsOnceAndItsInitialisersRunThen) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  int runs = 0;
  fixture.groups.addInitializer(RouteGroup::Settings, [&] { ++runs; });
  EXPECT_EQ(runs, 0);

  fixture.go(QStringLiteral("/stores/s1/orders"));  // present from start: no group
  EXPECT_EQ(runs, 0);
  fixture.go(QStringLiteral("/stores/s1/settings"));
  fixture.go(QStringLiteral("/stores/s1/shipping_rates"));  // the same group
  fixture.go(QStringLiteral("/stores/s1/settings/images"));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(fixture.groups.isLoaded(RouteGroup::Settings));
  // The shipping_rates path belongs to the Settings group, so entering it leaves this one
  // unloaded.
  EXPECT_FALSE(fixture.groups.isLoaded(RouteGroup::Shipping));
}

TEST(RouteGroupsTest, TwoFailuresAreRetriedEightHundredMillisecondsApartWithTheirLines) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  int calls = 0;
  fixture.groups.setLoader(RouteGroup::Statistics, failing<RouteGroupLoadError>(2, calls));

  bool done = false;
  // The router and flag are passed as parameters because the lambda object is gone after this
  // statement, while the coroutine may still be suspended; captures would dangle.
  auto navigation = [](Router& router, bool& done) -> QCoro::Task<void> {
    co_await router.navigate(Router::Mode::Go, QStringLiteral("/stores/s1/statistics"));
    done = true;
  }(fixture.router, done);
  fixture.clock.advance(0ms);
  // Each wait is checked on both sides of its end: calls stays at 1 after 799 ms and is 2 at 800
  // ms, then the same from 2 to 3.
  for (int tried = 1; tried <= 2; ++tried) {
    EXPECT_EQ(calls, tried);
    fixture.clock.advance(799ms);
    EXPECT_EQ(calls, tried) << "try " << tried + 1 << " came early";
    fixture.clock.advance(1ms);
  }
  EXPECT_EQ(calls, 3);
  ASSERT_TRUE(test_support::waitUntil([&] { return done; }));
  EXPECT_FALSE(fixture.router.currentMatch().error);
  EXPECT_EQ(fixture.log, (QStringList{
                             "[router] RouteGroupLoadError (attempt 1/3), retrying in 800ms: chunk 1 missing",
                             "[router] RouteGroupLoadError (attempt 2/3), retrying in 800ms: chunk 2 missing",
                         }));
}

TEST(RouteGroupsTest, ThreeFailuresReachTheRouterAndTheNextEntryStartsAgain) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  int calls = 0;
  fixture.groups.setLoader(RouteGroup::Media, failing<RouteGroupLoadError>(3, calls));

  fixture.goThroughWaits(QStringLiteral("/stores/s1/media"));
  const RouteMatch& failed = fixture.router.currentMatch();
  ASSERT_TRUE(failed.error);
  EXPECT_EQ(failed.error->kind, RouterError::Kind::GroupLoad);
  // The error of the last try is the one reported, with the group's name put before it.
  EXPECT_EQ(failed.error->message, QStringLiteral("media_routes: chunk 3 missing"));
  EXPECT_EQ(fixture.log.size(), 2);  // no line for the last try
  EXPECT_FALSE(fixture.groups.isLoaded(RouteGroup::Media));

  fixture.go(QStringLiteral("/stores/s1/media"));  // try 4 succeeds, counted as a first try
  EXPECT_FALSE(fixture.router.currentMatch().error);
  // The counter runs on across both entries: three failures, then call 4 is past the limit and
  // returns.
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(fixture.log.size(), 2);
}

TEST(RouteGroupsTest, OtherErrorsFailAtOnceWithoutALine) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  int calls = 0;
  // Only the first call fails, so a retry would succeed and show as a second call and no error.
  fixture.groups.setLoader(RouteGroup::Pos, failing<std::logic_error>(1, calls));
  fixture.go(QStringLiteral("/stores/s1/pos"));
  ASSERT_TRUE(fixture.router.currentMatch().error);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(fixture.log.isEmpty());
  EXPECT_EQ(fixture.clock.pendingTimers(), 0u);
}

TEST(RouteGroupsTest, TheGroupLoadsBeforeASignedOutUserIsSentToSignIn) {
  RouterFixture fixture;
  fixture.go(QStringLiteral("/profile"));
  EXPECT_EQ(fixture.router.currentMatch().location.path, QStringLiteral("/auth"));
  EXPECT_TRUE(fixture.groups.isLoaded(RouteGroup::Profile));
}

TEST(RouteGroupsTest, TheOverlayCoversTheWindowAndSwallowsInputWhileLoading) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  QWidget window;
  window.resize(400, 300);
  auto* button = new QPushButton(QStringLiteral("press"), &window);
  int presses = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
  window.show();
  fixture.groups.setOverlayHost([&] { return &window; });

  router_testing::Gate gate;
  fixture.groups.setLoader(RouteGroup::Settings, gate.loader());
  fixture.router.go(QStringLiteral("/stores/s1/settings"));
  auto* overlay = window.findChild<RouteLoadingOverlay*>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->geometry(), window.rect());
  EXPECT_TRUE(overlay->isVisible());

  // QTest sends these events to the button itself, so an overlay that merely lay on top would not
  // stop them.
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(presses, 0);

  gate.open();
  ASSERT_TRUE(test_support::waitUntil([&] { return fixture.router.currentMatch().uri() == "/stores/s1/settings"; }));
  EXPECT_EQ(window.findChild<RouteLoadingOverlay*>(), nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(presses, 1);

  // Later entries into the loaded group show no overlay.
  bool overlaid = false;
  // The signal is watched because an overlay shown during the load would already be gone when the
  // navigation ends.
  QObject::connect(&fixture.groups, &RouteGroups::loadStarted, [&] { overlaid = true; });
  fixture.go(QStringLiteral("/stores/s1/shipping_rates"));
  EXPECT_FALSE(overlaid);
}

TEST(RouteGroupsTest, ALoadUnderWayIsJoinedNotStartedAgain) {
  RouteGroups groups;
  router_testing::Gate gate;
  int calls = 0;
  // A plain function, not a coroutine: it counts the call and hands back the gate's task.
  groups.setLoader(RouteGroup::Tools, [&calls, inner = gate.loader()]() -> QCoro::Task<void> {
    ++calls;
    return inner();
  });
  bool firstDone = false;
  bool secondDone = false;
  auto first = loadAndMark(groups, RouteGroup::Tools, firstDone);
  // The first load is still held by the gate here, so a second start would bring calls to 2.
  auto second = loadAndMark(groups, RouteGroup::Tools, secondDone);
  gate.open();
  ASSERT_TRUE(test_support::waitUntil([&] { return firstDone && secondDone; }));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ravureda
