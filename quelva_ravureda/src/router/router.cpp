/*
 * Turns a location into a resolved match and keeps the stack of such matches. A navigation first
 * passes the leave question, then takes a new generation number, resolves, and changes the stack
 * only if no later navigation took a number meanwhile. Resolving follows redirects in a loop and
 * records failures in the match instead of throwing. Code after a co_await may find the router
 * destroyed or the stack changed, so it checks a QPointer and the generation before touching
 * members.
 */
#include "quelva_ravureda/src/router/router.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/route_matcher.h"
#include "quelva_ravureda/src/router/route_table.h"
#include "quelva_ravureda/src/router/router_session.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QWidget>

#include <exception>
#include <utility>

namespace ravureda {

Router::Router(RouterSession& session, RouteGroups& groups, QObject* parent)
    : Router(session, groups, buildRouteTable(), parent) {}

Router::Router(RouterSession& session, RouteGroups& groups, std::vector<Route> routes, QObject* parent)
    : QObject(parent), session_(session), groups_(groups), routes_(std::move(routes)) {
  connect(&session_, &RouterSession::currentUserChanged, this, [this] { refresh(); });
}

Router::~Router() = default;

// QCoro tasks start at once and run on when their handle is dropped, so nothing needs to wait for
// the result.
void Router::go(const QString& location, const QVariant& extra) { navigate(Mode::Go, location, extra); }

void Router::push(const QString& location, const QVariant& extra) { navigate(Mode::Push, location, extra); }

void Router::pushForResult(const QString& location, const QVariant& extra,
                           std::function<void(const QVariant&)> onResult) {
  navigateWith(Mode::Push, location, extra, std::move(onResult));
}

void Router::popWithResult(const QVariant& result) {
  // Answering first removes the opener from the list, so the pop that follows cannot answer it
  // again with an invalid value.
  if (!stack_.empty()) releaseWaitersFrom(stack_.size() - 1, result);
  pop();
}

// Removes the matching openers before calling any of them, which keeps the iteration intact if an
// answer adds a new one. Depth is a stack index: 0 answers everybody, size minus one only the top
// page's opener.
void Router::releaseWaitersFrom(size_t depth, const QVariant& result) {
  std::vector<std::function<void(const QVariant&)>> answered;
  for (auto it = waiters_.begin(); it != waiters_.end();) {
    if (it->first >= depth) {
      answered.push_back(std::move(it->second));
      it = waiters_.erase(it);
    } else {
      ++it;
    }
  }
  // Called after the list is settled: an answer may navigate again.
  for (const auto& answer : answered) answer(result);
}

bool Router::hasLeaveGuard() const { return !OpenDrafts::instance().lost().isEmpty(); }

void Router::goPastLeaveGuard(const QString& location, const QVariant& extra) {
  passLeaveGuard_ = true;
  navigate(Mode::Go, location, extra);
}

void Router::popPastLeaveGuard() {
  passLeaveGuard_ = true;
  pop();
}

QCoro::Task<bool> Router::mayLeave(std::optional<QString> location) {
  // Reads and clears the flag in one step, so a pass covers a single navigation. Callers enter
  // here whenever the flag is set, even without drafts; otherwise an unused pass would let a later
  // navigation through.
  const bool pass = std::exchange(passLeaveGuard_, false);
  if (pass || !hasLeaveGuard()) co_return true;
  // Arriving where we already are leaves nothing behind.
  if (location && !stack_.empty() && RouteLocation::parse(*location).toString() == currentMatch().uri()) co_return true;
  const bool allowed = co_await askLeaveGuard();
  co_return allowed;
}

QCoro::Task<bool> askToDropDrafts(QWidget* over, QStringList lost) {
  QPointer<QWidget> shownOver(over ? over : QApplication::activeWindow());
  const auto& dialog =
      LocaleSettings::instance().currentTranslations().merchantStoreProductsCreateView().confirmDialog();
  QString text = dialog.changesMadeCancelled();
  for (const QString& line : lost) text += QStringLiteral("\n• ") + line;
  SnackbarContextX::ConfirmTexts asked{dialog.sure(), text, dialog.cancel(), dialog.confirm()};
  bool allowed = false;
  // A question that fails counts as a refusal, so no draft is dropped on an error.
  try {
    allowed = co_await SnackbarContextX::confirm(shownOver, std::move(asked));
  } catch (...) {
    allowed = false;
  }
  co_return allowed;
}

QCoro::Task<bool> Router::askLeaveGuard() {
  const QStringList lost = OpenDrafts::instance().lost();
  if (lost.isEmpty()) co_return true;
  if (askingLeaveGuard_) co_return false;
  QPointer<Router> self(this);
  askingLeaveGuard_ = true;
  // Over the editor that holds the first draft; its window shows it.
  QWidget* over = qobject_cast<QWidget*>(OpenDrafts::instance().firstHolding());
  const bool allowed = co_await askToDropDrafts(over, lost);
  // The router may have been destroyed while the question was open, so this test must come before
  // the member is written.
  if (!self) co_return false;
  askingLeaveGuard_ = false;
  co_return allowed;
}

QCoro::Task<void> Router::popAfterAsking() {
  QPointer<Router> self(this);
  // Built before the await: g++ 12 has miscompiled temporaries made inside one.
  std::optional<QString> anywhere;
  const bool allowed = co_await mayLeave(std::move(anywhere));
  if (!self || !allowed) co_return;
  popNow();
}

void Router::pop() {
  if (hasLeaveGuard() || passLeaveGuard_) {
    popAfterAsking();
    return;
  }
  popNow();
}

void Router::popNow() {
  if (stack_.size() > 1) {
    // A navigation still resolving was started from the page now leaving.
    ++generation_;
    // The page leaves without giving an answer, so its opener receives an invalid value; after
    // popWithResult no opener is left at this depth.
    releaseWaitersFrom(stack_.size() - 1);
    stack_.pop_back();
    emit locationChanged(stack_.back());
    return;
  }
  // With one page left there is nothing beneath to reveal, so the parent is reached by a real
  // navigation, which resolves it and runs its guards.
  if (auto parent = parentLocation()) {
    // The pop was let through already: its navigation to the parent is not asked again.
    passLeaveGuard_ = true;
    go(*parent);
  }
}

bool Router::canPop() const { return stack_.size() > 1 || parentLocation().has_value(); }

std::optional<QString> Router::parentLocation() const {
  if (stack_.empty()) return std::nullopt;
  const RouteMatch& top = stack_.back();
  const auto& steps = top.steps;
  // A location without a screen goes back to the nearest screen above it,
  // whose routes it was matched with.
  const bool missing = top.error && top.error->kind == RouterError::Kind::NoRoute;
  // Normally starts one step up, past the location's own route. From /stores/s1 it passes the
  // shell, which has no page, and returns /stores. For the unknown /stores/s1/nowhere the steps
  // already end at the screen above, so none is skipped and /stores/s1 is returned. With no steps,
  // skipping one would run past the end.
  for (auto it = steps.rbegin() + (steps.empty() || missing ? 0 : 1); it != steps.rend(); ++it) {
    if (it->route->page) return it->matchedPath;
  }
  return std::nullopt;
}

const RouteMatch& Router::currentMatch() const { return stack_.empty() ? initial_ : stack_.back(); }

QCoro::Task<void> Router::navigate(Mode mode, QString location, QVariant extra) {
  return navigateWith(mode, std::move(location), std::move(extra), {});
}

QCoro::Task<void> Router::navigateWith(Mode mode, QString location, QVariant extra,
                                       std::function<void(const QVariant&)> onResult) {
  QPointer<Router> self(this);
  if (hasLeaveGuard() || passLeaveGuard_) {
    std::optional<QString> target = location;
    const bool allowed = co_await mayLeave(std::move(target));
    if (!self) co_return;
    if (!allowed) {
      if (onResult) onResult(QVariant());
      co_return;
    }
  }
  // Taken after the leave question, so a refused navigation does not cancel one that is still
  // resolving.
  const quint64 generation = ++generation_;
  RouteMatch match = co_await resolve(std::move(location), std::move(extra));
  // If this navigation took 7 and another took 8 while it was resolving, 7 no longer equals 8: the
  // match is discarded and the opener gets an invalid value.
  if (!self || generation != generation_) {
    if (self && onResult) onResult(QVariant());
    co_return;
  }
  // Clearing waits until the new match is ready, so the old page stays on the stack while a route
  // group loads.
  if (mode == Mode::Go || stack_.empty()) {
    releaseWaitersFrom(0);
    stack_.clear();
  }
  match.navigation = generation;
  stack_.push_back(std::move(match));
  if (onResult) waiters_.emplace_back(stack_.size() - 1, std::move(onResult));
  emit locationChanged(stack_.back());
}

QCoro::Task<void> Router::refresh() {
  if (stack_.empty()) co_return;
  QPointer<Router> self(this);
  const quint64 generation = ++generation_;
  // A copy, because the stack can change during the await. The extra object goes along, so the
  // page keeps its input when resolved again.
  const RouteMatch current = stack_.back();
  RouteMatch match = co_await resolve(current.uri(), current.extra);
  if (!self || generation != generation_) co_return;
  // Staying where we are keeps the stack (and the pages beneath) as it is.
  if (!match.error && !current.error && match.uri() == current.uri()) co_return;
  // Reached when a guard redirected elsewhere, and also at an unchanged address if either the old
  // or the new match has an error.
  releaseWaitersFrom(0);
  stack_.clear();
  match.navigation = generation;
  stack_.push_back(std::move(match));
  emit locationChanged(stack_.back());
}

// Location and extra are taken by value, since a caller's references might not survive a
// suspension.
QCoro::Task<RouteMatch> Router::resolve(QString location, QVariant extra) {
  QPointer<Router> self(this);
  RouteLocation target = RouteLocation::parse(location);
  // Each pass starts a fresh match, so nothing from a redirecting location remains except the
  // extra object and the redirect count.
  for (int redirects = 0;; ++redirects) {
    RouteMatch match;
    match.location = target;
    match.extra = extra;
    match.redirects = redirects;

    std::optional<MatchedRoutes> matched = matchRoutes(routes_, target);
    // A location without a screen stands where the nearest screen above it
    // would: that screen's guards run, and its shell (the store's sidebar)
    // stays around the error, with that screen as the way back.
    std::optional<RouterError> missing;
    if (!matched) {
      missing = RouterError{RouterError::Kind::NoRoute, QStringLiteral("no route for ") + match.uri()};
      QString above = target.path;
      // Cuts one segment at a time: /stores/s1/nowhere/x, then /stores/s1/nowhere, then
      // /stores/s1, which matches. It stops at a single segment, so an unknown /nowhere gets an
      // error without steps. The match keeps the location that was asked for.
      while (!matched && above.lastIndexOf(QLatin1Char('/')) > 0) {
        above.truncate(above.lastIndexOf(QLatin1Char('/')));
        matched = matchRoutes(routes_, RouteLocation::make(above));
      }
      if (!matched) {
        match.error = missing;
        co_return match;
      }
    }
    match.pathParameters = matched->pathParameters;
    match.steps = matched->steps;
    match.pattern = match.steps.back().pattern;
    match.pageKey = match.steps.back().matchedPath;
    match.route = match.steps.back().route;
    // The deepest route that names a group decides match.group. This is filled in before any guard
    // runs, because guards receive the match.
    for (const RouteStep& step : match.steps) {
      if (step.route->group) match.group = step.route->group;
      if (step.route->isStoreShell) match.shellStoreId = match.pathParameter(QStringLiteral("storeId"));
    }

    std::optional<QString> redirect;
    for (const RouteStep& step : match.steps) {
      const Route* route = step.route;
      if (route->group) {
        std::optional<QString> failure;
        try {
          co_await groups_.load(*route->group);
        } catch (...) {
          // For the developer: the route error page is not a merchant's screen.
          failure = errorLogText(std::current_exception());
        }
        if (failure) {
          match.error = RouterError{RouterError::Kind::GroupLoad,
                                    routeGroupName(*route->group) + QStringLiteral(": ") + *failure};
          co_return match;
        }
        if (!self) co_return match;
      }
      if (!route->guard) continue;
      // Runs after this step's group has loaded and before deeper ones are tried, so a redirect at
      // /stores spares loading the Settings group for /stores/s1/settings.
      redirect = route->guard(session_, match);
      // A guard that sends the user to where they already are lets them stay.
      if (redirect && RouteLocation::parse(*redirect).toString() == match.uri()) redirect.reset();
      if (redirect) break;
    }
    if (!redirect) {
      // The missing screen is reported only now, so the guards above it had their chance to
      // redirect first.
      if (missing) match.error = missing;
      co_return match;
    }
    // Five redirects are followed; a sixth ends here as an error, which stops guards that send the
    // user in a circle.
    if (redirects == kRedirectLimit) {
      match.error = RouterError{RouterError::Kind::RedirectLimit,
                                QStringLiteral("more than %1 redirects, last to %2").arg(kRedirectLimit).arg(*redirect)};
      co_return match;
    }
    target = RouteLocation::parse(*redirect);
  }
}

}  // namespace ravureda

#include "moc_router.cpp"
