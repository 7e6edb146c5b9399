#pragma once
// The small records that a store and its payloads carry: storefront colours,
// custom domain, banner, call-to-action button, addresses and contacts.
#include "quelva/core/record.h"

namespace quelva {

// Colours are 32-bit ARGB values (alpha in the top byte), kept as integers.
struct StoreDecoration {
  qint64 primary = 0xFF4CAF50;
  qint64 onPrimary = 0xFFFFFFFF;
  qint64 primaryDark = 0xFF69F0AE;
  qint64 onPrimaryDark = 0xFF000000;
  qint64 secondary = 0xFFFF9800;
  qint64 onSecondary = 0xFFFFFFFF;
  qint64 secondaryDark = 0xFFFFAB40;
  qint64 onSecondaryDark = 0xFF000000;
  bool useLogoDarkFilter = true;
  std::optional<bool> showStoreLogoInHeader;
  std::optional<bool> logoFullHeight;
  std::optional<bool> showStoreNameInHeader;
  JsonObject metadata;
  // Travels back unchanged whenever a screen changes a colour.
  std::optional<JsonObject> theme;

  QUELVA_RECORD(StoreDecoration, QF(primary).orDefault(), QF(onPrimary).orDefault(), QF(primaryDark).orDefault(),
                QF(onPrimaryDark).orDefault(), QF(secondary).orDefault(), QF(onSecondary).orDefault(),
                QF(secondaryDark).orDefault(), QF(onSecondaryDark).orDefault(), QF(useLogoDarkFilter).orDefault(),
                QF(showStoreLogoInHeader), QF(logoFullHeight), QF(showStoreNameInHeader), QF(metadata).orDefault(),
                QF(theme))
};

struct StoreDomain {
  QString name;
  std::optional<DateTime> verifiedAt;
  JsonObject metadata;

  QUELVA_RECORD(StoreDomain, QF(name), QF(verifiedAt), QF(metadata).orDefault())
};

struct StoreBanner {
  QString title;
  std::optional<QString> url;
  bool enabled = false;
  JsonObject metadata;

  QUELVA_RECORD(StoreBanner, QF(title), QF(url), QF(enabled).orDefault(), QF(metadata).orDefault())
};

QUELVA_ENUM(StoreActionType, link, whatsapp, telegram, phone)

struct StoreAction {
  QString label;
  QString url;
  StoreActionType type = StoreActionType::link;

  QUELVA_RECORD(StoreAction, QF(label), QF(url), QF(type))
};

struct EmbaddedLocation {
  std::optional<QString> geohash;
  double lat = 0;
  double longitude = 0;  // "long" on the wire, a C++ keyword here

  QUELVA_RECORD(EmbaddedLocation, QF(geohash), QF(lat), QFK("long", longitude))
};

struct EmbaddedAddress {
  std::optional<QString> city;
  std::optional<QString> state;  // the wilaya
  std::optional<QString> country;
  std::optional<QString> street;
  std::optional<QString> zip;
  std::optional<EmbaddedLocation> location;
  JsonObject metadata;

  QUELVA_RECORD(EmbaddedAddress, QF(city), QF(state), QF(country), QF(street), QF(zip), QF(location),
                QF(metadata).orDefault())
};

QUELVA_ENUM(EmbaddedContactType, phone, email, facebook, twitter, instagram, linkedin, website, whatsapp, telegram,
            signal, viber, skype, zoom, other)

struct EmbaddedContact {
  std::optional<QString> name;
  EmbaddedContactType type = EmbaddedContactType::phone;
  QString value;
  JsonObject metadata;

  QUELVA_RECORD(EmbaddedContact, QF(name), QF(type), QF(value), QF(metadata).orDefault())
};

}  // namespace quelva
