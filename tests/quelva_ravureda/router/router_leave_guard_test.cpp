// The router's leave question while an editor holds a draft, asked through
// the real confirmation dialog: a refused navigation keeps the stack, a
// confirmed one goes on once, a second navigation while the dialog shows is
// dropped, and the editor's own navigation after a save passes without
// asking.

#include "quelva_ravureda/src/router/router.h"

#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/route_table.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using router_testing::RouterFixture;
using test_support::waitUntil;

struct LeaveGuardFixture {
  RouterFixture fixture;
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  router_testing::DraftPage* page = nullptr;

  LeaveGuardFixture() {
    window->resize(600, 400);
    window->show();
    fixture.signInAsOwner();
    fixture.go(QStringLiteral("/stores/s1/orders"));
    // The editor of the page now shown holds a draft.
    page = new router_testing::DraftPage(window.get(), QStringLiteral("The order you are editing"));
  }
  [[nodiscard]] QPushButton* button(const char* name) const {
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  // The questions that show now.
  [[nodiscard]] qsizetype questions() const {
    qsizetype shown = 0;
    for (QPushButton* confirm : window->findChildren<QPushButton*>(QStringLiteral("confirmDialogConfirm")))
      if (confirm->isVisible()) ++shown;
    return shown;
  }
  [[nodiscard]] QString questionText() const {
    QString text;
    for (const QLabel* label : window->findChildren<QLabel*>())
      if (label->isVisible()) text += label->text() + u'\n';
    return text;
  }
  void answer(const char* name) {
    ASSERT_TRUE(waitUntil([&] { return button(name) != nullptr && button(name)->isVisible(); }));
    pressOnScreen(button(name));
    ASSERT_TRUE(waitUntil([&] { return !fixture.router.isAskingLeaveGuard(); }));
    test_support::drainEvents();
  }
  [[nodiscard]] QString at() const { return fixture.router.currentMatch().uri(); }
};

TEST(RouterLeaveGuard, AsksOnceNamingTheDraftAndGoesOnlyWhenConfirmed) {
  LeaveGuardFixture f;
  f.fixture.router.go(QStringLiteral("/stores/s1/products"));
  ASSERT_TRUE(waitUntil([&] { return f.questions() == 1; }));
  EXPECT_TRUE(f.questionText().contains(QStringLiteral("The order you are editing"))) << f.questionText().toStdString();
  // A second link while the dialog shows is dropped, not asked again.
  f.fixture.router.go(QStringLiteral("/stores"));
  test_support::drainEvents();
  EXPECT_EQ(f.questions(), 1);
  ASSERT_NO_FATAL_FAILURE(f.answer("confirmDialogCancel"));
  EXPECT_EQ(f.at(), QStringLiteral("/stores/s1/orders"));
  EXPECT_EQ(f.page->unsavedDraft(), QStringLiteral("The order you are editing"));

  // Arriving where we are asks nothing.
  test_support::runTask(f.fixture.router.navigate(Router::Mode::Go, QStringLiteral("/stores/s1/orders")));
  EXPECT_EQ(f.questions(), 0);

  f.fixture.router.go(QStringLiteral("/stores/s1/products"));
  ASSERT_NO_FATAL_FAILURE(f.answer("confirmDialogConfirm"));
  ASSERT_TRUE(waitUntil([&] { return f.at() == QStringLiteral("/stores/s1/products"); }));
}

TEST(RouterLeaveGuard, TheEditorsOwnNavigationAndAPopAfterConfirmPass) {
  LeaveGuardFixture f;
  f.fixture.router.goPastLeaveGuard(QStringLiteral("/stores/s1/products"));
  ASSERT_TRUE(waitUntil([&] { return f.at() == QStringLiteral("/stores/s1/products"); }));
  EXPECT_EQ(f.questions(), 0);

  // A pop asks too; refused, the page stays.
  f.fixture.router.pop();
  ASSERT_NO_FATAL_FAILURE(f.answer("confirmDialogCancel"));
  EXPECT_EQ(f.at(), QStringLiteral("/stores/s1/products"));

  f.fixture.router.popPastLeaveGuard();
  ASSERT_TRUE(waitUntil([&] { return f.at() == QStringLiteral("/stores/s1"); }));
  EXPECT_EQ(f.questions(), 0);

  // Without a draft, nothing asks; the question ends with its editor too.
  f.page->draft.clear();
  EXPECT_FALSE(f.fixture.router.hasLeaveGuard());
  f.page->draft = QStringLiteral("The order you are editing");
  EXPECT_TRUE(f.fixture.router.hasLeaveGuard());
  delete f.page;
  f.page = nullptr;
  EXPECT_FALSE(f.fixture.router.hasLeaveGuard());
  f.fixture.router.go(QStringLiteral("/stores"));
  ASSERT_TRUE(waitUntil([&] { return f.at() == QStringLiteral("/stores"); }));
}

// A router that goes while its question shows (the window closing behind
// the question) is not touched when the answer comes.
TEST(RouterLeaveGuard, ARouterGoneWhileAskingIsNotTouchedByTheAnswer) {
  LeaveGuardFixture f;
  auto router = std::make_unique<Router>(f.fixture.session, f.fixture.groups);
  const QString draft = std::exchange(f.page->draft, QString());
  test_support::runTask(router->navigate(Router::Mode::Go, QStringLiteral("/stores/s1/orders")));
  f.page->draft = draft;
  router->go(QStringLiteral("/stores/s1/products"));
  ASSERT_TRUE(waitUntil([&] { return f.button("confirmDialogConfirm") != nullptr; }));
  router.reset();
  pressOnScreen(f.button("confirmDialogConfirm"));
  test_support::drainEvents();
  EXPECT_EQ(f.at(), QStringLiteral("/stores/s1/orders"));
}

// A route marked as an editor shows only a page that answers for its
// drafts; any other page of it is refused, so an editor cannot be added
// that leaving and quitting would pass by.
TEST(RouterLeaveGuard, AnEditorRouteRefusesAPageThatDoesNotAnswerForItsDrafts) {
  PageRegistry pages;
  pages.registerPage(QStringLiteral("PlainPage"), [](const PageRequest&) -> QWidget* { return new QWidget; });
  pages.registerPage(QStringLiteral("EditorPage"), [](const PageRequest&) -> QWidget* {
    return new router_testing::DraftPage(nullptr, QString());
  });
  Route editor;
  editor.editor = true;
  RouteMatch match;
  match.route = &editor;
  EXPECT_THROW(static_cast<void>(pages.buildPage({QStringLiteral("PlainPage"), {}, match})), PageArgumentError);
  std::unique_ptr<QWidget> page(pages.buildPage({QStringLiteral("EditorPage"), {}, match}));
  EXPECT_NE(dynamic_cast<DraftHolder*>(page.get()), nullptr);
  // The same plain page on a route that does not edit is shown.
  Route plain;
  match.route = &plain;
  std::unique_ptr<QWidget> shown(pages.buildPage({QStringLiteral("PlainPage"), {}, match}));
  EXPECT_NE(shown, nullptr);
}

}  // namespace
}  // namespace ravureda
