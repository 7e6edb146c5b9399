#pragma once
// Google Analytics and Google tags of a store's storefront, and the store's own
// AI account.
#include "quelva/core/record.h"

namespace quelva {

struct GoogleAnalyticsIntegration {
  QString id = QStringLiteral("EMPTY");
  bool active = false;  // the one integration that is off unless switched on
  JsonObject metadata;

  QUELVA_RECORD(GoogleAnalyticsIntegration, QF(id).orDefault(), QF(active).orDefault(), QF(metadata).orDefault())
};

// No screen edits it: it is read with the store and written back unchanged.
struct GoogleTagsIntegration {
  QString key;
  bool active = true;
  JsonObject metadata;

  QUELVA_RECORD(GoogleTagsIntegration, QF(key), QF(active).orDefault(), QF(metadata).orDefault())
};

struct AiIntegration {
  bool active = true;
  std::optional<QString> apiKey;
  // Model names of the AI service, passed on unchecked.
  QString planningModel = QStringLiteral("gemini-3.1-pro-preview");
  QString textModel = QStringLiteral("gemini-flash-lite-latest");
  QString imageModel = QStringLiteral("gemini-3.1-flash-image-preview");
  JsonObject metadata;

  QUELVA_RECORD(AiIntegration, QF(active).orDefault(), QF(apiKey).credential(), QF(planningModel).orDefault(),
                QF(textModel).orDefault(), QF(imageModel).orDefault(), QF(metadata).orDefault())
};

}  // namespace quelva
