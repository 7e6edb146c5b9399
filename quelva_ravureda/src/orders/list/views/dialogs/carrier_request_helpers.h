#pragma once
// What the carriers' default requests share: the country an order's address
// is looked up in, the platform's communes of a wilaya, and the reading of
// the platform's commune metadata ("v1_city_index", the carriers' id lists).

#include "quelva/places/state.h"

#include <qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelva {
class HttpClient;
struct Order;
struct Store;
}  // namespace quelva

namespace ravureda {

// The order's shipping country in upper case (an empty one stays empty);
// without one the store's selected country; else "DZ".
[[nodiscard]] QString carrierLookupCountry(const quelva::Order& order, const quelva::Store& store);

// GET "/cities" of the platform client `http` with exactly countryCode and
// stateCode; failures pass to the caller.
QCoro::Task<QList<quelva::places::City>> listCarrierCities(quelva::HttpClient& http, QString countryCode,
                                                           QString stateCode);
// GET "/states" with countryCode and code.
QCoro::Task<QList<quelva::places::State>> listCarrierStates(quelva::HttpClient& http, QString countryCode,
                                                            QString code);

// A metadata value as the text the carriers compare: a text as it is, a
// whole number in decimal; none for anything else.
[[nodiscard]] std::optional<QString> carrierIdText(const quelva::Json& value);
// The city's "v1_city_index" as text, or none.
[[nodiscard]] std::optional<QString> cityIndexText(const quelva::places::City& city);
// metadata[carrier][key] as a list of id texts; numbers and texts are
// read, anything else (no map, no list, other items) gives none of them.
[[nodiscard]] QStringList carrierIdList(const quelva::JsonObject& metadata, const QString& carrier,
                                        const QString& key);

// metadata[carrier] under the first of `keys` that reads as by
// carrierIdText (a number as its decimal text); none when no key does.
[[nodiscard]] std::optional<QString> carrierIdOf(const quelva::JsonObject& metadata, const QString& carrier,
                                                 const QStringList& keys);

enum class CityMatch { indexThenName, nameOnly };

// The platform commune an order's commune text stands for: (with
// indexThenName) a text that reads as a whole number n >= 1 gives the first
// city whose index is n - 1; else the first whose name equals it ignoring
// case; else the first city. Index of the city in `cities`, none only when
// `cities` is empty.
[[nodiscard]] std::optional<qsizetype> matchCarrierCity(const QList<quelva::places::City>& cities,
                                                        const QString& communeText,
                                                        CityMatch match = CityMatch::indexThenName);

// The commune text read as a whole number of 1 or more, else none.
[[nodiscard]] std::optional<qint64> communeNumberOf(const QString& communeText);

}  // namespace ravureda
