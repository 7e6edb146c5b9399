#include "quelva/reports/product_report.h"

namespace quelva::report_codec {

namespace {

qint64 readCount(const Json::Raw& value) {
  if (value.is_number_integer()) return record::Codec<qint64>::read(value);
  if (value.is_number())
    throw record::ReadFailure{{}, QStringLiteral("expected an integer, got the real %1").arg(QString::fromUtf8(Json(value).dump()))};
  record::failKind(value, "an integer");
}

}  // namespace

ReportCounts readCounts(const Json::Raw& value) {
  if (!value.is_object()) record::failKind(value, "an object");
  ReportCounts out;
  for (const auto& [key, count] : value.items()) {
    const QString k = QString::fromStdString(key);
    out.insert(k, record::within(record::keySegment(k), [&] { return readCount(count); }));
  }
  return out;
}

ReportStateCounts readStateCounts(const Json::Raw& value) {
  if (!value.is_object()) record::failKind(value, "an object");
  ReportStateCounts out;
  for (const auto& [key, counts] : value.items()) {
    const QString k = QString::fromStdString(key);
    out.insert(k, record::within(record::keySegment(k), [&] { return readCounts(counts); }));
  }
  return out;
}

}  // namespace quelva::report_codec
