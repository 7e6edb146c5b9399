#pragma once
// Pictures of widgets that tests render offscreen, kept for a person to look
// at: saved as NAME.png into the folder QUELVA_SCREENSHOT_DIR names, and not
// at all when it is unset (the normal test run).

#include <QDir>
#include <QImage>
#include <QString>

namespace test_support {

inline void keepScreenshot(const QImage& shot, const QString& name) {
  const QString folder = qEnvironmentVariable("QUELVA_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  shot.save(folder + u'/' + name + QStringLiteral(".png"));
}

}  // namespace test_support
