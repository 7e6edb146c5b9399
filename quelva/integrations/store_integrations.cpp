#include "quelva/integrations/store_integrations.h"

#include "quelva/core/record_codec.h"
#include "quelva/core/written_as_read.h"

namespace quelva {

StoreIntegrations storeIntegrationsFromJson(const Json& value) {
  if (value.isNull()) return {};
  return StoreIntegrations::fromJson(value);
}

std::optional<StoreIntegrations> storeIntegrationsFromJsonNullable(const Json& value) {
  if (value.isNull()) return std::nullopt;
  return StoreIntegrations::fromJson(value);
}

Json storeIntegrationsToJson(const StoreIntegrations& integrations) {
  // The container replaces the stored one whole: each entry read goes back
  // as it was read but for what the program changed.
  return record::dropNullMembers(record::writtenAsRead([&] { return integrations.toJson(); }));
}

Json storeIntegrationsToJson(const std::optional<StoreIntegrations>& integrations) {
  if (!integrations) return Json();
  return storeIntegrationsToJson(*integrations);
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(StoreIntegrations)
// Its entries replace the stored ones whole.
QUELVA_WRITTEN_AS_READ(StoreIntegrations)

}  // namespace quelva
