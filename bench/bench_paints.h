#pragma once
// The paint events the application hands out while a PaintCount lives: how
// often a step drew, beside how long it took.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace bench_support {

class PaintCount final : public QObject {
 public:
  PaintCount() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
  PaintCount(const PaintCount&) = delete;
  PaintCount& operator=(const PaintCount&) = delete;
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace bench_support
