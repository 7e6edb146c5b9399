#pragma once
// A router over the program's route table with an in-memory session and route
// groups that load at once, wait no time and keep their log lines.

#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "tests/quelva_ravureda/router/test_router_session.h"
#include "tests/support/async_helpers.h"

#include <QCoro/QCoroSignal>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <vector>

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

struct RouterFixture {
  TestSession session;
  RouteGroups groups;
  QStringList log;
  std::vector<std::chrono::milliseconds> waits;
  Router router{session, groups};

  RouterFixture() {
    groups.setLog([this](const QString& line) { log.append(line); });
    groups.setWait([this](std::chrono::milliseconds delay) -> QCoro::Task<void> {
      waits.push_back(delay);
      co_return;
    });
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
};

}  // namespace ravureda::router_testing
