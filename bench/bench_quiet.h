#pragma once
// The end of a step as the user sees it: the event loop turned until a turn
// handles no event, so that the posted events, the delayed layouts of item
// views, the paints they ask for and the zero-delay timers are all done.
// A benchmark that stops earlier leaves work out of its figure.
//
// The rule of every benchmark of a screen: it goes through
// timeBesideFloor(), which takes, in one call, the step as a person meets it
// (the event that brings it: a key, a click, a reply or a message handed to
// the screen, timed as one event and then until the loop is quiet) and its
// floor, the same job done by bare toolkit parts (a QListView over the same
// rows, a plain widget shown, the same requests without the screen), timed
// the same way in the same iterations. Each benchmark so reports its time,
// its longest event (longest_event_ms, what holds the window) and the floor's
// figures beside them (floor_ms, floor_longest_event_ms, and ratio, the
// step's time over the floor's). scripts/bench-contract reads every
// bench/*_bench.cpp and fails for a program whose benchmarks do not, unless
// it stands on its list of those that time no screen, with the reason (or of
// those not converted yet).
//
// A step (Step) may have a `prepare`, untimed, that puts the state it starts
// from, and an `undo`, untimed, after it; `done` where it waits on more than
// the loop (waiting for events, never spinning, up to its `limit`). The
// screen's step goes first in each iteration, or its floor where that pays
// what only a process's first window pays (Order::floorFirst). Its figures (StepTime): its wall time, the process's CPU over
// it, and its longest event. Where the step is input sent through the window
// or the program's own work from its start (a sign-in through pages:
// Step::timedByItsEvents), each of its events is timed apart. The
// merchant's part of a step (a page read before the typing) goes through
// outsideTheStep() and is taken off its time and CPU; a part timed apart
// (the sign-in press within the first page) goes through timePart(), which
// leaves the step's longest event whole. The counters of timeBesideFloor():
// longest_event_ms, min_ms and median_ms of the steps, cpu_ms (mean), and
// the floor's floor_ms, floor_min_ms, floor_median_ms, floor_cpu_ms,
// floor_longest_event_ms, with ratio; a benchmark registered with manual
// time reports the step's own time (prepare and undo left out).
//
// The benchmarks run as the shipped program does: debug lines off
// (logAsTheProgram(); QT_LOGGING_RULES still wins). Only the main thread's
// events are timed: Qt hands the events of its own threads (the network's,
// the host lookups') to QCoreApplication::notify() too, and those hold no
// window; a worker's event open beside the main thread's must neither be
// reported nor hide the main thread's.
//
// The platform's double, where a benchmark starts it in its own process,
// serves on the main thread: its events (reading a request, writing a reply
// of tens of megabytes, adding up a store's counts, pushing realtime
// messages) stand for a remote service's work (NotTheProgram): they are not
// timed as the program's events, and their wall time and CPU are taken off
// the step they fall in, as the merchant's part is (outsideTheStep()); the
// client's reading of what the double sends is timed.
//
// Quick mode (QUELVA_BENCH_QUICK set, as CI's ctest entries run every
// program, see bench/CMakeLists.txt): each benchmark once, at its smallest
// size (quickSize()), so that a program that crashes or whose step no longer
// ends shows in the tests; its figures mean nothing.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <time.h>

namespace bench_support {

// Whether this run is CI's quick one.
[[nodiscard]] inline bool quick() { return qEnvironmentVariableIsSet("QUELVA_BENCH_QUICK"); }

// `size` in a measuring run, at most `quickSize` in the quick one.
template <typename Size>
[[nodiscard]] Size quickSize(Size size, Size quickSize) {
  return quick() ? std::min(size, quickSize) : size;
}

// The shipped program's log rules (host/main.cpp): a benchmark that prints
// every debug line times the terminal.
inline void logAsTheProgram() { QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); }

// Whether the caller runs on the application's own thread.
[[nodiscard]] inline bool onMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

// The longest single event handled since reset(), in milliseconds: what
// holds the window. The benchmarks' application (qt_bench_main.cpp) times
// each event that no other event's handling sent, whole; a step a benchmark
// calls straight (a text set, a state handed over) is timed as one event by
// asOneEvent(), as the key press or the message that brings it would be.
class LongestEvent {
 public:
  static void reset() { longestNs() = 0; }
  [[nodiscard]] static double milliseconds() { return static_cast<double>(longestNs()) / 1e6; }
  static void handled(qint64 nanoseconds) { longestNs() = std::max(longestNs(), nanoseconds); }
  // Nesting: only the outermost event counts. The main thread's alone.
  static int& depth() {
    static int open = 0;
    return open;
  }

