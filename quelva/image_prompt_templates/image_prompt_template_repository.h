#pragma once
#include "quelva/core/resource_repository.h"
#include "quelva/image_prompt_templates/image_prompt_template.h"

namespace quelva {

extern template class ModelRepository<ImagePromptTemplate, ImagePromptTemplateCreate, ImagePromptTemplateUpdate>;

// The client's image prompt templates over "image_prompt_templates"; the
// screens page through them with the fixed parameter "tags".
class ImagePromptTemplateRepository final
    : public ResourceRepository<ImagePromptTemplate, ImagePromptTemplateCreate, ImagePromptTemplateUpdate> {
 public:
  explicit ImagePromptTemplateRepository(HttpClient& client);
  ~ImagePromptTemplateRepository() override;

  [[nodiscard]] ImagePromptTemplate modelFromJson(const Json& json) const override;
};

}  // namespace quelva
