#pragma once
// Objects of the platform's file storage as the file service lists them, with
// the values the media screens derive from them.
#include "quelva/core/list_response.h"
#include "quelva/core/record.h"

namespace quelva {

QUELVA_ENUM(FileType, image, video, audio, document, directory, other)

// other for none; then by the prefixes "image/", "video/", "audio/" and
// "application/" in that order, case included.
[[nodiscard]] FileType fileTypeFromMimeType(const std::optional<QString>& mimeType);

// The public address prefix under which the storage serves stored objects:
// an absolute address ending with "/", a setting of the deployment.
[[nodiscard]] QString storagePublicBaseUrl();
void setStoragePublicBaseUrl(QString url);

// Detailed storage metadata of one object.
struct FileMetadata {
  bool exists = false;
  QString path;
  QString contentType;
  qint64 size = 0;
  std::optional<QString> etag;
  DateTime lastModified;
  std::optional<JsonObject> extra;

  QUELVA_RECORD(FileMetadata, QF(exists), QF(path), QF(contentType), QF(size), QF(etag), QF(lastModified),
                QF(extra))
};

struct FileObject {
  static constexpr const char* kDirectory = "directory";

  // May hold "/"-separated folders.
  QString name;
  // The object's path in the storage, its unique key.
  QString path;
  // "file", or "directory" for a folder entry.
  QString type = QStringLiteral("file");
  std::optional<qint64> size;
  std::optional<DateTime> lastModified;
  std::optional<FileMetadata> metadata;
  // Set by the media screens while a deletion is under way.
  bool isBeingDeleted = false;

  QUELVA_RECORD(FileObject, QF(name), QF(path), QF(type).orDefault(), QF(size), QF(lastModified), QF(metadata),
                QF(isBeingDeleted).orDefault())

  [[nodiscard]] bool isDirectory() const { return type == QLatin1String(kDirectory); }
  // storagePublicBaseUrl() and path joined with nothing between them.
  [[nodiscard]] QString url() const;
  // None for a directory; otherwise by the lower-cased part of the name after
  // its last "." (the whole name when it has none); unknown extensions give
  // "application/octet-stream".
  [[nodiscard]] std::optional<QString> mimeType() const;
  // So every object that is not a directory is an image, a video, a sound
  // or a document.
  [[nodiscard]] FileType fileType() const;
  [[nodiscard]] bool isImage() const { return fileType() == FileType::image; }
  [[nodiscard]] bool isVideo() const { return fileType() == FileType::video; }
  [[nodiscard]] bool isAudio() const { return fileType() == FileType::audio; }
  [[nodiscard]] bool isDocument() const { return fileType() == FileType::document; }
  // The last "/"-separated piece of the name; a name ending with one "/" gives
  // the piece before it ("shoes/" gives "shoes"), one ending with two gives
  // the empty text.
  [[nodiscard]] QString niceName() const;
};

// A page of a folder listing.
struct FileListResponse {
  QList<FileObject> objects;
  // Fetches the next page; none on the last page.
  std::optional<QString> paginationToken;
  // The objects of the reply that did not read (FileService leaves them
  // out of `objects`); not a member of the JSON.
  QList<UnreadableRecord> unreadable;

  QUELVA_RECORD(FileListResponse, QF(objects), QF(paginationToken))
};

}  // namespace quelva
