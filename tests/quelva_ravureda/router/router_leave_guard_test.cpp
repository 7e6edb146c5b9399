// The leave guard of a page, asked through the real confirmation dialog: a
// refused navigation keeps the stack, a confirmed one goes on once, a second
// navigation while the dialog shows is dropped, and the page's own navigation
// passes without asking.

#include "quelva_ravureda/src/router/router.h"

#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using router_testing::RouterFixture;
using test_support::waitUntil;

struct LeaveGuardFixture {
  RouterFixture fixture;
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QWidget* page = new QWidget(window.get());
  int asks = 0;

  LeaveGuardFixture() {
    window->resize(600, 400);
    window->show();
    fixture.signInAsOwner();
    fixture.go(QStringLiteral("/stores/s1/orders"));
    fixture.router.setLeaveGuard(page, [this] {
      ++asks;
      return SnackbarContextX::confirm(page, {});
    });
  }
  [[nodiscard]] QPushButton* button(const char* name) const {
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  [[nodiscard]] QString at() const { return fixture.router.currentMatch().uri(); }
};

TEST(RouterLeaveGuard, AsksOnceAndGoesOnlyWhenConfirmed) {
  LeaveGuardFixture f;
  f.fixture.router.go(QStringLiteral("/stores/s1/products"));
  ASSERT_TRUE(waitUntil([&] { return f.button("confirmDialogCancel") != nullptr; }));
  // A second link while the dialog shows is dropped, not asked again.
  f.fixture.router.go(QStringLiteral("/stores"));
  EXPECT_EQ(f.asks, 1);
  pressOnScreen(f.button("confirmDialogCancel"));
  ASSERT_TRUE(waitUntil([&] { return !f.fixture.router.isAskingLeaveGuard(); }));
  test_support::drainEvents();
  EXPECT_EQ(f.at(), QStringLiteral("/stores/s1/orders"));

  // Arriving where we are asks nothing.
  test_support::runTask(f.fixture.router.navigate(Router::Mode::Go, QStringLiteral("/stores/s1/orders")));
  EXPECT_EQ(f.asks, 1);

  f.fixture.router.go(QStringLiteral("/stores/s1/products"));
  ASSERT_TRUE(waitUntil([&] { return f.button("confirmDialogConfirm") != nullptr; }));
  pressOnScreen(f.button("confirmDialogConfirm"));
  ASSERT_TRUE(waitUntil([&] { return f.at() == QStringLiteral("/stores/s1/products"); }));
  EXPECT_EQ(f.asks, 2);
}

TEST(RouterLeaveGuard, ThePagesOwnNavigationAndAPopAfterConfirmPass) {
  LeaveGuardFixture f;
  f.fixture.router.goPastLeaveGuard(QStringLiteral("/stores/s1/products"));
  ASSERT_TRUE(waitUntil([&] { return f.at() == QStringLiteral("/stores/s1/products"); }));
  EXPECT_EQ(f.asks, 0);

  // A pop asks too; refused, the page stays.
  f.fixture.router.pop();
  ASSERT_TRUE(waitUntil([&] { return f.button("confirmDialogCancel") != nullptr; }));
  pressOnScreen(f.button("confirmDialogCancel"));
  ASSERT_TRUE(waitUntil([&] { return !f.fixture.router.isAskingLeaveGuard(); }));
  test_support::drainEvents();
  EXPECT_EQ(f.at(), QStringLiteral("/stores/s1/products"));

  f.fixture.router.popPastLeaveGuard();
  ASSERT_TRUE(waitUntil([&] { return f.at() == QStringLiteral("/stores/s1"); }));
  EXPECT_EQ(f.asks, 1);

  // The guard ends with its page.
  delete f.page;
  f.page = nullptr;
  EXPECT_FALSE(f.fixture.router.hasLeaveGuard());
  f.fixture.router.go(QStringLiteral("/stores"));
  ASSERT_TRUE(waitUntil([&] { return f.at() == QStringLiteral("/stores"); }));
}

// A router that goes while its guard is asking (the window closing behind
// the question) is not touched when the answer comes.
TEST(RouterLeaveGuard, ARouterGoneWhileAskingIsNotTouchedByTheAnswer) {
  LeaveGuardFixture f;
  auto router = std::make_unique<Router>(f.fixture.session, f.fixture.groups);
  test_support::runTask(router->navigate(Router::Mode::Go, QStringLiteral("/stores/s1/orders")));
  router->setLeaveGuard(f.page, [&f] { return SnackbarContextX::confirm(f.page, {}); });
  router->go(QStringLiteral("/stores/s1/products"));
  ASSERT_TRUE(waitUntil([&] { return f.button("confirmDialogConfirm") != nullptr; }));
  router.reset();
  pressOnScreen(f.button("confirmDialogConfirm"));
  test_support::drainEvents();
  EXPECT_EQ(f.at(), QStringLiteral("/stores/s1/orders"));
}

}  // namespace
}  // namespace ravureda
