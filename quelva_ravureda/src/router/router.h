#pragma once
// The program's one router: resolves a location through the route table,
// loading route groups and running guards from the top route down, and keeps
// the stack of resolved pages that RouterView shows.
//
// Navigations replace one another: when a second one starts before the first
// has settled (a route group still loading), the first is dropped when it
// settles. The guards of the current location run again whenever the session
// reports another signed-in user.
//
// Leave guard: a page with work that leaving would discard (an editor)
// registers one. Every navigation that would change the location, and every
// pop, awaits it before the stack changes and is dropped when it answers no;
// one asked for while the guard is still answering is dropped without asking
// again. The page's own navigations go past it (goPastLeaveGuard,
// popPastLeaveGuard). Leaving the program asks it too (askLeaveGuard). The
// guard ends with its owner.

#include "quelva_ravureda/src/router/route.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace ravureda {

class RouteGroups;
class RouterSession;

class Router final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRedirectLimit = 5;

  enum class Mode {
    Go,    // replace the whole stack with the location
    Push,  // put the location on top of the current one
  };

  // `session` and `groups` outlive the router. Without `routes`, the
  // program's route table.
  Router(RouterSession& session, RouteGroups& groups, QObject* parent = nullptr);
  Router(RouterSession& session, RouteGroups& groups, std::vector<Route> routes, QObject* parent = nullptr);
  ~Router() override;

  // Start and forget; the result arrives through locationChanged.
  void go(const QString& location, const QVariant& extra = {});
  void push(const QString& location, const QVariant& extra = {});
  // Removes the top page: a pushed location goes without running guards
  // again; the last location goes to the nearest parent route with a page
  // ("/stores/s1/orders/o1" to "/stores/s1/orders"). No-op at a top route.
  void pop();
  [[nodiscard]] bool canPop() const;
  // A page opened for an answer (a picker): `onResult` is called once, with
  // what popWithResult gives when that page closes itself, or with an
  // invalid value when it leaves in any other way (popped, replaced, or the
  // push superseded before it landed).
  void pushForResult(const QString& location, const QVariant& extra, std::function<void(const QVariant&)> onResult);
  // pop(), handing `result` to the opener of the top page when it asked.
  void popWithResult(const QVariant& result);

  // Resolves `location` and applies it to the stack; completes when settled
  // (also when superseded by a later navigation, or refused by the leave
  // guard).
  QCoro::Task<void> navigate(Mode mode, QString location, QVariant extra = {});

  // True lets the navigation go on.
  using LeaveGuard = std::function<QCoro::Task<bool>()>;
  // Replaces any earlier guard; `owner` going removes it.
  void setLeaveGuard(QObject* owner, LeaveGuard guard);
  // Removes the guard when `owner` registered it.
  void clearLeaveGuard(QObject* owner);
  [[nodiscard]] bool hasLeaveGuard() const { return !leaveGuardOwner_.isNull() && static_cast<bool>(leaveGuard_); }
  // True while the guard is being asked.
  [[nodiscard]] bool isAskingLeaveGuard() const { return askingLeaveGuard_; }
  void goPastLeaveGuard(const QString& location, const QVariant& extra = {});
  void popPastLeaveGuard();
  // The guard's question outside a navigation (the program about to quit):
  // true at once without a guard; false, without asking again, while it is
  // being asked already.
  QCoro::Task<bool> askLeaveGuard();

  // Resolves without touching the stack. Never throws: a failure is put in
  // the match's `error`.
  QCoro::Task<RouteMatch> resolve(QString location, QVariant extra = {});

  // The top of the stack; before the first navigation, an empty match at "/".
  [[nodiscard]] const RouteMatch& currentMatch() const;
  [[nodiscard]] const std::vector<RouteMatch>& stack() const { return stack_; }
  [[nodiscard]] const std::vector<Route>& routes() const { return routes_; }
  [[nodiscard]] RouterSession& session() const { return session_; }
  [[nodiscard]] RouteGroups& groups() const { return groups_; }

 signals:
  // The stack changed; `match` is its new top.
  void locationChanged(const RouteMatch& match);

 private:
  QCoro::Task<void> refresh();
  QCoro::Task<void> navigateWith(Mode mode, QString location, QVariant extra,
                                 std::function<void(const QVariant&)> onResult);
  // Answers, with `result`, the openers of the pages from `depth` up.
  void releaseWaitersFrom(size_t depth, const QVariant& result = {});
  [[nodiscard]] std::optional<QString> parentLocation() const;
  // Asks the guard (when one is set and `location` is not the current one);
  // true lets the navigation go on.
  QCoro::Task<bool> mayLeave(std::optional<QString> location);
  QCoro::Task<void> popAfterAsking();
  void popNow();

  RouterSession& session_;
  RouteGroups& groups_;
  const std::vector<Route> routes_;
  std::vector<RouteMatch> stack_;
  RouteMatch initial_;
  quint64 generation_ = 0;
  // The openers waiting for an answer, by the stack position of their page.
  std::vector<std::pair<size_t, std::function<void(const QVariant&)>>> waiters_;
  QPointer<QObject> leaveGuardOwner_;
  LeaveGuard leaveGuard_;
  bool askingLeaveGuard_ = false;
  // The next navigation goes past the guard (set only by the past-guard calls).
  bool passLeaveGuard_ = false;
};

}  // namespace ravureda
