/*
 * Reads the paging numbers from what is left of a list reply once its records are gone, and
 * describes a record that did not read. A reply of the wrong shape fails as a whole in pagingOf,
 * while UnreadableRecord::of turns one reader's exception into plain data, so the other records
 * can be kept.
 */
#include "quelva/core/list_response.h"

#include "quelva/core/format_error.h"

namespace quelva::list_detail {

Paging pagingOf(const Json& rest) {
  Paging out;
  if (rest.isArray()) return out;
  if (!rest.isObject())
    throw FormatException(QStringLiteral("A list reply must be a list or an object, got %1").arg(rest.kindName()));
  // The list is already emptied, but its kind still tells a list page from another object; an
  // absent "data" reads as null and throws.
  const Json data = rest.value(QStringLiteral("data"));
  if (!data.isArray())
    throw FormatException(QStringLiteral("A list reply must hold a list under \"data\", got %1").arg(data.kindName()));
  const Json meta = rest.value(QStringLiteral("meta"));
  if (!meta.isObject())
    throw FormatException(QStringLiteral("A list reply must hold an object under \"meta\", got %1").arg(meta.kindName()));
  const auto paging = [&](const char* key) -> std::optional<qint64> {
    const Json value = meta.value(QString::fromLatin1(key));
    // An absent or null number stays unset; a text such as "20" throws.
    if (value.isNull()) return std::nullopt;
    if (!value.isInteger())
      throw FormatException(QStringLiteral("\"meta.%1\" of a list reply must be an integer, got %2")
                                .arg(QString::fromLatin1(key), value.kindName()));
    return value.toInt();
  };
  out.total = paging("total");
  out.currentPage = paging("currentPage");
  out.perPage = paging("perPage");
  return out;
}

}  // namespace quelva::list_detail

namespace quelva {

UnreadableRecord UnreadableRecord::of(const Json& record, const std::exception& error) {
  UnreadableRecord out;
  const auto text = [&record](const char* key) {
    const Json value = record.isObject() ? record.value(QString::fromLatin1(key)) : Json();
    return value.isString() ? value.toString() : QString();
  };
  out.id = text("id");
  out.name = text("name");
  if (out.name.trimmed().isEmpty()) out.name = text("title");
  if (const auto* refused = dynamic_cast<const ArgumentError*>(&error)) {
    out.path = refused->path();
    out.value = refused->value();
    out.reason = refused->message();
  } else if (const auto* malformed = dynamic_cast<const FormatException*>(&error)) {
    out.reason = malformed->message();
    // "Product.price: expected a number, got a string": the path first.
    const qsizetype colon = out.reason.indexOf(QLatin1String(": "));
    // A space before the first colon marks prose rather than a path, and path then stays empty;
    // the example above gives "Product.price". The reason keeps its whole text either way.
    if (colon > 0 && !out.reason.left(colon).contains(u' ')) out.path = out.reason.left(colon);
  } else {
    out.reason = QString::fromUtf8(error.what());
  }
  return out;
}

}  // namespace quelva
