#pragma once
// Pull to refresh on the desktop: the wheel turned on towards the top of a
// list that is already at its top, or the list dragged down from there, by
// a distance. The pull asks for one refresh and ends at once: nothing waits
// for the reply, the list's own loading marks show it.
//
// The owner of the list forwards its viewport's events (an event filter on
// the viewport) to handleViewportEvent and eats those it returns true for.

#include "timing/clock.h"

#include <QObject>

#include <optional>

class QAbstractScrollArea;
class QEvent;

namespace ravureda {

class PullToRefresh final : public QObject {
  Q_OBJECT

 public:
  // Logical pixels of pull that ask for the refresh.
  static constexpr double kPullDistance = 80;
  // A wheel pull that pauses this long starts over.
  static constexpr std::chrono::milliseconds kWheelPause{500};

  explicit PullToRefresh(QAbstractScrollArea& list, QObject* parent = nullptr);
  ~PullToRefresh() override;

  // The viewport's wheel and mouse events; true only for the release that
  // ends a drag which asked for the refresh (it is no click on a row).
  bool handleViewportEvent(QEvent* event);
  // How far the current pull is, as a share of the distance (0 to 1).
  [[nodiscard]] double pulled() const;

 signals:
  void refreshRequested();

 private:
  [[nodiscard]] bool atTop() const;
  void addPull(double pixels);
  void endPull();

  QAbstractScrollArea& list_;
  double pull_ = 0;
  std::optional<int> dragFromY_;
  bool dragFired_ = false;
  timing::Timer wheelPause_;
};

}  // namespace ravureda
