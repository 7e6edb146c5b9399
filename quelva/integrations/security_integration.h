#pragma once
// Order protection of a store: the platform checks and limits incoming orders;
// the client only keeps the settings.
#include "quelva/core/record.h"

namespace quelva {

struct SecurityIntegrationFrontendProtection {
  bool active = false;

  QUELVA_RECORD(SecurityIntegrationFrontendProtection, QF(active).orDefault())
};

struct SecurityIntegrationBackendProtection {
  bool active = false;
  std::optional<qint64> phoneTtl;  // seconds a repeated phone number stays paused
  std::optional<qint64> ipTtl;     // seconds a repeated IP address stays paused
  bool blockDirectOrders = false;
  bool adsOnlyMode = false;

  QUELVA_RECORD(SecurityIntegrationBackendProtection, QF(active).orDefault(), QF(phoneTtl), QF(ipTtl),
                QF(blockDirectOrders).orDefault(), QF(adsOnlyMode).orDefault())
};

struct SecurityIntegrationOrdersProtection {
  std::optional<SecurityIntegrationFrontendProtection> frontend;
  std::optional<SecurityIntegrationBackendProtection> backend;

  QUELVA_RECORD(SecurityIntegrationOrdersProtection, QF(frontend), QF(backend))
};

struct SecurityIntegration {
  std::optional<QString> key;  // the store's id when the settings create it
  bool active = true;          // on when absent, unlike its two protections
  // Not edited by any screen: read with the store and carried into every copy.
  std::optional<qint64> ordersRateLimit;
  std::optional<qint64> ordersRateLimitDuration;
  std::optional<bool> hideProducts;
  std::optional<SecurityIntegrationOrdersProtection> orders;
  JsonObject metadata;

  QUELVA_RECORD(SecurityIntegration, QF(key), QF(active).orDefault(), QF(ordersRateLimit),
                QF(ordersRateLimitDuration), QF(hideProducts), QF(orders), QF(metadata).orDefault())
};

}  // namespace quelva
