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

  // Installs the handler for the toolkit's critical and fatal messages: each
  // prints the error lines and then goes on to Qt's default report.
  static void installToolkitErrorHandler();
};

}  // namespace ravureda