 private:
  static qint64& longestNs() {
    static qint64 longest = 0;
    return longest;
  }
};

// Objects whose events are not the program's, with everything under them:
// the platform's double (bench_platform.h adds it).
class NotTheProgram {
 public:
  static void add(const QObject* root) { roots().push_back(root); }
  static void remove(const QObject* root) { std::erase(roots(), root); }
  // Read on the main thread only: a receiver's parents are its thread's.
  [[nodiscard]] static bool owns(const QObject* receiver) {
    if (roots().empty()) return false;
    for (const QObject* at = receiver; at; at = at->parent())
      if (std::find(roots().begin(), roots().end(), at) != roots().end()) return true;
    return false;
  }

 private:
  static std::vector<const QObject*>& roots() {
    static std::vector<const QObject*> list;
    return list;
  }
};

// Times `step` as one event; on another thread than the main one it only
// runs it.
template <typename Step>
void asOneEvent(Step&& step) {
  if (!onMainThread() || LongestEvent::depth() > 0) return std::forward<Step>(step)();
  ++LongestEvent::depth();
  QElapsedTimer clock;
  clock.start();
  std::forward<Step>(step)();
  LongestEvent::handled(clock.nsecsElapsed());
  --LongestEvent::depth();
}

// The calling thread's CPU so far, in milliseconds.
[[nodiscard]] inline double threadCpuMs() {
  timespec at{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
  return static_cast<double>(at.tv_sec) * 1e3 + static_cast<double>(at.tv_nsec) / 1e6;
}

// The wall time and CPU spent in outsideTheStep() since the program began,
// and in the double's events (NotTheProgram).
struct OutsideTheStep {
  static double& wallMs() {
    static double total = 0;
    return total;
  }
  static double& cpuMs() {
    static double total = 0;
    return total;
  }
  // Inside outsideTheStep(), which takes its whole time off already.
  static bool& open() {
    static bool inside = false;
    return inside;
  }
};

// One event the application hands out (its notify(), which calls `call`),
// timed whole as asOneEvent() does. With QUELVA_BENCH_SLOW_MS set, a
// main-thread event that takes that long or longer is told on the error
// output by its receiver, its type and its times: where a long event comes
// from.
template <typename Call>
bool timedNotify(QObject* receiver, QEvent* event, Call&& call) {
  static const double slowMs = qEnvironmentVariable("QUELVA_BENCH_SLOW_MS").toDouble();
  if (LongestEvent::depth() == 0 && onMainThread() && NotTheProgram::owns(receiver)) {
    if (OutsideTheStep::open()) return call();
    // The service's work: off the step, wall time and this thread's CPU.
    QElapsedTimer clock;
    clock.start();
    const double cpu = threadCpuMs();
    const bool handled = call();
    OutsideTheStep::cpuMs() += threadCpuMs() - cpu;
    OutsideTheStep::wallMs() += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return handled;
  }
  bool handled = false;
  if (slowMs <= 0 || LongestEvent::depth() > 0 || !onMainThread()) {
    asOneEvent([&] { handled = call(); });
    return handled;
  }
  // Read before the event: handling it may delete the receiver.
  const QByteArray what = QByteArray(receiver->metaObject()->className()) + ' ' + receiver->objectName().toUtf8() +
                          " event " + QByteArray::number(static_cast<int>(event->type()));
  const auto now = [] {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) / 1e9;
  };
  const double start = now();
  asOneEvent([&] { handled = call(); });
  const double end = now();
  // From and to in the monotonic clock's seconds (perf record -k
  // CLOCK_MONOTONIC gives its samples the same times).
  if ((end - start) * 1e3 >= slowMs)
    std::fprintf(stderr, "slow event %.1f ms (%.6f,%.6f): %s\n", (end - start) * 1e3, start, end, what.constData());
  return handled;
}

class QuietWatch final : public QObject {
 public:
  int seen = 0;

 protected:
  bool eventFilter(QObject*, QEvent*) override {
    ++seen;
    return false;
  }
};

// Turns the event loop until a turn sees no event, `turns` at the most (an
// endless animation never goes quiet).
inline void untilQuiet(int turns = 200) {
  QuietWatch watch;
  QCoreApplication::instance()->installEventFilter(&watch);
  for (int turn = 0; turn < turns; ++turn) {
    watch.seen = 0;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (watch.seen == 0) break;
  }
  QCoreApplication::instance()->removeEventFilter(&watch);
}

