#include "quelva_ravureda/src/app/deep_links.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace ravureda {

QString encodeQueryComponent(const QString& value) {
  QString out;
  const QByteArray utf8 = value.toUtf8();
  for (const char raw : utf8) {
    const auto c = static_cast<unsigned char>(raw);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '*') {
      out += QChar(c);
    } else if (c == ' ') {
      out += u'+';
    } else {
      out += QStringLiteral("%%1").arg(c, 2, 16, QChar(u'0')).toUpper();
    }
  }
  return out;
}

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
    QString query = QStringLiteral("storeId=") + encodeQueryComponent(match.captured(1)) + QStringLiteral("&inviteId=") +
                    encodeQueryComponent(match.captured(2));
    const QUrlQuery linkQuery(link);
    if (linkQuery.hasQueryItem(QStringLiteral("token"))) {
      query += QStringLiteral("&token=") +
               encodeQueryComponent(linkQuery.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded));
    }
    return QStringLiteral("/join?") + query;
  }
  QString location = path.isEmpty() ? QStringLiteral("/") : link.path(QUrl::FullyEncoded);
  if (link.hasQuery()) location += u'?' + link.query(QUrl::FullyEncoded);
  return location;
}

}  // namespace ravureda
