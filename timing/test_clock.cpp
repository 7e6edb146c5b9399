/*
 * Keeps simulated time in a member and pending timers in an unsorted vector of shared slots.
 * start() and stop() add and remove slots, while advance() repeatedly picks the earliest due one,
 * moves the time to it and hands it to the base class's fire(). Wall time is the steady time plus
 * an offset, unless it is held.
 */
#include "timing/test_clock.h"

#include "timing/test_clock_fires.h"
#include "timing/timer_slot.h"

#include <QCoreApplication>

#include <algorithm>

namespace timing {
namespace {

std::function<void(QObject*)>& testClockFireObserver() {
  static std::function<void(QObject*)> observer;
  return observer;
}

void deliverPostedEvents() {
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::sendPostedEvents();
  // An object whose deleteLater() came from inside that delivery is deleted
  // by Qt only in a delivery made at the level this one runs at (outside any
  // event loop, when a test moves the clock), which the event loops of the
  // test's waits never are.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void setTestClockFireObserver(std::function<void(QObject* context)> observer) {
  testClockFireObserver() = std::move(observer);
}

// Members initialise in declaration order with previous_ last, so now_ reads clock() while that
// still names the clock being replaced.
TestClock::TestClock(WallTime wallStart)
    : now_(std::chrono::ceil<std::chrono::seconds>(clock().steadyNow())),
      wallOffset_(wallStart.time_since_epoch() -
                  std::chrono::duration_cast<std::chrono::system_clock::duration>(now_.time_since_epoch())),
      previous_(detail::install(this)) {}

TestClock::~TestClock() {
  detail::install(previous_);
  // A slot that something else still keeps alive must read as inactive, or a later Timer::cancel()
  // would call stop() on a destroyed clock.
  for (const auto& slot : timers_) slot->active = false;
  timers_.clear();
}

WallTime TestClock::wallNow() const {
  if (heldWall_) return *heldWall_;
  return WallTime(std::chrono::duration_cast<std::chrono::system_clock::duration>(now_.time_since_epoch()) +
                  wallOffset_);
}

SteadyTime TestClock::steadyNow() const { return now_; }

void TestClock::setWallTime(WallTime wall) {
  wallOffset_ = wall.time_since_epoch() -
                std::chrono::duration_cast<std::chrono::system_clock::duration>(now_.time_since_epoch());
  if (heldWall_) heldWall_ = wall;
}

void TestClock::holdWallTime(bool held) {
  // Read before the reset: on release setWallTime() turns this value into a new offset, so the
  // steady time that passed during the hold is not added.
  const WallTime standing = wallNow();
  heldWall_.reset();
  if (held) heldWall_ = standing;
  else setWallTime(standing);
}

void TestClock::start(const std::shared_ptr<TimerSlot>& slot) {
  slot->due = now_ + slot->interval;
  slot->order = nextOrder_++;
  timers_.push_back(slot);
}

void TestClock::stop(TimerSlot& slot) {
  std::erase_if(timers_, [&](const auto& pending) { return pending.get() == &slot; });
}

std::shared_ptr<TimerSlot> TestClock::earliestDueBy(SteadyTime limit) const {
  std::shared_ptr<TimerSlot> earliest;
  for (const auto& slot : timers_) {
    if (slot->due > limit) continue;
    if (!earliest || slot->due < earliest->due || (slot->due == earliest->due && slot->order < earliest->order))
      earliest = slot;
  }
  return earliest;
}

void TestClock::advance(Duration step) {
  const SteadyTime target = now_ + std::max(step, Duration(0));
  deliverPostedEvents();
  // Searched afresh each round, because callbacks and delivered events can start or cancel timers.
  // The local shared pointer keeps the slot alive once stop() has erased it.
  while (const std::shared_ptr<TimerSlot> slot = earliestDueBy(target)) {
    now_ = std::max(now_, slot->due);
    // Rescheduled before firing, so the callback already sees the next due time. The fresh order
    // number puts the slot behind timers already waiting for that instant: if a 10 ms repeat is
    // started before a 20 ms single shot, the single shot runs first at 20 ms.
    if (slot->repeating) {
      slot->due += slot->interval;
      slot->order = nextOrder_++;
    }
    if (testClockFireObserver()) testClockFireObserver()(slot->context.data());
    fire(slot);
    deliverPostedEvents();
  }
  now_ = target;
}

std::optional<Duration> TestClock::nextDue() const {
  const auto earliest = earliestDueBy(SteadyTime::max());
  if (!earliest) return std::nullopt;
  return std::chrono::duration_cast<Duration>(earliest->due - now_);
}

std::optional<Duration> TestClock::nextSingleShotDue() const {
  return nextSingleShotDue([](const QObject*) { return true; });
}

std::optional<Duration> TestClock::nextSingleShotDue(const std::function<bool(const QObject*)>& counts) const {
  std::optional<SteadyTime> earliest;
  for (const auto& slot : timers_) {
    // The predicate comes last, so it is asked only about single shots due earlier than the best
    // found so far.
    if (!slot->repeating && (!earliest || slot->due < *earliest) && counts(slot->context.data())) earliest = slot->due;
  }
  if (!earliest) return std::nullopt;
  return std::chrono::duration_cast<Duration>(*earliest - now_);
}

bool TestClock::hasRepeatingTimers() const {
  return std::any_of(timers_.begin(), timers_.end(), [](const auto& slot) { return slot->repeating; });
}

}  // namespace timing
