// Every page of the store shell opened by a link at start, before its store
// is read: the routes come from the route table itself, so a route added
// under "/stores/:storeId" is opened here without being named. While the
// platform holds the store's reply back the page shows the loading logo and
// nothing of the page is built; once the store is the current one the page
// stands in its place, and its Save, where it has one, pressed unchanged,
// leaves what the platform stores for the store as it was, member for member:
// a null stored is not written back as "", an absent member not as null (the
// template's components excepted, whose writer gives every key, null for an
// absent one). The store's integrations go back whole, in their writer's
// form: every member stored stays as it was, at any depth, and what the
// writer adds is its defaults (the container's three maps, an entry's
// initial values), never a null. The pages whose
// Save shows only once something changed (the settings pages, the sheets
// integration) or that have none (lists, reports) are checked for the wait.

#include "quelva_ravureda/src/app/deep_links.h"
#include "quelva_ravureda/src/router/route_table.h"
#include "quelva_ravureda/src/router/router_view.h"
#include "quelva_ravureda/src/stores/views/merchant_stores_dashboard_view.h"
#include "quelva_ravureda/src/template/services/template_service.h"
#include "testing/fake_platform/held_replies.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"
#include "tests/quelva_ravureda/template/template_documents.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QAbstractButton>
#include <QPointer>

#include <gtest/gtest.h>

