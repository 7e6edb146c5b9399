/*
 * Hands the page registry one factory per stores screen; each runs when its page is requested and
 * returns a new widget under the request's parent. The factories carry their own copy of the
 * services, so the caller's struct may go after registration, but the objects its pointers name
 * must still be there when a page is built.
 */
#include "quelva_ravureda/src/stores/views/stores_pages.h"

#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/overview/store_overview_bloc.h"
#include "quelva_ravureda/src/stores/views/invite_acceptance_view.h"
#include "quelva_ravureda/src/stores/views/overview.h"
#include "quelva_ravureda/src/stores/views/reravuza_stores_view.h"

namespace ravureda {

void registerStoresPages(PageRegistry& pages, const StoresViewServices& services) {
  pages.registerPage(QStringLiteral("ReravuzaStores"), [services](const PageRequest& request) {
    return new ReravuzaStores(services, request.arguments.value(QStringLiteral("showCreateStore")).toBool(),
                              request.parent);
  });
  pages.registerPage(QStringLiteral("InviteAcceptanceView"), [services](const PageRequest& request) {
    // An argument that was not given is an invalid QVariant and becomes nullopt; a token given as
    // an empty string stays present and empty.
    const QVariant token = request.arguments.value(QStringLiteral("token"));
    return new InviteAcceptanceView(services, request.arguments.value(QStringLiteral("storeId")).toString(),
                                    request.arguments.value(QStringLiteral("inviteId")).toString(),
                                    token.isValid() ? std::optional<QString>(token.toString()) : std::nullopt,
                                    request.parent);
  });
  pages.registerPage(QStringLiteral("StoreOverview"), [services](const PageRequest& request) {
    StoresViewSource* source = services.source;
    auto* overview = new StoreOverviewBloc(*services.stores, request.match.pathParameter(QStringLiteral("storeId")),
                                           [source](const quelva::StoreSummary& summary) { source->setSummary(summary); });
    auto* page = new StoreOverview(services, *overview, request.parent);
    // The page takes the bloc by reference, so the bloc is made first and then given to the page,
    // which deletes it with itself.
    overview->setParent(page);
    return page;
  });
}

}  // namespace ravureda
