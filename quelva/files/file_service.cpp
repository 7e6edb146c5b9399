/*
 * Turns the media screens' storage calls into HTTP requests and reads the replies into records.
 * Both listings run through listAt and differ in their endpoint and in how the path is prepared; a
 * page's paginationToken is handed back to the same method to get the next page. The service keeps
 * only a pointer to the client, which must outlive it and its unfinished tasks. Errors of the
 * client pass through the tasks to whoever awaits them.
 */
#include "quelva/files/file_service.h"

#include "quelva/core/coroutine_log.h"
#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva_log.h"

namespace quelva {

QCoro::Task<FileListResponse> FileService::list(std::optional<QString> path, std::optional<QString> paginationToken) {
  // "shoes" becomes "shoes/", while "shoes/" stays as it is. An absent path stays absent, so
  // listAt sends no "path" at all.
  if (path && !path->endsWith(QLatin1Char('/'))) path->append(QLatin1Char('/'));
  auto listing = listAt(QStringLiteral("/services/files"), std::move(path), std::move(paginationToken));
  co_return co_await std::move(listing);
}

QCoro::Task<FileListResponse> FileService::objects(std::optional<QString> path,
                                                   std::optional<QString> paginationToken) {
  auto listing = listAt(QStringLiteral("/services/files/objects"), std::move(path), std::move(paginationToken));
  co_return co_await std::move(listing);
}

// The parameters are values because the coroutine suspends at the request; references to a
// caller's variables could dangle by the time it resumes.
QCoro::Task<FileListResponse> FileService::listAt(QString endpoint, std::optional<QString> path,
                                                  std::optional<QString> paginationToken) {
  Json query = Json::object();
  if (path) query.set(QStringLiteral("path"), *path);
  if (paginationToken) query.set(QStringLiteral("paginationToken"), *paginationToken);
  query.set(QStringLiteral("limit"), kPageSize);
  const HttpResponse reply = co_await client_->get(endpoint, std::move(query));
  // Object by object: one the reader refuses hides no other.
  Json data = reply.data();
  QList<UnreadableRecord> unreadable;
  // A reply that is no object, or whose "objects" is no array, skips the filter and goes to
  // FileListResponse::fromJson as it came.
  const Json objects = data.isObject() ? data.value(QStringLiteral("objects")) : Json();
  if (objects.isArray()) {
    Json kept = Json::array();
    for (qsizetype i = 0; i < objects.size(); ++i) {
      const Json object = objects.at(i);
      // This is a trial reading whose result is dropped. The raw JSON of a readable object is kept
      // and read again with the page: of 50 entries with one unreadable, 49 end in `objects` and
      // one in `unreadable`.
      try {
        (void)FileObject::fromJson(object);
        kept.append(object);
      } catch (const std::exception& error) {
        unreadable.append(UnreadableRecord::of(object, error));
        QUELVA_CO_WARNING(lcQuelva).noquote() << "Listed file not read:" << unreadable.last().reason;
      }
    }
    // The filtered array has to replace the original before the page is read, or the refused
    // objects would reach the page's reader too.
    data.set(QStringLiteral("objects"), std::move(kept));
  }
  FileListResponse page = FileListResponse::fromJson(data);
  page.unreadable = std::move(unreadable);
  co_return page;
}

QCoro::Task<FileMetadata> FileService::metadata(QString path) {
  Json query = Json::object();
  query.set(QStringLiteral("path"), path);
  const HttpResponse reply = co_await client_->get(QStringLiteral("/services/files/metadata"), std::move(query));
  co_return FileMetadata::fromJson(reply.data());
}

QCoro::Task<FileObject> FileService::upload(QuelvaUploadFile file, QString folder, UploadOptions options) {
  // Thrown inside the coroutine, so the error appears when the task is awaited, not at the call
  // itself.
  if (file.bytes.isEmpty()) throw ArgumentError(QStringLiteral("The file to upload carries no bytes"));
  MultipartForm form;
  form.filesFirst = true;
  form.fields.append({QStringLiteral("folder"), folder});
  // Presence decides, not the value: a width of 0 is still sent.
  if (options.width) form.fields.append({QStringLiteral("width"), QString::number(*options.width)});
  if (options.height) form.fields.append({QStringLiteral("height"), QString::number(*options.height)});
  if (options.quality) form.fields.append({QStringLiteral("quality"), QString::number(*options.quality)});
  MultipartFile part = file.toMultipartFile();
  // The storage serves the object with the type it was uploaded with.
  part.contentType = contentTypeForFileName(file.name).value_or("application/octet-stream");
  form.files.push_back(std::move(part));

  HttpRequest request = uploadRequest(QStringLiteral("/services/files"), std::move(form),
                                      std::move(options.onProgress), std::move(options.cancelToken));
  const HttpResponse reply = co_await client_->send(std::move(request));
  co_return FileObject::fromJson(reply.data());
}

QCoro::Task<void> FileService::remove(QString path, std::optional<CancelToken> token) {
  HttpRequest request;
  request.method = "DELETE";
  request.path = QStringLiteral("/services/files");
  request.query = Json::object();
  request.query.set(QStringLiteral("path"), path);
  request.cancelToken = std::move(token);
  co_await client_->send(std::move(request));
}

QCoro::Task<void> FileService::deleteMany(QStringList paths, std::optional<CancelToken> token) {
  // The request is sent for an empty list too, with an empty "paths" array.
  Json list = Json::array();
  for (const QString& path : paths) list.append(path);
  HttpRequest request;
  request.method = "DELETE";
  request.path = QStringLiteral("/services/files/many");
  request.query = Json::object();
  request.query.set(QStringLiteral("paths"), std::move(list));
  request.cancelToken = std::move(token);
  co_await client_->send(std::move(request));
}

}  // namespace quelva