// Turns the event loop, waiting for events, until none has come for
// `idle` (`limit` at the most): where a step's state is put, the showings
// a screen has left on a timer (a repaint at the frame's end, a batch
// spaced by its cost) come within it, so that they are the state's and
// not the step's. untilQuiet() does not wait for a timer that is not due.
inline void untilIdle(std::chrono::milliseconds idle = std::chrono::milliseconds(120),
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  class Watch final : public QObject {
   public:
    explicit Watch(const QObject* wake) : wake_(wake) { since.start(); }
    QElapsedTimer since;

   protected:
    bool eventFilter(QObject* receiver, QEvent*) override {
      if (receiver != wake_) since.restart();
      return false;
    }

   private:
    const QObject* wake_;
  };
  untilQuiet();
  // Wakes the wait at least ten times within `idle`; its own events count
  // for nothing.
  QTimer wake;
  Watch watch(&wake);
  QCoreApplication::instance()->installEventFilter(&watch);
  wake.start(std::max<std::chrono::milliseconds>(std::chrono::milliseconds(1), idle / 10));
  QElapsedTimer clock;
  clock.start();
  while (watch.since.elapsed() < idle.count() && clock.elapsed() < limit.count())
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
  wake.stop();
  QCoreApplication::instance()->removeEventFilter(&watch);
}

// The process's CPU (every thread's, user and system) so far, in
// milliseconds.
[[nodiscard]] inline double processCpuMs() {
  timespec at{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &at);
  return static_cast<double>(at.tv_sec) * 1e3 + static_cast<double>(at.tv_nsec) / 1e6;
}

// Runs `pause`, the merchant's part of a step (reading the page), and takes
// its wall time and CPU off the step it is in.
inline void outsideTheStep(const std::function<void()>& pause) {
  QElapsedTimer clock;
  clock.start();
  const double cpu = processCpuMs();
  const bool nested = std::exchange(OutsideTheStep::open(), true);
  pause();
  OutsideTheStep::open() = nested;
  OutsideTheStep::cpuMs() += processCpuMs() - cpu;
  OutsideTheStep::wallMs() += static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// One step of a screen, or of its floor.
struct Step {
  // The event that brings the step (a key typed, a button pressed, a reply
  // or a state handed over), timed as one event.
  std::function<void()> run;
  // Puts the state back for the next step, untimed; may be left empty.
  std::function<void()> undo;
  // Where the step waits on more than the loop (a reply from the platform's
  // double): the step ends once the loop is quiet and this holds. Empty: at
  // the quiet loop.
  std::function<bool()> done;
  // Puts the state the step starts from, untimed, before each run (a store
  // filled, a window shown); may be left empty.
  std::function<void()> prepare;
  // `run` sends its input through the window (a click or keys the toolkit
  // hands to notify(), which times each), or turns the event loop itself
  // until its page shows (the program built and signed in): each of its
  // events is timed apart, not `run` as one.
  bool timedByItsEvents = false;
  // How long `done` is waited for.
  std::chrono::milliseconds limit = std::chrono::minutes(2);
};

// The wall time, the process's CPU and the longest event of one step;
// `ended` false when it was not done within its limit.
struct StepTime {
  double ms = 0;
  double longestEventMs = 0;
  bool ended = true;
  double cpuMs = 0;
};

// Runs `step` as one event, then the loop until it is quiet (and, if the
// step says so, until it is done), timed.
inline StepTime timeStep(const Step& step) {
  LongestEvent::reset();
  const double outsideWall = OutsideTheStep::wallMs();
  const double outsideCpu = OutsideTheStep::cpuMs();
  const double cpu = processCpuMs();
  QElapsedTimer clock;
  clock.start();
  if (step.timedByItsEvents) step.run();
  else asOneEvent(step.run);
  untilQuiet();
  bool ended = true;
  if (step.done) {
    // Waits for events (a reply's bytes), never spinning: a turn at least
    // every 50 ms reads `done` and the limit again.
    QTimer turn;
    turn.start(50);
    while (!(ended = step.done()) && clock.elapsed() < step.limit.count())
      QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
    turn.stop();
    untilQuiet();
  }
  const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e6 - (OutsideTheStep::wallMs() - outsideWall);
  return {wall, LongestEvent::milliseconds(), ended, processCpuMs() - cpu - (OutsideTheStep::cpuMs() - outsideCpu)};
}

// `part` of a step timed apart (its wall time, CPU and longest event); the
// step's own longest event still counts the part's events.
inline StepTime timePart(const std::function<void()>& part) {
  const double before = LongestEvent::milliseconds();
  LongestEvent::reset();
  const double cpu = processCpuMs();
  QElapsedTimer clock;
  clock.start();
  part();
  const StepTime figures{static_cast<double>(clock.nsecsElapsed()) / 1e6, LongestEvent::milliseconds(), true,
                         processCpuMs() - cpu};
  LongestEvent::handled(static_cast<qint64>(before * 1e6));
  return figures;
}

inline void prepareStep(const Step& step) {
  if (!step.prepare) return;
  step.prepare();
  untilQuiet();
}

inline void undoStep(const Step& step) {
  if (!step.undo) return;
  step.undo();
  untilQuiet();
}

// The least and the middle of `values` (0 for none).
inline std::pair<double, double> minAndMedian(std::vector<double> values) {
  if (values.empty()) return {0, 0};
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2]};
}

