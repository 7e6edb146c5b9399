#pragma once
// The ZR Express parcel filled from an order of the open store, with the
// commune and its ZR Express territory ids found among the platform's
// communes.

#include "quelva/integrations/zrexpress/zrexpress_records.h"

#include <qcorotask.h>

#include <QString>

#include <optional>

namespace quelva {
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
                                                                               quelva::Store store);

}  // namespace ravureda
