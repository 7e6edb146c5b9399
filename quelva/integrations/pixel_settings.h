#pragma once
// The working values of the Meta and TikTok pixel settings forms and the
// record each form saves. A form starts from the store's record (or the
// defaults without one) and keeps its edits to itself until it is saved; the
// saved record always has the id "default" and empty metadata, and leaves out
// the pixels whose id is empty.

#include "quelva/integrations/pixel_integrations.h"

#include <optional>

namespace quelva {

struct MetaPixelSettingsDraft {
  QList<MetaPixel> pixels;
  bool active = true;
  MetaPixelEvent objective = MetaPixelEvent::purchase;
  MetaPixelEvent draftObjective = MetaPixelEvent::lead;
  std::optional<PixelReportMode> mode;  // none: the platform's default
  // The grant of a connection made in the form, if any.
  std::optional<FacebookMarketingOAuth> oauth2;
};

struct TiktokPixelSettingsDraft {
  QList<TiktokPixel> pixels;
  bool active = true;
  TiktokPixelEvent objective = TiktokPixelEvent::purchase;
  TiktokPixelEvent draftObjective = TiktokPixelEvent::purchase;
  std::optional<PixelReportMode> mode;
};

[[nodiscard]] MetaPixelSettingsDraft metaPixelSettingsDraft(const std::optional<MetaPixelIntegration>& integration);
[[nodiscard]] TiktokPixelSettingsDraft tiktokPixelSettingsDraft(const std::optional<TiktokPixelIntegration>& integration);

// The record to save. Meta keeps the form's grant, else the one `given` had.
[[nodiscard]] MetaPixelIntegration metaPixelIntegrationFromDraft(const MetaPixelSettingsDraft& draft,
                                                                 const std::optional<MetaPixelIntegration>& given);
[[nodiscard]] TiktokPixelIntegration tiktokPixelIntegrationFromDraft(const TiktokPixelSettingsDraft& draft);

// The list after the pixel dialog: the entry at `index` replaced, or `pixel`
// appended when there is no index (or it is out of range).
template <typename Pixel>
[[nodiscard]] QList<Pixel> withPixelSaved(QList<Pixel> pixels, Pixel pixel, std::optional<qsizetype> index) {
  if (index && *index >= 0 && *index < pixels.size())
    pixels[*index] = std::move(pixel);
  else
    pixels.append(std::move(pixel));
  return pixels;
}

}  // namespace quelva
