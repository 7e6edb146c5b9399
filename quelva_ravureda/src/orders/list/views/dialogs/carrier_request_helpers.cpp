/*
 * Settles which country, state and city a carrier request refers to, and reduces loosely typed ids
 * to text so that they can be compared. The metadata readers go through carrierIdText, so the
 * number 15, the real 15.0 and the text "15" count as the same id. matchCarrierCity builds on them
 * to choose a city from a fetched list, falling back step by step. Nothing here keeps state, and
 * only the two list calls suspend.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_request_helpers.h"

#include "quelva/orders/order.h"
#include "quelva/places/place_repositories.h"
#include "quelva/stores/store.h"

#include <cmath>

namespace ravureda {

QString carrierLookupCountry(const quelva::Order& order, const quelva::Store& store) {
  if (order.shippingCountry) return order.shippingCountry->toUpper();
  if (store.configs && store.configs->selectedCountry) return store.configs->selectedCountry->toUpper();
  return QStringLiteral("DZ");
}

// The two texts are taken by value, so they live in the coroutine's frame across the wait; `http`
// is only a reference and must outlive it.
QCoro::Task<QList<quelva::places::City>> listCarrierCities(quelva::HttpClient& http, QString countryCode,
                                                           QString stateCode) {
  quelva::ListOptions options;
  options.params = quelva::Json::object();
  options.params.set(QStringLiteral("countryCode"), countryCode);
  options.params.set(QStringLiteral("stateCode"), stateCode);
  quelva::CityRepository repository(http);
  const quelva::ListResponse<quelva::places::City> reply = co_await repository.list(options);
  QList<quelva::places::City> cities = reply.data;
  co_return cities;
}

QCoro::Task<QList<quelva::places::State>> listCarrierStates(quelva::HttpClient& http, QString countryCode,
                                                            QString code) {
  quelva::ListOptions options;
  options.params = quelva::Json::object();
  options.params.set(QStringLiteral("countryCode"), countryCode);
  options.params.set(QStringLiteral("code"), code);
  quelva::StateRepository repository(http);
  const quelva::ListResponse<quelva::places::State> reply = co_await repository.list(options);
  QList<quelva::places::State> states = reply.data;
  co_return states;
}

std::optional<QString> carrierIdText(const quelva::Json& value) {
  if (value.isString()) return value.toString();
  if (value.isInteger()) return QString::number(value.toInt());
  if (value.isReal()) {
    // Infinity equals its own truncation, so isfinite has to rule it out. 7.0 gives "7", while 7.5
    // gives none instead of being cut to 7.
    const double number = value.toDouble();
    if (std::isfinite(number) && number == std::trunc(number)) return QString::number(static_cast<qint64>(number));
  }
  return std::nullopt;
}

std::optional<QString> cityIndexText(const quelva::places::City& city) {
  if (!city.metadata.contains(QStringLiteral("v1_city_index"))) return std::nullopt;
  return carrierIdText(city.metadata.value(QStringLiteral("v1_city_index")));
}

QStringList carrierIdList(const quelva::JsonObject& metadata, const QString& carrier, const QString& key) {
  const quelva::Json entry = metadata.value(carrier);
  if (!entry.isObject()) return {};
  const quelva::Json list = entry.value(key);
  QStringList ids;
  if (!list.isArray()) return ids;
  // Unreadable items are skipped without a placeholder, so positions can shift: 4, null, 9 gives
  // "4", "9".
  for (qsizetype i = 0; i < list.size(); ++i)
    if (std::optional<QString> id = carrierIdText(list.at(i))) ids << *id;
  return ids;
}

std::optional<QString> carrierIdOf(const quelva::JsonObject& metadata, const QString& carrier,
                                   const QStringList& keys) {
  const quelva::Json entry = metadata.value(carrier);
  if (!entry.isObject()) return std::nullopt;
  // The order of `keys` is their priority: a value that does not read passes the turn to the next
  // key.
  for (const QString& key : keys) {
    if (std::optional<QString> id = carrierIdText(entry.value(key))) return id;
  }
  return std::nullopt;
}

std::optional<qint64> communeNumberOf(const QString& communeText) {
  bool ok = false;
  const qint64 number = communeText.toLongLong(&ok);
  if (!ok || number < 1) return std::nullopt;
  return number;
}

std::optional<qsizetype> matchCarrierCity(const QList<quelva::places::City>& cities, const QString& communeText,
                                          CityMatch match) {
  if (cities.isEmpty()) return std::nullopt;
  const std::optional<qint64> number =
      match == CityMatch::indexThenName ? communeNumberOf(communeText) : std::optional<qint64>();
  if (number) {
    // The commune text counts from 1 and the index from 0, so "16" looks for index "15". A number
    // that no city carries falls through to the name comparison.
    const QString wanted = QString::number(*number - 1);
    for (qsizetype i = 0; i < cities.size(); ++i)
      if (cityIndexText(cities[i]) == wanted) return i;
  }
  const QString lower = communeText.toLower();
  for (qsizetype i = 0; i < cities.size(); ++i)
    if (cities[i].name.toLower() == lower) return i;
  // A fallback, not a match: the caller cannot tell it from a true hit on the first city.
  return 0;
}

}  // namespace ravureda
