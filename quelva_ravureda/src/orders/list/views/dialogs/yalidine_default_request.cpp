/*
 * Builds the default Yalidine parcel request of an order from its shipping fields, the place
 * listings and the store's settings, then does so for a list of orders in small batches. Commune
 * and centre lookups go over the network and mostly degrade to a fallback when they fail. Errors
 * that do end a build are wrapped with the order id in the batch preparation, and
 * dispatchPreparationFailureText() turns them into the line shown to the merchant.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_default_request.h"

#include "quelva/core/format_error.h"
#include "quelva/integrations/yalidine/yalidine_delivery_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/services/yalidine_states.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_request_helpers.h"

#include <QDebug>

#include <exception>
#include <vector>

namespace ravureda {
namespace {


// The wilaya parcels leave from: a number or a numeric text under "state",
// "09" without one. Any other kind names no wilaya rather than failing
// every build of the store.
std::optional<int> yalidineOriginNumber(const quelva::JsonObject& metadata) {
  if (!metadata.contains(QStringLiteral("state"))) return 9;
  // Text is trimmed before it is parsed: " 16 " gives 16, while "Alger" gives none and the
  // sender's wilaya is later written as "unknown".
  const std::optional<QString> text = carrierIdText(metadata.value(QStringLiteral("state")));
  if (!text) return std::nullopt;
  bool ok = false;
  const int number = text->trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

QString yalidineItemText(const quelva::OrderItem& item) {
  QString text = item.productName;
  // A name of 25 characters with quantity 2 becomes its first 20 characters followed by "...x2";
  // one of exactly 20 is left whole.
  if (text.size() > 20) text = text.left(20) + QStringLiteral("...x") + item.quantity.toText();
  if (item.variantPath && !item.variantPath->isEmpty()) text += QStringLiteral(" (") + *item.variantPath + u')';
  if (item.offerName && !item.offerName->isEmpty()) text += QStringLiteral(" (") + *item.offerName + u')';
  if (item.addons && !item.addons->isEmpty()) {
    QStringList addons;
    for (auto it = item.addons->cbegin(); it != item.addons->cend(); ++it)
      addons << it.key() + QStringLiteral(": ") + it.value().toText();
    text += QStringLiteral(" (") + addons.join(QStringLiteral(", ")) + u')';
  }
  return text;
}

// Two tables are asked: the general one decides whether the code exists at all, then Yalidine's
// own spelling is preferred over the general name.
QString yalidineDestinationName(const QString& wilayaCode) {
  const std::optional<Wilaya> known = getStateByCode(wilayaCode);
  if (!known) return QStringLiteral("unknown");
  if (const std::optional<YalidineState> row = getYalidineStateById(wilayaCode.toInt())) return row->name;
  return known->name;
}

}  // namespace

// Keeps only ASCII digits and pads to two: "9" gives "09", "DZ-16" gives "16", and a text without
// digits gives "00". Longer numbers are not cut.
QString yalidineWilayaCode(const QString& state) {
  QString digits;
  for (const QChar c : state)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits.rightJustified(2, u'0');
}

// The matched city's own centres come first; the state is asked only when the city is absent or
// lists none. A failed state lookup is logged and reads as no centre, so it does not stop the
// build.
QCoro::Task<std::optional<QString>> getFirstCenterIdForCityState(QString countryCode,
                                                                 std::optional<quelva::places::City> city,
                                                                 QString stateCode, quelva::HttpClient& http) {
  if (city) {
    const QStringList ids = carrierIdList(city->metadata, QStringLiteral("yalidine"), QStringLiteral("centerIds"));
    if (!ids.isEmpty()) co_return ids.first();
  }
  try {
    const QList<quelva::places::State> states = co_await listCarrierStates(http, countryCode, stateCode);
    if (!states.isEmpty()) {
      const QStringList ids =
          carrierIdList(states.first().metadata, QStringLiteral("yalidine"), QStringLiteral("centerIds"));
      if (!ids.isEmpty()) {
        const QString first = ids.first();
        co_return first;
      }
    }
  } catch (const std::exception& error) {
    qDebug().noquote() << "Error fetching state metadata for center ID: " + QString::fromUtf8(error.what());
  }
  co_return std::nullopt;
}

// Resolves the commune first, since the centre lookup and the special cases below depend on it,
// and fills the request last. The parameters other than `http` are taken by value because the
// coroutine suspends; the client must outlive the task.
QCoro::Task<quelva::YalidineOrderCreateRequest> buildDefaultYalidineRequest(
    quelva::Order order, quelva::Store store, quelva::YalidineDeliveryIntegration integration,
    quelva::HttpClient& http, bool isSilentMode) {
  if (!store.integrations.yalidine) throw quelva::ArgumentError(QStringLiteral("The store has no Yalidine integration"));
  const bool forceFreeShipping = store.integrations.yalidine->forceFreeShipping;
  // The bulk preparation passes silent mode, so it picks centres whatever autoSend says.
  const bool autoCentre = isSilentMode || integration.autoSend;
  const QString country = carrierLookupCountry(order, store);
  const QString shippingState = order.shippingState.value_or(QString());
  const QString shippingCity = order.shippingCity.value_or(QString());
  const QString wilayaCode = yalidineWilayaCode(shippingState);

  QString communeName;
  std::optional<QString> communeCode;
  std::optional<quelva::places::City> city;
  if (!shippingState.isEmpty() && !shippingCity.isEmpty()) {
    try {
      const QList<quelva::places::City> cities = co_await listCarrierCities(http, country, wilayaCode);
      // Without a match `city` stays empty and the commune falls back below to the text on the
      // order.
      if (const std::optional<qsizetype> found = matchCarrierCity(cities, shippingCity)) {
        city = cities.at(*found);
        communeName = city->name;
        communeCode = cityIndexText(*city).value_or(shippingCity);
      }
    } catch (const std::exception&) {
      // When the listing fails, an Algerian order whose city is a number can still be named from
      // the local table, within the same wilaya. Other orders go on to the plain text fallback.
      const std::optional<qint64> number = communeNumberOf(shippingCity);
      if (country == u"DZ" && number) {
        const std::optional<Commune> known =
            getCityByCode(QString::number(*number), wilayaCode, AlgeriaScript::latin);
        communeName = known ? known->name : QString();
      }
    }
  }
  // Last resort for the name, so that it is empty only when the order has no city. The code gets
  // the same text when no listed city was matched.
  if (communeName.isEmpty() && !shippingCity.isEmpty()) communeName = shippingCity;
  if (!communeCode) communeCode = shippingCity;

  const QString key = communeName.trimmed().toLower();
  // Ends the build whatever the shipping type. In a bulk preparation this one order therefore
  // stops all of it.
  if (wilayaCode == u"26" && key.contains(u"berrouaghia"))
    throw LocalizedFailure([](const Translations& tables) { return tables.yalidine().dialog().noCenters(); });
  // This commune is always handled as a stop desk: the flag forces a centre lookup even for home
  // delivery outside silent mode, and sets isStopDesk below.
  const bool mouzaia = wilayaCode == u"09" && key.contains(u"mouzaia");

  const QString toWilayaName = yalidineDestinationName(wilayaCode);
  std::optional<QString> centre;
  const bool wantsCentre = (autoCentre && order.shippingType != quelva::ShippingType::home) || mouzaia;
  if (wantsCentre && !shippingState.isEmpty()) {
    centre = co_await getFirstCenterIdForCityState(country, city, wilayaCode, http);
    if (centre) qDebug().noquote() << "Yalidine (silent mode): Auto-selected center ID: " + *centre;
  }

  const std::optional<int> origin = yalidineOriginNumber(integration.metadata);
  // An origin that cannot be read, or has no row in Yalidine's table, ends as "unknown" below.
  const std::optional<YalidineState> originRow = origin ? getYalidineStateById(*origin) : std::nullopt;

  QStringList items;
  for (const quelva::OrderItem& item : order.items) items << yalidineItemText(item);

  quelva::YalidineOrderCreateRequest request;
  request.orderId = order.id;
  request.fromWilayaName = originRow ? originRow->name : QStringLiteral("unknown");
  request.firstName = order.customerName.value_or(QStringLiteral("unknown"));
  request.familyName = QStringLiteral("unknown");
  request.contactPhone = order.customerPhone.value_or(QStringLiteral("unknown"));
  request.address = order.shippingAddress && !order.shippingAddress->isEmpty() ? *order.shippingAddress
                                                                               : QStringLiteral("unknown");
  request.toCommuneName = communeName;
  request.toWilayaName = toWilayaName;
  request.productList = items.join(QStringLiteral(", "));
  request.price = order.total.toInt();
  request.declaredValue = order.total.toInt();
  // Free when the store forces it, when the order has no shipping price, or when that price is
  // zero. A price of 600 without forcing gives false.
  request.freeShipping = forceFreeShipping || !order.shippingPrice || order.shippingPrice->toDouble() == 0;
  // Decided by the shipping type and the commune alone, not by whether a centre was found:
  // stopDeskId can be empty while this is true.
  request.isStopDesk = mouzaia || order.shippingType == quelva::ShippingType::pickup ||
                       order.shippingType == quelva::ShippingType::store;
  request.stopDeskId = centre;
  request.stateCode = wilayaCode;
  request.cityCode = communeCode;
  co_return request;
}

QCoro::Task<QList<YalidineBulkOrderState>> initializeOrderStatesWithCityMatching(
    QList<quelva::Order> orders, quelva::Store store, quelva::YalidineDeliveryIntegration integration,
    quelva::HttpClient& http) {
  constexpr qsizetype kBatch = 5;
  QList<YalidineBulkOrderState> rows;
  rows.reserve(orders.size());
  // Limits how many builds run together: 12 orders go as 5, 5 and 2, and a batch starts only when
  // the one before has fully ended. The rows come out in the order of `orders`.
  for (qsizetype start = 0; start < orders.size(); start += kBatch) {
    const qsizetype end = std::min(start + kBatch, orders.size());
    // Tasks start at once; each is awaited to its end, a failure included,
    // so that no build outlives the preparation.
    std::vector<QCoro::Task<quelva::YalidineOrderCreateRequest>> builds;
    for (qsizetype i = start; i < end; ++i)
      builds.push_back(buildDefaultYalidineRequest(orders.at(i), store, integration, http, true));
    // Holds the first failure in list order, not in time. The order is found from both indexes: in
    // the second batch start is 5, so k = 2 names orders.at(7).
    std::exception_ptr failure;
    QList<quelva::YalidineOrderCreateRequest> requests;
    for (qsizetype k = 0; k < qsizetype(builds.size()); ++k) {
      try {
        quelva::YalidineOrderCreateRequest request = co_await std::move(builds[size_t(k)]);
        requests.append(request);
      } catch (...) {
        // The merchant reads which order stopped the preparation.
        if (!failure)
          failure = std::make_exception_ptr(DispatchPreparationError(orders.at(start + k).id, std::current_exception()));
      }
    }
    // Must come before the rows are built: a failed build adds no request, so `requests` would be
    // shorter than the batch and i - start would point at the wrong one. Rows of earlier batches
    // are discarded too.
    if (failure) std::rethrow_exception(failure);
    for (qsizetype i = start; i < end; ++i) {
      YalidineBulkOrderState row{orders.at(i), requests.at(i - start), std::nullopt, false, false};
      rows.append(row);
    }
  }
  co_return rows;
}

// The base is initialized first, so the message reads the id and the cause before they are moved
// into the members.
DispatchPreparationError::DispatchPreparationError(QString orderId, std::exception_ptr cause)
    : std::runtime_error("preparing the order " + orderId.toStdString() + " failed: " +
                         errorLogText(cause).toStdString()),
      orderId_(std::move(orderId)),
      cause_(std::move(cause)) {}

// Rethrows to learn the type. A preparation error shows the order id and the text of its cause, as
// in "A12: ..."; other errors show their own text with no id.
QString dispatchPreparationFailureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const DispatchPreparationError& failure) {
    return failure.orderId() + QStringLiteral(": ") + errorText(failure.cause());
  } catch (...) {
    return errorText(error);
  }
}

}  // namespace ravureda
