/*
 * Turns list options into a request to the image-generations service and its reply into records:
 * the two free functions read the loosely shaped JSON on the way in and out, and list joins them.
 */
#include "quelva_ravureda/src/tools/ai/image_generation_repository.h"

#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"

#include <algorithm>
#include <limits>

namespace ravureda {

// A list's elements are not split, so ["red, blue", 7, null] gives "red, blue" and "7", while the
// text "red, ,blue" gives "red" and "blue".
QStringList imageGenerationTags(const quelva::Json& params) {
  if (!params.isObject() || !params.contains(QStringLiteral("tags"))) return {};
  const quelva::Json tags = params.value(QStringLiteral("tags"));
  QStringList pieces;
  if (tags.isArray()) {
    for (qsizetype i = 0; i < tags.size(); ++i) {
      const quelva::Json tag = tags.at(i);
      if (tag.isNull()) continue;
      pieces << (tag.isString() ? tag.toString() : tag.dumpString());
    }
  } else if (tags.isString()) {
    pieces = tags.toString().split(QLatin1Char(','));
  }
  QStringList out;
  for (const QString& piece : pieces) {
    const QString trimmed = piece.trimmed();
    if (!trimmed.isEmpty()) out << trimmed;
  }
  return out;
}

qint64 imageGenerationsTotal(const quelva::Json& meta) {
  if (!meta.isObject()) return 0;
  const quelva::Json total = meta.value(QStringLiteral("total"));
  if (total.isNumber()) return static_cast<qint64>(total.toDouble());
  const quelva::Json last = meta.value(QStringLiteral("last_page"));
  if (last.isNumber()) {
    // Clamped while still a double, since converting an out-of-range double to an integer is
    // undefined.
    const double pages = std::clamp(last.toDouble(), 0.0, double(std::numeric_limits<qint32>::max()));
    return static_cast<qint64>(pages);
  }
  return 0;
}

QCoro::Task<quelva::ListResponse<ImageGeneration>> ImageGenerationRepository::list(
    quelva::ListOptions options, std::optional<quelva::CancelToken> token) {
  const int page = int(options.page.value_or(1));
  const int limit = int(options.limit.value_or(10));
  const QStringList tags = imageGenerationTags(options.params);
  std::optional<QStringList> asked;
  // Without tags the request carries no tag argument at all, rather than an empty list.
  if (!tags.isEmpty()) asked = tags;
  auto task = generations_->list(limit, page, asked, std::move(token));
  quelva::ImageGenerationsPage reply = co_await std::move(task);
  quelva::ListResponse<ImageGeneration> out;
  out.data.reserve(reply.data.size());
  for (const quelva::JsonObject& record : reply.data) out.data.append(ImageGeneration::fromJson(record));
  out.total = imageGenerationsTotal(reply.meta);
  // Page and limit echo the request, defaults included; only the total is read from the reply's
  // paging part.
  out.currentPage = page;
  out.perPage = limit;
  co_return out;
}

template class ResourceController<ImageGenerationRepository, ImageGeneration>;

}  // namespace ravureda
