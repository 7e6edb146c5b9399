/*
 * Describes one screen of the wanted size in a JSON file and points Qt's offscreen platform at it
 * through QT_QPA_PLATFORM.
 */
#include "tools/screen_session/offscreen_screen.h"

#include <QTemporaryFile>
#include <QtGlobal>

namespace screen_session {

void prepareOffscreenScreen(QTemporaryFile& file, QSize size) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !file.open()) return;
  file.write(QStringLiteral(R"({"screens": [{"name": "tools", "x": 0, "y": 0, "width": %1, "height": %2,)"
                            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                 .arg(size.width())
                 .arg(size.height())
                 .toUtf8());
  // The platform reads the file by its name, so the text must be out of the buffer first.
  file.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
}

}  // namespace screen_session
