#pragma once
// The end of a step as the user sees it: the event loop turned until a turn
// handles no event, so that the posted events, the delayed layouts of item
// views, the paints they ask for and the zero-delay timers are all done.
// A benchmark that stops earlier leaves work out of its figure.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace bench_support {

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
