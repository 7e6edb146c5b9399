#include "quelva_ravureda/src/stores/views/store_shell_context.h"

#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

namespace ravureda {

QString StoreShellContext::routePattern() const { return router.currentMatch().pattern; }

QString StoreShellContext::routePath() const { return router.currentMatch().location.path; }

QString StoreShellContext::currentStoreId() const {
  const auto& store = stores.state().store;
  return store ? store->id : QString();
}

}  // namespace ravureda
