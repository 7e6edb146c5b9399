#pragma once
#include "quelva/core/http_client.h"

#include <QByteArray>
#include <QString>

namespace quelva {

// The payload of an upload: the file name with its extension, its size in
// bytes and the bytes themselves.
struct QuelvaUploadFile {
  QString name;
  qint64 size = 0;
  QByteArray bytes;

  bool operator==(const QuelvaUploadFile&) const = default;

  // The multipart file part that carries the bytes under the file name.
  [[nodiscard]] MultipartFile toMultipartFile(const QString& fieldName = QStringLiteral("file")) const {
    return MultipartFile{fieldName, name, bytes};
  }
};

}  // namespace quelva
