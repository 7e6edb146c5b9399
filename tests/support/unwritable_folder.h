#pragma once
// A folder this user may not write into, for tests of failing saves: a
// read-only folder made under `parent`, or, for the super-user (who may
// write anywhere on disk), the kernel's /sys, which refuses new files to
// everyone.

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

namespace test_support {

inline QString unwritableFolder(const QString& parent) {
  if (::geteuid() == 0) return QStringLiteral("/sys");
  const QString folder = QDir(parent).filePath(QStringLiteral("read_only"));
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  return folder;
}

}  // namespace test_support
