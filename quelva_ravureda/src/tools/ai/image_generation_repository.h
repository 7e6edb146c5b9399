#pragma once
// The merchant's image generations as records for the paged list controller:
// the platform's image-generations service asks for the page, this turns its
// JSON objects into ImageGeneration records and its paging part into a total.

#include "quelva/core/cancel_token.h"
#include "quelva/core/list_response.h"
#include "quelva/core/model_repository.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/src/core/resource/resource_controller.h"
#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace ravureda {

// The tags of a list's parameters: "tags" as a list (each element's text) or
// as a text split at ","; pieces trimmed, empty ones dropped.
[[nodiscard]] QStringList imageGenerationTags(const quelva::Json& params);
// The total of a reply's paging part: "total", else "last_page" (held to
// 0 .. 2147483647), else 0.
[[nodiscard]] qint64 imageGenerationsTotal(const quelva::Json& meta);

class ImageGenerationRepository final {
 public:
  explicit ImageGenerationRepository(quelva::ImageGenerationsRepository& generations)
      : generations_(&generations) {}

  // The page asked for, with the given page and limit. Only "tags" of the
  // parameters is sent; the controller's search text and filters are not,
  // the platform does not search generations. A record that does not read
  // fails the whole page.
  QCoro::Task<quelva::ListResponse<ImageGeneration>> list(quelva::ListOptions options,
                                                          std::optional<quelva::CancelToken> token = std::nullopt);

 private:
  quelva::ImageGenerationsRepository* generations_;
};

extern template class ResourceController<ImageGenerationRepository, ImageGeneration>;
using ImageGenerationResourceController = ResourceController<ImageGenerationRepository, ImageGeneration>;

}  // namespace ravureda
