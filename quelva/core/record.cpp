#include "quelva/core/record.h"

namespace quelva::record {

void failKind(const Raw& value, const char* wanted) {
  throw ReadFailure{{}, QStringLiteral("expected %1, got %2").arg(QLatin1String(wanted), QLatin1String(Json::kindName(value)))};
}

QString joinPath(const QString& segment, const QString& rest) {
  if (rest.isEmpty()) return segment;
  if (rest.startsWith(QLatin1Char('['))) return segment + rest;
  return segment + QLatin1Char('.') + rest;
}

QString indexSegment(qsizetype index) { return QStringLiteral("[%1]").arg(index); }

QString keySegment(const QString& key) { return key; }

void appendJsonText(QString& out, const Raw& value) {
  switch (value.type()) {
    case Raw::value_t::string: out += QString::fromStdString(value.get_ref<const std::string&>()); return;
    case Raw::value_t::array: {
      out += QLatin1Char('[');
      bool first = true;
      for (const Raw& element : value) {
        if (!first) out += QLatin1String(", ");
        first = false;
        appendJsonText(out, element);
      }
      out += QLatin1Char(']');
      return;
    }
    case Raw::value_t::object: {
      out += QLatin1Char('{');
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += QLatin1String(", ");
        first = false;
        out += QString::fromStdString(key);
        out += QLatin1String(": ");
        appendJsonText(out, member);
      }
      out += QLatin1Char('}');
      return;
    }
    default: out += QString::fromUtf8(Json(value).dump());
  }
}

std::size_t combine(std::size_t seed, std::size_t value) noexcept {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

void rethrowAsRecordError(const char* recordName, const ReadFailure& failure) {
  const QString name = QLatin1String(recordName);
  const QString where = failure.path.isEmpty() ? name : joinPath(name, failure.path);
  throw TypeError(where + QLatin1String(": ") + failure.problem);
}

void rethrowAsRecordError(const char* recordName, const ArgumentError& failure) {
  throw ArgumentError(failure.message(), joinPath(QLatin1String(recordName), failure.path()));
}

Json toUpdateJson(const Json& written, const QStringList& setToNull) {
  Json body = Json::object();
  if (!written.isObject()) return body;
  for (const auto& [key, value] : written.raw().items()) {
    if (!value.is_null()) {
      body.raw()[key] = value;
    } else {
      const QString name = QString::fromStdString(key);
      if (name != QLatin1String("setToNull") && setToNull.contains(name)) body.raw()[key] = nullptr;
    }
  }
  return body;
}

Json dropNullMembers(Json object) {
  if (!object.isObject()) return object;
  Json out = Json::object();
  for (const auto& [key, value] : object.raw().items())
    if (!value.is_null()) out.raw()[key] = value;
  return out;
}

}  // namespace quelva::record
