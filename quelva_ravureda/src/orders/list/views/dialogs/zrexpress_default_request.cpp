/*
 * Turns an order into a ZR Express parcel request, in two ways that share zrexpressRequestOf() for
 * the customer, products, amount and notes. buildDefaultZrexpressRequest() awaits the carrier city
 * list to find the commune's name, code and territory ids, and still builds a request when that
 * read fails. buildBulkZrexpressRequest() takes no HTTP client and works from the order's own
 * texts and lookups by code. The two also differ in the state code, which the bulk form reduces to
 * padded digits, and in when address.city is filled.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_request_helpers.h"

#include <QRegularExpression>

namespace ravureda {
namespace {

std::optional<QString> zrexpressMetadataText(const quelva::Json& map, const char* key) {
  return carrierIdText(map.value(QString::fromLatin1(key)));
}

// What every ZR Express request takes from the order alone: the customer
// and the first phone, the product lines, the amount, the delivery type,
// the description and the external id.
quelva::ZrexpressParcelCreateRequest zrexpressRequestOf(const quelva::Order& order) {
  QList<quelva::ZrexpressOrderedProduct> products;
  for (const quelva::OrderItem& item : order.items) {
    quelva::ZrexpressOrderedProduct product;
    product.productName = item.productName;
    if (item.variantPath && !item.variantPath->isEmpty()) product.productName += QStringLiteral(" - ") + *item.variantPath;
    product.quantity = item.quantity.toInt();
    product.unitPrice = item.price.toDouble();
    product.stockType = QStringLiteral("none");
    product.productSku = item.sku.value_or(item.productId);
    products.append(product);
  }

  quelva::ZrexpressParcelCreateRequest request;
  request.externalId = order.id;
  request.customer.name = order.customerName.value_or(QStringLiteral("Client"));
  request.customer.phone.number1 = formatZrexpressPhone(order.customerPhone);
  request.orderedProducts = products;
  request.amount = order.total.toDouble();
  // Home is matched exactly, so every other shipping type becomes a pickup point.
  request.deliveryType = order.shippingType == quelva::ShippingType::home ? quelva::ZrexpressDeliveryType::home
                                                                          : quelva::ZrexpressDeliveryType::pickupPoint;
  // A customer note that is present wins even when it is empty; with neither note the description
  // stays unset.
  request.description = order.customerNote ? order.customerNote : order.shippingNote;
  return request;
}

}  // namespace

// Blanks go first, so "055 12" loses its leading 0 and becomes "+2135512", and "55 12" gives the
// same. A number starting with + keeps its own prefix. Missing input gives an empty string, which
// checkRequest() reports as a missing phone.
QString formatZrexpressPhone(const std::optional<QString>& phone) {
  if (!phone || phone->isEmpty()) return {};
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  QString number = *phone;
  number.remove(blanks);
  if (number.startsWith(u'0')) return QStringLiteral("+213") + number.mid(1);
  if (number.startsWith(u'+')) return number;
  return QStringLiteral("+213") + number;
}

QCoro::Task<quelva::ZrexpressParcelCreateRequest> buildDefaultZrexpressRequest(quelva::Order order,
                                                                               quelva::Store store,
                                                                               quelva::HttpClient& http) {
  const QString country = carrierLookupCountry(order, store);
  const QString stateCode = order.shippingState.value_or(QString());
  const QString cityText = order.shippingCity.value_or(QString());

  QString communeName;
  std::optional<QString> cityCode;
  std::optional<QString> cityTerritoryId;
  std::optional<QString> districtTerritoryId;
  if (stateCode.isEmpty() || cityText.isEmpty()) {
    if (!cityText.isEmpty()) cityCode = cityText;
  } else {
    try {
      const QList<quelva::places::City> cities = co_await listCarrierCities(http, country, stateCode);
      // With no match communeName and cityCode stay unset, and the steps below fall back on the
      // order's own city text.
      if (const std::optional<qsizetype> found = matchCarrierCity(cities, cityText)) {
        const quelva::places::City& city = cities.at(*found);
        communeName = city.name;
        cityCode = cityIndexText(city).value_or(cityText);
        const quelva::Json territory = city.metadata.value(QStringLiteral("zrexpress"));
        if (territory.isObject()) {
          cityTerritoryId = zrexpressMetadataText(territory, "cid");
          districtTerritoryId = zrexpressMetadataText(territory, "sid");
        }
      }
    } catch (const std::exception&) {
      // The exception is swallowed so that a request is still built. For DZ, a city text that
      // reads as a commune number can still get its name from getCityByCode(), which needs no HTTP
      // client.
      communeName.clear();
      cityCode.reset();
      if (country == u"DZ" && communeNumberOf(cityText)) {
        const std::optional<Commune> known = getCityByCode(cityText, stateCode, AlgeriaScript::latin);
        communeName = known ? known->name : QString();
        cityCode = cityText;
      }
    }
  }

  const bool hasCountry = order.shippingCountry && !order.shippingCountry->isEmpty();
  quelva::ZrexpressDeliveryAddress address;
  address.street = order.shippingAddress.value_or(QStringLiteral("Unknown"));
  // City, district and postal code are filled only when the order names a country; otherwise they
  // keep their defaults. State "16" gives postal code "16000".
  if (hasCountry) {
    address.city = communeName.isEmpty() ? cityText : communeName;
    const std::optional<Wilaya> wilaya = getStateByCode(stateCode);
    address.district = wilaya ? wilaya->name.trimmed() : stateCode;
    address.postalCode = stateCode + QStringLiteral("000");
  }
  address.country = order.shippingCountry.value_or(QStringLiteral("algeria"));
  address.cityTerritoryId = cityTerritoryId;
  address.districtTerritoryId = districtTerritoryId;

  quelva::ZrexpressParcelCreateRequest request = zrexpressRequestOf(order);
  request.deliveryAddress = address;
  request.stateCode = stateCode;
  // cityCode always ends up set, though it is an empty string when the order has no city.
  request.cityCode = cityCode ? cityCode : std::optional<QString>(cityText);
  co_return request;
}

quelva::ZrexpressParcelCreateRequest buildBulkZrexpressRequest(const quelva::Order& order) {
  const QString stateText = order.shippingState.value_or(QString());
  const QString cityText = order.shippingCity.value_or(QString());
  QString digits;
  for (const QChar c : stateText)
    if (c.isDigit()) digits += c;
  // Short codes are padded and longer ones kept: "5" becomes "05", "16" stays, and text without
  // digits becomes "00", which checkRequest() refuses as a missing state.
  digits = digits.rightJustified(2, u'0');

  quelva::ZrexpressDeliveryAddress address;
  address.street = order.shippingAddress.value_or(QStringLiteral("Unknown"));
  address.city = cityText;
  // Only a city given as a commune number is swapped for its Latin name, and the lookup gets the
  // raw state text, not the padded digits. request.cityCode below still carries the number.
  if (!stateText.isEmpty() && communeNumberOf(cityText))
    if (const std::optional<Commune> known = getCityByCode(cityText, stateText, AlgeriaScript::latin))
      address.city = known->name;
  const std::optional<Wilaya> wilaya = getStateByCode(stateText);
  address.district = wilaya ? wilaya->name.trimmed() : stateText;
  const bool hasCountry = order.shippingCountry && !order.shippingCountry->isEmpty();
  address.postalCode = hasCountry ? digits + QStringLiteral("000") : QString();
  address.country = order.shippingCountry.value_or(QStringLiteral("algeria"));

  quelva::ZrexpressParcelCreateRequest request = zrexpressRequestOf(order);
  request.deliveryAddress = address;
  request.stateCode = digits;
  request.cityCode = cityText;
  return request;
}

}  // namespace ravureda