namespace ravureda::store_routes_at_start_test {
namespace {

using namespace std::chrono_literals;
using fake_platform::FakePlatform;
using fake_platform::Json;
using fake_platform::Override;

const QString kStore = QStringLiteral("sto_atlas01");

// The patterns of every route under the store shell that shows a page.
void collectStoreRoutes(const std::vector<Route>& routes, const QString& parent, bool inShell,
                        std::vector<std::string>& patterns) {
  for (const Route& route : routes) {
    QString pattern = parent;
    if (!route.isStoreShell) pattern = route.path.startsWith(u'/') ? route.path : parent + u'/' + route.path;
    if (inShell && route.page) patterns.push_back(pattern.toStdString());
    collectStoreRoutes(route.children, pattern, inShell || route.isStoreShell, patterns);
  }
}

std::vector<std::string> storeRoutePatterns() {
  std::vector<std::string> patterns;
  collectStoreRoutes(buildRouteTable(), QString(), false, patterns);
  return patterns;
}

// A record of the sample store for each path parameter of a store route.
const std::map<QString, QString> kParameterValues = {
    {QStringLiteral("storeId"), kStore},
    {QStringLiteral("productId"), QStringLiteral("prd_001")},
    {QStringLiteral("orderId"), QStringLiteral("ord_0120")},
    {QStringLiteral("pageId"), QStringLiteral("lpg_001")},
    {QStringLiteral("shippingMethodId"), QStringLiteral("shm_atlas_1")},
    {QStringLiteral("shippingPriceId"), QStringLiteral("shp_atlas")},
};

// The collections whose records of the store a page may write.
const char* const kStoreCollections[] = {"stores",         "products",         "orders",    "product_landing_pages",
                                         "shipping_methods", "shipping_prices", "categories"};

// The pages that edit a record the platform stores, by the page their route
// chooses, and their Save: pressed unchanged, it writes the record back.
struct SavingPage {
  const char* page;
  const char* save;      // the Save button's object name
  const char* argument;  // the record's argument; none: the page edits the store
  const char* shows = nullptr;  // what the page shows once it has read the store
};
const SavingPage kSavingPages[] = {
    {"TemplateEditorView", "templateEditorSave", nullptr},
    {"ProductLandingPageEditorScreen", "templateEditorSave", "pageId"},
    // The sample product's landing page, listed for the store read.
    {"ProductsCreateOrEditView", "productEditorSave", "productId", "productEditorTab_lpg_001"},
    {"UpdateOrderPage", "saveOrderButton", "orderId"},
    {"ShippingPriceCreateView", "submit", "shippingPriceId"},
    // The orders protection's own Save, enabled unchanged: the store's
    // security entry lacks members the page declares, and holds a null.
    {"SecurityIntegrationSettingsView", "securitySaveOrders", nullptr},
};

// The Save of the page `choice` names, when it edits a stored record.
const SavingPage* savingPageOf(const PageChoice& choice) {
  for (const SavingPage& row : kSavingPages) {
    if (choice.page != QLatin1String(row.page)) continue;
    if (row.argument && !choice.arguments.contains(QString::fromLatin1(row.argument))) return nullptr;
    return &row;
  }
  return nullptr;
}

// A template of the store's own, with members only another client reads: an
// unchanged save must give it back whole.
Json storedTemplate() { return Json::parse(template_testing::templateWithUnknownMembers().dump().toStdString()); }

// A template component's own writer form: its nullable keys written as null
// when absent (the template's writer gives all ten keys of a component), so
// a component read without "slotsLayout" is the same component written back
// with "slotsLayout": null. Everything else is compared as it is stored.
Json componentsWrittenForm(Json value) {
  static const char* const kNullable[] = {"instanceId", "title", "code", "propsSchema", "slotsSchema", "slotsLayout",
                                          "slots"};
  if (value.is_array()) {
    for (Json& item : value) item = componentsWrittenForm(std::move(item));
    return value;
  }
  if (!value.is_object()) return value;
  const bool component = value.contains("type") && value.contains("props") && value.contains("children");
  for (auto it = value.begin(); it != value.end(); ++it) it.value() = componentsWrittenForm(std::move(it.value()));
  if (component)
    for (const char* key : kNullable)
      if (!value.contains(key)) value[key] = nullptr;
  return value;
}

// The paths of the members that differ between two objects: "a.b" changed,
// "+a.b" added, "-a.b" gone.
void changedPaths(const Json& old, const Json& now, const std::string& at, std::string& out) {
  for (auto it = old.begin(); it != old.end(); ++it) {
    const std::string path = at.empty() ? it.key() : at + "." + it.key();
    if (!now.contains(it.key())) out += " -" + path;
    else if (it.value().is_object() && now[it.key()].is_object()) changedPaths(it.value(), now[it.key()], path, out);
    else if (now[it.key()] != it.value()) out += " " + path + " (" + it.value().dump() + " to " + now[it.key()].dump() + ")";
  }
  for (auto it = now.begin(); it != now.end(); ++it)
    if (!old.contains(it.key())) out += " +" + (at.empty() ? it.key() : at + "." + it.key());
}

// "id: path, path; ..." for the records whose members differ.
std::string changedMembers(const Json& before, const Json& after) {
  std::string text;
  for (const Json& old : before) {
    const Json* now = nullptr;
    for (const Json& record : after)
      if (record.value("id", Json()) == old.value("id", Json())) now = &record;
    if (!now) {
      text += " " + old.value("id", std::string()) + " gone;";
      continue;
    }
    std::string members;
    changedPaths(old, *now, std::string(), members);
    if (!members.empty()) text += " " + old.value("id", std::string()) + ":" + members + ";";
  }
  return text;
}

// Where `now` does not keep `old`: a member of `old` gone or changed, at any
// depth (lists element for element), or a member added as null.
void notKept(const Json& old, const Json& now, const std::string& at, std::string& out) {
  if (old.is_object() && now.is_object()) {
    for (auto it = old.begin(); it != old.end(); ++it) {
      const std::string path = at + "." + it.key();
      if (!now.contains(it.key())) out += " -" + path;
      else notKept(it.value(), now[it.key()], path, out);
    }
    for (auto it = now.begin(); it != now.end(); ++it)
      if (!old.contains(it.key()) && it.value().is_null()) out += " +" + at + "." + it.key() + " (null)";
  } else if (old.is_array() && now.is_array() && old.size() == now.size()) {
    for (std::size_t i = 0; i < old.size(); ++i) notKept(old[i], now[i], at + "[" + std::to_string(i) + "]", out);
  } else if (old != now) {
    out += " " + at + " (" + old.dump() + " to " + now.dump() + ")";
  }
}

class StoreRoutesAtStart : public store_window_test::StoreWindowTest,
                           public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    StoreWindowTest::SetUp();
    TemplateService::setTemplateServiceUrl(QUrl(hostUrl()));
    // The service's defaults add nothing to the stored template, so that a
    // template read and saved unchanged is stored as it was.
    server().overrideRoute("GET", QStringLiteral("/api/template/defaults"),
                           Override::reply(200, template_testing::emptyProductDetailsDefaults().dump()));
    Json store = server().record(FakePlatform::kStores, kStore);
    store["metadata"]["templateData"] = storedTemplate();
    // The order protection on, so that its page offers its Save.
    store["integrations"]["security"]["active"] = true;
    server().putRecord(FakePlatform::kStores, store);
  }
  void TearDown() override {
    AppLinksService::instance().setInitialLink(std::nullopt);
    TemplateService::setTemplateServiceUrl(templateService_);
    StoreWindowTest::TearDown();
  }

