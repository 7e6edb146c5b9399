#pragma once
// The platform's storage service: plain uploads that answer with the public
// address of the stored file.
#include "quelva/core/http_client.h"
#include "quelva/core/quelva_upload_file.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace quelva {

class StorageService final {
 public:
  explicit StorageService(HttpClient& client) : client_(&client) {}
  [[nodiscard]] HttpClient& client() const noexcept { return *client_; }

  struct UploadOptions {
    // Bytes sent so far and in total.
    std::function<void(qint64 sent, qint64 total)> onProgress;
    std::optional<CancelToken> cancelToken;
  };
  // The file into the folder "stores": a multipart form with "file" (sent as
  // audio/wav when its name ends in ".wav", in any case) and "folder". A
  // file without bytes is refused with ArgumentError, unsent.
  QCoro::Task<QString> upload(QuelvaUploadFile file, UploadOptions options = {});
  // POST "/services/storage/upload", a multipart form with the part "file"
  // (the bytes under `fileName`) and, only when a folder is given, the field
  // "folder"; gives the text under "url" of the reply, the stored file's
  // public address. Errors of the HTTP client reach the caller unchanged; a
  // reply without a text "url" throws FormatException.
  QCoro::Task<QString> uploadBytes(QByteArray bytes, QString fileName, std::optional<QString> folder = std::nullopt,
                                   UploadOptions options = {});

 private:
  QCoro::Task<QString> send(MultipartForm form, UploadOptions options);

  HttpClient* client_;
};

}  // namespace quelva
