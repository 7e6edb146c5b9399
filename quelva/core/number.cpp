/*
 * Carries a number between JSON and a variant of qint64 and double, keeping which of the two it
 * was. The header's equality and hash and the text here go through toJson, so a change there
 * reaches them too.
 */
#include "quelva/core/number.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"

#include <cmath>

namespace quelva {

double Number::toDouble() const noexcept {
  return isInteger() ? static_cast<double>(std::get<qint64>(value_)) : std::get<double>(value_);
}

qint64 Number::toInt() const noexcept {
  if (isInteger()) return std::get<qint64>(value_);
  const double d = std::get<double>(value_);
  if (std::isnan(d)) return 0;
  // 2^63 is exact as a double and is the first value too large, hence >= here and < below. NaN and
  // both overflows must leave before the cast, which is undefined for them.
  if (d >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
  if (d < -9223372036854775808.0) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(d);
}

Json Number::toJson() const {
  return isInteger() ? Json(std::get<qint64>(value_)) : Json(std::get<double>(value_));
}

Number Number::fromJson(const Json::Raw& value) {
  if (value.is_number_float()) return Number(value.get<double>());
  // 9223372036854775808 would turn negative in the cast below, so it is kept as a double.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
    return Number(value.get<double>());
  if (value.is_number_integer()) return Number(static_cast<qint64>(value.get<std::int64_t>()));
  throw TypeError(QStringLiteral("expected a number, got %1").arg(QLatin1String(Json::kindName(value))));
}

QString Number::toText() const { return QString::fromUtf8(toJson().dump()); }

}  // namespace quelva