  // The location of `pattern` in the sample store; empty with a parameter
  // this test has no record for.
  static QString locationOf(const QString& pattern) {
    QStringList parts = pattern.split(u'/');
    for (QString& part : parts) {
      if (!part.startsWith(u':')) continue;
      const auto value = kParameterValues.find(part.mid(1));
      if (value == kParameterValues.end()) return {};
      part = value->second;
    }
    return parts.join(u'/');
  }

  // What the platform stores for the store, member for member (absent, null
  // and "" apart), without the times of writes.
  Json storedForStore() {
    Json held = Json::object();
    for (const char* name : kStoreCollections) {
      const QString resource = QString::fromLatin1(name);
      if (!server().hasCollection(resource)) continue;
      Json records = Json::array();
      for (Json record : server().collection(resource)) {
        const bool ofStore = record.value("storeId", Json()) == kStore.toStdString() ||
                             (resource == FakePlatform::kStores && record.value("id", Json()) == kStore.toStdString());
        if (!ofStore) continue;
        record.erase("updatedAt");
        records.push_back(componentsWrittenForm(std::move(record)));
      }
      held[name] = std::move(records);
    }
    return held;
  }

  // The window started with the link, the store's reply held back.
  void startWithLink(const QString& location) {
    server().overrideRoute("GET", QStringLiteral("/v1/stores/") + kStore, Override::hold());
    const DeepLinkRules rules = appLinkRules();
    AppLinksService::instance().setInitialLink(QUrl(rules.appScheme + QStringLiteral("://") + rules.webAppHost + location));
    open(QSize(1400, 900));
  }

  const QUrl templateService_ = TemplateService::templateServiceUrl();

  [[nodiscard]] QWidget* currentPage() const { return window->root->routerView()->currentPage(); }
  // The store's screens show, no page moving (a page may keep a logo of its
  // own on show: the templates list's header does).
  [[nodiscard]] bool shown() const {
    auto* shell = window->root->findChild<MerchantStoresDashboardView*>();
    const QList<PageStack*> stacks = window->root->findChildren<PageStack*>();
    return shell && shell->shownContent() == QStringLiteral("store") &&
           std::none_of(stacks.begin(), stacks.end(), [](const PageStack* stack) { return stack->isTransitioning(); });
  }
  [[nodiscard]] bool waiting() const {
    QWidget* page = currentPage();
    return page && page->objectName() == QStringLiteral("storeWaitPage");
  }
};

