#pragma once
// The carrier-neutral parcel every Ecotrack send starts from, filled from an
// order of the open store.

#include "quelva/integrations/delivery/parcel.h"

#include <qcorotask.h>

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

}  // namespace ravureda
