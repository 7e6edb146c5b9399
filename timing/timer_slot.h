#pragma once
// The shared state of one started timer, between the clock that schedules it
// and the Timer handle that may cancel it. Only the clocks include this.

#include "timing/clock.h"

#include <QObject>
#include <QPointer>

namespace timing {

struct TimerSlot {
  Clock* clock = nullptr;
  std::function<void()> callback;
  // Guarded slots end without a call once their context has gone.
  QPointer<QObject> context;
  bool guarded = false;
  Duration interval{0};
  bool repeating = false;
  bool active = true;

  // The system clock's Qt timer.
  int qtTimerId = 0;
  // The test clock's schedule: due time, then start order.
  SteadyTime due{};
  std::uint64_t order = 0;
};

}  // namespace timing
