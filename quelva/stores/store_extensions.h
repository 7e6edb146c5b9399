#pragma once
// What every store screen asks of a store: its public address, the picture
// that stands for it, its selected currency and its storefront API key.
#include "quelva/stores/store.h"

#include <QString>

#include <optional>

namespace quelva {

// The domain under which every store is served at the subdomain of its slug;
// a setting of the deployment, set at start before any address is built.
[[nodiscard]] const QString& storefrontDomain();
void setStorefrontDomain(QString domain);

// "https://" and the custom domain when there is one with a name (unless
// ignoreDomain), else the slug's subdomain; `path` is appended as given.
[[nodiscard]] QString getPublicUrl(const Store& store, bool ignoreDomain = false, const QString& path = {});
// The icon, else the logo; empty texts count as none.
[[nodiscard]] std::optional<QString> iconOrLogoONull(const Store& store);
// The first offered currency whose code is the selected one.
[[nodiscard]] std::optional<StoreCurrencyConfig> getCurrency(const Store& store);
// The selected currency's symbol, or "" (there is no default currency).
[[nodiscard]] QString getCurrencySymbol(const Store& store);
// Computed afresh from the store's id and host on every call; never stored.
[[nodiscard]] QString getApiKey(const Store& store);

}  // namespace quelva
