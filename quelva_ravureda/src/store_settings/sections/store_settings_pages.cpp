/*
 * Registers the store settings index and the single-topic settings pages with the page registry,
 * each under a name that is also its class name. What is registered is a builder, which runs when
 * a router asks for the page: it copies the shared services, ties `back` (and `push` for the
 * index) to the router of that request, and creates the page under the request's parent. Pages
 * that need more than the shared services get it as extra constructor arguments, such as a factory
 * for their state holder or the clipboard.
 */
#include "quelva_ravureda/src/store_settings/sections/store_settings_pages.h"

#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/store_settings/sections/branches_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/colors_settings_view.h"
#include "quelva_ravureda/src/store_settings/custom_domain_bloc.h"
#include "quelva_ravureda/src/store_settings/sections/contacts_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/domain_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/images_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/custom_labels_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/custom_statuses_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/location_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/members_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/subdomain_settings_view.h"
#include "quelva_ravureda/src/store_settings/categories_settings_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/abandoned_carts_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/api_keys_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/categories_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/delete_store_settings_view.h"

#include <QPointer>

namespace ravureda {

namespace {

// `extra` goes to the page's constructor after the store id.
template <typename Page, typename... Extra>
void registerStoreSettingsPage(PageRegistry& pages, const char* name, const SettingsPageServices& services,
                               Extra... extra) {
  // The builder keeps its own copies of `services` and `extra`, since it runs long after this call
  // has returned. It copies `services` again for each page, so that two pages shown by different
  // routers don't share one `back`.
  pages.registerPage(QString::fromLatin1(name), [services, extra...](const PageRequest& request) -> QWidget* {
    SettingsPageServices mine = services;
    QPointer<Router> router(request.router);
    mine.back = [router] {
      if (router && router->canPop()) router->pop();
    };
    // A request without "storeId" gives an invalid QVariant, whose toString() is empty, so the
    // page is then built with an empty store id.
    return new Page(std::move(mine), request.arguments.value(QStringLiteral("storeId")).toString(), extra...,
                    request.parent);
  });
}

}  // namespace

void registerStoreSettingsPages(PageRegistry& pages, SettingsPageServices services, StoreSettingsIndexServices index,
                                quelva::CategoryRepository& categoryRepository) {
  // These three replace whatever the caller put in `index`, so the index and the topic pages work
  // on the same holder, saver and launcher. They must be set before the lambda below copies
  // `index`; a later change would not reach the pages.
  index.stores = services.stores;
  index.saver = services.saver;
  index.urls = services.urls;
  pages.registerPage(QStringLiteral("StoreSettingsIndexPage"), [index](const PageRequest& request) -> QWidget* {
    StoreSettingsIndexServices mine = index;
    QPointer<Router> router(request.router);
    // The QPointer turns null when the router is deleted, so a page that outlives its router has a
    // `back` that does nothing. It also does nothing when the router has no page to go back to.
    mine.back = [router] {
      if (router && router->canPop()) router->pop();
    };
    mine.push = [router](const QString& location) {
      if (router) router->push(location);
    };
    return new StoreSettingsIndexPage(std::move(mine), request.parent);
  });
  registerStoreSettingsPage<ContactsSettingsView>(pages, "ContactsSettingsView", services);
  registerStoreSettingsPage<BranchesSettingsView>(pages, "BranchesSettingsView", services);
  registerStoreSettingsPage<ColorsSettingsView>(pages, "ColorsSettingsView", services);
  registerStoreSettingsPage<SubdomainSettingsView>(pages, "SubdomainSettingsView", services);
  registerStoreSettingsPage<LocationSettingsView>(pages, "LocationSettingsView", services);
  registerStoreSettingsPage<ImagesSettingsView>(pages, "ImagesSettingsView", services);
  DomainSettingsServices domain;
  domain.clipboard = &nativeClipboard();
  // The two pointers are copied now but dereferenced when a page asks for its holder, so what they
  // point to must still exist at that time. Each call makes a new holder for the given store,
  // owned by the caller.
  domain.holders = [stores = services.stores, repository = services.repository](const QString& storeId) {
    return std::make_unique<CustomDomainBloc>(*repository, *stores, storeId);
  };
  registerStoreSettingsPage<DomainSettingsView>(pages, "DomainSettingsView", services, domain);
  registerStoreSettingsPage<MembersSettingsView>(pages, "MembersSettingsView", services);
  registerStoreSettingsPage<CustomStatusesSettingsView>(pages, "CustomStatusesSettingsView", services);
  registerStoreSettingsPage<CustomLabelsSettingsView>(pages, "CustomLabelsSettingsView", services);
  CategoriesSettingsServices categories;
  // The reference capture is bound to the caller's repository, not to this function's parameter,
  // so it stays valid after the return for as long as that repository lives.
  categories.holders = [&categoryRepository](const QString& storeId) {
    return std::make_unique<CategoriesSettingsCubit>(categoryRepository, storeId);
  };
  registerStoreSettingsPage<CategoriesSettingsView>(pages, "CategoriesSettingsView", services, categories);
  registerStoreSettingsPage<AbandonedCartsSettingsView>(pages, "AbandonedCartsSettingsView", services);
  // The clipboard's address is taken once, here, and handed to each page built later as the
  // argument after the store id.
  registerStoreSettingsPage<ApiKeysSettingsView>(pages, "ApiKeysSettingsView", services, &nativeClipboard());
  registerStoreSettingsPage<DeleteStoreSettingsView>(pages, "DeleteStoreSettingsView", services);
}

}  // namespace ravureda
