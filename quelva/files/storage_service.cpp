/*
 * Uploads bytes as a multipart form and gives back the address the server answers with. Both
 * public methods build the form, with its file part from storedFilePart, and pass it to send,
 * which posts it and checks the reply. They differ in the folder: upload has a fixed one,
 * uploadBytes takes the caller's or none.
 */
#include "quelva/files/storage_service.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"

#include <QMimeDatabase>

namespace quelva {

namespace {

// Stored files are served with the type they were sent with, so a picture
// must not go up as a bare octet stream.
MultipartFile storedFilePart(QByteArray bytes, const QString& fileName) {
  MultipartFile file;
  file.fieldName = QStringLiteral("file");
  file.fileName = fileName;
  // Settled before the MIME database is asked, because its name for this type can be another one,
  // such as "audio/x-wav".
  if (fileName.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
    file.contentType = "audio/wav";
  } else {
    // MatchExtension goes by the name alone, so no file of that name has to exist on disk and the
    // bytes are not looked at.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // An unknown extension gives the database's default type; contentType then keeps the value
    // MultipartFile starts with.
    if (mime.isValid() && !mime.isDefault()) file.contentType = mime.name().toUtf8();
  }
  file.bytes = std::move(bytes);
  return file;
}

}  // namespace

QCoro::Task<QString> StorageService::upload(QuelvaUploadFile file, UploadOptions options) {
  if (file.bytes.isEmpty()) throw ArgumentError(QStringLiteral("The file to upload carries no bytes"));
  MultipartForm form;
  form.filesFirst = true;
  form.files.push_back(storedFilePart(std::move(file.bytes), file.name));
  form.fields.append({QStringLiteral("folder"), QStringLiteral("stores")});
  auto sent = send(std::move(form), std::move(options));
  co_return co_await std::move(sent);
}

QCoro::Task<QString> StorageService::uploadBytes(QByteArray bytes, QString fileName, std::optional<QString> folder,
                                                 UploadOptions options) {
  MultipartForm form;
  form.filesFirst = true;
  form.files.push_back(storedFilePart(std::move(bytes), fileName));
  // Only an absent folder leaves the field out; an empty text is still sent.
  if (folder) form.fields.append({QStringLiteral("folder"), *folder});
  auto sent = send(std::move(form), std::move(options));
  co_return co_await std::move(sent);
}

QCoro::Task<QString> StorageService::send(MultipartForm form, UploadOptions options) {
  HttpRequest request = uploadRequest(QStringLiteral("/services/storage/upload"), std::move(form),
                                      std::move(options.onProgress), std::move(options.cancelToken));
  const HttpResponse reply = co_await client_->send(std::move(request));
  const Json url = reply.data().value(QStringLiteral("url"));
  if (!url.isString()) throw FormatException(QStringLiteral("The upload reply holds no \"url\" text"));
  co_return url.toString();
}

}  // namespace quelva
