/*
 * Fills a payload for a store and turns a payload's fields into JSON text, checking neither, so an
 * empty id is written as it is.
 */
#include "quelva_ravureda/src/core/qr_code_payload.h"

#include "quelva/core/json.h"

namespace ravureda {

QRCodePayload QRCodePayload::store(const QString& storeId) {
  // The version stays at the struct's default, 1.
  QRCodePayload payload;
  payload.type = QStringLiteral("store");
  payload.data = storeId;
  return payload;
}

QString QRCodePayload::toJsonText() const {
  quelva::Json json = quelva::Json::object();
  json.set(QStringLiteral("version"), version);
  json.set(QStringLiteral("type"), type);
  json.set(QStringLiteral("data"), data);
  return json.dumpString();
}

}  // namespace ravureda
