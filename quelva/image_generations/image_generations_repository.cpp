/*
 * Sends the image studio's requests and checks the shape of each reply before handing it on.
 * Single generations pass through generationReply, which insists on a JSON object; listings pass
 * through readGenerationsPage, which also works out whether another page follows. The fields
 * inside a generation are not checked here. The client is held by pointer and must outlive the
 * repository and its unfinished tasks.
 */
#include "quelva/image_generations/image_generations_repository.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"

#include <QDateTime>

namespace quelva {

namespace {

// `what` opens the error text, so the message tells which call got the wrong reply.
JsonObject generationReply(const HttpResponse& reply, const char* what) {
  const Json& data = reply.data();
  if (!data.isObject())
    throw TypeError(QStringLiteral("%1: expected an object, got %2").arg(QLatin1String(what), QLatin1String(data.kindName())));
  return JsonObject(data);
}

// A null value takes the fallback, but one of another kind throws: a page number sent as the text
// "3" is refused, not converted.
qint64 pageNumber(const Json& meta, const char* key, qint64 fallback) {
  const Json value = meta.value(QLatin1String(key));
  if (value.isNull()) return fallback;
  if (!value.isNumber())
    throw TypeError(QStringLiteral("ImageGenerationsPage.meta.%1: expected a number, got %2")
                        .arg(QLatin1String(key), QLatin1String(value.kindName())));
  return value.toInt();
}

ImageGenerationsPage readGenerationsPage(const HttpResponse& reply, qint64 requestedPage) {
  const JsonObject body = generationReply(reply, "The generations page");
  ImageGenerationsPage page;
  const Json meta = body.value(QStringLiteral("meta"));
  // A "meta" of another kind is ignored and leaves page.meta empty, whereas "data" of a wrong kind
  // fails the whole page.
  if (meta.isObject()) page.meta = JsonObject(meta);
  const Json data = body.value(QStringLiteral("data"));
  if (!data.isNull() && !data.isArray())
    throw TypeError(QStringLiteral("ImageGenerationsPage.data: expected an array, got %1").arg(QLatin1String(data.kindName())));
  // Elements that are no objects are skipped without an error, so the page can hold fewer
  // generations than the server sent. Its length therefore says nothing about further pages.
  for (qsizetype i = 0; i < data.size(); ++i)
    if (data.at(i).isObject()) page.data.append(JsonObject(data.at(i)));
  // Each number falls back on the one before it. With current_page 2 and last_page 5 there is
  // more; with neither, both equal the requested page and paging stops; with last_page 3 alone,
  // requested page 2 still has a successor.
  const qint64 current = pageNumber(page.meta, "current_page", requestedPage);
  const qint64 last = pageNumber(page.meta, "last_page", current);
  page.hasMore = current < last;
  return page;
}

// Leaves the field out when the text is absent or only white space; otherwise sends it trimmed, so
// " red shoe " goes as "red shoe".
void putGenerationText(MultipartForm& form, const char* key, const std::optional<QString>& text) {
  if (text && !text->trimmed().isEmpty()) form.fields.append({QLatin1String(key), text->trimmed()});
}

}  // namespace

QCoro::Task<JsonObject> ImageGenerationsRepository::generateImageGeneration(GenerateRequest request,
                                                                            std::optional<CancelToken> token) {
  MultipartForm form;
  putGenerationText(form, "id", request.id);
  putGenerationText(form, "storeId", request.storeId);
  putGenerationText(form, "prompt", request.prompt);
  // The aspect ratio, like the resolution below, is sent as given, even when empty;
  // putGenerationText would drop an empty one.
  form.fields.append({QStringLiteral("aspectRatio"), request.aspectRatio});
  putGenerationText(form, "imageSize", request.imageSize);
  form.fields.append({QStringLiteral("resolution"), request.resolution});
  if (request.attachments && !request.attachments->isEmpty()) {
    Json list = Json::array();
    for (const Attachment& a : *request.attachments) list.append(a.toJson());
    // One field holding the list as JSON text, not one field per attachment.
    form.fields.append({QStringLiteral("attachments"), list.dumpString()});
  }
  putGenerationText(form, "model", request.model);
  if (request.imageBytes) {
    MultipartFile file;
    file.fieldName = QStringLiteral("imageFile");
    // The bytes come without a name, so one is made from the current time in milliseconds, such as
    // "image_1700000000000.png".
    file.fileName = QStringLiteral("image_%1.png").arg(QDateTime::currentMSecsSinceEpoch());
    // The bytes are labelled PNG without being inspected or converted, so callers have to supply
    // PNG data.
    file.contentType = "image/png";
    file.bytes = std::move(*request.imageBytes);
    form.files.push_back(std::move(file));
  }
  // The empty braces stand in the progress callback's place: this upload reports no progress.
  HttpRequest http = uploadRequest(QStringLiteral("/image_generations/generate"), std::move(form), {}, std::move(token));
  const HttpResponse reply = co_await client_->send(std::move(http));
  co_return generationReply(reply, "The new generation");
}

QCoro::Task<JsonObject> ImageGenerationsRepository::find(QString id, std::optional<CancelToken> token) {
  const QString path = QStringLiteral("/image_generations/") + pathSegment(id);
  const HttpResponse reply = co_await client_->get(path, Json::object(), std::move(token));
  co_return generationReply(reply, "The generation");
}

QCoro::Task<JsonObject> ImageGenerationsRepository::setPublished(QString id, bool published,
                                                                 std::optional<CancelToken> token) {
  const QString path = QStringLiteral("/image_generations/") + pathSegment(id);
  Json body = Json::object();
  // Withdrawing a publication sets the status to "completed"; the generation itself stays.
  body.set(QStringLiteral("status"), published ? QStringLiteral("published") : QStringLiteral("completed"));
  const HttpResponse reply = co_await client_->patch(path, std::move(body), std::move(token));
  co_return generationReply(reply, "The published generation");
}

QCoro::Task<ImageGenerationsPage> ImageGenerationsRepository::list(int limit, int page, std::optional<QStringList> tags,
                                                                   std::optional<CancelToken> token) {
  Json query = Json::object();
  query.set(QStringLiteral("page"), page);
  query.set(QStringLiteral("limit"), limit);
  // An empty tag list is treated like none, so the listing is then unfiltered.
  if (tags && !tags->isEmpty()) {
    Json list = Json::array();
    for (const QString& tag : *tags) list.append(tag);
    query.set(QStringLiteral("tags"), std::move(list));
  }
  const HttpResponse reply = co_await client_->get(QStringLiteral("/image_generations"), std::move(query), std::move(token));
  // The requested page counts as the current one when the reply's "meta" does not name it.
  co_return readGenerationsPage(reply, page);
}

QCoro::Task<ImageGenerationsPage> ImageGenerationsRepository::gallery(int page, std::optional<CancelToken> token) {
  Json query = Json::object();
  query.set(QStringLiteral("page"), page);
  query.set(QStringLiteral("limit"), kGalleryPageSize);
  const HttpResponse reply =
      co_await client_->get(QStringLiteral("/image_generations/gallery"), std::move(query), std::move(token));
  co_return readGenerationsPage(reply, page);
}

}  // namespace quelva
