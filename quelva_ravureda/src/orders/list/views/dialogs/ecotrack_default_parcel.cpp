/*
 * Builds the parcel of an order through two entry points that share one field builder and one rule
 * for the commune label. Both look the label up in the built-in table first. When that gives
 * nothing and the order has both a state and a city, the entry without a task returns nothing,
 * while the coroutine asks the platform and carries on even if that fails. Either way
 * ecotrackParcelOf then fills the parcel from the order, so an equal label gives an equal parcel.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_default_parcel.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_request_helpers.h"

#include <QRegularExpression>

namespace ravureda {
namespace {

// Text that is no whole number, or overflows an int, counts as 0: "05" gives 5, while "16.5" and
// "" give 0. The commune lookup takes 0 as "not a number".
int ecotrackWholeNumber(const QString& text) {
  bool ok = false;
  const int number = text.toInt(&ok);
  return ok ? number : 0;
}

// The item's text without its quantity ending: name (cut to 14), the
// variant and the offer, each after one blank even when empty.
QString ecotrackItemHead(const quelva::OrderItem& item) {
  QString name = item.productName;
  if (name.size() > 14) name = name.left(14) + QStringLiteral("...");
  // With name "Shirt" and neither variant nor offer the head ends in two blanks; the line item
  // trims them, the product summary keeps them.
  QString head = name + u' ' + item.variantPath.value_or(QString()) + u' ';
  if (item.offerName && !item.offerName->isEmpty()) head += u'(' + *item.offerName + u')';
  return head;
}

// Read member by member: converting the packed metadata to a tree would
// read all of it for each order of a bulk send.
std::optional<QString> ecotrackPickupPoint(const quelva::PackedJsonObject& metadata) {
  // The second key is read only when the first is null. An empty text is not null, so it ends the
  // search with no pickup point.
  quelva::Json value = metadata.value(QStringLiteral("pickupId"));
  if (value.isNull()) value = metadata.value(QStringLiteral("centerId"));
  if (value.isString()) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
  }
  if (value.isInteger()) return QString::number(value.toInt());
  // 17 significant digits are enough for the text to read back as the same double.
  if (value.isNumber()) return QString::number(value.toDouble(), 'g', 17);
  return std::nullopt;
}

// The commune label the built-in table gives a numeric Algerian commune;
// empty otherwise.
QString ecotrackTableLabel(const QString& country, const QString& shippingState, const QString& shippingCity) {
  if (country != u"DZ") return {};
  const int number = ecotrackWholeNumber(shippingCity);
  if (number < 1) return {};
  const std::optional<Commune> known =
      getCityByCode(QString::number(number), QString::number(ecotrackWholeNumber(shippingState)), AlgeriaScript::latin);
  return known ? known->name : QString();
}

// Whether the platform is asked for the wilaya's communes: a state and a
// city the table does not name.
bool ecotrackAsksPlatform(const quelva::Order& order, const QString& label) {
  // The country plays no part here, so an order outside Algeria with a state and a city also needs
  // the platform.
  return label.isEmpty() && !order.shippingState.value_or(QString()).isEmpty() &&
         !order.shippingCity.value_or(QString()).isEmpty();
}

quelva::ParcelCreate ecotrackParcelOf(const quelva::Order& order, const quelva::Store& store, const QString& country,
                                      const QString& label) {
  // Compiled once: building the expression (with its JIT) for every order
  // cost more than the rest of the request.
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  quelva::ParcelContact contact;
  const QStringList names = order.customerName.value_or(QString()).trimmed().split(blanks, Qt::SkipEmptyParts);
  // "Ali Ben Salah" gives first name "Ali" and last name "Ben Salah"; a single word sets only the
  // first name, and a blank name sets neither.
  if (!names.isEmpty()) {
    contact.firstName = names.first();
    if (names.size() > 1) contact.lastName = names.mid(1).join(u' ');
  }
  const QString phone = order.customerPhone.value_or(QString()).trimmed();
  // The list holds one entry even when the order has no phone; that entry is then empty.
  contact.phones = QStringList{phone};
  const QString shippingCity = order.shippingCity.value_or(QString());

  // A shipping note that is present but empty still wins over the customer's note, and is then
  // dropped, so the parcel has no note.
  std::optional<QString> note = order.shippingNote ? order.shippingNote : order.customerNote;
  if (note && note->isEmpty()) note.reset();

  QStringList parts;
  QList<quelva::ParcelLineItem> lines;
  for (const quelva::OrderItem& item : order.items) {
    const QString head = ecotrackItemHead(item);
    parts << head + QStringLiteral(" (x") + item.quantity.toText() + u')';
    lines.append(quelva::ParcelLineItem{head.trimmed(), item.quantity.toInt()});
  }

  quelva::ParcelCreate parcel;
  parcel.storeId = store.id;
  parcel.orderId = order.id;
  parcel.contact = contact;
  const QString street = order.shippingAddress.value_or(QString());
  parcel.address = quelva::ParcelAddress{street.isEmpty() ? QStringLiteral("unknown") : street,
                                         shippingCity.trimmed(), order.shippingState, country};
  parcel.codAmount = order.total.toDouble();
  parcel.declaredValue = order.total.toDouble();
  parcel.shippingType = order.shippingType;
  if (order.shippingPrice) parcel.shippingPrice = order.shippingPrice->toDouble();
  // An order without a shipping price is not free: the price must be present and zero.
  parcel.freeShipping = order.shippingPrice && order.shippingPrice->toDouble() == 0;
  parcel.stopDeskId = ecotrackPickupPoint(order.metadata);
  const bool stockOff =
      store.integrations.ecotrack && !store.integrations.ecotrack->parcelStockFieldEnabled();
  // Stock is set to false unless the store's Ecotrack settings turn the field off; then it is left
  // untouched.
  if (!stockOff) parcel.stock = false;
  parcel.lineItems = lines;
  parcel.productSummary = parts.join(QStringLiteral(", "));
  parcel.note = note;
  if (!label.isEmpty()) parcel.ext.set(QStringLiteral("ecotrackCommuneLabel"), label);
  parcel.orderType = QStringLiteral("forward");
  return parcel;
}

}  // namespace

std::optional<quelva::ParcelCreate> defaultParcelCreateRequestFromTable(const quelva::Order& order,
                                                                        const quelva::Store& store) {
  const QString country = carrierLookupCountry(order, store);
  const QString label =
      ecotrackTableLabel(country, order.shippingState.value_or(QString()), order.shippingCity.value_or(QString()));
  if (ecotrackAsksPlatform(order, label)) return std::nullopt;
  return ecotrackParcelOf(order, store, country, label);
}

QCoro::Task<quelva::ParcelCreate> buildDefaultParcelCreateRequest(quelva::Order order, quelva::Store store,
                                                                  quelva::HttpClient& http) {
  const QString country = carrierLookupCountry(order, store);
  const QString shippingState = order.shippingState.value_or(QString());
  const QString shippingCity = order.shippingCity.value_or(QString());
  QString label = ecotrackTableLabel(country, shippingState, shippingCity);
  if (ecotrackAsksPlatform(order, label)) {
    // A failed request costs only the label, never the parcel: the exception stops here and the
    // label stays empty.
    try {
      const QList<quelva::places::City> cities = co_await listCarrierCities(http, country, shippingState);
      if (const std::optional<qsizetype> found = matchCarrierCity(cities, shippingCity, CityMatch::nameOnly))
        label = cities.at(*found).name;
    } catch (const std::exception&) {
      label.clear();
    }
  }
  co_return ecotrackParcelOf(order, store, country, label);
}

}  // namespace ravureda
