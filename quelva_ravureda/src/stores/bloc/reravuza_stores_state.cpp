/*
 * Supplies the text side of the stores state: a log-style name for each status, a lookup of a
 * listed store, and the sentence for the last failure.
 */
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_state.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"

#include <array>

namespace ravureda {

QString reravuzaStoresStatusName(ReravuzaStoresStatus status) {
  // Indexed by the enumerator's value, so the order must match the enum: loadError is 3 and gives
  // kNames[3], "loadError". An enumerator added without a name here makes at() throw.
  static constexpr std::array<const char*, 16> kNames = {
      "initial",     "loading",  "loaded",  "loadError",   "finding",     "found",
      "findError",   "creating", "created", "createError", "updating",    "updated",
      "updateError", "loadingProducts", "loadedProducts", "loadProductsError"};
  return QString::fromLatin1(kNames.at(static_cast<std::size_t>(status)));
}

// The pointer leads into this state's own list, so it must not outlive the state or a change to
// the list; null when no id matches.
const quelva::Store* ReravuzaStoresState::listed(const QString& id) const {
  for (const quelva::Store& candidate : stores)
    if (candidate.id == id) return &candidate;
  return nullptr;
}

std::optional<QString> ReravuzaStoresState::errorMessage(const Translations& texts) const {
  if (!failure) return std::nullopt;
  // The platform's messages win over the failed step's fixed text, but only while failure is set
  // too.
  if (error) return error->messages().join(QStringLiteral(", "));
  const auto& views = texts.app().stores().views();
  switch (*failure) {
    case ReravuzaStoresFailure::loadStores: return views.failedToLoadStores();
    case ReravuzaStoresFailure::loadStore: return views.failedToLoadStore();
    case ReravuzaStoresFailure::refreshStore: return views.failedToRefreshStore();
  }
  return std::nullopt;
}

}  // namespace ravureda
