#pragma once
// The on-demand route groups. Loading a group runs, once per run, the
// initialisers its feature added (they register the group's page builders);
// the router loads a group before the guard of any of its routes runs, so no
// page of a group is built before its group is loaded.
//
// A load runs behind RouteLoadingOverlay (when a window is known) in three
// tries 800 ms apart; only RouteGroupLoadError is retried, anything else
// fails at once.

#include "quelva_ravureda/src/router/route.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

class QWidget;

namespace ravureda {

// A group that could not be brought in; the loader tries again.
struct RouteGroupLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class RouteGroups final : public QObject {
  Q_OBJECT

 public:
  using Loader = std::function<QCoro::Task<void>()>;
  using Log = std::function<void(const QString&)>;
  using OverlayHost = std::function<QWidget*()>;

  static constexpr int kTries = 3;
  static constexpr std::chrono::milliseconds kRetryDelay{800};

  explicit RouteGroups(QObject* parent = nullptr);
  ~RouteGroups() override;

  // Runs on the group's first load, in the order added. A group's feature
  // registers its pages here (see PageRegistry).
  void addInitializer(RouteGroup group, std::function<void()> initializer);
  // Replaces how `group` loads (the default runs its initialisers).
  void setLoader(RouteGroup group, Loader loader);
  // Defaults: qInfo; no window (no overlay).
  void setLog(Log log);
  void setOverlayHost(OverlayHost host);

  [[nodiscard]] bool isLoaded(RouteGroup group) const;

  // Completes at once for a loaded group. A load already under way is joined
  // rather than started again, so a group loads at most once. Throws the
  // error of the last try; the group then stays unloaded and the next call
  // starts again from try 1.
  QCoro::Task<void> load(RouteGroup group);

 signals:
  void loadStarted(RouteGroup group);
  void loadFinished(RouteGroup group, bool loaded, const QString& error);

 private:
  enum class Status { NotLoaded, Loading, Loaded };
  struct Entry {
    Status status = Status::NotLoaded;
    Loader loader;
    std::vector<std::function<void()>> initializers;
  };

  QCoro::Task<void> loadWithOverlay(RouteGroup group);
  Entry& entry(RouteGroup group);

  std::map<RouteGroup, Entry> entries_;
  Log log_;
  OverlayHost overlayHost_;
};

}  // namespace ravureda
