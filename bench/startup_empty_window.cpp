// The yardstick of the start-up measurement: a minimal Qt Widgets program
// that opens one empty window of the back office's size and reports its first
// painted frame the same way the back office does (host/startup_probe.h).
// Run by bench/startup_measure.py, never by the tests.

#include "host/startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrame final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      done_ = true;
      QTimer::singleShot(0, [] { host::reportStartupProbe(); });
    }
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FirstFrame watch;
  app.installEventFilter(&watch);
  QWidget window;
  window.resize(1280, 800);
  window.show();
  return app.exec();
}
