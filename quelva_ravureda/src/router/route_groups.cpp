/*
 * Keeps a status, a loader and a list of initialisers for each route group, and moves a group from
 * NotLoaded through Loading to Loaded. load() sorts its callers: the first one drives
 * loadWithOverlay(), and those that come while it runs wait for loadFinished. Both use the
 * entries_ map, and the status stored there is what keeps a second load from starting. Every
 * co_await may outlast this object, so a QPointer to it is tested before members are touched
 * again.
 */
#include "quelva_ravureda/src/router/route_groups.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/router/route_loading_overlay.h"
#include "timing/clock.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <exception>

namespace ravureda {

RouteGroups::RouteGroups(QObject* parent) : QObject(parent) {
  log_ = [](const QString& line) { qCInfo(lcApp).noquote() << line; };
  overlayHost_ = [] { return static_cast<QWidget*>(nullptr); };
}

RouteGroups::~RouteGroups() = default;

RouteGroups::Entry& RouteGroups::entry(RouteGroup group) {
  auto [it, inserted] = entries_.try_emplace(group);
  if (inserted) {
    // The list is read when the loader runs, so initialisers added at any time before the load are
    // included. A retry goes through the list again from the first one.
    it->second.loader = [this, group]() -> QCoro::Task<void> {
      // Copied: an initialiser may add further ones.
      const auto initializers = entries_[group].initializers;
      for (const auto& initializer : initializers) initializer();
      co_return;
    };
  }
  return it->second;
}

void RouteGroups::addInitializer(RouteGroup group, std::function<void()> initializer) {
  entry(group).initializers.push_back(std::move(initializer));
}

void RouteGroups::setLoader(RouteGroup group, Loader loader) { entry(group).loader = std::move(loader); }
void RouteGroups::setLog(Log log) { log_ = std::move(log); }
void RouteGroups::setOverlayHost(OverlayHost host) { overlayHost_ = std::move(host); }

bool RouteGroups::isLoaded(RouteGroup group) const {
  const auto it = entries_.find(group);
  return it != entries_.end() && it->second.status == Status::Loaded;
}

QCoro::Task<void> RouteGroups::load(RouteGroup group) {
  Entry& current = entry(group);
  if (current.status == Status::Loaded) co_return;
  // entry() above has put a loader in place, which loadWithOverlay() relies on when it looks the
  // group up with entries_[group].
  if (current.status == Status::NotLoaded) {
    co_await loadWithOverlay(group);
    co_return;
  }
  QPointer<RouteGroups> self(this);
  while (true) {
    const auto [settled, loaded, error] = co_await qCoro(this, &RouteGroups::loadFinished);
    if (!self) throw RouteGroupLoadError("route groups went away during a load");
    // The signal is shared by all groups, so the end of another group's load only sends this
    // caller back to waiting.
    if (settled != group) continue;
    if (!loaded) throw RouteGroupLoadError(error.toStdString());
    co_return;
  }
}

QCoro::Task<void> RouteGroups::loadWithOverlay(RouteGroup group) {
  QPointer<RouteGroups> self(this);
  entries_[group].status = Status::Loading;
  // Owned by the window it covers, which may close while the load runs.
  QPointer<RouteLoadingOverlay> overlay;
  if (QWidget* host = overlayHost_()) overlay = new RouteLoadingOverlay(host);
  emit loadStarted(group);

  std::exception_ptr failure;
  QString failureText;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    // C++ allows no co_await inside a catch block, so the handler only notes that a retry is due
    // and the wait comes after it. With three tries, failures 1 and 2 each wait 800 ms and failure
    // 3 ends the loop.
    bool retry = false;
    try {
      // The local copy keeps the callable and its captures alive while its coroutine is suspended,
      // even if setLoader() replaces the stored one meanwhile.
      const Loader loader = entries_[group].loader;
      co_await loader();
      failure = nullptr;
      failureText.clear();
      break;
    } catch (const RouteGroupLoadError&) {
      failure = std::current_exception();
      failureText = errorLogText(failure);
      retry = attempt < kTries;
    } catch (...) {
      failure = std::current_exception();
      failureText = errorLogText(failure);
    }
    if (!self) std::rethrow_exception(failure);
    if (!retry) break;
    log_(QStringLiteral("[router] RouteGroupLoadError (attempt %1/%2), retrying in %3ms: %4")
             .arg(attempt)
             .arg(kTries)
             .arg(kRetryDelay.count())
             .arg(failureText));
    co_await timing::clock().sleep(kRetryDelay);
    if (!self) std::rethrow_exception(failure);
  }

  delete overlay.data();
  if (!self) {
    if (failure) std::rethrow_exception(failure);
    co_return;
  }
  // The status is settled before the signal goes out, so a slot that calls isLoaded() or load()
  // sees the result. After the emit only locals are used.
  entries_[group].status = failure ? Status::NotLoaded : Status::Loaded;
  emit loadFinished(group, !failure, failureText);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace ravureda

#include "moc_route_groups.cpp"
