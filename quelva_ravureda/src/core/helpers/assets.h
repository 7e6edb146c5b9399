#pragma once
// Handles of the pictures shipped with the application, by their path under
// the application's asset folder.

#include <QString>

namespace ravureda {

// A raster picture (PNG).
struct AssetGenImage {
  QString path;
  friend bool operator==(const AssetGenImage&, const AssetGenImage&) = default;
};

// A vector picture (SVG).
struct SvgGenImage {
  QString path;
  friend bool operator==(const SvgGenImage&, const SvgGenImage&) = default;
};

namespace assets {

inline const AssetGenImage kGoogleIcon{QStringLiteral("assets/companies/google/icon.png")};
inline const AssetGenImage kQuelvaIconForeground{QStringLiteral("assets/quelva/quelva_icon_foreground.png")};
inline const AssetGenImage kQuelvaFullTextOnDark{QStringLiteral("assets/quelva/full_text_on_dark.png")};
inline const AssetGenImage kQuelvaFullTextOnLight{QStringLiteral("assets/quelva/full_text_on_light.png")};
inline const AssetGenImage kBardIcon{QStringLiteral("assets/integrations/ai/bard.png")};
inline const AssetGenImage kEcotrackIcon{QStringLiteral("assets/integrations/ecotrack/icon.png")};
inline const AssetGenImage kMaystroIcon{QStringLiteral("assets/integrations/maystro/icon.png")};
inline const AssetGenImage kMetaIcon{QStringLiteral("assets/integrations/meta/icon.png")};
inline const AssetGenImage kInstagramIcon{QStringLiteral("assets/integrations/meta/instagram_icon.png")};
inline const AssetGenImage kNoestIcon{QStringLiteral("assets/integrations/noest/icon.png")};
inline const AssetGenImage kOrderdzIcon{QStringLiteral("assets/integrations/orderdz/icon.png")};
inline const AssetGenImage kProcolisIcon{QStringLiteral("assets/integrations/procolis/icon.png")};
inline const AssetGenImage kTiktokIcon{QStringLiteral("assets/integrations/tiktok/icon.png")};
inline const AssetGenImage kWoocomerceIcon{QStringLiteral("assets/integrations/woocomerce/icon.png")};
inline const AssetGenImage kYalidineIcon{QStringLiteral("assets/integrations/yalidine/icon.png")};
inline const AssetGenImage kGuepexIcon{QStringLiteral("assets/integrations/yalidine/guepex_icon.png")};
inline const AssetGenImage kYoucanIcon{QStringLiteral("assets/integrations/youcan/icon.png")};
inline const SvgGenImage kZrexpressIcon{QStringLiteral("assets/integrations/zrexpress/icon.svg")};
inline const SvgGenImage kZrexpressLogo{QStringLiteral("assets/integrations/zrexpress/logo.svg")};

}  // namespace assets

}  // namespace ravureda
