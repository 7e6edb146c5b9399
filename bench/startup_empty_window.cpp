// The yardstick of the start-up measurement: a minimal Qt Widgets program
// that opens one window of the back office's size showing one line of text
// and reports its first painted frame the same way the back office does
// (host/startup_probe.h), with --first-frame-png FILE as well.
// Run by bench/startup_measure.py, never by the tests.

#include "host/startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <utility>

namespace {

class FirstFrame final : public QObject {
 public:
  FirstFrame(QWidget& window, QString png) : window_(window), png_(std::move(png)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      done_ = true;
      QTimer::singleShot(0, [this] { host::reportStartupProbe(&window_, png_); });
    }
    return false;
  }

 private:
  QWidget& window_;
  QString png_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype png = arguments.indexOf(QStringLiteral("--first-frame-png"));
  QLabel window(QStringLiteral("Sign in"));
  window.setAlignment(Qt::AlignCenter);
  FirstFrame watch(window, png >= 0 ? arguments.value(png + 1) : QString());
  app.installEventFilter(&watch);
  window.resize(1280, 800);
  window.show();
  return app.exec();
}
