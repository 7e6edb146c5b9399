/*
 * Instantiates the repository template for prompt templates once, matching the header's extern
 * declaration, binds it to its resource name and reads each template through
 * ImagePromptTemplate::fromJson.
 */
#include "quelva/image_prompt_templates/image_prompt_template_repository.h"

#include "quelva/core/model_repository_impl.h"

namespace quelva {

template class ModelRepository<ImagePromptTemplate, ImagePromptTemplateCreate, ImagePromptTemplateUpdate>;

ImagePromptTemplateRepository::ImagePromptTemplateRepository(HttpClient& client)
    : ResourceRepository(QStringLiteral("image_prompt_templates"), client) {}

ImagePromptTemplateRepository::~ImagePromptTemplateRepository() = default;

ImagePromptTemplate ImagePromptTemplateRepository::modelFromJson(const Json& json) const {
  return ImagePromptTemplate::fromJson(json);
}

}  // namespace quelva
