#pragma once
// The application object. It reports what escapes an event handler with the
// error lines instead of letting it end the process, and routes the toolkit's
// own critical messages through the same lines.

#include <QApplication>

namespace ravureda {

class Application final : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Installs the program's message handler: a critical or fatal message
  // prints the error lines and then goes on to Qt's default report; a line
  // that comes over and over is written a few times, then held back and
  // counted (repeated_lines.h).
  static void installToolkitErrorHandler();
};

}  // namespace ravureda
