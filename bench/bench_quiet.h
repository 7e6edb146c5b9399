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
// The benchmarks run as the shipped program does: debug lines off
// (logAsTheProgram(); QT_LOGGING_RULES still wins). Only the main thread's
// events are timed: Qt hands the events of its own threads (the network's,
// the host lookups') to QCoreApplication::notify() too, and those hold no
// window; a worker's event open beside the main thread's must neither be
// reported nor hide the main thread's.
//
// The platform's double, where a benchmark starts it in its own process,
// serves on the main thread: its events (reading a request, writing a reply
// of tens of megabytes, pushing realtime messages) stand for a remote
// service's work and are not timed (NotTheProgram); the client's reading of
// what it sends is.
//
// Quick mode (QUELVA_BENCH_QUICK set, as CI's ctest entries run every
// program, see bench/CMakeLists.txt): each benchmark once, at its smallest
// size (quickSize()), so that a program that crashes or whose step no longer
// ends shows in the tests; its figures mean nothing.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QObject>
#include <QThread>

#include <algorithm>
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

// One event the application hands out (its notify(), which calls `call`),
// timed whole as asOneEvent() does. With QUELVA_BENCH_SLOW_MS set, a
// main-thread event that takes that long or longer is told on the error
// output by its receiver, its type and its times: where a long event comes
// from.
template <typename Call>
bool timedNotify(QObject* receiver, QEvent* event, Call&& call) {
  static const double slowMs = qEnvironmentVariable("QUELVA_BENCH_SLOW_MS").toDouble();
  if (LongestEvent::depth() == 0 && onMainThread() && NotTheProgram::owns(receiver)) return call();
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
};

// The wall time and the longest event of one step; `ended` false when it
// was not done within two minutes.
struct StepTime {
  double ms = 0;
  double longestEventMs = 0;
  bool ended = true;
};

// Runs `step` as one event, then the loop until it is quiet (and, if the
// step says so, until it is done), timed.
inline StepTime timeStep(const Step& step) {
  LongestEvent::reset();
  QElapsedTimer clock;
  clock.start();
  asOneEvent(step.run);
  untilQuiet();
  bool ended = true;
  if (step.done) {
    while (!(ended = step.done()) && clock.elapsed() < 120'000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    untilQuiet();
  }
  return {static_cast<double>(clock.nsecsElapsed()) / 1e6, LongestEvent::milliseconds(), ended};
}

inline void undoStep(const Step& step) {
  if (!step.undo) return;
  step.undo();
  untilQuiet();
}

// Times `screen` (benchmark's clock) and `floor` (beside it, the clock
// paused) in each iteration of the benchmark's state (a benchmark::State),
// each undone after, untimed. Counters: longest_event_ms, the screen's
// longest event of all its steps; floor_ms, the floor's mean step;
// floor_longest_event_ms; ratio, the screen's mean step over the floor's.
template <typename State>
void timeBesideFloor(State& state, const Step& screen, const Step& floor) {
  if (!screen.run || !floor.run) {
    state.SkipWithError("a screen's step is timed beside a floor doing the same job");
    return;
  }
  StepTime screenTotal;
  StepTime floorTotal;
  for ([[maybe_unused]] auto _ : state) {
    const StepTime step = timeStep(screen);
    state.PauseTiming();
    undoStep(screen);
    const StepTime bare = timeStep(floor);
    undoStep(floor);
    screenTotal.ms += step.ms;
    screenTotal.longestEventMs = std::max(screenTotal.longestEventMs, step.longestEventMs);
    floorTotal.ms += bare.ms;
    floorTotal.longestEventMs = std::max(floorTotal.longestEventMs, bare.longestEventMs);
    state.ResumeTiming();
    if (!step.ended || !bare.ended) {
      state.SkipWithError("a step did not end");
      break;
    }
  }
  const double steps = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["longest_event_ms"] = screenTotal.longestEventMs;
  state.counters["floor_ms"] = floorTotal.ms / steps;
  state.counters["floor_longest_event_ms"] = floorTotal.longestEventMs;
  state.counters["ratio"] = floorTotal.ms > 0 ? screenTotal.ms / floorTotal.ms : 0;
}

// The older form, without a floor: `step` timed as one event until the loop
// is quiet, `undo` after each, untimed. scripts/bench-contract refuses it
// for a screen's benchmark; it stays while the work under way on other
// programs moves to timeBesideFloor().
template <typename State, typename StepCall, typename Undo>
void timeUntilQuiet(State& state, StepCall&& step, Undo&& undo) {
  double longest = 0;
  for ([[maybe_unused]] auto _ : state) {
    longest = std::max(longest, timeStep({step, {}, {}}).longestEventMs);
    state.PauseTiming();
    undo();
    untilQuiet();
    state.ResumeTiming();
  }
  state.counters["longest_event_ms"] = longest;
}

}  // namespace bench_support