// Which of the two goes first in an iteration: the floor, where the first
// of them pays what only the first window of a process pays (the platform
// plugin, the fonts), so that the screen pays its own alone.
enum class Order { screenFirst, floorFirst };

// Times `screen` (benchmark's clock) and `floor` (beside it, the clock
// paused) in each iteration of the benchmark's state (a benchmark::State),
// each prepared before and undone after, untimed. Counters: the file's header.
template <typename State>
void timeBesideFloor(State& state, const Step& screen, const Step& floor, Order order = Order::screenFirst) {
  if (!screen.run || !floor.run) {
    state.SkipWithError("a screen's step is timed beside a floor doing the same job");
    return;
  }
  std::vector<StepTime> screenSteps;
  std::vector<StepTime> floorSteps;
  const auto timeFloor = [&floor] {
    prepareStep(floor);
    const StepTime bare = timeStep(floor);
    undoStep(floor);
    return bare;
  };
  for ([[maybe_unused]] auto _ : state) {
    StepTime bare;
    if (screen.prepare || order == Order::floorFirst) {
      state.PauseTiming();
      if (order == Order::floorFirst) bare = timeFloor();
      prepareStep(screen);
      state.ResumeTiming();
    }
    const StepTime step = timeStep(screen);
    state.PauseTiming();
    undoStep(screen);
    if (order == Order::screenFirst) bare = timeFloor();
    screenSteps.push_back(step);
    floorSteps.push_back(bare);
    state.SetIterationTime(step.ms / 1e3);
    state.ResumeTiming();
    if (!step.ended || !bare.ended) {
      state.SkipWithError(!step.ended ? "the screen's step did not end" : "the floor's step did not end");
      break;
    }
  }
  const auto sum = [](const std::vector<StepTime>& steps, double StepTime::*field) {
    double total = 0;
    for (const StepTime& step : steps) total += step.*field;
    return total;
  };
  const auto longest = [](const std::vector<StepTime>& steps) {
    double most = 0;
    for (const StepTime& step : steps) most = std::max(most, step.longestEventMs);
    return most;
  };
  const auto spread = [](const std::vector<StepTime>& steps) {
    std::vector<double> times;
    for (const StepTime& step : steps) times.push_back(step.ms);
    return minAndMedian(std::move(times));
  };
  const double steps = std::max<double>(1, static_cast<double>(screenSteps.size()));
  const double floorMs = sum(floorSteps, &StepTime::ms);
  const auto [screenMin, screenMedian] = spread(screenSteps);
  const auto [floorMin, floorMedian] = spread(floorSteps);
  state.counters["longest_event_ms"] = longest(screenSteps);
  state.counters["min_ms"] = screenMin;
  state.counters["median_ms"] = screenMedian;
  state.counters["cpu_ms"] = sum(screenSteps, &StepTime::cpuMs) / steps;
  state.counters["floor_ms"] = floorMs / steps;
  state.counters["floor_min_ms"] = floorMin;
  state.counters["floor_median_ms"] = floorMedian;
  state.counters["floor_cpu_ms"] = sum(floorSteps, &StepTime::cpuMs) / steps;
  state.counters["floor_longest_event_ms"] = longest(floorSteps);
  state.counters["ratio"] = floorMs > 0 ? sum(screenSteps, &StepTime::ms) / floorMs : 0;
}

}  // namespace bench_support
