/*
 * Builds the wallet payload, writes it as JSON and reads it back. Writing goes from a factory
 * through toJson to compact text; reading goes from text through fromJsonString to fromJson, whose
 * helpers check each member's presence and kind before it is converted. fromJson reports a bad
 * member by throwing, while fromJsonString turns any failure into an empty result.
 */
#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ravureda {

namespace {

// The kind is checked before the value is handed out, so fromJson converts it without a check of
// its own. A json that is no object gives the same error as a missing key.
quelva::Json qrPayloadMember(const quelva::Json& json, const char* key, quelva::Json::Kind kind, const char* kindName) {
  const QString name = QString::fromLatin1(key);
  if (!json.isObject() || !json.contains(name))
    throw quelva::TypeError(QStringLiteral("QRCodePayload.%1: expected %2, got nothing").arg(name, QLatin1String(kindName)));
  quelva::Json value = json.value(name);
  if (value.kind() != kind)
    throw quelva::TypeError(QStringLiteral("QRCodePayload.%1: expected %2, got %3")
                                .arg(name, QLatin1String(kindName), QLatin1String(value.kindName())));
  return value;
}

// A whole number beyond the range of int is clamped, so 3000000000 gives 2147483647. Other numbers
// lose their fraction towards zero, -1.7 giving -1, and throw when the rest does not fit.
int qrPayloadVersion(const quelva::Json& value) {
  if (value.isInteger()) {
    const qint64 whole = value.toInt();
    return int(std::clamp<qint64>(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  const double number = std::trunc(value.toDouble());
  // Tested before the cast, because converting a double outside the range of int is undefined
  // behaviour.
  if (!std::isfinite(number) || number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min())
    throw quelva::TypeError(QStringLiteral("QRCodePayload.version: expected a number of a usable size"));
  return int(number);
}

}  // namespace

QRCodePayload QRCodePayload::uid(const QString& userId) {
  QRCodePayload payload;
  payload.type = QStringLiteral("uid");
  payload.data = userId;
  return payload;
}

QRCodePayload QRCodePayload::store(const QString& storeId) {
  QRCodePayload payload;
  payload.type = QStringLiteral("store");
  payload.data = storeId;
  return payload;
}

quelva::Json QRCodePayload::toJson() const {
  quelva::Json json = quelva::Json::object();
  json.set(QStringLiteral("version"), version);
  json.set(QStringLiteral("type"), type);
  json.set(QStringLiteral("data"), data);
  return json;
}

QString QRCodePayload::toJsonText() const { return toJson().dumpString(); }

QRCodePayload QRCodePayload::fromJson(const quelva::Json& json) {
  QRCodePayload payload;
  payload.version = qrPayloadVersion(qrPayloadMember(json, "version", quelva::Json::Kind::Number, "a number"));
  payload.type = qrPayloadMember(json, "type", quelva::Json::Kind::String, "a string").toString();
  payload.data = qrPayloadMember(json, "data", quelva::Json::Kind::String, "a string").toString();
  return payload;
}

std::optional<QRCodePayload> QRCodePayload::fromJsonString(const QString& text) {
  const QString trimmed = text.trimmed();
  // Empty text and plain text without braces leave here, before the parser runs.
  if (!trimmed.startsWith(u'{') || !trimmed.endsWith(u'}')) return std::nullopt;
  try {
    const quelva::Json json = quelva::Json::parse(trimmed);
    if (!json.isObject()) return std::nullopt;
    return fromJson(json);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace ravureda
