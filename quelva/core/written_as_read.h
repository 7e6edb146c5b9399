#pragma once
// Writing records back as they were read. A record read from the platform
// remembers which keys its object held; inside writtenAsRead, a declared
// member that the object read did not hold at all, and that the program left
// empty, is left out of the write rather than written as null: another
// client's entry without "ordersRateLimit" stays without it, while a member
// read as null, or emptied by the program, is still written as null. Outside
// it, every writer gives every member it declares, as records always do. The
// store's integrations are written so (storeIntegrationsToJson): they
// replace the stored container whole.

#include "quelva/core/json.h"

#include <functional>

namespace quelva::record {

// What `write` gives, its records written as they were read.
[[nodiscard]] Json writtenAsRead(const std::function<Json()>& write);

}  // namespace quelva::record
