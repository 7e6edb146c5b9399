// Every page, wrapper and gate the program registers is built inside the part
// it shows in (page_registry.h gives the rule): the walk goes through every
// route of the route table in the whole window and watches each registered
// builder while it runs. A widget styled before it moved, a tree of widgets
// made outside the page and moved in, or a page returned outside its part is
// a fault of that builder; a registered name the walk never built fails too,
// so that a new builder cannot stay outside the walk.

#include "quelva_ravureda/src/auth/auth_event.h"
#include "quelva_ravureda/src/auth/auth_pages.h"
#include "quelva_ravureda/src/router/route_table.h"
#include "quelva_ravureda/src/tools/ai/ai_consent.h"
#include "testing/fake_platform/sample_locations.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"

#include <map>
#include <set>

namespace ravureda {
namespace {

using store_window_test::StoreWindowTest;

// Watches the builds it is told of; see the header comment for the faults.
class BuiltInsideProbe final : public QObject {
 public:
  BuiltInsideProbe() { qApp->installEventFilter(this); }
  ~BuiltInsideProbe() override { qApp->removeEventFilter(this); }

  // Runs `build` as the builder of `name`, whose page belongs in `part`.
  QWidget* watch(const QString& name, QWidget* part, const std::function<QWidget*()>& build) {
    builds_.push_back({name, part, {}});
    QWidget* made = build();
    builds_.pop_back();
    built.insert(name);
    if (made && made->parentWidget() != part) outside.insert(name);
    return made;
  }

  std::set<QString> built;
  // The builders whose page (wrapper, gate) is not made in its part.
  std::set<QString> outside;
  // Each builder's widgets made or styled elsewhere and moved into its page.
  std::map<QString, std::set<QString>> moved;

 protected:
  // A widget joins a parent: as it is made it has no widgets of its own and
  // is not styled yet; a widget that has either and did not stand in the
  // part before was made elsewhere.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (builds_.empty() || event->type() != QEvent::ChildAdded || !watched->isWidgetType()) return false;
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (!child->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(child);
    auto* parent = static_cast<QWidget*>(watched);
    Build& build = builds_.back();
    const QList<QWidget*> tree = widget->findChildren<QWidget*>();
    const auto polished = [](const QWidget* part) { return part->testAttribute(Qt::WA_WState_Polished); };
    if (polished(widget) || std::any_of(tree.begin(), tree.end(), polished))
      moved[build.name].insert(className(widget) + QStringLiteral(" styled before it moved"));
    else if (!tree.isEmpty() && !build.inside.count(widget))
      moved[build.name].insert(className(widget) + QStringLiteral(" made outside with its widgets, then moved in"));
    if (build.part && (parent == build.part || build.part->isAncestorOf(parent))) {
      build.inside.insert(widget);
      build.inside.insert(tree.begin(), tree.end());
    }
    return false;
  }

 private:
  static QString className(const QWidget* widget) {
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('"') + widget->objectName() +
           QLatin1Char('"');
  }

  struct Build {
    QString name;
    QWidget* part = nullptr;
    // The widgets that stood in the part during the build.
    std::set<const QWidget*> inside;
  };
  std::vector<Build> builds_;
};

// Puts every registered builder of `pages` under the probe while it lives,
// and the builders as they were back after.
class WatchedBuilders {
 public:
  WatchedBuilders(PageRegistry& pages, BuiltInsideProbe& probe) : pages_(pages) {
    for (const QString& name : pages.pageNames()) {
      PageRegistry::PageBuilder builder = pages.pageBuilder(name);
      pageBuilders_[name] = builder;
      pages.registerPage(name, [&probe, name, builder](const PageRequest& request) {
        return probe.watch(name, request.parent, [&] { return builder(request); });
      });
    }
    for (const QString& name : pages.wrapperNames()) {
      PageRegistry::WrapperBuilder builder = pages.wrapperBuilder(name);
      wrapperBuilders_[name] = builder;
      pages.registerWrapper(name, [&probe, name, builder](QWidget* content, const PageRequest& request) {
        return probe.watch(name, request.parent, [&] { return builder(content, request); });
      });
    }
    for (const QString& name : pages.gateNames()) {
      PageRegistry::GateBuilder builder = pages.gateBuilder(name);
      gateBuilders_[name] = builder;
      pages.registerGate(name, [&probe, name, builder](PageRegistry::ContentBuilder content, const PageRequest& request) {
        return probe.watch(name, request.parent, [&] { return builder(std::move(content), request); });
      });
    }
  }
  ~WatchedBuilders() {
    for (auto& [name, builder] : pageBuilders_) pages_.registerPage(name, builder);
    for (auto& [name, builder] : wrapperBuilders_) pages_.registerWrapper(name, builder);
    for (auto& [name, builder] : gateBuilders_) pages_.registerGate(name, builder);
  }
  WatchedBuilders(const WatchedBuilders&) = delete;
  WatchedBuilders& operator=(const WatchedBuilders&) = delete;

