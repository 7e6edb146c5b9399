/*
 * Derives a store's public address, picture, selected currency and storefront API key from its
 * record. The address and the key share one process-wide storefront domain, so it must be set
 * before either is computed; results already handed out do not follow a later change.
 */
#include "quelva/stores/store_extensions.h"

#include <QByteArray>

#include <algorithm>

namespace quelva {

namespace {

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of other units.
QString& storefrontDomainValue() {
  static QString value = QStringLiteral("ravureda.store");
  return value;
}

// The storefront reads the key back through the inverse of this table: each
// character of the base64url alphabet moves 29 places along it; "=" stays.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kShift = 29;

// "A" (0) becomes "d" (29), and "_" (63) wraps to "c" (92 % 64 = 28). The end stops at 64 to leave
// out the terminating NUL.
char mapped(char c) {
  const char* end = kAlphabet + 64;
  const char* found = std::find(kAlphabet, end, c);
  if (found == end) return c;
  return kAlphabet[(found - kAlphabet + kShift) % 64];
}

bool hasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

}  // namespace

const QString& storefrontDomain() { return storefrontDomainValue(); }
void setStorefrontDomain(QString domain) { storefrontDomainValue() = std::move(domain); }

QString getPublicUrl(const Store& store, bool ignoreDomain, const QString& path) {
  if (!ignoreDomain && store.domain && !store.domain->name.isEmpty())
    return QStringLiteral("https://") + store.domain->name + path;
  return QStringLiteral("https://") + store.slug + u'.' + storefrontDomain() + path;
}

std::optional<QString> iconOrLogoONull(const Store& store) {
  if (hasText(store.iconUrl)) return store.iconUrl;
  if (hasText(store.logoUrl)) return store.logoUrl;
  return std::nullopt;
}

std::optional<StoreCurrencyConfig> getCurrency(const Store& store) {
  // Without settings or a selection there is no currency, even if some are offered; a selected
  // code missing from the list also gives none.
  if (!store.configs || !store.configs->selectedCurrency) return std::nullopt;
  for (const StoreCurrencyConfig& currency : store.configs->currencies)
    if (currency.code == *store.configs->selectedCurrency) return currency;
  return std::nullopt;
}

QString getCurrencySymbol(const Store& store) {
  const auto currency = getCurrency(store);
  return currency ? currency->symbol : QString();
}

QString getApiKey(const Store& store) {
  // A domain record decides the host even when its name is empty.
  const QString host = store.domain ? store.domain->name : store.slug + u'.' + storefrontDomain();
  // Lower-casing comes before encoding because base64 is case-sensitive: ids or hosts differing
  // only in case give the same key.
  const QByteArray joined = (store.id + u':' + host).toLower().toUtf8();
  QByteArray encoded = joined.toBase64(QByteArray::Base64UrlEncoding);
  // Any "=" padding moves to the front here and stays there, since mapped leaves it alone.
  std::reverse(encoded.begin(), encoded.end());
  for (char& c : encoded) c = mapped(c);
  return QString::fromLatin1(encoded);
}

}  // namespace quelva
