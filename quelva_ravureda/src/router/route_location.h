#pragma once
// A router location: a path with an optional query, as the screens spell it
// ("/stores/s1/orders?status=new"). Query items keep their order because the
// sign-in redirect is compared and shown as written.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace ravureda {

using QueryItems = QList<QPair<QString, QString>>;

// Form encoding of one query component: unreserved characters stay, a space
// becomes "+", everything else is percent-encoded.
[[nodiscard]] QString encodeQueryComponent(const QString& value);

// The reverse of encodeQueryComponent: "+" is a space, %XX are bytes of
// UTF-8; a stray "%" stays as it is.
[[nodiscard]] QString decodeQueryComponent(const QString& text);

struct RouteLocation {
  QString path = QStringLiteral("/");  // always begins with "/"
  QueryItems query;

  // Splits "path?query"; an empty path counts as "/". A fragment is dropped.
  [[nodiscard]] static RouteLocation parse(const QString& location);
  [[nodiscard]] static RouteLocation make(const QString& path, const QueryItems& query = {});

  // The path followed, when there is a query, by "?" and the encoded items.
  [[nodiscard]] QString toString() const;
  // The first value of `name`; none when the item is absent.
  [[nodiscard]] std::optional<QString> queryValue(const QString& name) const;
  // The path's non-empty segments, percent-decoded.
  [[nodiscard]] QStringList segments() const;
};

// Percent-encodes `segment` as one path segment ("/" and "?" included).
[[nodiscard]] QString encodePathSegment(const QString& segment);

// The one way to spell the location of a store's screen: "/stores/" and the
// store's id, then each of `segments` as one path segment
// (storeLocation("s1", {"products", "p/1"}) is "/stores/s1/products/p%2F1").
// Screens build it from the store's id, never from the location they were
// opened at: a page beneath another one, or one kept while the location
// changed, would glue its path to a location that is no longer its own.
[[nodiscard]] QString storeLocation(const QString& storeId, const QStringList& segments = {});

// True for a location inside this program: one leading "/" (not "//" nor
// "/\", which other software reads as another host) and no scheme.
[[nodiscard]] bool isInAppLocation(const QString& location);

}  // namespace ravureda
