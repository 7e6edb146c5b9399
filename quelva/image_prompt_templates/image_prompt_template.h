#pragma once
// A ready-made prompt of the AI product-picture generator, with its reference
// attachments and the form of its properties.
#include "quelva/attachments/attachment.h"
#include "quelva/core/model_repository.h"
#include "quelva/core/record.h"

namespace quelva {

namespace prompt_template_codec {
// Every element becomes its text form: the number 3 gives "3".
QStringList readTags(const Json::Raw& value);
}  // namespace prompt_template_codec

// Compared by value like every other record, so two readings of the same
// JSON are equal.
struct ImagePromptTemplate {
  QString id;
  QString name;
  std::optional<QString> description;
  // The prompt text, with placeholders.
  QString prompt;
  QStringList tags;
  QList<Attachment> attachments;
  std::optional<QString> previewImageUrl;
  // One entry per property of the prompt, describing it (its "default" among
  // others).
  JsonObject propsSchema;
  // The properties' preset values.
  JsonObject props;
  DateTime createdAt;
  DateTime updatedAt;

  QUELVA_RECORD(ImagePromptTemplate, QF(id), QF(name), QF(description), QF(prompt),
                QF(tags).orDefault().readWith(prompt_template_codec::readTags),
                QF(attachments).orDefault().readWith(attachmentsFromJson),
                QF(previewImageUrl).alt("preview_image_url"), QF(propsSchema).alt("props_schema").orDefault(),
                QF(props).orDefault(), QF(createdAt), QF(updatedAt))
};

// The system never creates or updates prompt templates; these payloads carry
// raw JSON so that the generic operations stay callable.
struct ImagePromptTemplateCreate : JsonPayload {};
struct ImagePromptTemplateUpdate : JsonPayload {};

}  // namespace quelva
