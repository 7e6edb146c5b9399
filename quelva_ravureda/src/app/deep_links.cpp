/*
 * A link passes the scheme and host check first, then its decoded path is tried against two invite
 * patterns; a path that matches neither is returned in encoded form with its query.
 */
#include "quelva_ravureda/src/app/deep_links.h"

#include "quelva_ravureda/src/router/route_location.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace ravureda {

std::optional<QString> deepLinkLocation(const QUrl& link, const DeepLinkRules& rules) {
  if (!link.isValid() || link.scheme() != rules.appScheme || link.host() != rules.webAppHost) {
    return std::nullopt;
  }
  const QString path = link.path(QUrl::FullyDecoded);
  static const QRegularExpression storeInvite(QStringLiteral("^/stores/([^/]+)/invites/([^/]+)$"));
  static const QRegularExpression shortInvite(QStringLiteral("^/store-invites/([^/]+)/([^/]+)$"));
  QRegularExpressionMatch match = storeInvite.match(path);
  if (!match.hasMatch()) match = shortInvite.match(path);
  if (match.hasMatch()) {
    // The captures are decoded text, so they are encoded again: an id written a%26b is captured as
    // a&b, whose bare & would start a new query item.
    QString query = QStringLiteral("storeId=") + encodeQueryComponent(match.captured(1)) + QStringLiteral("&inviteId=") +
                    encodeQueryComponent(match.captured(2));
    const QUrlQuery linkQuery(link);
    if (linkQuery.hasQueryItem(QStringLiteral("token"))) {
      query += QStringLiteral("&token=") +
               encodeQueryComponent(linkQuery.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded));
    }
    return QStringLiteral("/join?") + query;
  }
  // A link of scheme and host alone has an empty path and goes to the root location.
  QString location = path.isEmpty() ? QStringLiteral("/") : link.path(QUrl::FullyEncoded);
  if (link.hasQuery()) location += u'?' + link.query(QUrl::FullyEncoded);
  return location;
}

}  // namespace ravureda
