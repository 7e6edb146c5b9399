/*
 * Turns location strings into a path and query items and back. parse() splits first and decodes
 * each query piece afterwards, and toString() encodes each piece before joining, so separators
 * inside a value do not break the location apart. The path is held as spelled, still
 * percent-encoded; segments() decodes it on request. Query components and path segments follow
 * different rules: a space is "+" in the first and "%20" in the second.
 */
#include "quelva_ravureda/src/router/route_location.h"

#include <QUrl>

namespace ravureda {

// Works on UTF-8 bytes, so one character may give several escapes: "a b&ü" becomes "a+b%26%C3%BC".
// A literal "+" becomes "%2B", which keeps it apart from a space.
QString encodeQueryComponent(const QString& value) {
  QString out;
  const QByteArray utf8 = value.toUtf8();
  for (const char raw : utf8) {
    // Plain char may be signed; without the cast, bytes above 127 could turn negative and spoil
    // the hex digits.
    const auto c = static_cast<unsigned char>(raw);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '*') {
      out += QChar(c);
    } else if (c == ' ') {
      out += u'+';
    } else {
      // The first "%" is literal and "%1" is the placeholder. Two digits padded with zero make
      // byte 10 "%0A".
      out += QStringLiteral("%%1").arg(c, 2, 16, QChar(u'0')).toUpper();
    }
  }
  return out;
}

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

QString decodeQueryComponent(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  QByteArray out;
  out.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '+') {
      out.append(' ');
    } else if (c == '%' && i + 2 < bytes.size() && hexValue(bytes[i + 1]) >= 0 && hexValue(bytes[i + 2]) >= 0) {
      out.append(static_cast<char>(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2])));
      i += 2;
    } else {
      out.append(c);
    }
  }
  // Bytes are joined before the UTF-8 conversion, since "%C3%BC" is a single character spread over
  // two escapes.
  return QString::fromUtf8(out);
}

RouteLocation RouteLocation::parse(const QString& location) {
  QString rest = location;
  // The fragment goes first, so a "?" inside it starts no query: "/a#b?c=1" is the path "/a"
  // alone.
  const qsizetype hash = rest.indexOf(QLatin1Char('#'));
  if (hash >= 0) rest.truncate(hash);
  RouteLocation parsed;
  const qsizetype question = rest.indexOf(QLatin1Char('?'));
  parsed.path = question >= 0 ? rest.left(question) : rest;
  if (parsed.path.isEmpty()) parsed.path = QStringLiteral("/");
  if (question >= 0) {
    const QString query = rest.mid(question + 1);
    for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
      // Only the first "=" divides, so "a=b=c" has the value "b=c". An item without "=" gets an
      // empty value and is written back as "name=".
      const qsizetype equals = item.indexOf(QLatin1Char('='));
      const QString name = equals >= 0 ? item.left(equals) : item;
      const QString value = equals >= 0 ? item.mid(equals + 1) : QString();
      parsed.query.append({decodeQueryComponent(name), decodeQueryComponent(value)});
    }
  }
  return parsed;
}

RouteLocation RouteLocation::make(const QString& path, const QueryItems& query) {
  RouteLocation made;
  made.path = path.isEmpty() ? QStringLiteral("/") : path;
  made.query = query;
  return made;
}

QString RouteLocation::toString() const {
  if (query.isEmpty()) return path;
  QStringList items;
  items.reserve(query.size());
  for (const auto& [name, value] : query) {
    items.append(encodeQueryComponent(name) + QLatin1Char('=') + encodeQueryComponent(value));
  }
  return path + QLatin1Char('?') + items.join(QLatin1Char('&'));
}

std::optional<QString> RouteLocation::queryValue(const QString& name) const {
  for (const auto& [itemName, value] : query) {
    // An item present with an empty value returns an empty string, which callers can tell from
    // none.
    if (itemName == name) return value;
  }
  return std::nullopt;
}

QStringList RouteLocation::segments() const {
  QStringList decoded;
  // Splitting comes before decoding, so "p%2F1" stays one segment, "p/1".
  for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    decoded.append(QUrl::fromPercentEncoding(segment.toUtf8()));
  }
  return decoded;
}

QString encodePathSegment(const QString& segment) {
  return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

QString storeLocation(const QString& storeId, const QStringList& segments) {
  QString location = QStringLiteral("/stores/") + encodePathSegment(storeId);
  for (const QString& segment : segments) location += QLatin1Char('/') + encodePathSegment(segment);
  return location;
}

bool isInAppLocation(const QString& location) {
  if (!location.startsWith(QLatin1Char('/'))) return false;
  // The size test keeps the index in range for "/" alone, which is accepted.
  if (location.size() > 1 && (location[1] == QLatin1Char('/') || location[1] == QLatin1Char('\\'))) return false;
  return true;
}

}  // namespace ravureda
