/*
 * Checks the program's route table: which pattern a location matches, which page that route names
 * and which arguments the page gets. A route's page is a function of the session and the match
 * that returns a name and a map, so no widget is needed here. The tests resolve a location first
 * and then call that function, some of them twice with the session changed in between, to show
 * what is decided on matching and what only when the page is asked for.
 */
#include "quelva_ravureda/src/router/route_table.h"

#include "tests/quelva_ravureda/router/test_router_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using router_testing::RouterFixture;

// "name=value" pairs of a page's arguments, in key order.
QString describe(const QVariantMap& arguments) {
  QStringList parts;
  // A QVariantMap iterates in key order, so the text does not depend on the order in which a route
  // inserted its arguments: "inviteId=i1 storeId=s1 token=t1". Nested maps have no string form, so
  // arguments of that kind are compared by value instead.
  for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
    parts.append(it.key() + QLatin1Char('=') + it.value().toString());
  }
  return parts.join(QLatin1Char(' '));
}

// The location must be one that no guard redirects, because the test expects the match's uri to be
// the very same text. An empty arguments string means that the page gets none.
struct TableCase {
  const char* name;
  const char* location;
  const char* pattern;
  const char* page;
  const char* arguments;
  bool signedOut = false;  // the sign-in screen is for signed-out users only
};

class RouteTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(RouteTable, ResolvesLocationToItsPage) {
  RouterFixture fixture;
  const TableCase& row = GetParam();
  // A signed-in user is sent away from "/auth", so the rows for that screen can only be checked
  // without signing in.
  if (!row.signedOut) fixture.signInAsOwner();
  const RouteMatch match = fixture.resolve(QString::fromUtf8(row.location));
  ASSERT_FALSE(match.error) << match.error->message.toStdString();
  // Rules out a redirect, which could otherwise lead to a page other than the one of the location
  // under test.
  EXPECT_EQ(match.uri(), QString::fromUtf8(row.location));
  EXPECT_EQ(match.pattern, QString::fromUtf8(row.pattern));
  const PageChoice choice = match.route->page(fixture.session, match);
  EXPECT_EQ(choice.page, QString::fromUtf8(row.page));
  EXPECT_EQ(describe(choice.arguments), QString::fromUtf8(row.arguments));
}

