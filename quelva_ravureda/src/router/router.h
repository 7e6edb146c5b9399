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
// Leave guard: while an open editor holds a draft (OpenDrafts: every page,
// sheet, wizard and dialog that edits answers there), every navigation that
// would change the location, and every pop, asks the one leave question
// before the stack changes, naming each draft: "Cancel" (or the question
// dismissed) drops the navigation and keeps every draft as it was,
// "Confirm" goes on. One asked for while the question shows is dropped
// without asking again. An editor's own navigations after a save go past it
// (goPastLeaveGuard, popPastLeaveGuard). Signing out asks it first
// (askLeaveGuard); quitting asks its own question about the same drafts.

#include "quelva_ravureda/src/router/route.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace ravureda {

class RouteGroups;
class RouterSession;

// The one question before drafts are dropped (leaving, or an editor's own
// close that drops what it holds): "Are you sure?", the changes cancelled,
// each of `lost` named; true only for "Confirm" ("Cancel" and a dismissed
// question keep everything as it was). Shown over `over`'s window.
QCoro::Task<bool> askToDropDrafts(QWidget* over, QStringList lost);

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

  // An open editor holds a draft that leaving would lose.
  [[nodiscard]] bool hasLeaveGuard() const;
  // True while the leave question shows.
  [[nodiscard]] bool isAskingLeaveGuard() const { return askingLeaveGuard_; }
  void goPastLeaveGuard(const QString& location, const QVariant& extra = {});
  void popPastLeaveGuard();
  // The leave question outside a navigation (signing out): true at once
  // without a draft; false, without asking again, while it shows already.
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
  bool askingLeaveGuard_ = false;
  // The next navigation goes past the guard (set only by the past-guard calls).
  bool passLeaveGuard_ = false;
};

}  // namespace ravureda
