/*
 * Answers from live state: each call reads the router, the stores bloc, the theme or the zoom as
 * it stands then, and nothing is cached here. A font already handed out therefore keeps its old
 * zoom, and a caller asks again after a change.
 */
#include "quelva_ravureda/src/stores/views/store_shell_context.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QFont>

namespace ravureda {

QString StoreShellContext::routePattern() const { return router.currentMatch().pattern; }

QString StoreShellContext::routePath() const { return router.currentMatch().location.path; }

QString StoreShellContext::currentStoreId() const {
  const auto& store = stores.state().store;
  return store ? store->id : QString();
}

QFont storeViewFont(double size, int weight) {
  // A copy of the theme's style, so setting size and weight leaves the shared theme as it was.
  TextStyle style = currentTheme().textTheme.bodyMedium;
  style.size = size;
  style.weight = weight;
  return style.font(UiScale::instance().zoom());
}

}  // namespace ravureda
