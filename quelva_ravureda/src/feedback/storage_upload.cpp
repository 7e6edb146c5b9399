#include "quelva_ravureda/src/feedback/storage_upload.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"

#include <QMimeDatabase>

namespace ravureda {

QCoro::Task<QString> uploadBytes(quelva::HttpClient& client, QByteArray bytes, QString fileName,
                                 std::optional<QString> folder) {
  quelva::MultipartForm form;
  if (folder) form.fields.append({QStringLiteral("folder"), *folder});
  quelva::MultipartFile file;
  file.fieldName = QStringLiteral("file");
  file.fileName = fileName;
  // Stored files are served with the type they were sent with, so a picture
  // must not go up as a bare octet stream.
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
  if (mime.isValid() && !mime.isDefault()) file.contentType = mime.name().toUtf8();
  file.bytes = std::move(bytes);
  form.files.push_back(std::move(file));
  const quelva::HttpResponse reply = co_await client.post(QStringLiteral("/services/storage/upload"), form);
  const quelva::Json url = reply.data().value(QStringLiteral("url"));
  if (!url.isString()) throw quelva::FormatException(QStringLiteral("The upload reply holds no \"url\" text"));
  co_return url.toString();
}

}  // namespace ravureda
