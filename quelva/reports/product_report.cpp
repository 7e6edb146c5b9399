/*
 * Reads, writes, prints and hashes the keyed series of a product report. readMap walks a JSON
 * object and hands each value to a reader; readCounts uses it for one series, and readStateCounts
 * nests it for a series per state. A wrong kind of value fails the whole read.
 */
#include "quelva/reports/product_report.h"

#include "quelva/core/record_codec.h"

namespace quelva::report_codec {

namespace {

qint64 readCount(const Json::Raw& value) {
  // The test is on how the number is stored, so 3 is accepted while 3.0 is a real and throws
  // below.
  if (value.is_number_integer()) return record::Codec<qint64>::read(value);
  if (value.is_number())
    throw record::ReadFailure{{}, QStringLiteral("expected an integer, got the real %1").arg(QString::fromUtf8(Json(value).dump()))};
  record::failKind(value, "an integer");
}

// A JSON object copied entry by entry, each value read by `read`.
template <typename T, typename Read>
ReportKeyed<T> readMap(const Json::Raw& value, Read read) {
  if (!value.is_object()) record::failKind(value, "an object");
  ReportKeyed<T> out;
  for (const auto& [key, entry] : value.items()) {
    const QString k = QString::fromStdString(key);
    // Each level adds its own key to the place a failure reports, so a bad count inside a state is
    // located by state and then by series key.
    out[k] = record::within(record::keySegment(k), [&] { return read(entry); });
  }
  return out;
}

}  // namespace

ReportCounts readCounts(const Json::Raw& value) { return readMap<qint64>(value, readCount); }

ReportStateCounts readStateCounts(const Json::Raw& value) { return readMap<ReportCounts>(value, readCounts); }

}  // namespace quelva::report_codec

namespace quelva {

namespace record {
// A partial specialisation must be declared before its first use, so this stays above the record
// definitions.
template <typename T>
struct Codec<ReportKeyed<T>> {
  static ReportKeyed<T> read(const Raw& v) {
    return report_codec::readMap<T>(v, [](const Raw& entry) { return Codec<T>::read(entry); });
  }
  static void write(Raw& out, const ReportKeyed<T>& v) {
    // Starting from an object makes an empty map write {} instead of null.
    out = Raw::object();
    for (const auto& [key, value] : v) Codec<T>::write(out[key.toStdString()], value);
  }
  static void text(QString& out, const ReportKeyed<T>& v) {
    out += QLatin1Char('{');
    bool first = true;
    // Printed in stored order, so two equal values can give different texts.
    for (const auto& [key, value] : v) {
      if (!first) out += QLatin1String(", ");
      first = false;
      out += key;
      out += QLatin1String(": ");
      Codec<T>::text(out, value);
    }
    out += QLatin1Char('}');
  }
  // By key order, as equality is.
  static std::size_t hash(const ReportKeyed<T>& v, std::size_t seed) {
    std::size_t h = combine(seed, static_cast<std::size_t>(v.size()));
    for (const auto& [key, value] : v.sorted()) h = Codec<T>::hash(value, qHash(key, h));
    return h;
  }
};
}  // namespace record

QUELVA_DEFINE_RECORD(DayMetrics)
QUELVA_DEFINE_RECORD(WeekMetrics)
QUELVA_DEFINE_RECORD(MonthMetrics)
QUELVA_DEFINE_RECORD(TimeFrameTotals)
QUELVA_DEFINE_RECORD(StateFrameTotals)
QUELVA_DEFINE_RECORD(Totals)
QUELVA_DEFINE_RECORD(ProductReport)

}  // namespace quelva
