#pragma once
// The parcel in Ecotrack's own field names, as the platform forwards it, and
// the two mappers between it and the carrier-neutral parcel.

#include "quelva/core/record.h"

namespace quelva {

struct ParcelCreate;

struct EcotrackOrderCreateRequest {
  std::optional<QString> reference;  // the order id
  QString nomClient;
  QString telephone;
  std::optional<QString> telephone2;
  QString adresse;
  std::optional<QString> codePostal;  // never set by this system: sent as null
  QString commune;
  qint64 codeWilaya = 0;
  double montant = 0;
  std::optional<QString> remarque;
  QString produit;
  qint64 stock = 0;  // 1: prepared from the stock the carrier keeps
  QString quantite;  // the lines' quantities joined by ", "
  std::optional<QString> produitARecuperer;  // never set by this system
  std::optional<QString> boutique;
  qint64 type = 1;      // 1 delivery, 2 exchange, 3 return
  qint64 stopDesk = 0;  // 1: to a stop desk
  double weight = 0;
  qint64 fragile = 0;
  std::optional<qint64> canOpen;  // none: unsaid

  QUELVA_RECORD(EcotrackOrderCreateRequest, QF(reference), QFK("nom_client", nomClient), QF(telephone),
                QFK("telephone_2", telephone2), QF(adresse), QFK("code_postal", codePostal),
                QF(commune), QFK("code_wilaya", codeWilaya), QF(montant), QF(remarque), QF(produit),
                QF(stock), QF(quantite), QFK("produit_a_recuperer", produitARecuperer), QF(boutique),
                QF(type), QFK("stop_desk", stopDesk), QF(weight), QF(fragile),
                QFK("can_open", canOpen))
};

// The request for a parcel, with the parcel's "ecotrack" extras filling what
// the parcel leaves unsaid.
[[nodiscard]] EcotrackOrderCreateRequest ecotrackOrderFromParcelCreateRequest(const ParcelCreate& parcel,
                                                                              const QString& shopName);

// The parcel of a request the merchant edited in Ecotrack's terms.
[[nodiscard]] ParcelCreate parcelCreateFromEcotrackOrder(const EcotrackOrderCreateRequest& request,
                                                         const QString& countryCode, const QString& orderId,
                                                         const QString& storeId);

}  // namespace quelva
