#include "tools/screen_session/offscreen_screen.h"

#include <QTemporaryFile>
#include <QtGlobal>

namespace screen_session {

void prepareOffscreenScreen(QTemporaryFile& file) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !file.open()) return;
  file.write(R"({"screens": [{"name": "tools", "x": 0, "y": 0, "width": 8000, "height": 8000,)"
             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.flush();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
}

}  // namespace screen_session
