#pragma once
// Turns a link that opened the app into an in-app location.

#include <QString>
#include <QUrl>

#include <optional>

namespace ravureda {

struct DeepLinkRules {
  QString appScheme;   // the app's own URL scheme, e.g. "quelva"
  QString webAppHost;  // the platform's web-app host that links must carry
};

// The location to go to for `link`, or nothing when the link is not ours.
// Invite links (/stores/S/invites/I and /store-invites/S/I) become
// "/join?storeId=S&inviteId=I[&token=T]"; any other path is followed as it is,
// with its query unchanged. Links of another scheme or host are ignored, so a
// web page cannot drive the app through a foreign link.
std::optional<QString> deepLinkLocation(const QUrl& link, const DeepLinkRules& rules);

}  // namespace ravureda
