/*
 * Finds the program's folder and reads the build number from the file beside it.
 */
#include "quelva_ravureda/src/updater/installed_program.h"

#include <QCoreApplication>
#include <QFile>

namespace ravureda {

InstalledProgram InstalledProgram::running() { return {QCoreApplication::applicationDirPath()}; }

std::optional<QString> InstalledProgram::buildNumber() const {
  QFile file(folder + QStringLiteral("/build-number"));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Reads at most 64 bytes of the first line: "118" with a newline gives "118", and a blank line
  // gives none.
  const QString line = QString::fromUtf8(file.readLine(64)).trimmed();
  if (line.isEmpty()) return std::nullopt;
  return line;
}

QString InstalledProgram::buildNumberOrFallback() const {
  return buildNumber().value_or(QString::fromLatin1(kFallbackBuildNumber));
}

}  // namespace ravureda