// Fixed segments win over parameters, and case counts: "products/create" matches its own route,
// while "products/Create" is the product with the id "Create". "productLandingPages/create" has no
// route of its own, only the wizard beneath it has, so there "create" is an id.
// "shipping-prices/new" does match the parameter route, but its page leaves the id out. Flags are
// read strictly as well: only "true" switches showCreateStore on, "1" does not, and "SIGNUP" falls
// back to signin.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteTable,
    ::testing::Values(
        TableCase{"StoresList", "/stores", "/stores", "ReravuzaStores", "showCreateStore=false"},
        TableCase{"StoresCreateFlag", "/stores?showCreateStore=true", "/stores", "ReravuzaStores",
                  "showCreateStore=true"},
        TableCase{"StoresCreateFlagOtherValue", "/stores?showCreateStore=1", "/stores", "ReravuzaStores",
                  "showCreateStore=false"},
        TableCase{"AuthSignUp", "/auth?form=signup", "/auth", "AuthView", "form=signup", true},
        TableCase{"AuthOtherForm", "/auth?form=SIGNUP", "/auth", "AuthView", "form=signin", true},
        TableCase{"JoinWithToken", "/join?storeId=s1&inviteId=i1&token=t1", "/join", "InviteAcceptanceView",
                  "inviteId=i1 storeId=s1 token=t1"},
        TableCase{"JoinWithoutToken", "/join?storeId=s1&inviteId=i1", "/join", "InviteAcceptanceView",
                  "inviteId=i1 storeId=s1"},
        TableCase{"StoreOverview", "/stores/s1", "/stores/:storeId", "StoreOverview", ""},
        TableCase{"ProductCreate", "/stores/s1/products/create", "/stores/:storeId/products/create",
                  "ProductsCreateOrEditView", ""},
        TableCase{"ProductById", "/stores/s1/products/p1", "/stores/:storeId/products/:productId",
                  "ProductsCreateOrEditView", "productId=p1"},
        TableCase{"ProductCaseSensitive", "/stores/s1/products/Create", "/stores/:storeId/products/:productId",
                  "ProductsCreateOrEditView", "productId=Create"},
        TableCase{"ProductReport", "/stores/s1/products/p1/report", "/stores/:storeId/products/:productId/report",
                  "ProductReportView", "productId=p1 storeId=s1"},
        TableCase{"OrderCreate", "/stores/s1/orders/create", "/stores/:storeId/orders/create", "UpdateOrderPage", ""},
        TableCase{"OrderById", "/stores/s1/orders/o1", "/stores/:storeId/orders/:orderId", "UpdateOrderPage",
                  "orderId=o1"},
        TableCase{"ShippingMethodCreate", "/stores/s1/shipping_methods/create",
                  "/stores/:storeId/shipping_methods/create", "ShippingMethodsFindPage", "storeId=s1"},
        TableCase{"ShippingMethodById", "/stores/s1/shipping_methods/m1",
                  "/stores/:storeId/shipping_methods/:shippingMethodId", "ShippingMethodsFindPage",
                  "shippingMethodId=m1 storeId=s1"},
        TableCase{"ShippingPriceNew", "/stores/s1/shipping-prices/new", "/stores/:storeId/shipping-prices/:shippingPriceId",
                  "ShippingPriceCreateView", "storeId=s1"},
        TableCase{"ShippingPriceById", "/stores/s1/shipping-prices/p9",
                  "/stores/:storeId/shipping-prices/:shippingPriceId", "ShippingPriceCreateView",
                  "shippingPriceId=p9 storeId=s1"},
        TableCase{"LandingPageWizard", "/stores/s1/productLandingPages/create/wizard",
                  "/stores/:storeId/productLandingPages/create/wizard", "ProductLandingPageWizardView", ""},
        TableCase{"LandingPageCreateIsAnId", "/stores/s1/productLandingPages/create",
                  "/stores/:storeId/productLandingPages/:pageId", "ProductLandingPageEditorScreen", "pageId=create"},
        TableCase{"ImportShortcut", "/stores/s1/import/youcan", "/stores/:storeId/import/youcan", "YouCanImportPage", ""},
        TableCase{"ImportUnderTools", "/stores/s1/tools/import/youcan", "/stores/:storeId/tools/import/youcan",
                  "YouCanImportPage", ""},
        TableCase{"SettingsShipping", "/stores/s1/settings/shipping", "/stores/:storeId/settings/shipping",
                  "ShippingSettingsView", "storeId=s1"},
        TableCase{"SettingsMembers", "/stores/s1/settings/members", "/stores/:storeId/settings/members",
                  "MembersSettingsView", "storeId=s1"},
        TableCase{"Media", "/stores/s1/media", "/stores/:storeId/media", "MediaBrowserView",
                  "multiple=true selectionLimit=99999"},
        TableCase{"TemplateSingular", "/stores/s1/template", "/stores/:storeId/template", "TemplateEditorView",
                  "showReset=true"},
        TableCase{"ImageGenWithGeneration", "/tools/imageGen?generationId=g1", "/tools/imageGen", "ImageGenView",
                  "generationId=g1"},
        TableCase{"Gallery", "/tools/imageGen/gallery", "/tools/imageGen/gallery", "ImageGenerationsGalleryView", ""},
        TableCase{"Profile", "/profile", "/profile", "ProfileView", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Both addresses end at the same page, but the pages under it differ, and with them what the user
// sees on going back.
TEST(RouteTableTest, ImportToolsPageLiesBeneathOnlyTheToolsImportRoute) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  auto pagesBeneath = [&](const char* location) {
    QStringList names;
    const RouteMatch match = fixture.resolve(QString::fromLatin1(location));
    // The steps run from the outermost route to the matched one, so the names come out from the
    // bottom page to the top one.
    for (const RouteStep& step : match.steps) {
      // A route on the way may have no page of its own. Calling its empty function would throw, so
      // such a step is passed over.
      if (step.route->page) names.append(step.route->page(fixture.session, match).page);
    }
    return names;
  };
  EXPECT_EQ(pagesBeneath("/stores/s1/tools/import/youcan"),
            (QStringList{"ReravuzaStores", "StoreOverview", "ImportToolsPage", "YouCanImportPage"}));
  EXPECT_EQ(pagesBeneath("/stores/s1/import/youcan"),
            (QStringList{"ReravuzaStores", "StoreOverview", "YouCanImportPage"}));
}

TEST(RouteTableTest, UnknownLocationsAndWrongCaseMatchNoRoute) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  // Three ways to miss: an unknown word, a known word in another case, and a surplus segment after
  // a complete route.
  for (const char* location : {"/nowhere", "/Stores", "/stores/s1/ORDERS", "/tools/imageGen/gallery/x"}) {
    const RouteMatch match = fixture.resolve(QString::fromLatin1(location));
    // Ends the test when there is no error, since the next line reads through it.
    ASSERT_TRUE(match.error) << location;
    EXPECT_EQ(match.error->kind, RouterError::Kind::NoRoute) << location;
  }
}

