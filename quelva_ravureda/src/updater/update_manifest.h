#pragma once
// The files of the desktop update service: the manifest that lists the builds
// of every platform, and the list of file hashes that each build keeps beside
// its files.

#include "quelva/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

struct UpdateChange {
  std::optional<QString> type;
  QString message;

  QUELVA_RECORD(UpdateChange, QF(type), QF(message))
};

struct UpdateManifestItem {
  QString version;
  // The build number.
  qint64 shortVersion = 0;
  QList<UpdateChange> changes;
  QString date;
  bool mandatory = false;  // the remote configuration decides instead
  // Base address of the build's files, without a trailing "/".
  QString url;
  QString platform;

  QUELVA_RECORD(UpdateManifestItem, QF(version), QF(shortVersion), QF(changes).orDefault(), QF(date).orDefault(),
                QF(mandatory).orDefault(), QF(url), QF(platform))
};

struct UpdateManifest {
  QString appName;
  QString description;
  QList<UpdateManifestItem> items;

  QUELVA_RECORD(UpdateManifest, QF(appName).orDefault(), QF(description).orDefault(), QF(items))
};

// One file of a build, its path relative to the program's install folder.
struct UpdateFileHash {
  QString path;
  // Base64 of the file's 64-byte BLAKE2b digest.
  QString calculatedHash;
  qint64 length = 0;

  QUELVA_RECORD(UpdateFileHash, QF(path), QF(calculatedHash), QF(length))
};

// The desktop client's identity in the manifest on every desktop build.
inline constexpr const char* kUpdatePlatform = "macos";

// The item of `platform` with the highest build number, or none.
[[nodiscard]] std::optional<UpdateManifestItem> newestItem(const UpdateManifest& manifest,
                                                           const QString& platform = QString::fromLatin1(kUpdatePlatform));

// A build number as the update rule compares it: the decimal number, or 0
// when the text is not one.
[[nodiscard]] qint64 buildNumberValue(const QString& buildNumber);

}  // namespace ravureda
