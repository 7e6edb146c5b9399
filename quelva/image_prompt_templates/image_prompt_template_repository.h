#pragma once
#include "quelva/core/resource_repository.h"
#include "quelva/image_prompt_templates/image_prompt_template.h"

namespace quelva {

// The client's image prompt templates over "image_prompt_templates"; the
// screens page through them with the fixed parameter "tags".
class ImagePromptTemplateRepository final
    : public ResourceRepository<ImagePromptTemplate, ImagePromptTemplateCreate, ImagePromptTemplateUpdate> {
 public:
  explicit ImagePromptTemplateRepository(HttpClient& client)
      : ResourceRepository(QStringLiteral("image_prompt_templates"), client) {}

  [[nodiscard]] ImagePromptTemplate modelFromJson(const Json& json) const override {
    return ImagePromptTemplate::fromJson(json);
  }
};

}  // namespace quelva