TEST(RouteTableTest, TemplatesPreviewUrlIsTheCurrentStoresWhenBuilt) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  const RouteMatch match = fixture.resolve(QStringLiteral("/stores/s1/templates"));
  // Without a public url the argument is left out altogether rather than passed as an empty
  // string.
  EXPECT_FALSE(match.route->page(fixture.session, match).arguments.contains(QStringLiteral("previewUrl")));
  fixture.session.publicUrl = QStringLiteral("https://s1.example");
  // The match is still the one made before the url was set, so the url must be read from the
  // session when the page is asked for, not stored on matching.
  EXPECT_EQ(match.route->page(fixture.session, match).arguments.value(QStringLiteral("previewUrl")),
            QStringLiteral("https://s1.example"));
}

TEST(RouteTableTest, ShippingRatesPageFollowsTheCurrentStore) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  // One match serves both halves of the test. Only shippingCountry changes between them, and it
  // turns the choice from StoreShippingRatesPage to ShippingSettingsView, so the choice made on
  // arrival does not hold for as long as the location does.
  const RouteMatch match = fixture.resolve(QStringLiteral("/stores/s1/shipping_rates"));
  EXPECT_TRUE(match.route->followsStores);
  EXPECT_EQ(match.route->page(fixture.session, match).page, QStringLiteral("StoreShippingRatesPage"));
  fixture.session.shippingCountry = true;
  EXPECT_EQ(describe(match.route->page(fixture.session, match).arguments), QStringLiteral("storeId=s1"));
  EXPECT_EQ(match.route->page(fixture.session, match).page, QStringLiteral("ShippingSettingsView"));
}

// The extra object is an untyped QVariant, so each studio route has to check what it was handed.
// An extra of the wrong overall kind is ignored, and so are unknown keys, but a known key with a
// value of the wrong type throws PageArgumentError.
TEST(RouteTableTest, ExtraObjectsReachTheStudiosOnlyInTheirOwnShapes) {
  RouterFixture fixture;
  fixture.signInAsOwner();
  // Resolves and asks for the page in one go, so the EXPECT_THROW checks below cover both steps.
  auto choose = [&](const char* location, const QVariant& extra) {
    const RouteMatch match = fixture.resolve(QString::fromLatin1(location), extra);
    return match.route->page(fixture.session, match);
  };

  EXPECT_EQ(choose("/tools/imageGen", QByteArray("png")).arguments.value("initialImage"), QByteArray("png"));
  EXPECT_FALSE(choose("/tools/imageGen", QStringLiteral("not an image")).arguments.contains("initialImage"));

  // "other" is dropped because the route picks the keys it knows instead of handing the map on.
  EXPECT_EQ(describe(choose("/tools/voiceGen", QVariantMap{{"initialPrompt", "hello"}, {"other", 5}}).arguments),
            QStringLiteral("initialPrompt=hello"));
  EXPECT_TRUE(choose("/tools/voiceGen", QStringLiteral("no map")).arguments.isEmpty());
  // QVariant could turn 7 into the string "7", so the type itself has to be checked before any
  // conversion.
  EXPECT_THROW(choose("/tools/voiceGen", QVariantMap{{"initialStoreId", 7}}), PageArgumentError);

  const QVariantMap good{{"initialText", "t"},
                         {"initialReferenceUrls", QVariantList{"https://a", "https://b"}},
                         {"initialReferenceImageLabels", QVariantMap{{"https://a", "front"}}}};
  const QVariantMap arguments = choose("/tools/imageLandingPageGen", good).arguments;
  EXPECT_EQ(arguments.value("initialReferenceUrls").toStringList(), (QStringList{"https://a", "https://b"}));
  EXPECT_EQ(arguments.value("initialReferenceImageLabels").toMap().value("https://a"), QStringLiteral("front"));
  // The elements are checked too, not just the list around them: a number among the urls is
  // refused.
  EXPECT_THROW(choose("/tools/imageLandingPageGen", QVariantMap{{"initialReferenceUrls", QVariantList{1}}}),
               PageArgumentError);
  // A single string is no list here, although QVariant's own conversion would make a one-element
  // list of it.
  EXPECT_THROW(choose("/tools/imageLandingPageGen", QVariantMap{{"initialReferenceUrls", "https://a"}}),
               PageArgumentError);
  // The same holds for the values of a map: the label must be a string.
  EXPECT_THROW(
      choose("/tools/imageLandingPageGen", QVariantMap{{"initialReferenceImageLabels", QVariantMap{{"a", 1}}}}),
      PageArgumentError);
}

}  // namespace
}  // namespace ravureda
