#pragma once
// The end of a step as the user sees it: the event loop turned until a turn
// handles no event, so that the posted events, the delayed layouts of item
// views, the paints they ask for and the zero-delay timers are all done.
// A benchmark that stops earlier leaves work out of its figure.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <utility>

namespace bench_support {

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
  // Nesting: only the outermost event counts.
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

// Times `step` as one event.
template <typename Step>
void asOneEvent(Step&& step) {
  if (LongestEvent::depth() > 0) return std::forward<Step>(step)();
  ++LongestEvent::depth();
  QElapsedTimer clock;
  clock.start();
  std::forward<Step>(step)();
  LongestEvent::handled(clock.nsecsElapsed());
  --LongestEvent::depth();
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

}  // namespace bench_support
