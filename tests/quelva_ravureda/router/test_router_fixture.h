#pragma once
// A router over the program's route table with an in-memory session, route
// groups that load at once and keep their log lines, and a test clock.

#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "tests/quelva_ravureda/router/test_router_session.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "timing/test_clock.h"

#include <QCoro/QCoroSignal>
#include <QObject>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>


namespace ravureda::router_testing {

// Holds a loader back until the test opens it.
class Gate final : public QObject {
  Q_OBJECT

 public:
  void open() { emit opened(); }
  // A loader that completes when the gate opens.
  RouteGroups::Loader loader() {
    return [this]() -> QCoro::Task<void> { co_await qCoro(this, &Gate::opened); };
  }

 signals:
  void opened();
};

// A page holding the draft it is given: what leaving asks about.
class DraftPage final : public QWidget, public DraftHolder {
 public:
  explicit DraftPage(QWidget* parent = nullptr, QString draft = QStringLiteral("A draft"))
      : QWidget(parent), DraftHolder(this), draft(std::move(draft)) {}
  [[nodiscard]] QString unsavedDraft() const override { return draft; }
  QString draft;
};

struct RouterFixture {
  // First: the language and direction a test sets are put back once the
  // rest is gone.
  test_support::KeptGlobalStates kept;
  // Next: it outlives every timer of the others.
  timing::TestClock clock;
  TestSession session;
  RouteGroups groups;
  QStringList log;
  Router router{session, groups};

  RouterFixture() {
    groups.setLog([this](const QString& line) { log.append(line); });
  }

  // A signed-in user who owns store s1, the dashboard's store.
  void signInAsOwner() {
    session.signedIn = true;
    session.stores[QStringLiteral("s1")] = TestStore{session.user, {}};
    session.current = QStringLiteral("s1");
  }

  RouteMatch resolve(const QString& location, const QVariant& extra = {}) {
    return test_support::runTask(router.resolve(location, extra));
  }

  void go(const QString& location, const QVariant& extra = {}) {
    test_support::runTask(router.navigate(Router::Mode::Go, location, extra));
  }

  // As go(), with the clock moved through every wait of the navigation (the
  // retries of a group that fails to load).
  void goThroughWaits(const QString& location) {
    bool done = false;
    [](Router& router, QString location, bool& done) -> QCoro::Task<void> {
      co_await router.navigate(Router::Mode::Go, std::move(location));
      done = true;
    }(router, location, done);
    for (int step = 0; step < 100 && !done; ++step) clock.advance(clock.nextDue().value_or(std::chrono::milliseconds(0)));
    EXPECT_TRUE(done) << "the navigation to " << location.toStdString() << " did not end";
  }
};

}  // namespace ravureda::router_testing