TEST_P(StoreRoutesAtStart, WaitsForItsStoreThenAnUnchangedSaveKeepsTheStored) {
  const QString pattern = QString::fromStdString(GetParam());
  const QString location = locationOf(pattern);
  ASSERT_FALSE(location.isEmpty()) << pattern.toStdString() << ": no sample record for one of its parameters";
  Json before = storedForStore();

  startWithLink(location);
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return window->router.currentMatch().uri() == location && window->root->routerView()->currentDashboard(); },
      10s))
      << "at " << window->router.currentMatch().uri().toStdString();
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return !server().requests("GET", QStringLiteral("/v1/stores/") + kStore).isEmpty(); }, 10s));
  test_support::drainEvents();
  EXPECT_FALSE(window->stores.state().isCurrent(kStore));
  // Every page of the location, the overview beneath too, waits.
  auto* content = window->root->routerView()->currentDashboard()->findChild<PageStack*>(
      QStringLiteral("storeShellContent"));
  ASSERT_NE(content, nullptr);
  for (qsizetype index = 0; index < content->count(); ++index) {
    QWidget* page = content->page(index);
    const bool waits = page->objectName() == QStringLiteral("storeWaitPage") ||
                       page->findChild<QWidget*>(QStringLiteral("storeWaitPage"));
    EXPECT_TRUE(waits) << "page " << index << " of " << location.toStdString() << " is "
                       << page->metaObject()->className() << " before its store is read";
  }

  // The store's reply comes in.
  server().clearOverride("GET", QStringLiteral("/v1/stores/") + kStore);
  server().releaseHeldReplies();
  ASSERT_TRUE(test_support::waitUntil([&] { return window->stores.state().isCurrent(kStore); }, 10s));
  ASSERT_TRUE(test_support::waitUntil([&] { return !waiting() && shown(); }, 10s)) << location.toStdString();
  EXPECT_EQ(currentPage()->findChild<QWidget*>(QStringLiteral("storeWaitPage")), nullptr);
  ASSERT_FALSE(window->router.currentMatch().error.has_value()) << location.toStdString();

  const RouteMatch& match = window->router.currentMatch();
  if (const SavingPage* saving = savingPageOf(match.route->page(window->router.session(), match))) {
    SCOPED_TRACE(saving->save);
    QAbstractButton* save = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      save = currentPage()->findChild<QAbstractButton*>(QString::fromLatin1(saving->save));
      return save && save->isVisible() && save->isEnabled() && settled();
    }, 10s)) << location.toStdString() << " shows no Save"
             << (!save ? "" : !save->isVisible() ? " (hidden)" : !save->isEnabled() ? " (disabled)" : " (moving)");
    if (saving->shows) {
      EXPECT_TRUE(test_support::waitUntil(
          [&] { return currentPage()->findChild<QWidget*>(QString::fromLatin1(saving->shows)) != nullptr; }, 10s))
          << location.toStdString() << " shows no " << saving->shows;
    }
    // The Save's own write: one to a collection of the store. The window
    // sends other requests meanwhile (a realtime subscription, the
    // overview's counts), which say nothing of the Save.
    const qsizetype logged = server().requests().size();
    const auto wrote = [&] {
      const QList<fake_platform::Request> requests = server().requests();
      for (qsizetype i = logged; i < requests.size(); ++i) {
        if (requests[i].method == "GET") continue;
        for (const char* name : kStoreCollections)
          if (requests[i].path.startsWith(QStringLiteral("/v1/%1/").arg(QLatin1String(name))) ||
              requests[i].path == QStringLiteral("/v1/%1").arg(QLatin1String(name)))
            return true;
      }
      return false;
    };
    const QPointer<QAbstractButton> pressed(save);
    ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(save));
    // The write sent and answered: the Save is pressable again (or the page
    // went), and the page settled after it.
    ASSERT_TRUE(test_support::waitUntil([&] { return wrote() && fake_platform::heldReplies(server()) == 0; }, 10s))
        << location.toStdString() << ": the Save sent nothing";
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return (!pressed || (pressed->isVisible() && pressed->isEnabled())) && settled(); }, 10s))
        << location.toStdString() << ": the Save did not end";
    test_support::drainEvents();
  }
  Json after = storedForStore();
  // The stores' integrations apart: kept, in their writer's form.
  std::string integrations;
  const auto integrationsOf = [](Json& stores) {
    Json taken = Json::object();
    for (Json& store : stores) {
      taken[store.value("id", std::string())] = store.value("integrations", Json());
      store.erase("integrations");
    }
    return taken;
  };
  const Json integrationsBefore = integrationsOf(before["stores"]);
  const Json integrationsAfter = integrationsOf(after["stores"]);
  for (auto it = integrationsBefore.begin(); it != integrationsBefore.end(); ++it)
    notKept(it.value(), integrationsAfter.value(it.key(), Json()), it.key() + ".integrations", integrations);
  EXPECT_EQ(integrations, "") << location.toStdString() << " changed the stored integrations";
  for (const char* name : kStoreCollections) {
    if (!before.contains(name)) continue;
    // Member for member, in whatever order the members stand.
    const auto unordered = [&](const Json& held) { return nlohmann::json::parse(held[name].dump()); };
    EXPECT_TRUE(unordered(after) == unordered(before)) << location.toStdString() << " changed the stored " << name
                                             << changedMembers(before[name], after[name]);
  }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (const char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryStoreRoute, StoreRoutesAtStart, ::testing::ValuesIn(storeRoutePatterns()), testName);

}  // namespace
}  // namespace ravureda::store_routes_at_start_test
