/*
 * Reads place names and strict integer ids from raw JSON for the place records, which name these
 * functions in readWith.
 */
#include "quelva/places/place_codecs.h"

#include "quelva/core/json_raw.h"
#include "quelva/core/record.h"

namespace quelva::places {

std::optional<QMap<QString, QString>> localesFromJson(const Json::Raw& value) {
  if (!value.is_object()) record::failKind(value, "an object");
  QMap<QString, QString> out;
  for (const auto& [key, name] : value.items()) {
    QString text;
    if (name.is_string())
      text = QString::fromStdString(name.get_ref<const std::string&>());
    else if (!name.is_null())
      text = QString::fromUtf8(Json(name).dump());
    out.insert(QString::fromStdString(key), text);
  }
  // The optional always holds a map here, an empty one for {}; a null value is refused above as
  // not an object.
  return out;
}

qint64 strictIntegerFromJson(const Json::Raw& value) {
  if (!value.is_number_integer()) record::failKind(value, "an integer");
  // Without this check 9223372036854775808, one above the largest qint64, would turn negative in
  // the conversion below.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
    record::failKind(value, "an integer in range");
  return value.get<qint64>();
}

}  // namespace quelva::places
