#include "timing/clock.h"

#include "timing/timer_slot.h"

#include <QTimerEvent>

#include <algorithm>
#include <unordered_map>

namespace timing {

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    cancel();
    slot_ = std::move(other.slot_);
    other.slot_.reset();
  }
  return *this;
}

void Timer::cancel() noexcept {
  if (const auto slot = slot_.lock(); slot && slot->active) {
    slot->active = false;
    slot->clock->stop(*slot);
  }
  slot_.reset();
}

bool Timer::isActive() const noexcept {
  const auto slot = slot_.lock();
  return slot && slot->active;
}

void Sleep::await_suspend(std::coroutine_handle<> awaiting) {
  timer_ = clock_->singleShot(delay_, nullptr, [awaiting] { awaiting.resume(); });
}

Clock::~Clock() = default;

Timer Clock::singleShot(Duration delay, QObject* context, std::function<void()> callback) {
  return startSlot(std::max(delay, Duration(0)), false, context, std::move(callback));
}

Timer Clock::repeating(Duration interval, QObject* context, std::function<void()> callback) {
  return startSlot(std::max(interval, Duration(1)), true, context, std::move(callback));
}

Timer Clock::startSlot(Duration interval, bool repeating, QObject* context, std::function<void()> callback) {
  auto slot = std::make_shared<TimerSlot>();
  slot->clock = this;
  slot->callback = std::move(callback);
  slot->context = context;
  slot->guarded = context != nullptr;
  slot->interval = interval;
  slot->repeating = repeating;
  start(slot);
  return Timer(slot);
}

void Clock::fire(const std::shared_ptr<TimerSlot>& slot) {
  if (!slot->active) return;
  if (slot->guarded && !slot->context) {
    slot->active = false;
    stop(*slot);
    return;
  }
  if (!slot->repeating) {
    slot->active = false;
    stop(*slot);
  }
  // `slot` is held by the caller, so the callback outlives a cancel from
  // inside itself.
  slot->callback();
}

namespace {

// Wall and steady time of the machine; timers are Qt timers of one hidden
// object, precise to the millisecond, so a retry or a time-out never comes
// early.
class SystemClock final : public Clock {
 public:
  [[nodiscard]] WallTime wallNow() const override { return std::chrono::system_clock::now(); }
  [[nodiscard]] SteadyTime steadyNow() const override { return std::chrono::steady_clock::now(); }

 protected:
  void start(const std::shared_ptr<TimerSlot>& slot) override {
    const int id = host().startTimer(slot->interval, Qt::PreciseTimer);
    if (id == 0) {  // no event loop to run it (Qt has warned)
      slot->active = false;
      return;
    }
    slot->qtTimerId = id;
    host().pending.insert_or_assign(id, slot);
  }
  void stop(TimerSlot& slot) override {
    if (slot.qtTimerId == 0) return;
    host().killTimer(slot.qtTimerId);
    host().pending.erase(slot.qtTimerId);
    slot.qtTimerId = 0;
  }

 private:
  class Host final : public QObject {
   public:
    explicit Host(SystemClock& owner) : owner_(owner) {}
    std::unordered_map<int, std::shared_ptr<TimerSlot>> pending;

   protected:
    void timerEvent(QTimerEvent* event) override {
      const auto found = pending.find(event->timerId());
      if (found == pending.end()) {
        killTimer(event->timerId());
        return;
      }
      const std::shared_ptr<TimerSlot> slot = found->second;
      owner_.fire(slot);
    }

   private:
    SystemClock& owner_;
  };

  // Made on first use, in the thread of the event loop that runs the timers.
  Host& host() {
    if (!host_) host_ = std::make_unique<Host>(*this);
    return *host_;
  }

  std::unique_ptr<Host> host_;
};

Clock*& installedClock() {
  static Clock* installed = nullptr;
  return installed;
}

}  // namespace

Clock& clock() {
  if (Clock* installed = installedClock()) return *installed;
  return systemClock();
}

Clock& systemClock() {
  // Never destroyed: timers may still be cancelled while the program ends.
  static auto* system = new SystemClock;
  return *system;
}

Clock* detail::install(Clock* clock) noexcept { return std::exchange(installedClock(), clock); }

}  // namespace timing
