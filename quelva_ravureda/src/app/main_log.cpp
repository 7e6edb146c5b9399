/*
 * Sends each line through one function, which hands it to the replaceable sink or else writes it
 * to standard output as UTF-8. The exception and stack helpers turn the current failure into text
 * for the error lines.
 */
#include "quelva_ravureda/src/app/main_log.h"

#include <QStringList>

#include <cstdio>
#include <exception>
#include <execinfo.h>
#include <stdexcept>

namespace ravureda {
namespace {

LogSink& sink() {
  static LogSink current;
  return current;
}

void emitLine(const QString& text) {
  // An empty sink means standard output, so setting an empty one restores the default.
  if (sink()) {
    sink()(text);
    return;
  }
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

void setLogSink(LogSink newSink) { sink() = std::move(newSink); }

void mainPrint(const QString& line) { emitLine(line); }

void mainLog(int step, const QString& text) {
  // Step 7 gives "[M-007] ". The text is put in last, so a "%1" inside it stays as it is.
  emitLine(QStringLiteral("[M-%1] %2").arg(step, 3, 10, QChar(u'0')).arg(text));
}

void mainLogError(const QString& error, const std::optional<QString>& stackTrace) {
  emitLine(QStringLiteral("[ERROR] ") + error);
  if (!stackTrace) return;
  const QStringList pieces = stackTrace->split(u'\n');
  emitLine(QStringLiteral("[ERROR] at: ") + (pieces.isEmpty() ? QString() : pieces.first().trimmed()));
  if (pieces.size() > 1) emitLine(QStringLiteral("[ERROR] stack:\n") + *stackTrace);
}

QString currentExceptionText() {
  try {
    // Rethrows the exception being handled to find its type; with none being handled this ends the
    // program.
    throw;
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (const QString& text) {
    return text;
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

std::optional<QString> currentStackTrace() {
  void* frames[64];
  const int count = backtrace(frames, 64);
  if (count <= 1) return std::nullopt;
  char** symbols = backtrace_symbols(frames, count);
  if (!symbols) return std::nullopt;
  QStringList lines;
  // Frame 0 is this function itself.
  for (int i = 1; i < count; ++i) lines << QString::fromLocal8Bit(symbols[i]);
  // The array and its strings are one allocation, so a single free releases both.
  std::free(symbols);
  return lines.join(u'\n');
}

}  // namespace ravureda
