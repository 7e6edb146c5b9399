#pragma once
// The user's AI image generations: starting one, following one by its id,
// publishing, the user's own pages and the public gallery. Generations
// travel as their JSON objects; the image studio reads its own fields.
#include "quelva/attachments/attachment.h"
#include "quelva/core/cancel_token.h"
#include "quelva/core/json_object.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <optional>

namespace quelva {

class HttpClient;

struct ImageGenerationsPage {
  // The generations of the page, in the server's order.
  QList<JsonObject> data;
  bool hasMore = false;
  // The reply's paging part; empty when it has none.
  JsonObject meta;
  bool operator==(const ImageGenerationsPage&) const = default;
};

// Errors of the HTTP client and replies of the wrong shape (TypeError) reach
// the caller unchanged; every call takes the caller's cancel token.
class ImageGenerationsRepository final {
 public:
  // Generations per gallery page.
  static constexpr int kGalleryPageSize = 24;

  explicit ImageGenerationsRepository(HttpClient& client) : client_(&client) {}
  [[nodiscard]] HttpClient& client() const noexcept { return *client_; }

  struct GenerateRequest {
    // Such as "1:1".
    QString aspectRatio;
    std::optional<QList<Attachment>> attachments;
    std::optional<QByteArray> imageBytes;
    QString imageSize;
    std::optional<QString> prompt;
    // A media-resolution name such as "MEDIA_RESOLUTION_MEDIUM".
    QString resolution;
    // The earlier generation this one continues.
    std::optional<QString> id;
    std::optional<QString> model;
    std::optional<QString> storeId;
  };
  // A multipart POST "/image_generations/generate"; gives the new generation.
  QCoro::Task<JsonObject> generateImageGeneration(GenerateRequest request,
                                                  std::optional<CancelToken> token = std::nullopt);
  // GET "/image_generations/<id>".
  QCoro::Task<JsonObject> find(QString id, std::optional<CancelToken> token = std::nullopt);
  // PATCH "/image_generations/<id>" with the status "published" or "completed".
  QCoro::Task<JsonObject> setPublished(QString id, bool published, std::optional<CancelToken> token = std::nullopt);
  // The user's generations; "tags" only when some are given.
  QCoro::Task<ImageGenerationsPage> list(int limit, int page, std::optional<QStringList> tags = std::nullopt,
                                         std::optional<CancelToken> token = std::nullopt);
  // The public gallery, pages counted from 1.
  QCoro::Task<ImageGenerationsPage> gallery(int page, std::optional<CancelToken> token = std::nullopt);

 private:
  HttpClient* client_;
};

}  // namespace quelva
