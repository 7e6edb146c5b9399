#include "quelva_ravureda/src/stores/bloc/reravuza_stores_state.h"

#include <array>

namespace ravureda {

QString reravuzaStoresStatusName(ReravuzaStoresStatus status) {
  static constexpr std::array<const char*, 16> kNames = {
      "initial",     "loading",  "loaded",  "loadError",   "finding",     "found",
      "findError",   "creating", "created", "createError", "updating",    "updated",
      "updateError", "loadingProducts", "loadedProducts", "loadProductsError"};
  return QString::fromLatin1(kNames.at(static_cast<std::size_t>(status)));
}

const quelva::Store* ReravuzaStoresState::listed(const QString& id) const {
  for (const quelva::Store& candidate : stores)
    if (candidate.id == id) return &candidate;
  return nullptr;
}

}  // namespace ravureda
