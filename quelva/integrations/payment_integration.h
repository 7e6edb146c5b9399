#pragma once
// The payment methods a store's storefront offers, with the credentials the
// platform takes payments with. The credentials are the merchant's own.
#include "quelva/core/record.h"

namespace quelva {

// The remote configuration has a PaymentMethodConfig of its own (the wallet
// top-up methods); this one is a store's payment method and shares only the name.
namespace integrations {

struct PaymentMethodConfig {
  QString id;  // "chargily", "stripe", "paypal", ...
  QString name;
  bool active = true;
  std::optional<QString> apiKey;
  std::optional<QString> clientId;
  std::optional<QString> clientSecret;
  JsonObject metadata;

  QUELVA_RECORD(PaymentMethodConfig, QF(id), QF(name), QF(active).orDefault(), QF(apiKey).credential(),
                QF(clientId).credential(), QF(clientSecret).credential(), QF(metadata).orDefault())
};

}  // namespace integrations

struct PaymentIntegration {
  bool active = true;
  QList<integrations::PaymentMethodConfig> methods;  // in the merchant's order
  // The method of a product that names none of its own; null: no default.
  std::optional<QString> defaultMethod;
  JsonObject metadata;

  QUELVA_RECORD(PaymentIntegration, QF(active).orDefault(), QF(methods).orDefault(), QF(defaultMethod),
                QF(metadata).orDefault())
};

}  // namespace quelva
