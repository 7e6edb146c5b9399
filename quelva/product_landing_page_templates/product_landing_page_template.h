#pragma once
#include "quelva/core/model_repository.h"
#include "quelva/core/record.h"

namespace quelva {

// A template that new landing pages start from.
struct ProductLandingPageTemplate {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  QString name;
  QString description;
  // The template's preview picture.
  QString imageUrl;
  std::optional<JsonObject> schema;
  // The template document a page made from this template starts with.
  JsonObject defaults;

  QUELVA_RECORD(ProductLandingPageTemplate, QF(id), QF(createdAt), QF(updatedAt), QF(name), QF(description),
                QF(imageUrl), QF(schema), QF(defaults))
};

// The system never creates or updates templates; these payloads carry raw
// JSON so that the generic operations stay callable.
struct ProductLandingPageTemplateCreate : JsonPayload {};
struct ProductLandingPageTemplateUpdate : JsonPayload {};

}  // namespace quelva
