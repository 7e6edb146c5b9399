#pragma once
// The sample stores as some tests need them: without entries that the
// sample data gives them (a store before its first carrier connection, say).

#include "testing/fake_platform/fake_platform.h"

#include <QString>

#include <initializer_list>

namespace test_support {

// Takes `keys` out of the stored store's integrations.
inline void dropStoreIntegrations(fake_platform::FakePlatform& platform, const QString& storeId,
                                  std::initializer_list<const char*> keys) {
  fake_platform::Json record = platform.record(fake_platform::FakePlatform::kStores, storeId);
  for (const char* key : keys) record["integrations"].erase(key);
  platform.putRecord(fake_platform::FakePlatform::kStores, record);
}

// Every carrier entry.
inline void dropStoreCarriers(fake_platform::FakePlatform& platform, const QString& storeId) {
  dropStoreIntegrations(platform, storeId,
                        {"yalidine", "ecotrack", "ecomanager", "procolis", "noest", "orderdz", "zimou", "zrexpress",
                         "maystroDelivery"});
}

}  // namespace test_support
