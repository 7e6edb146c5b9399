#pragma once
// The platform's file storage as the media screens use it: folder listings,
// flat object listings, one object's metadata, and uploads.
#include "quelva/core/cancel_token.h"
#include "quelva/core/quelva_upload_file.h"
#include "quelva/files/file_object.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace quelva {

class HttpClient;

class FileService final {
 public:
  // Entries per listing page.
  static constexpr int kPageSize = 50;

  explicit FileService(HttpClient& client) : client_(&client) {}
  [[nodiscard]] HttpClient& client() const noexcept { return *client_; }

  // The folder's entries (files and sub-folders). The path is sent with a
  // "/" at its end; no path lists the root.
  QCoro::Task<FileListResponse> list(std::optional<QString> path, std::optional<QString> paginationToken = {});
  // Every object under the path, sent as given; names may hold folders.
  QCoro::Task<FileListResponse> objects(std::optional<QString> path, std::optional<QString> paginationToken = {});
  QCoro::Task<FileMetadata> metadata(QString path);

  struct UploadOptions {
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> quality;
    // Bytes sent so far and in total.
    std::function<void(qint64 sent, qint64 total)> onProgress;
    std::optional<CancelToken> cancelToken;
  };
  // Stores the file in `folder` and gives the stored object: a multipart
  // form of "file", "folder", then "width", "height" and "quality" when
  // given. A file without bytes is refused with ArgumentError, unsent.
  QCoro::Task<FileObject> upload(QuelvaUploadFile file, QString folder, UploadOptions options = {});
  // DELETE "/services/files" with "path"; the reply is not read.
  QCoro::Task<void> remove(QString path, std::optional<CancelToken> token = std::nullopt);
  // DELETE "/services/files/many" with "paths" as one parameter per path.
  QCoro::Task<void> deleteMany(QStringList paths, std::optional<CancelToken> token = std::nullopt);

 private:
  QCoro::Task<FileListResponse> listAt(QString endpoint, std::optional<QString> path,
                                       std::optional<QString> paginationToken);

  HttpClient* client_;
};

}  // namespace quelva
