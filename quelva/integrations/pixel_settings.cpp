/*
 * Copies stored pixel settings into a form draft and builds a fresh record from the draft on
 * saving. Pixels without an id stay in the draft and are dropped only on the way back.
 */
#include "quelva/integrations/pixel_settings.h"

namespace quelva {
namespace {

// Keeps the order and any duplicates: the ids "1", "", "2", "1" come out as "1", "2", "1".
template <typename Pixel>
QList<Pixel> pixelsWithIds(const QList<Pixel>& pixels) {
  QList<Pixel> kept;
  for (const Pixel& pixel : pixels)
    if (!pixel.id.isEmpty()) kept.append(pixel);
  return kept;
}

}  // namespace

MetaPixelSettingsDraft metaPixelSettingsDraft(const std::optional<MetaPixelIntegration>& integration) {
  MetaPixelSettingsDraft draft;
  // Without a record the draft's member initialisers are the form's starting values.
  if (!integration) return draft;
  draft.pixels = integration->pixels;
  draft.active = integration->active;
  draft.objective = integration->objective;
  draft.draftObjective = integration->draftObjective;
  // The stored grant is not copied: the draft's oauth2 stays for a new connection, and saving
  // takes the old grant from `given`.
  draft.mode = integration->mode;
  return draft;
}

TiktokPixelSettingsDraft tiktokPixelSettingsDraft(const std::optional<TiktokPixelIntegration>& integration) {
  TiktokPixelSettingsDraft draft;
  if (!integration) return draft;
  draft.pixels = integration->pixels;
  draft.active = integration->active;
  draft.objective = integration->objective;
  draft.draftObjective = integration->draftObjective;
  draft.mode = integration->mode;
  return draft;
}

MetaPixelIntegration metaPixelIntegrationFromDraft(const MetaPixelSettingsDraft& draft,
                                                   const std::optional<MetaPixelIntegration>& given) {
  MetaPixelIntegration integration;
  integration.pixels = pixelsWithIds(draft.pixels);
  integration.objective = draft.objective;
  integration.draftObjective = draft.draftObjective;
  integration.active = draft.active;
  // A new grant wins over the stored one. With no new grant and no `given`, the record is saved
  // without any, so callers must pass the earlier record to keep its connection.
  integration.oauth2 = draft.oauth2 ? draft.oauth2 : (given ? given->oauth2 : std::nullopt);
  integration.mode = draft.mode;
  return integration;
}

TiktokPixelIntegration tiktokPixelIntegrationFromDraft(const TiktokPixelSettingsDraft& draft) {
  TiktokPixelIntegration integration;
  integration.pixels = pixelsWithIds(draft.pixels);
  integration.objective = draft.objective;
  integration.draftObjective = draft.draftObjective;
  integration.active = draft.active;
  integration.mode = draft.mode;
  return integration;
}

}  // namespace quelva
