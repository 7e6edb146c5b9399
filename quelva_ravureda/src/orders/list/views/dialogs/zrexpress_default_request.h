#pragma once
// The ZR Express parcel filled from an order of the open store: for the
// send panel with the commune and its ZR Express territory ids found among
// the platform's communes, for the bulk send from the order and the
// built-in tables alone.

#include "quelva/integrations/zrexpress/zrexpress_records.h"

#include <qcorotask.h>

#include <QString>

#include <optional>

namespace quelva {
class HttpClient;
struct Order;
struct Store;
}  // namespace quelva

namespace ravureda {

// Blanks removed; a leading "0" becomes "+213", a leading "+" stays, any
// other number gets "+213" in front; empty for no phone.
[[nodiscard]] QString formatZrexpressPhone(const std::optional<QString>& phone);

// Never fails on the city lookup: when the platform's communes cannot be
// read, a numeric Algerian commune takes its name from the built-in table.
QCoro::Task<quelva::ZrexpressParcelCreateRequest> buildDefaultZrexpressRequest(quelva::Order order,
                                                                               quelva::Store store,
                                                                               quelva::HttpClient& http);

// Nothing is looked up: no territory ids, office or second phone. The
// state code is the state's digits padded to two ("00" for none), the city
// code the city as typed; a numeric commune of a given state is named from
// the built-in table, the district is the wilaya's Arabic name, the postal
// code the state code and "000" when the order has a country.
[[nodiscard]] quelva::ZrexpressParcelCreateRequest buildBulkZrexpressRequest(const quelva::Order& order);

}  // namespace ravureda
