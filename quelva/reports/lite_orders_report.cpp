/*
 * Reads order summaries from JSON of uncertain shape, falling back to zeros and empty texts
 * instead of reporting errors. fromApiResponse finds the report object and passes it to fromJson,
 * which picks each field by its possible keys and sends the rows through parseRows and each count
 * through cell. The text form and the hash cover the same four fields that equality compares.
 */
#include "quelva/reports/lite_orders_report.h"

#include "quelva/core/json_raw.h"

#include <QHashFunctions>

#include <cmath>
#include <limits>

namespace quelva {

namespace {

using Raw = Json::Raw;

// The first of the keys that holds a value other than null.
const Raw* firstPresent(const Raw& object, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    const auto it = object.find(key);
    // Null counts as missing, so {"lastSync": null, "last_sync": "x"} gives "x". The pointer leads
    // into `object` and is valid only while that lives unchanged.
    if (it != object.end() && !it->is_null()) return &*it;
  }
  return nullptr;
}

QString textOf(const Raw* value) {
  if (!value) return {};
  if (value->is_string()) return QString::fromStdString(value->get_ref<const std::string&>());
  // A value that is not a string becomes its JSON text, so the number 12 reads as "12".
  return QString::fromUtf8(Json(*value).dump());
}

qint64 truncated(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t <= static_cast<double>(std::numeric_limits<qint64>::min())) return std::numeric_limits<qint64>::min();
  // The maximum rounds up to 2^63 as a double, which qint64 cannot hold, so equality must clamp as
  // well; casting an out-of-range double is undefined.
  if (t >= static_cast<double>(std::numeric_limits<qint64>::max())) return std::numeric_limits<qint64>::max();
  return static_cast<qint64>(t);
}

}  // namespace

qint64 LiteOrdersReport::cell(const Raw& value) {
  if (value.is_null()) return 0;
  // Tested before is_number_integer, which is also true for unsigned values. These can exceed
  // qint64, and truncated clamps them: 2^64 - 1 gives the maximum.
  if (value.is_number_unsigned()) return truncated(static_cast<double>(value.get<std::uint64_t>()));
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number()) return truncated(value.get<double>());
  bool ok = false;
  // " 12 " reads as 12, while "3.5" does not parse and gives 0. Booleans, lists and objects arrive
  // as their JSON text and end at 0 too.
  const qint64 parsed = textOf(&value).trimmed().toLongLong(&ok);
  return ok ? parsed : 0;
}

QList<LiteOrdersReport::Row> LiteOrdersReport::parseRows(const Raw& rows) {
  QList<Row> out;
  if (!rows.is_array()) return out;
  out.reserve(static_cast<qsizetype>(rows.size()));
  for (const Raw& element : rows) {
    Row row{0, 0, 0};
    if (element.is_array()) {
      // Both bounds matter: [5] becomes [5, 0, 0] and [1, 2, 3, 4] becomes [1, 2, 3].
      for (std::size_t i = 0; i < row.size() && i < element.size(); ++i) row[i] = cell(element[i]);
    } else if (element.is_object()) {
      static const Raw null;
      const auto at = [&](std::initializer_list<const char*> keys) {
        const Raw* value = firstPresent(element, keys);
        return cell(value ? *value : null);
      };
      // {"completed": 4, "canceled": 1} gives [4, 1, 0]; the missing key goes through the shared
      // null.
      row = {at({"completed"}), at({"cancelled", "canceled"}), at({"rest"})};
    }
    // Appended for unusable elements too, so row i still belongs to element i.
    out.append(row);
  }
  return out;
}

LiteOrdersReport LiteOrdersReport::fromJson(const Json& report) {
  LiteOrdersReport out;
  const Raw& object = report.raw();
  if (!object.is_object()) return out;
  if (const Raw* rows = firstPresent(object, {"data", "rows"})) out.rows = parseRows(*rows);
  out.lastSync = textOf(firstPresent(object, {"lastSync", "last_sync"}));
  out.lastItemDate = textOf(firstPresent(object, {"lastItemDate", "last_item_date"}));
  if (const Raw* total = firstPresent(object, {"totalOrders", "total_orders"})) out.totalOrders = cell(*total);
  return out;
}

LiteOrdersReport LiteOrdersReport::fromApiResponse(const Json& reply) {
  const Raw& body = reply.raw();
  if (!body.is_object()) return {};
  const Raw* lor = firstPresent(body, {"lor"});
  // A null "lor" at the top counts as missing, so the one inside "data" is still tried.
  if (!lor) {
    const auto data = body.find("data");
    if (data != body.end() && data->is_object()) lor = firstPresent(*data, {"lor"});
  }
  if (!lor || !lor->is_object()) return {};
  return fromJson(Json(*lor));
}

QString LiteOrdersReport::toString() const {
  QString rowsText = QStringLiteral("[");
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (i) rowsText += QLatin1String(", ");
    rowsText += QStringLiteral("[%1, %2, %3]").arg(rows[i][0]).arg(rows[i][1]).arg(rows[i][2]);
  }
  rowsText += QLatin1Char(']');
  return QStringLiteral("LiteOrdersReport(lastSync: %1, lastItemDate: %2, totalOrders: %3, rows: %4)")
      .arg(lastSync, lastItemDate)
      .arg(totalOrders)
      .arg(rowsText);
}

std::size_t qHash(const LiteOrdersReport& report, std::size_t seed) noexcept {
  QtPrivate::QHashCombine combine;
  std::size_t h = combine(seed, report.lastSync);
  h = combine(h, report.lastItemDate);
  h = combine(h, report.totalOrders);
  for (const auto& row : report.rows)
    for (const qint64 c : row) h = combine(h, c);
  return h;
}

namespace record {
// Null is not an object, so reading it back yields the empty report.
void Codec<LiteOrdersReport>::write(Raw& out, const LiteOrdersReport&) { out = nullptr; }
}  // namespace record

}  // namespace quelva
