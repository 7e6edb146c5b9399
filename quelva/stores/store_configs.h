#pragma once
// A store's regional and workflow settings: offered currencies, languages and
// countries with the selected ones, and the store's own order statuses.
#include "quelva/core/record.h"
#include "quelva/orders/order_status.h"

namespace quelva {

struct StoreCurrencyConfig {
  QString code;
  QString symbol;
  int precision = 0;
  // Kept exactly as read: 1 stays an integer, 1.5 a real.
  Number rate;

  QUELVA_RECORD(StoreCurrencyConfig, QF(code), QF(symbol), QF(precision), QF(rate))
};

struct StoreLanguageConfig {
  QString code;
  QString name;
  QString nativeName;
  bool rtl = false;

  QUELVA_RECORD(StoreLanguageConfig, QF(code), QF(name), QF(nativeName), QF(rtl).orDefault())
};

struct StoreCountryConfig {
  QString code;
  QString name;
  QString nativeName;

  QUELVA_RECORD(StoreCountryConfig, QF(code), QF(name), QF(nativeName))
};

struct CustomStatusMapping {
  QString name;
  std::optional<QString> code;
  // ARGB; null means the theme's primary colour.
  std::optional<qint64> color;
  bool enabled = true;
  // The linked system statuses; none falls back to a default.
  std::optional<OrderStatus> status;
  std::optional<DeliveryStatus> deliveryStatus;
  std::optional<PaymentStatus> paymentStatus;
  // References (trimmed code, else trimmed name) of the suggested next statuses.
  QStringList next;

  QUELVA_RECORD(CustomStatusMapping, QF(name), QF(code), QF(color), QF(enabled).orDefault(), QF(status),
                QF(deliveryStatus), QF(paymentStatus), QF(next).orDefault())
};

struct StoreConfigs {
  QList<StoreCurrencyConfig> currencies;
  std::optional<QString> selectedCurrency;
  QList<StoreLanguageConfig> languages;
  std::optional<QString> defaultLanguage;
  QList<StoreCountryConfig> countries;
  std::optional<QString> selectedCountry;
  QList<CustomStatusMapping> customStatusMappings;
  bool customStatusEnabled = false;

  QUELVA_RECORD(StoreConfigs, QF(currencies), QF(selectedCurrency), QF(languages).orDefault(),
                QF(defaultLanguage), QF(countries).orDefault(), QF(selectedCountry),
                QF(customStatusMappings).orDefault(), QF(customStatusEnabled).orDefault())
};

}  // namespace quelva
