/*
 * Live captures form a stack linked through `outer_`, and the static handler appends each message
 * to the one on top, so they must be destroyed in the reverse order of their construction.
 */
#include "tests/support/log_capture.h"

#include <atomic>

namespace test_support {

namespace {
// The innermost capture; the handler is process-wide, so is this.
std::atomic<LogCapture*> currentCapture{nullptr};
}  // namespace

// Members initialise in the order they are declared, so `mutex_` and `lines_` already exist when
// the exchange makes this capture visible to logging threads.
LogCapture::LogCapture() : outer_(currentCapture.exchange(this)), previous_(qInstallMessageHandler(&handle)) {}

LogCapture::~LogCapture() {
  qInstallMessageHandler(previous_);
  currentCapture.store(outer_);
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  LogCapture* capture = currentCapture.load();
  if (!capture) return;
  const std::lock_guard lock(capture->mutex_);
  capture->lines_.append({QString::fromLatin1(context.category ? context.category : "default"), type, message});
}

QList<LogLine> LogCapture::lines() const {
  const std::lock_guard lock(mutex_);
  return lines_;
}

QStringList LogCapture::texts(const QString& category) const {
  QStringList texts;
  // Loops over the copy lines() returns, so the mutex is free again while the texts are filtered.
  for (const LogLine& line : lines())
    if (category.isEmpty() || line.category == category) texts.append(line.text);
  return texts;
}

bool LogCapture::contains(const QString& fragment) const {
  for (const LogLine& line : lines())
    if (line.text.contains(fragment)) return true;
  return false;
}

void LogCapture::clear() {
  const std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace test_support
