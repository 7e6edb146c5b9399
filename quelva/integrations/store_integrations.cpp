#include "quelva/integrations/store_integrations.h"

#include "quelva/core/record_codec.h"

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
  return record::dropNullMembers(integrations.toJson());
}

Json storeIntegrationsToJson(const std::optional<StoreIntegrations>& integrations) {
  if (!integrations) return Json();
  return storeIntegrationsToJson(*integrations);
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(StoreIntegrations)

}  // namespace quelva
