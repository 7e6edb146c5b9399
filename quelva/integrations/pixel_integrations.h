#pragma once
// The store's advertising pixels: which conversion event it reports for its
// orders and from where the events are sent. The tokens are the merchant's own
// or come from the connected account.
#include "quelva/core/record.h"

namespace quelva {

QUELVA_ENUM(MetaPixelEvent, none, lead, purchase, viewContent, addToCart, initiateCheckout)
QUELVA_ENUM(TiktokPixelEvent, none, viewContent, addToWishlist, search, addPaymentInfo, addToCart, initiateCheckout,
            placeAnOrder, completeRegistration, purchase)
QUELVA_ENUM(PixelReportMode, server, client, both)

// The event's standard name on the advertising platform ("Lead", "PlaceAnOrder").
[[nodiscard]] QString name(MetaPixelEvent event);
[[nodiscard]] QString name(TiktokPixelEvent event);
// The label the pixel and product screens show; Arabic in every language.
[[nodiscard]] QString label(MetaPixelEvent event);
[[nodiscard]] QString label(TiktokPixelEvent event);

struct MetaPixel {
  QString name = QStringLiteral("إسم البكسل");
  QString id;
  std::optional<QString> key;  // access token for server-side events

  QUELVA_RECORD(MetaPixel, QF(name).orDefault(), QF(id), QF(key).credential())
};

// The grant of a connected Meta marketing account.
struct FacebookMarketingOAuth {
  QString accessToken;
  QString tokenType = QStringLiteral("bearer");
  std::optional<qint64> expiresIn;
  std::optional<QString> expiresAt;  // kept as the server's text, not parsed
  QStringList scopes;

  QUELVA_RECORD(FacebookMarketingOAuth, QF(accessToken).credential(), QF(tokenType).orDefault(), QF(expiresIn),
                QF(expiresAt), QF(scopes).orDefault())
};

struct MetaPixelIntegration {
  QString id = QStringLiteral("default");
  QList<MetaPixel> pixels;
  MetaPixelEvent objective = MetaPixelEvent::purchase;
  MetaPixelEvent draftObjective = MetaPixelEvent::lead;  // draft orders report a lead, not a sale
  bool active = true;
  JsonObject metadata;
  std::optional<FacebookMarketingOAuth> oauth2;
  std::optional<PixelReportMode> mode;  // null: the platform's automatic default

  QUELVA_RECORD(MetaPixelIntegration, QF(id).orDefault(), QF(pixels).orDefault(), QF(objective).orDefault(),
                QF(draftObjective).orDefault(), QF(active).orDefault(), QF(metadata).orDefault(), QF(oauth2),
                QF(mode))
};

struct TiktokPixel {
  QString name = QStringLiteral("TikTok Pixel");
  QString id;
  std::optional<QString> accessToken;

  QUELVA_RECORD(TiktokPixel, QF(name).orDefault(), QF(id), QF(accessToken).credential())
};

struct TiktokPixelIntegration {
  QString id = QStringLiteral("default");
  QList<TiktokPixel> pixels;
  TiktokPixelEvent objective = TiktokPixelEvent::purchase;
  TiktokPixelEvent draftObjective = TiktokPixelEvent::purchase;
  bool active = true;
  JsonObject metadata;
  std::optional<PixelReportMode> mode;

  QUELVA_RECORD(TiktokPixelIntegration, QF(id).orDefault(), QF(pixels).orDefault(), QF(objective).orDefault(),
                QF(draftObjective).orDefault(), QF(active).orDefault(), QF(metadata).orDefault(), QF(mode))
};

}  // namespace quelva
