#pragma once
// The start-up trace and the error lines. Both go to standard output as plain
// lines, flushed at once, so a hung or crashed start shows how far it got.

#include <QString>

#include <functional>
#include <optional>

namespace ravureda {

// One plain console line.
void mainPrint(const QString& line);

// "[M-" + step padded to three digits + "] " + text.
void mainLog(int step, const QString& text);

// "[ERROR] " + error; with a stack trace also "[ERROR] at: " + its first line,
// and when it has more lines "[ERROR] stack:\n" + the whole trace.
void mainLogError(const QString& error, const std::optional<QString>& stackTrace = std::nullopt);

// The text form of the exception being handled (call inside a catch block).
QString currentExceptionText();

// The call stack of the caller, one frame a line; empty where the platform
// gives none.
std::optional<QString> currentStackTrace();

// Where the lines go; tests replace it to read them. Defaults to stdout.
using LogSink = std::function<void(const QString& line)>;
void setLogSink(LogSink sink);

}  // namespace ravureda
