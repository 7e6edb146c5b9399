#include "quelva/reports/product_report.h"

#include "quelva/core/record_codec.h"

namespace quelva::report_codec {

namespace {

qint64 readCount(const Json::Raw& value) {
  if (value.is_number_integer()) return record::Codec<qint64>::read(value);
  if (value.is_number())
    throw record::ReadFailure{{}, QStringLiteral("expected an integer, got the real %1").arg(QString::fromUtf8(Json(value).dump()))};
  record::failKind(value, "an integer");
}

// A JSON object copied entry by entry, each value read by `read`.
template <typename T, typename Read>
QMap<QString, T> readMap(const Json::Raw& value, Read read) {
  if (!value.is_object()) record::failKind(value, "an object");
  QMap<QString, T> out;
  for (const auto& [key, entry] : value.items()) {
    const QString k = QString::fromStdString(key);
    out.insert(k, record::within(record::keySegment(k), [&] { return read(entry); }));
  }
  return out;
}

}  // namespace

ReportCounts readCounts(const Json::Raw& value) { return readMap<qint64>(value, readCount); }

ReportStateCounts readStateCounts(const Json::Raw& value) { return readMap<ReportCounts>(value, readCounts); }

}  // namespace quelva::report_codec

namespace quelva {

QUELVA_DEFINE_RECORD(DayMetrics)
QUELVA_DEFINE_RECORD(WeekMetrics)
QUELVA_DEFINE_RECORD(MonthMetrics)
QUELVA_DEFINE_RECORD(TimeFrameTotals)
QUELVA_DEFINE_RECORD(StateFrameTotals)
QUELVA_DEFINE_RECORD(Totals)
QUELVA_DEFINE_RECORD(ProductReport)

}  // namespace quelva
