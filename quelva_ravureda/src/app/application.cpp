#include "quelva_ravureda/src/app/application.h"

#include "quelva_ravureda/src/app/main_log.h"
#include "quelva_ravureda/src/app/repeated_lines.h"

#include <mutex>

namespace ravureda {
namespace {
QtMessageHandler previousHandler = nullptr;

// Qt's font engine measures a face's side bearings on a few Latin letters and
// warns, at every text it lays out, when the face has none of them: the
// theme's Arabic face, first in its families on purpose, has none, so on X11
// the line came some twenty thousand times in a short session. The bearings
// then count as zero, which is right for that face; the line says nothing.
bool isFontBearingsNotice(QtMsgType type, const QString& message) {
  return type == QtWarningMsg && message.startsWith(QLatin1String("Failed to compute left/right minimum bearings for"));
}

// Messages come from any thread.
std::mutex repeatsMutex;
RepeatedLines& repeats() {
  static RepeatedLines lines;
  return lines;
}

void toolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (isFontBearingsNotice(type, message)) return;
  if (type != QtFatalMsg) {
    RepeatedLines::Verdict verdict;
    {
      const std::lock_guard lock(repeatsMutex);
      const QString line =
          QString::fromLatin1(context.category ? context.category : "default") + QStringLiteral(": ") + message;
      verdict = repeats().see(line, RepeatedLines::Clock::now());
    }
    if (previousHandler) {
      for (const QString& note : verdict.notes) previousHandler(QtInfoMsg, context, note);
    }
    if (!verdict.write) return;
  }
  if (type == QtCriticalMsg || type == QtFatalMsg) mainLogError(message, currentStackTrace());
  if (previousHandler) previousHandler(type, context, message);
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // Reported and counted as handled: one failing reaction must not take the
    // merchant's open work down with it.
    mainLogError(currentExceptionText(), currentStackTrace());
    return false;
  }
}

void Application::installToolkitErrorHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  previousHandler = qInstallMessageHandler(toolkitMessage);
}

}  // namespace ravureda

#include "moc_application.cpp"
