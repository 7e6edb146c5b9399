#pragma once
// The end of a step as the user sees it: the event loop turned until a turn
// handles no event, so that the posted events, the delayed layouts of item
// views, the paints they ask for and the zero-delay timers are all done.
// A benchmark that stops earlier leaves work out of its figure.

//
// The benchmarks run as the shipped program does: debug lines off
// (logAsTheProgram(); QT_LOGGING_RULES still wins). Only the main thread's
// events are timed: Qt hands the events of its own threads (the network's,
// the host lookups') to QCoreApplication::notify() too, and those hold no
// window; a worker's event open beside the main thread's must neither be
// reported nor hide the main thread's.
//
// Quick mode (QUELVA_BENCH_QUICK set, as CI's ctest entries run every
// program, see bench/CMakeLists.txt): each benchmark once, at its smallest
// size (quickSize()), so that a program that crashes or whose step no longer
// ends shows in the tests; its figures mean nothing.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <utility>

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

// Times `step` as one event until the event loop is quiet, for as long as
// the benchmark's state (a benchmark::State) runs, with `undo` after each,
// untimed; the longest event of the steps is its counter longest_event_ms.
template <typename State, typename Step, typename Undo>
void timeUntilQuiet(State& state, Step&& step, Undo&& undo) {
  double longest = 0;
  for ([[maybe_unused]] auto _ : state) {
    LongestEvent::reset();
    asOneEvent(step);
    untilQuiet();
    longest = std::max(longest, LongestEvent::milliseconds());
    state.PauseTiming();
    undo();
    untilQuiet();
    state.ResumeTiming();
  }
  state.counters["longest_event_ms"] = longest;
}

}  // namespace bench_support
