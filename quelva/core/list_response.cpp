#include "quelva/core/list_response.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"

namespace quelva::list_detail {

namespace {
QList<Json> takeListRecords(Json::Raw& list) {
  QList<Json> records;
  records.reserve(static_cast<qsizetype>(list.size()));
  for (auto& element : list) records.append(Json(std::move(element)));
  return records;
}
}  // namespace

Page takePage(Json json) {
  Page out;
  if (json.isArray()) {
    out.records = takeListRecords(json.raw());
    return out;
  }
  if (!json.isObject())
    throw FormatException(QStringLiteral("A list reply must be a list or an object, got %1").arg(json.kindName()));
  Json::Raw& raw = json.raw();
  const auto member = [&raw](const char* key) -> Json::Raw* {
    const auto found = raw.find(key);
    return found == raw.end() ? nullptr : &*found;
  };
  Json::Raw* data = member("data");
  if (!data || !data->is_array())
    throw FormatException(QStringLiteral("A list reply must hold a list under \"data\", got %1")
                              .arg(data ? Json::kindName(*data) : Json::kindName(Json::Raw())));
  const Json meta = member("meta") ? Json(*member("meta")) : Json();
  if (!meta.isObject())
    throw FormatException(QStringLiteral("A list reply must hold an object under \"meta\", got %1").arg(meta.kindName()));
  const auto paging = [&](const char* key) -> std::optional<qint64> {
    const Json value = meta.value(QString::fromLatin1(key));
    if (value.isNull()) return std::nullopt;
    if (!value.isInteger())
      throw FormatException(QStringLiteral("\"meta.%1\" of a list reply must be an integer, got %2")
                                .arg(QString::fromLatin1(key), value.kindName()));
    return value.toInt();
  };
  out.total = paging("total");
  out.currentPage = paging("currentPage");
  out.perPage = paging("perPage");
  out.records = takeListRecords(*data);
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
    if (colon > 0 && !out.reason.left(colon).contains(u' ')) out.path = out.reason.left(colon);
  } else {
    out.reason = QString::fromUtf8(error.what());
  }
  return out;
}

}  // namespace quelva
