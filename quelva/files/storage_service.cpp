#include "quelva/files/storage_service.h"

#include "quelva/core/format_error.h"

#include <QMimeDatabase>

namespace quelva {

QCoro::Task<QString> StorageService::uploadBytes(QByteArray bytes, QString fileName, std::optional<QString> folder,
                                                 UploadOptions options) {
  MultipartForm form;
  if (folder) form.fields.append({QStringLiteral("folder"), *folder});
  MultipartFile file;
  file.fieldName = QStringLiteral("file");
  file.fileName = fileName;
  // Stored files are served with the type they were sent with, so a picture
  // must not go up as a bare octet stream.
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
  if (mime.isValid() && !mime.isDefault()) file.contentType = mime.name().toUtf8();
  file.bytes = std::move(bytes);
  form.files.push_back(std::move(file));

  HttpRequest request = uploadRequest(QStringLiteral("/services/storage/upload"), std::move(form),
                                      std::move(options.onProgress), std::move(options.cancelToken));
  const HttpResponse reply = co_await client_->send(std::move(request));
  const Json url = reply.data().value(QStringLiteral("url"));
  if (!url.isString()) throw FormatException(QStringLiteral("The upload reply holds no \"url\" text"));
  co_return url.toString();
}

}  // namespace quelva
