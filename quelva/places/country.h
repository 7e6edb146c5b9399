#pragma once
// The platform's reference tables of places and money. The system only reads
// them; the create and update payloads exist for the generic repository and
// carry nothing.
#include "quelva/core/record.h"
#include "quelva/places/place_codecs.h"

namespace quelva {

struct Country {
  QString code;
  QString name;
  // Kept as sent; no screen reads it.
  QString phone;
  JsonObject metadata;
  // Language code to the name in that language; absent when the table has none.
  std::optional<QMap<QString, QString>> locales;
  DateTime createdAt;

  QUELVA_RECORD(Country, QF(code), QF(name), QF(phone), QF(metadata).orDefault(),
                QF(locales).readWith(&places::localesFromJson), QF(createdAt))
};

struct CountryCreate {
  QUELVA_RECORD(CountryCreate)
};

struct CountryUpdate {
  QStringList setToNull;
  QUELVA_RECORD(CountryUpdate, QF(setToNull).notInJson())
};

struct Currency {
  QString code;
  QString name;
  std::optional<QString> symbol;
  qint64 decimals = 0;
  // Held as sent, whole or fractional: 1 and 0.0068 stay what they are.
  Number rate;
  JsonObject metadata;
  DateTime createdAt;

  QUELVA_RECORD(Currency, QF(code), QF(name), QF(symbol), QF(decimals), QF(rate), QF(metadata).orDefault(),
                QF(createdAt))
};

struct CurrencyCreate {
  QUELVA_RECORD(CurrencyCreate)
};

struct CurrencyUpdate {
  QStringList setToNull;
  QUELVA_RECORD(CurrencyUpdate, QF(setToNull).notInJson())
};

}  // namespace quelva
