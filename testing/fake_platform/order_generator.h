#pragma once
// Many orders for one store, made from the sample orders, for benchmarks and
// for trying the orders screen with a store the size of a busy merchant's.

#include "testing/fake_platform/http_message.h"

#include <QString>

namespace fake_platform {

class FakePlatform;

// Adds `count` orders to `storeId` ("ord_gen_<storeId>_<n>"), one to three
// hours apart going back from now, with statuses, names and phones varied.
// Returns how many were added (0 for an unknown store).
int addGeneratedOrders(FakePlatform& platform, const QString& storeId, int count);

// The realtime channel of a store's orders and the message of one change.
[[nodiscard]] QString storeOrdersChannelOf(const QString& storeId);
void pushOrderEvent(FakePlatform& platform, const char* event, const Json& order);

}  // namespace fake_platform
