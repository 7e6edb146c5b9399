#pragma once
// The tests' one way to read log lines: a message handler installed for the
// life of a LogCapture, keeping the category, level and text of every
// message (from any thread) instead of printing it. Captures nest: the inner
// one sees the messages while it lives, and the handler that was there
// before comes back when it goes.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace test_support {

struct LogLine {
  QString category;  // "default" for a plain qDebug()/qInfo()/...
  QtMsgType type = QtDebugMsg;
  QString text;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] QList<LogLine> lines() const;
  // The texts in the order logged; only those of `category` when one is given.
  [[nodiscard]] QStringList texts(const QString& category = {}) const;
  // True when some line holds `fragment`.
  [[nodiscard]] bool contains(const QString& fragment) const;
  void clear();

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

  mutable std::mutex mutex_;
  QList<LogLine> lines_;
  LogCapture* outer_;
  QtMessageHandler previous_;
};

}  // namespace test_support
