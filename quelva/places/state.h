#pragma once
// States (for Algeria the wilayas) and their cities (the communes). They live
// in their own namespace: "State" is also the name every state holder uses.
#include "quelva/core/record.h"
#include "quelva/places/place_codecs.h"

namespace quelva::places {

struct State {
  QString countryCode;
  // The state's number, two digits ("16").
  QString code;
  QString name;
  JsonObject metadata;
  std::optional<QMap<QString, QString>> locales;
  DateTime createdAt;

  // "DZ-16"; not stored.
  [[nodiscard]] QString id() const { return countryCode + u'-' + code; }

  QUELVA_RECORD(State, QF(countryCode), QF(code), QF(name), QF(metadata).orDefault(),
                QF(locales).readWith(&localesFromJson), QF(createdAt))
};

struct City {
  QString countryCode;
  // The `code` of the state that holds the city.
  QString stateCode;
  QString name;
  JsonObject metadata;
  std::optional<QMap<QString, QString>> locales;
  DateTime createdAt;

  // "DZ-16-Bab Ezzouar"; not stored.
  [[nodiscard]] QString id() const { return countryCode + u'-' + stateCode + u'-' + name; }

  QUELVA_RECORD(City, QF(countryCode), QF(stateCode), QF(name), QF(metadata).orDefault(),
                QF(locales).readWith(&localesFromJson), QF(createdAt))
};

struct StateCreate {
  QUELVA_RECORD(StateCreate)
};

struct StateUpdate {
  QStringList setToNull;
  QUELVA_RECORD(StateUpdate, QF(setToNull).notInJson())
};

struct CityCreate {
  QUELVA_RECORD(CityCreate)
};

struct CityUpdate {
  QStringList setToNull;
  QUELVA_RECORD(CityUpdate, QF(setToNull).notInJson())
};

// A wilaya in the Zimou carrier's own list.
struct ZimouState {
  qint64 id = 0;
  QString name;

  QUELVA_RECORD(ZimouState, QF(id).readWith(&strictIntegerFromJson), QF(name))
};

// A commune in the Zimou carrier's own list; `wilaya` is there when the list
// embeds it.
struct ZimouCity {
  qint64 id = 0;
  QString name;
  qint64 wilayaId = 0;
  std::optional<QString> zipCode;
  std::optional<ZimouState> wilaya;

  QUELVA_RECORD(ZimouCity, QF(id).readWith(&strictIntegerFromJson), QF(name),
                QFK("wilaya_id", wilayaId).readWith(&strictIntegerFromJson),
                QFK("zip_code", zipCode), QF(wilaya))
};

}  // namespace quelva::places
