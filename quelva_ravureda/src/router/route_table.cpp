/*
 * Builds the tree of routes the router matches against, pairing each path with a guard and, where
 * it has one, a function that chooses the page. Small factories make the common page functions and
 * set route flags; the named functions read path parameters, query parameters, the extra object or
 * the session. They run when a page is wanted, not while the table is built, and return a page
 * name with its arguments rather than a widget. Order among siblings is part of the behaviour, as
 * the first complete match wins.
 */
#include "quelva_ravureda/src/router/route_table.h"

#include "quelva_ravureda/src/router/route_guards.h"
#include "quelva_ravureda/src/router/router_session.h"

namespace ravureda {

// Router::resolve puts this name in front of the error text when loading a group fails, for
// example "media_routes: " and the cause.
QString routeGroupName(RouteGroup group) {
  // There is no default case, so a compiler that checks enum switches can point at a group added
  // without a name.
  switch (group) {
    case RouteGroup::Profile: return QStringLiteral("profile_routes");
    case RouteGroup::Partner: return QStringLiteral("partner_routes");
    case RouteGroup::Tools: return QStringLiteral("tools_routes");
    case RouteGroup::Statistics: return QStringLiteral("statistics_routes");
    case RouteGroup::Media: return QStringLiteral("media_routes");
    case RouteGroup::Settings: return QStringLiteral("settings_routes");
    case RouteGroup::Integration: return QStringLiteral("integration_routes");
    case RouteGroup::Shipping: return QStringLiteral("shipping_routes");
    case RouteGroup::Store: return QStringLiteral("store_routes");
    case RouteGroup::Pos: return QStringLiteral("pos_routes");
    case RouteGroup::ProductLandingPages: return QStringLiteral("product_landing_pages_routes");
  }
  // Reached only by a value that none of the cases names.
  return {};
}

namespace {

const QString kStoreId = QStringLiteral("storeId");
const QString kAiConsentGate = QStringLiteral("AiConsentGate");

// Sets the four parts that routes share and leaves group, gate, editor and the other flags at
// their defaults, for the wrappers below to fill in.
Route route(QString path, RouteGuard guard, RoutePage page, std::vector<Route> children = {}) {
  Route made;
  made.path = std::move(path);
  made.guard = std::move(guard);
  made.page = std::move(page);
  made.children = std::move(children);
  return made;
}

// The group is stored on this route alone. Children need not repeat it: resolve loads the group of
// every step in the chain, so /stores/s1/settings/images loads Settings through its parent.
Route groupRoute(RouteGroup group, QString path, RouteGuard guard, RoutePage page,
                 std::vector<Route> children = {}) {
  Route made = route(std::move(path), std::move(guard), std::move(page), std::move(children));
  made.group = group;
  return made;
}

// Takes the route by value and hands it back changed, so wrappers nest around a route expression.
// Only the outer route gets the gate; its children are left as they were.
Route gated(Route inner) {
  inner.gate = kAiConsentGate;
  return inner;
}

// A route whose page edits: leaving it and quitting ask about its drafts.
Route editor(Route inner) {
  // Like the gate, the flag does not reach children, so each editing child is wrapped itself:
  // report under :productId stays unmarked although its parent is an editor.
  inner.editor = true;
  return inner;
}

// A page without arguments.
RoutePage page(const char* name) {
  // The name is copied into a QString held by the closure, because the function is called long
  // after the table has been built.
  return [page = QString::fromLatin1(name)](const RouterSession&, const RouteMatch&) {
    return PageChoice{page, {}};
  };
}

// A page given the store id of the location.
RoutePage storePage(const char* name) {
  return [page = QString::fromLatin1(name)](const RouterSession&, const RouteMatch& match) {
    return PageChoice{page, {{kStoreId, match.pathParameter(kStoreId)}}};
  };
}

// A page given the store id and, when present, one more path parameter.
RoutePage storePageWith(const char* name, const char* parameter) {
  return [page = QString::fromLatin1(name), parameter = QString::fromLatin1(parameter)](
             const RouterSession&, const RouteMatch& match) {
    QVariantMap arguments{{kStoreId, match.pathParameter(kStoreId)}};
    // The parameter is left out rather than passed empty, so the page can tell "none" from a
    // value. For /stores/s1/shipping_methods/m4 the arguments are storeId s1 and shippingMethodId
    // m4; for the create route only storeId is given.
    if (match.pathParameters.contains(parameter)) arguments.insert(parameter, match.pathParameter(parameter));
    return PageChoice{page, arguments};
  };
}

// A page given one path parameter when the route has it.
RoutePage pageWith(const char* name, const char* parameter) {
  return [page = QString::fromLatin1(name), parameter = QString::fromLatin1(parameter)](
             const RouterSession&, const RouteMatch& match) {
    QVariantMap arguments;
    // The edit route of a page that also creates uses this, while its create route uses page():
    // with productId the view has a record to open, without it there is none.
    if (match.pathParameters.contains(parameter)) arguments.insert(parameter, match.pathParameter(parameter));
    return PageChoice{page, arguments};
  };
}

// Compares the exact stored type. A number would convert to a string through QVariant, and a
// canConvert test would let it through.
bool isString(const QVariant& value) { return value.typeId() == QMetaType::QString; }

// Copies the string values of `keys` from the extra map; a value of another
// kind is the caller's mistake.
void copyStrings(const QVariantMap& extra, std::initializer_list<const char*> keys, QVariantMap& arguments,
                 const QString& page) {
  // A key missing from the map yields an invalid QVariant and is skipped, so every key is
  // optional. Arguments copied before a bad value is met do not matter, since the exception
  // abandons the whole page choice.
  for (const char* key : keys) {
    const QString name = QString::fromLatin1(key);
    const QVariant value = extra.value(name);
    if (!value.isValid() || value.isNull()) continue;
    if (!isString(value)) {
      // Both texts go into one arg call, so a percent sign in the first is not taken for a
      // placeholder of the second. A number under initialPrompt gives: VoiceGenView:
      // "initialPrompt" must be a string.
      throw PageArgumentError(QStringLiteral("%1: \"%2\" must be a string").arg(page, name).toStdString());
    }
    arguments.insert(name, value);
  }
}

// The list shared by the studio pages that accept a store and product context. The array behind an
// initializer_list declared this way lives as long as the list itself, so it can be read on every
// call.
const std::initializer_list<const char*> kStudioContextKeys = {"initialStoreId", "initialProductId",
                                                               "initialStoreName", "initialProductName"};

PageChoice voiceGenPage(const RouterSession&, const RouteMatch& match) {
  PageChoice choice{QStringLiteral("VoiceGenView"), {}};
  // An extra object that is not a map is ignored and the page opens without arguments; only the
  // values inside a map are checked strictly.
  if (match.extra.typeId() != QMetaType::QVariantMap) return choice;
  const QVariantMap extra = match.extra.toMap();
  copyStrings(extra, {"initialPrompt"}, choice.arguments, choice.page);
  copyStrings(extra, kStudioContextKeys, choice.arguments, choice.page);
  return choice;
}

// Accepts the same context strings as voiceGenPage, and adds a list of reference URLs and a map of
// labels. Both additions are optional, but one bad element rejects the whole page choice instead
// of being dropped.
PageChoice imageLandingPageGenPage(const RouterSession&, const RouteMatch& match) {
  PageChoice choice{QStringLiteral("ImageLandingPageGenView"), {}};
  if (match.extra.typeId() != QMetaType::QVariantMap) return choice;
  const QVariantMap extra = match.extra.toMap();
  copyStrings(extra, {"initialText"}, choice.arguments, choice.page);
  copyStrings(extra, kStudioContextKeys, choice.arguments, choice.page);

  const QVariant urls = extra.value(QStringLiteral("initialReferenceUrls"));
  if (urls.isValid() && !urls.isNull()) {
    QStringList list;
    // A caller may pass a QStringList, whose elements are strings by type, or a QVariantList,
    // which is checked element by element. Both reach the page as a QStringList. A lone string is
    // neither and throws, while an empty list is passed on as an empty list.
    if (urls.typeId() == QMetaType::QStringList) {
      list = urls.toStringList();
    } else if (urls.typeId() == QMetaType::QVariantList) {
      for (const QVariant& url : urls.toList()) {
        if (!isString(url)) throw PageArgumentError("ImageLandingPageGenView: \"initialReferenceUrls\" must be a list of strings");
        list.append(url.toString());
      }
    } else {
      throw PageArgumentError("ImageLandingPageGenView: \"initialReferenceUrls\" must be a list of strings");
    }
    choice.arguments.insert(QStringLiteral("initialReferenceUrls"), list);
  }

  const QVariant labels = extra.value(QStringLiteral("initialReferenceImageLabels"));
  if (labels.isValid() && !labels.isNull()) {
    if (labels.typeId() != QMetaType::QVariantMap) {
      throw PageArgumentError("ImageLandingPageGenView: \"initialReferenceImageLabels\" must map strings to strings");
    }
    const QVariantMap map = labels.toMap();
    // The keys of a QVariantMap are strings by type, so only the values need checking. The map is
    // handed on unchanged once all of them pass.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
      if (!isString(it.value())) {
        throw PageArgumentError("ImageLandingPageGenView: \"initialReferenceImageLabels\" must map strings to strings");
      }
    }
    choice.arguments.insert(QStringLiteral("initialReferenceImageLabels"), map);
  }
  return choice;
}

// Takes its two inputs from different places: the generation id from the query, the image bytes
// from the extra object. They are independent, so either, both or neither may reach the page.
PageChoice imageGenPage(const RouterSession&, const RouteMatch& match) {
  PageChoice choice{QStringLiteral("ImageGenView"), {}};
  if (auto generationId = match.queryParameter(QStringLiteral("generationId"))) {
    choice.arguments.insert(QStringLiteral("generationId"), *generationId);
  }
  // Any other kind of extra object is ignored: the studio then opens empty.
  if (match.extra.typeId() == QMetaType::QByteArray) {
    choice.arguments.insert(QStringLiteral("initialImage"), match.extra);
  }
  return choice;
}

PageChoice invitePage(const RouterSession&, const RouteMatch& match) {
  // Both ids are present in the arguments even when the query lacks them, in which case they are
  // empty strings. The token is treated differently and appears only when the query has one.
  PageChoice choice{QStringLiteral("InviteAcceptanceView"),
                    {{QStringLiteral("storeId"), match.queryParameter(QStringLiteral("storeId")).value_or(QString())},
                     {QStringLiteral("inviteId"), match.queryParameter(QStringLiteral("inviteId")).value_or(QString())}}};
  if (auto token = match.queryParameter(QStringLiteral("token"))) choice.arguments.insert(QStringLiteral("token"), *token);
  return choice;
}

PageChoice storesPage(const RouterSession&, const RouteMatch& match) {
  // An absent parameter compares unequal to the text, so only exactly "true" opens the creation
  // form; "1" or "TRUE" gives false.
  const bool create = match.queryParameter(QStringLiteral("showCreateStore")) == QStringLiteral("true");
  return {QStringLiteral("ReravuzaStores"), {{QStringLiteral("showCreateStore"), create}}};
}

PageChoice authPage(const RouterSession&, const RouteMatch& match) {
  // Anything but exactly "signup", a missing parameter included, falls back to the sign-in form,
  // so the page receives one of two known values.
  const bool signUp = match.queryParameter(QStringLiteral("form")) == QStringLiteral("signup");
  return {QStringLiteral("AuthView"), {{QStringLiteral("form"), signUp ? QStringLiteral("signup") : QStringLiteral("signin")}}};
}

// Opens the same view as the "template" route, and adds a preview URL when the session can give
// one for the current store.
PageChoice templatesPage(const RouterSession& session, const RouteMatch&) {
  PageChoice choice{QStringLiteral("TemplateEditorView"), {{QStringLiteral("showReset"), true}}};
  if (auto url = session.currentStorePublicUrl()) choice.arguments.insert(QStringLiteral("previewUrl"), *url);
  return choice;
}

// The page itself, not just its arguments, depends on the session here: a store without a shipping
// country gets a different page, which receives no store id. The same address can therefore show
// either page as the store's state changes.
PageChoice shippingRatesPage(const RouterSession& session, const RouteMatch& match) {
  if (!session.currentStoreHasShippingCountry()) return {QStringLiteral("StoreShippingRatesPage"), {}};
  return {QStringLiteral("ShippingSettingsView"), {{kStoreId, match.pathParameter(kStoreId)}}};
}

PageChoice shippingPricePage(const RouterSession&, const RouteMatch& match) {
  PageChoice choice{QStringLiteral("ShippingPriceCreateView"), {{kStoreId, match.pathParameter(kStoreId)}}};
  const QString priceId = match.pathParameter(QStringLiteral("shippingPriceId"));
  // The word "new" is reserved in this path segment. For /stores/s1/shipping-prices/new the view
  // gets only the store id; for /stores/s1/shipping-prices/p7 it also gets shippingPriceId p7.
  if (priceId != QStringLiteral("new")) choice.arguments.insert(QStringLiteral("shippingPriceId"), priceId);
  return choice;
}

// Unlike the studio pages, this one makes no check on the type of the extra object, so whatever
// the navigation carried becomes initialPage.
PageChoice landingPageEditorPage(const RouterSession&, const RouteMatch& match) {
  PageChoice choice{QStringLiteral("ProductLandingPageEditorScreen"),
                    {{QStringLiteral("pageId"), match.pathParameter(QStringLiteral("pageId"))}}};
  // Handed on as given: the editor takes a landing-page record or nothing.
  if (match.extra.isValid()) choice.arguments.insert(QStringLiteral("initialPage"), match.extra);
  return choice;
}

PageChoice mediaPage(const RouterSession&, const RouteMatch&) {
  return {QStringLiteral("MediaBrowserView"),
          {{QStringLiteral("multiple"), true}, {QStringLiteral("selectionLimit"), 99999}}};
}

// Paths here are relative to /stores/:storeId and have no leading slash, which routePatternsOf
// relies on to join them. Literal children such as create stand before the parameter beside them;
// swapped, /stores/s1/orders/create would open an order with the id "create".
std::vector<Route> storeRoutes() {
  const RouteGuard signIn = authMiddleware;
  using G = RouteGroup;

  Route shippingRates = groupRoute(G::Settings, "shipping_rates", signIn, shippingRatesPage);
  // Set on the finished route because the factories have no argument for it. It is the one route
  // here whose choice of page depends on store data, not only on the location.
  shippingRates.followsStores = true;

  return {
      route("products", signIn, page("MerchantStoreProductsView"),
            {editor(route("create", signIn, page("ProductsCreateOrEditView"))),
             editor(route(":productId", signIn, pageWith("ProductsCreateOrEditView", "productId"),
                          {route("report", signIn, storePageWith("ProductReportView", "productId"))}))}),
      groupRoute(G::ProductLandingPages, "productLandingPages", signIn, page("ProductLandingPagesResourcePage"),
                 {editor(route("create/wizard", signIn, page("ProductLandingPageWizardView"))),
                  editor(route(":pageId", signIn, landingPageEditorPage))}),
      editor(route("orders", signIn, page("OrdersPage"),
                   {editor(route("create", signIn, page("UpdateOrderPage"))),
                    editor(route(":orderId", signIn, pageWith("UpdateOrderPage", "orderId")))})),
      groupRoute(G::Store, "leaderboard", signIn, storePage("LeaderboardView")),
      groupRoute(G::Store, "analytics", signIn, page("AnalyticsView")),
      editor(groupRoute(G::Pos, "pos", signIn, page("POSView"))),
      editor(groupRoute(G::Store, "template", signIn,
                        [](const RouterSession&, const RouteMatch&) {
                          // The same view and reset flag as templatesPage, but without a preview
                          // URL.
                          return PageChoice{QStringLiteral("TemplateEditorView"),
                                            {{QStringLiteral("showReset"), true}}};
                        })),
      editor(groupRoute(G::Store, "templates", signIn, templatesPage)),
      groupRoute(G::Store, "templates_old", signIn, storePage("TemplatesView")),
      shippingRates,
      groupRoute(G::Shipping, "shipping_methods", signIn, storePage("ShippingMethodsListPage"),
                 {route("create", signIn, storePage("ShippingMethodsFindPage")),
                  route(":shippingMethodId", signIn, storePageWith("ShippingMethodsFindPage", "shippingMethodId"))}),
      editor(groupRoute(G::Shipping, "shipping-prices/:shippingPriceId", signIn, shippingPricePage)),
      groupRoute(G::Integration, "integrations", signIn, page("IntegrationsPage"),
                 {editor(route("google-sheets", signIn, page("GoogleSheetsIntegrationSettingsPage"))),
                  editor(route("security", signIn, storePage("SecurityIntegrationSettingsView"))),
                  route("webhooks", signIn, storePage("WebhooksSettingsView"))}),
      groupRoute(G::Settings, "settings", signIn, page("StoreSettingsIndexPage"),
                 {
                     route("images", signIn, storePage("ImagesSettingsView")),
                     route("location", signIn, storePage("LocationSettingsView")),
                     route("domain", signIn, storePage("DomainSettingsView")),
                     route("subdomain", signIn, storePage("SubdomainSettingsView")),
                     route("colors", signIn, storePage("ColorsSettingsView")),
                     route("branches", signIn, storePage("BranchesSettingsView")),
                     route("contacts", signIn, storePage("ContactsSettingsView")),
                     route("shipping", signIn, storePage("ShippingSettingsView")),
                     editor(route("currencies", signIn, storePage("CurrenciesSettingsPage"))),
                     editor(route("countries", signIn, storePage("CountriesSettingsPage"))),
                     editor(route("languages", signIn, storePage("LanguagesSettingsPage"))),
                     route("custom-labels", signIn, storePage("CustomLabelsSettingsView")),
                     route("custom-statuses", signIn, storePage("CustomStatusesSettingsView")),
                     route("categories", signIn, storePage("CategoriesSettingsView")),
                     route("members", signIn, storePage("MembersSettingsView")),
                     route("api-keys", signIn, storePage("ApiKeysSettingsView")),
                     route("delete", signIn, storePage("DeleteStoreSettingsView")),
                     route("abandoned-carts", signIn, storePage("AbandonedCartsSettingsView")),
                 }),
      groupRoute(G::Media, "media", signIn, mediaPage),
      groupRoute(G::Tools, "tools/import", signIn, page("ImportToolsPage"),
                 {route("woocommerce", signIn, page("WooCommerceImportPage")),
                  route("foorweb", signIn, page("FoorwebImportPage")),
                  route("storeino", signIn, page("StoreinoImportPage")),
                  route("youcan", signIn, page("YouCanImportPage")),
                  route("lightfunnels", signIn, page("LightfunnelsImportPage"))}),
      groupRoute(G::Statistics, "statistics", signIn, page("StatisticsView")),
      groupRoute(G::Tools, "import/youcan", signIn, page("YouCanImportPage")),
      groupRoute(G::Tools, "import/lightfunnels", signIn, page("LightfunnelsImportPage")),
  };
}

}  // namespace

