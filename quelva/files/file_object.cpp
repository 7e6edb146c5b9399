/*
 * Derives what the media screens show of a stored object from its name, path and type, without
 * asking the storage. The name's extension gives a MIME type, and the MIME type's prefix gives the
 * FileType. Addresses are built on each call from one process-wide base, so a base set later also
 * changes the addresses of objects already read.
 */
#include "quelva/files/file_object.h"

#include "quelva/core/record_codec.h"

#include <QHash>

namespace quelva {

namespace {

// Gives a reference to the one static text, which the setter assigns through and the getter
// copies.
QString& storageBase() {
  // The development server's storage, until the deployment sets its own.
  static QString base = QStringLiteral("http://localhost:3333/storage/");
  return base;
}

}  // namespace

FileType fileTypeFromMimeType(const std::optional<QString>& mimeType) {
  if (!mimeType) return FileType::other;
  if (mimeType->startsWith(QLatin1String("image/"))) return FileType::image;
  if (mimeType->startsWith(QLatin1String("video/"))) return FileType::video;
  if (mimeType->startsWith(QLatin1String("audio/"))) return FileType::audio;
  if (mimeType->startsWith(QLatin1String("application/"))) return FileType::document;
  return FileType::other;
}

QString storagePublicBaseUrl() { return storageBase(); }

void setStoragePublicBaseUrl(QString url) { storageBase() = std::move(url); }

QString FileObject::url() const { return storagePublicBaseUrl() + path; }

std::optional<QString> FileObject::mimeType() const {
  if (isDirectory()) return std::nullopt;
  static const QHash<QString, QString> byExtension{
      {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("png"), QStringLiteral("image/png")},
      {QStringLiteral("gif"), QStringLiteral("image/gif")},
      {QStringLiteral("webp"), QStringLiteral("image/webp")},
      {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
      {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
      {QStringLiteral("wav"), QStringLiteral("audio/wav")},
      {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
      {QStringLiteral("doc"), QStringLiteral("application/msword")},
      {QStringLiteral("docx"), QStringLiteral("application/msword")},
      {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
      {QStringLiteral("xlsx"), QStringLiteral("application/vnd.ms-excel")},
  };
  const QString extension = name.section(QLatin1Char('.'), -1).toLower();
  // The fallback starts with "application/", so a file of unknown extension counts as a document.
  return byExtension.value(extension, QStringLiteral("application/octet-stream"));
}

FileType FileObject::fileType() const {
  // Directories have to be caught first: mimeType() gives none for them, which
  // fileTypeFromMimeType would turn into other.
  if (isDirectory()) return FileType::directory;
  return fileTypeFromMimeType(mimeType());
}

QString FileObject::niceName() const {
  QStringList pieces = name.split(QLatin1Char('/'));
  // An empty name splits into one empty piece, which is removed here, hence the check for an empty
  // list below.
  if (pieces.last().isEmpty()) pieces.removeLast();
  return pieces.isEmpty() ? QString() : pieces.last();
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(FileMetadata)
QUELVA_DEFINE_RECORD(FileObject)
QUELVA_DEFINE_RECORD(FileListResponse)

}  // namespace quelva
