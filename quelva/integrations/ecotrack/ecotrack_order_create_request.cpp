/*
 * Maps the carrier-neutral parcel to the flat Ecotrack request and back, without any I/O. Towards
 * Ecotrack, the parcel's own fields win and its "ecotrack" extras fill the gaps, except for the
 * stop desk, where a present extra overrides the shipping type. On the way back, commune and stop
 * desk are also written to the extras, so that mapping the parcel forward again picks them up. The
 * round trip loses detail: the quantities of several lines return as one line with their sum.
 */
#include "quelva/integrations/ecotrack/ecotrack_order_create_request.h"

#include "quelva/core/record_codec.h"
#include "quelva/integrations/delivery/parcel.h"

#include <QRegularExpression>

#include <cmath>

namespace quelva {

QUELVA_DEFINE_RECORD(EcotrackOrderCreateRequest)

namespace {

// An extra given as a JSON number, truncated toward zero.
std::optional<qint64> ecotrackExtraInteger(const Json& extras, const char* key) {
  const Json value = extras.value(QString::fromLatin1(key));
  if (!value.isNumber()) return std::nullopt;
  return value.toInt();
}

// An extra is passed on as it stands, not reduced to 0 or 1: with no flag on the parcel, an extra
// of 2 gives 2.
qint64 ecotrackFlag(std::optional<bool> flag, const Json& extras, const char* key) {
  if (flag) return *flag ? 1 : 0;
  return ecotrackExtraInteger(extras, key).value_or(0);
}

// A known order type beats the extra: "return" with an extra type of 2 still gives 3. Any other
// text falls back to the extra, then to 1.
qint64 ecotrackType(const QString& orderType, const Json& extras) {
  if (orderType == QLatin1String("forward")) return 1;
  if (orderType == QLatin1String("exchange")) return 2;
  if (orderType == QLatin1String("return")) return 3;
  return ecotrackExtraInteger(extras, "type").value_or(1);
}

// Numbers other than 0 and 1 come back as unsaid rather than true.
std::optional<bool> flagFromEcotrack(qint64 value) {
  if (value == 1) return true;
  if (value == 0) return false;
  return std::nullopt;
}

}  // namespace

EcotrackOrderCreateRequest ecotrackOrderFromParcelCreateRequest(const ParcelCreate& parcel, const QString& shopName) {
  const Json extrasMember = parcel.ext.value(QStringLiteral("ecotrack"));
  const Json extras = extrasMember.isObject() ? extrasMember : Json::object();

  // Blanks are dropped before the positions are read, so {" ", "555"} gives telephone "555" and no
  // second number. With no number left, telephone is an empty string; a third number is not sent.
  QStringList phones;
  for (const QString& phone : parcel.contact.phones)
    if (!phone.trimmed().isEmpty()) phones << phone.trimmed();

  EcotrackOrderCreateRequest request;
  request.reference = parcel.orderId;
  request.nomClient = parcel.contact.displayName();
  request.telephone = phones.value(0);
  if (phones.size() >= 2) request.telephone2 = phones.at(1);
  request.adresse = parcel.address.street;
  const Json communeLabel = parcel.ext.value(QStringLiteral("ecotrackCommuneLabel"));
  const QString label = communeLabel.isString() ? communeLabel.toString().trimmed() : QString();
  request.commune = label.isEmpty() ? parcel.address.city : label;
  bool wilayaIsNumber = false;
  // Read in base 10, so "09" gives 9. A missing or non-numeric code such as "DZ-16" gives 0.
  const qint64 wilaya = parcel.address.stateCode.value_or(QString()).toLongLong(&wilayaIsNumber, 10);
  request.codeWilaya = wilayaIsNumber ? wilaya : 0;
  request.montant = parcel.codAmount;
  request.remarque = parcel.note;
  request.produit = parcel.productSummary;
  request.stock = ecotrackFlag(parcel.stock, extras, "stock");
  request.quantite = parcelLineItemsQuantitiesJoin(parcel.lineItems);
  request.boutique = shopName;
  request.type = ecotrackType(parcel.orderType, extras);

  // A present extra decides even when it is 0: a pickup parcel with stop_desk 0 goes out as a home
  // delivery.
  const Json stopDesk = extras.value(QStringLiteral("stop_desk"));
  if (!stopDesk.isNull())
    request.stopDesk = stopDesk.toInt();  // a present override must be a number
  else
    request.stopDesk =
        parcel.shippingType == ShippingType::pickup || parcel.shippingType == ShippingType::store ? 1 : 0;

  if (parcel.package && parcel.package->weight)
    request.weight = *parcel.package->weight;
  else if (const Json weight = extras.value(QStringLiteral("weight")); weight.isNumber())
    request.weight = weight.toDouble();
  // Unlike the weight above, which falls back when the package has none, the extra counts here
  // only when there is no package at all.
  request.fragile = parcel.package ? (parcel.package->fragile ? 1 : 0) : ecotrackExtraInteger(extras, "fragile").value_or(0);

  if (parcel.canOpen) {
    request.canOpen = *parcel.canOpen ? 1 : 0;
  } else {
    // The second spelling is tried only when the first is missing or null. A value that is not a
    // number leaves canOpen unsaid.
    Json canOpen = extras.value(QStringLiteral("can_open"));
    if (canOpen.isNull()) canOpen = extras.value(QStringLiteral("canOpen"));
    if (canOpen.isNumber()) request.canOpen = canOpen.toInt();
  }
  return request;
}

ParcelCreate parcelCreateFromEcotrackOrder(const EcotrackOrderCreateRequest& request, const QString& countryCode,
                                           const QString& orderId, const QString& storeId) {
  ParcelCreate parcel;
  parcel.storeId = storeId;
  parcel.orderId = orderId;

  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  const QString name = request.nomClient.trimmed();
  if (name.isEmpty()) {
    parcel.contact.firstName = QStringLiteral("Client");
  } else {
    // "A  B C" gives first name "A" and last name "B C", runs of blanks reduced to one. The
    // trimmed name is not empty here, so there is a word to take.
    QStringList words = name.split(kBlanks, Qt::SkipEmptyParts);
    parcel.contact.firstName = words.takeFirst();
    if (!words.isEmpty()) parcel.contact.lastName = words.join(QLatin1Char(' '));
  }
  parcel.contact.phones << request.telephone.trimmed();
  if (request.telephone2 && !request.telephone2->trimmed().isEmpty())
    parcel.contact.phones << request.telephone2->trimmed();

  parcel.address.street = request.adresse;
  parcel.address.city = request.commune;
  parcel.address.stateCode = QString::number(request.codeWilaya);
  parcel.address.countryCode = countryCode;
  parcel.codAmount = request.montant;
  parcel.declaredValue = request.montant;

  // "2, 1" gives 3 and "2, x" gives 2, as unreadable parts are skipped. A total below 1 is raised
  // to 1 for the single line built below.
  qint64 quantity = 0;
  for (const QString& part : request.quantite.split(QLatin1Char(','))) {
    bool ok = false;
    const qint64 value = part.trimmed().toLongLong(&ok);
    if (ok) quantity += value;
  }
  parcel.lineItems << ParcelLineItem{request.produit.isEmpty() ? QStringLiteral("Item") : request.produit,
                                     quantity < 1 ? 1 : quantity};
  parcel.productSummary = request.produit;
  // A store delivery returns as pickup, since the request has one stop-desk flag for both.
  parcel.shippingType = request.stopDesk == 1 ? ShippingType::pickup : ShippingType::home;
  parcel.stock = flagFromEcotrack(request.stock);
  parcel.canOpen = request.canOpen ? flagFromEcotrack(*request.canOpen) : std::nullopt;
  parcel.note = request.remarque;

  Json ecotrack = Json::object();
  ecotrack.set(QStringLiteral("stop_desk"), request.stopDesk);
  parcel.ext.set(QStringLiteral("ecotrackCommuneLabel"), request.commune);
  parcel.ext.set(QStringLiteral("ecotrack"), std::move(ecotrack));

  ParcelPackage package;
  // A weight of 0 stands for none given and leaves the package without one.
  if (request.weight > 0) package.weight = request.weight;
  package.fragile = request.fragile == 1;
  parcel.package = package;

  // Any type other than 2 and 3 becomes "forward", which the other mapper sends as 1.
  if (request.type == 2)
    parcel.orderType = QStringLiteral("exchange");
  else if (request.type == 3)
    parcel.orderType = QStringLiteral("return");
  else
    parcel.orderType = QStringLiteral("forward");
  return parcel;
}

}  // namespace quelva