namespace {

// Lists a route before its children, passing down the pattern built so far. A path with a leading
// slash replaces the parent's pattern, an empty path keeps it, and any other is joined with one
// slash: /stores, then the shell still at /stores, then /stores/:storeId, then
// /stores/:storeId/orders.
void collectRoutePatterns(const std::vector<Route>& routes, const QString& parent, std::vector<RoutePattern>& into) {
  for (const Route& route : routes) {
    QString pattern = parent;
    if (route.path.startsWith(u'/'))
      pattern = route.path;
    else if (!route.path.isEmpty())
      pattern = (parent.endsWith(u'/') ? parent : parent + u'/') + route.path;
    // The shell adds no entry, yet its children are still visited. The group recorded is the
    // route's own, so a child such as settings/images has none here although its parent names
    // Settings.
    if (!route.isStoreShell) into.push_back({pattern, route.group});
    collectRoutePatterns(route.children, pattern, into);
  }
}

}  // namespace

// Starts with an empty parent, so even a relative top-level path comes out with a leading slash.
std::vector<RoutePattern> routePatternsOf(const std::vector<Route>& routes) {
  std::vector<RoutePattern> patterns;
  collectRoutePatterns(routes, QString(), patterns);
  return patterns;
}

std::vector<Route> buildRouteTable() {
  const RouteGuard signIn = authMiddleware;
  using G = RouteGroup;

  // The shell has no path and no page. It consumes no segment, but its guard still runs, between
  // the guard of /stores and the one of :storeId. For /stores/s1/orders the chain is /stores, the
  // shell, :storeId and orders, with guards in that order.
  Route storeShell;
  storeShell.isStoreShell = true;
  storeShell.guard = storeShellRedirect;
  storeShell.children = {route(":storeId", storeRedirect, page("StoreOverview"), storeRoutes())};

  // The "/" route consumes no segment and has no children, so it matches only the bare root and
  // other locations move on to the routes after it. It has no page of its own, only a guard that
  // may redirect.
  return {
      route("/", rootRedirect, {}),
      route("/join", joinRedirect, invitePage),
      route("/stores", signIn, storesPage, {storeShell}),
      groupRoute(G::Partner, "/partner", signIn, page("PartnerPortalView")),
      gated(groupRoute(G::Tools, "/tools/imageGen", signIn, imageGenPage)),
      groupRoute(G::Tools, "/tools/imageGen/gallery", signIn, page("ImageGenerationsGalleryView")),
      gated(groupRoute(G::Tools, "/tools/voiceGen", signIn, voiceGenPage)),
      gated(groupRoute(G::Tools, "/tools/logoStudio", signIn, page("LogoStudioView"))),
      gated(groupRoute(G::Tools, "/tools/imageLandingPageGen", signIn, imageLandingPageGenPage)),
      route("/auth", guestMiddleware, authPage),
      groupRoute(G::Profile, "/profile", signIn, page("ProfileView")),
  };
}

}  // namespace ravureda
