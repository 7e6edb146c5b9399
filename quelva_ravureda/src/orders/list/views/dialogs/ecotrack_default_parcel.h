#pragma once
// The carrier-neutral parcel every Ecotrack send starts from, filled from an
// order of the open store.

#include "quelva/integrations/delivery/parcel.h"

#include <qcorotask.h>

#include <optional>

namespace quelva {
class HttpClient;
struct Order;
struct Store;
}  // namespace quelva

namespace ravureda {

// Never fails on the order's content: the commune label comes from the
// built-in commune table for a numeric Algerian commune, else from the
// platform's communes of the wilaya, else stays empty. Asks the platform
// (through `http`) only when the table has no answer.
QCoro::Task<quelva::ParcelCreate> buildDefaultParcelCreateRequest(quelva::Order order, quelva::Store store,
                                                                  quelva::HttpClient& http);

// The same request where the platform is not asked (the table names the
// commune, or the order has no state or city), built at once without a
// copy of the order or the store: a bulk send builds a thousand. None where
// the platform must be asked.
std::optional<quelva::ParcelCreate> defaultParcelCreateRequestFromTable(const quelva::Order& order,
                                                                        const quelva::Store& store);

}  // namespace ravureda
