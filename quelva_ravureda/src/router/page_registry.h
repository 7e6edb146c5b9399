#pragma once
// The seam between the route table and the screens. Every route names its
// page ("OrdersPage") and its arguments; the screen's feature registers one
// builder per page:
//
//   pages.registerPage(QStringLiteral("OrdersPage"), [&](const PageRequest& request) {
//     return new OrdersPage(ordersBloc, request.arguments);
//   });
//
// Pages of an on-demand route group register from the group's initialiser
// (RouteGroups::addInitializer), so they come in with their group. A page
// name nobody registered shows a placeholder naming the screen and its
// location ("OrdersPage — /stores/s1/orders"), so every route can be walked
// before its screen exists.
//
// Wrappers go around a page: "MerchantStoresDashboardView", the store shell,
// around every store page (its content is the area that shows the store
// pages, keyed by store id: a change of store builds a new dashboard).
// Gates also go around a page but build it themselves, when they let it
// show: "AiConsentGate" builds an AI studio only once the merchant agreed,
// so no request of the studio runs before. The gate names the part the page
// will stand in as it asks for it.
//
// A built page that also derives from RoutedPage is kept when only the query
// of its location changes and told of the new match; any other page is
// built again.
//
// The page of a route marked `editor` must derive from DraftHolder
// (open_drafts.h), or hold from its building the editor view that does (a
// page owning the view's holders): a registered builder that returns
// anything else is refused and the route's error page shows, so that no
// editor reaches the merchant without the question that keeps its drafts.
//
// "RouteErrorPage" shows a failed resolution (arguments "kind", "message").
//
// A page is built inside the part it will show in: the request names it
// (`parent`, the page stack of the router view, or the page that chooses
// among pages) and a builder hands it to the page's constructor, so that the
// page is made as a child of its final parent from its first line. Under the
// application's style sheet a tree that moves to another parent is styled
// again, whole: a page built on its own and then placed was styled twice,
// which was a third of the work of the event that signs in. buildPage()
// places a page that a builder made elsewhere in `parent` itself (styled
// twice, but placed), and the page stack takes a page that is its child
// already as it is. The same holds for a wrapper (its `parent`), the pages
// built into the wrapper's content after the wrapper, a gate and the page
// it builds (inside the part the gate gives), and everything a page makes
// as it is built: each widget is made inside its page (its parent given as
// it is made, or joining the page before its own children are made), never
// made or styled elsewhere and moved in.

#include "quelva_ravureda/src/router/route.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>

class QWidget;

namespace ravureda {

class Router;

struct PageRequest {
  QString page;
  QVariantMap arguments;  // as the route table gives them; absent key = none
  RouteMatch match;
  // The router that shows the page; null where a page is built outside one.
  Router* router = nullptr;
  // The part the page will stand in (see above); null: none yet.
  QWidget* parent = nullptr;
};

class RoutedPage {
 public:
  virtual ~RoutedPage() = default;
  // The location changed to another query under the same page key.
  virtual void routeChanged(const PageRequest& request) = 0;
};

// Names of pages that are not screens of the route table.
inline constexpr auto kStoreDashboard = "MerchantStoresDashboardView";
inline constexpr auto kRouteErrorPage = "RouteErrorPage";

class PageRegistry {
 public:
  // Returns a new widget, a child of the request's parent; may throw
  // PageArgumentError.
  using PageBuilder = std::function<QWidget*(const PageRequest&)>;
  // Returns a new widget, a child of the request's parent, that shows
  // `content` (and takes it as a child).
  using WrapperBuilder = std::function<QWidget*(QWidget* content, const PageRequest&)>;
  // Builds the guarded page inside `parent`, the part of the gate it will
  // stand in (never throws); the gate may call it once, later or never.
  using ContentBuilder = std::function<QWidget*(QWidget* parent)>;
  using GateBuilder = std::function<QWidget*(ContentBuilder content, const PageRequest&)>;

  // A later registration of one name replaces the earlier one.
  void registerPage(const QString& name, PageBuilder builder);
  void registerWrapper(const QString& name, WrapperBuilder builder);
  void registerGate(const QString& name, GateBuilder builder);
  // The name shows the placeholder again.
  void unregisterPage(const QString& name);

  [[nodiscard]] bool hasPage(const QString& name) const;
  // The names registered and their builders, for walks over every one.
  [[nodiscard]] QStringList pageNames() const;
  [[nodiscard]] QStringList wrapperNames() const;
  [[nodiscard]] QStringList gateNames() const;
  [[nodiscard]] PageBuilder pageBuilder(const QString& name) const;
  [[nodiscard]] WrapperBuilder wrapperBuilder(const QString& name) const;
  [[nodiscard]] GateBuilder gateBuilder(const QString& name) const;

  // The registered page, or the placeholder.
  [[nodiscard]] QWidget* buildPage(const PageRequest& request) const;
  // The registered wrapper around `content`, or a placeholder frame.
  [[nodiscard]] QWidget* buildWrapper(const QString& name, QWidget* content, const PageRequest& request) const;
  // The registered gate; an unregistered name builds the page at once inside
  // the placeholder frame.
  [[nodiscard]] QWidget* buildGate(const QString& name, ContentBuilder content, const PageRequest& request) const;

 private:
  std::map<QString, PageBuilder> pages_;
  std::map<QString, WrapperBuilder> wrappers_;
  std::map<QString, GateBuilder> gates_;
};

// The program's registry, filled by the features at start.
[[nodiscard]] PageRegistry& appPages();

}  // namespace ravureda