 private:
  PageRegistry& pages_;
  std::map<QString, PageRegistry::PageBuilder> pageBuilders_;
  std::map<QString, PageRegistry::WrapperBuilder> wrapperBuilders_;
  std::map<QString, PageRegistry::GateBuilder> gateBuilders_;
};

// The pages that still make some of their widgets (their scroll areas,
// cards, bars) on their own and move them in; the page itself is made in its
// part. A page off this list moves none; one on it that no longer moves any
// leaves it.
const std::set<std::string>& pagesStillMovingWidgetsIn() {
  static const std::set<std::string> pages = {
      "AbandonedCartsSettingsView",
      "AnalyticsView",
      "ApiKeysSettingsView",
      "AuthView",
      "BranchesSettingsView",
      "CategoriesSettingsView",
      "ColorsSettingsView",
      "ContactsSettingsView",
      "CountriesSettingsPage",
      "CurrenciesSettingsPage",
      "CustomLabelsSettingsView",
      "CustomStatusesSettingsView",
      "DeleteStoreSettingsView",
      "DomainSettingsView",
      "FoorwebImportPage",
      "GoogleSheetsIntegrationSettingsPage",
      "ImageGenView",
      "ImageGenerationsGalleryView",
      "ImageLandingPageGenView",
      "ImagesSettingsView",
      "ImportToolsPage",
      "IntegrationsPage",
      "InviteAcceptanceView",
      "LanguagesSettingsPage",
      "LeaderboardView",
      "LightfunnelsImportPage",
      "LocationSettingsView",
      "LogoStudioView",
      "MembersSettingsView",
      "MerchantStoreProductsView",
      "MerchantStoresDashboardView",
      "OrdersPage",
      "POSView",
      "PartnerPortalView",
      "ProductLandingPageWizardView",
      "ProductLandingPagesResourcePage",
      "ProductReportView",
      "ProductsCreateOrEditView",
      "ProfileView",
      "ReravuzaStores",
      "SecurityIntegrationSettingsView",
      "ShippingMethodsFindPage",
      "ShippingMethodsListPage",
      "ShippingPriceCreateView",
      "ShippingSettingsView",
      "StatisticsView",
      "StoreSettingsIndexPage",
      "StoreShippingRatesPage",
      "StoreinoImportPage",
      "SubdomainSettingsView",
      "TemplateEditorView",
      "TemplatesView",
      "UpdateOrderPage",
      "VoiceGenView",
      "WebhooksSettingsView",
      "WooCommerceImportPage",
      "YouCanImportPage",
  };
  return pages;
}

// The program's pages as they were registered before the test, put back
// after it: the account's pages the test registers are bound to its window.
class KeptPages {
 public:
  explicit KeptPages(PageRegistry& pages) : pages_(pages) {
    for (const QString& name : pages.pageNames()) kept_[name] = pages.pageBuilder(name);
  }
  ~KeptPages() {
    for (const QString& name : pages_.pageNames())
      if (!kept_.count(name)) pages_.unregisterPage(name);
    for (auto& [name, builder] : kept_) pages_.registerPage(name, builder);
  }
  KeptPages(const KeptPages&) = delete;
  KeptPages& operator=(const KeptPages&) = delete;

 private:
  PageRegistry& pages_;
  std::map<QString, PageRegistry::PageBuilder> kept_;
};

TEST_F(StoreWindowTest, EveryRegisteredPageIsBuiltInsideThePartItShowsIn) {
  const KeptPages kept(appPages());
  // The second store has no shipping country yet: its rates page is the
  // first-time form.
  for (auto& store : server().mutableCollection(QStringLiteral("stores")))
    if (store.value("id", std::string()) == "sto_sahel02") store["configs"]["selectedCountry"] = nullptr;
  open(QSize(1280, 800));
  // The account's pages, as the program registers them.
  AuthPagesContext account;
  account.auth = &window->signIn;
  account.session = &window->session;
  account.router = &window->router;
  account.users = &quelva::qv().users();
  account.preferences = &window->preferences;
  account.apiBaseUrl = apiBaseUrl();
  registerAuthPages(appPages(), account);
  // The AI tools open at once, their question answered.
  window->preferences.set(ai_preferences::kAiThirdPartyConsent, true);
  const std::vector<RoutePattern> routes = routePatternsOf(buildRouteTable());
  // Every group's pages registered before they are watched.
  for (const RoutePattern& route : routes)
    if (route.group) test_support::runTask(window->groups.load(*route.group));

  BuiltInsideProbe probe;
  WatchedBuilders watched(appPages(), probe);
  QStringList locations;
  for (const RoutePattern& route : routes) locations.append(fake_platform::sampleLocation(route.pattern));
  locations.append(QStringLiteral("/stores/sto_sahel02/shipping_rates"));
  for (const QString& location : locations) {
    SCOPED_TRACE(location.toStdString());
    test_support::runTask(window->router.navigate(Router::Mode::Go, location));
    // Built once its store is the current one (a page that waits on the
    // network after that is built all the same).
    EXPECT_TRUE(test_support::waitUntil([&] {
      return window->root->findChildren<QWidget*>(QStringLiteral("storeWaitPage")).isEmpty();
    }));
    // A gate builds its page once it has read the merchant's answer.
    EXPECT_TRUE(test_support::waitUntil([&] {
      const QList<AiConsentGate*> gates = window->root->findChildren<AiConsentGate*>();
      return std::all_of(gates.begin(), gates.end(), [](const AiConsentGate* gate) { return gate->child(); });
    }));
  }

  // The sign-in page shows to nobody signed in.
  window->signIn.add(AuthSignout{});
  EXPECT_TRUE(test_support::waitUntil([&] { return probe.built.count(QStringLiteral("AuthView")) > 0; }));

  const QStringList registered = appPages().pageNames() + appPages().wrapperNames() + appPages().gateNames();
  for (const QString& name : registered) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(probe.built.count(name)) << "registered but never built by the walk";
    EXPECT_FALSE(probe.outside.count(name)) << "its page is made outside its part";
    const std::set<QString>& moved = probe.moved[name];
    if (pagesStillMovingWidgetsIn().count(name.toStdString())) {
      EXPECT_FALSE(moved.empty()) << "makes every widget inside its page now: off the list";
      continue;
    }
    QStringList lines;
    for (const QString& line : moved) lines.append(line);
    EXPECT_EQ(lines.join(u'\n').toStdString(), "");
  }
}

}  // namespace
}  // namespace ravureda
