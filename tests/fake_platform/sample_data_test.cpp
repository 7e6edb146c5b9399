// The sample store that scripts/run and the client tests start from: the
// merchant can sign in, the lists page as the client expects and the
// records point at each other consistently.

#include "quelva/core/http_client.h"
#include "tests/fake_platform/test_http.h"
#include "tests/support/fake_platform_fixture.h"

#include <gmock/gmock.h>

#include <set>

using fake_platform::FakePlatform;
using fake_platform::Json;
using fake_platform_test::send;

namespace {

class SampleDataTest : public test_support::FakePlatformTest {
 protected:
  // Issues a fresh token for the merchant on each call, so these tests read lists without going
  // through a sign-in.
  fake_platform_test::HttpResult get(const QString& pathAndQuery) {
    const QString token = server().issueToken(QStringLiteral("usr_merchant01"));
    return send(client, "GET", apiBaseUrl() + pathAndQuery, {}, {{"Authorization", "Bearer " + token.toUtf8()}});
  }
  // Reads the server's records directly, without paging. The key can be another one than the id:
  // orders name their state by its code. Each record must hold that key as a string, and
  // duplicates collapse in the set.
  std::set<std::string> idsOf(const QString& resource, const char* key = "id") {
    std::set<std::string> ids;
    for (const Json& r : server().collection(resource)) ids.insert(r[key].get<std::string>());
    return ids;
  }
  quelva::HttpClient client;
};

TEST_F(SampleDataTest, MerchantAccountOwnsBothStores) {
  // The leading space and the capital M are deliberate: the lookup has to trim the address and
  // ignore its case. The password has to match, as the next lookup shows.
  const auto account = server().findAccount(QStringLiteral(" Merchant@Example.dz"), QStringLiteral("sample-merchant-2026"));
  ASSERT_TRUE(account.has_value());
  EXPECT_FALSE(server().findAccount(QStringLiteral("merchant@example.dz"), QStringLiteral("wrong")).has_value());
  EXPECT_FALSE(server().record(QStringLiteral("users"), account->userId).is_null());
  const Json stores = get(QStringLiteral("/stores?userId=") + account->userId).json();
  EXPECT_EQ(stores["meta"]["total"], 2);
}

TEST_F(SampleDataTest, OrderPagesCoverBothStoresNewestFirst) {
  const Json page = get(QStringLiteral("/orders?store_id=sto_atlas01&page=2&limit=50")).json();
  // 80 orders at 50 a page leave 30 for page 2. The meta object is compared whole, so an
  // additional key in it would fail too.
  EXPECT_EQ(page["meta"], (Json{{"total", 80}, {"currentPage", 2}, {"perPage", 50}}));
  EXPECT_EQ(page["data"].size(), 30u);
  const Json all = server().collection(QStringLiteral("orders"));
  // Stops here on a wrong count, since the loop below would pass without comparing anything on an
  // empty list.
  ASSERT_EQ(all.size(), 120u);
  for (std::size_t i = 1; i < all.size(); ++i) {
    // Comparing text is enough because timestamps of one ISO form in UTC sort as text in time
    // order; the next test checks that each ends in Z. Equal neighbours are allowed.
    EXPECT_GE(all[i - 1]["createdAt"].get<std::string>(), all[i]["createdAt"].get<std::string>());
  }
  EXPECT_EQ(get(QStringLiteral("/states?countryCode=DZ")).json()["data"].size(), 58u);
}

TEST_F(SampleDataTest, RecordsReferToRecordsThatExist) {
  const auto products = server().collection(QStringLiteral("products"));
  const auto states = idsOf(QStringLiteral("states"), "code");
  const auto methods = idsOf(QStringLiteral("shipping_methods"));
  const auto stores = idsOf(QStringLiteral("stores"));
  std::set<std::string> statuses;
  for (const Json& order : server().collection(QStringLiteral("orders"))) {
    SCOPED_TRACE(order["id"].get<std::string>());
    EXPECT_TRUE(stores.count(order["storeId"]));
    EXPECT_TRUE(states.count(order["shippingState"]));
    EXPECT_TRUE(methods.count(order["shippingMethodId"]));
    EXPECT_THAT(order["createdAt"].get<std::string>(), ::testing::EndsWith("Z"));
    // An order without items would leave the loop below with nothing to check.
    ASSERT_FALSE(order["items"].empty());
    for (const Json& item : order["items"]) {
      // An unknown id gives a null record, which must stop the test before its storeId is read.
      const Json product = server().record(QStringLiteral("products"), QString::fromStdString(item["productId"]));
      ASSERT_FALSE(product.is_null());
      // Existing is not enough: the product has to be sold by the store that took the order.
      EXPECT_EQ(product["storeId"], order["storeId"]);
    }
    statuses.insert(order["status"].get<std::string>());
  }
  // Set equality works both ways: each of the seven statuses occurs in at least one order, and no
  // order has another.
  EXPECT_EQ(statuses, (std::set<std::string>{"draft", "pending", "review", "accepted", "processing", "completed",
                                              "cancelled"}));
  for (const Json& store : server().collection(QStringLiteral("stores"))) {
    // The same number as the states listed for DZ in the paging test.
    EXPECT_EQ(store["defaultShippingRates"].size(), 58u);
    EXPECT_FALSE(server().record(QStringLiteral("shipping_prices"), QString::fromStdString(store["shippingPriceId"])).is_null());
  }
  EXPECT_EQ(products.size(), 20u);
}

TEST_F(SampleDataTest, ConfigsIsPublicAndHoldsTheRequiredSections) {
  // Sent without an Authorization header, unlike the requests of get(), because a client must be
  // able to read this before anyone signs in.
  const auto reply = send(client, "GET", apiBaseUrl() + "/configs");
  ASSERT_EQ(reply.status, 200);
  const Json configs = reply.json();
  for (const char* key : {"update", "popups", "features", "currencies", "languages"}) {
    EXPECT_TRUE(configs.contains(key)) << key;
  }
  for (const char* feature : {"wallet", "aitools", "partnersProgram", "referralProgram"}) {
    EXPECT_TRUE(configs["features"][feature]["rules"].is_string()) << feature;
  }
}

// The pictures of both stores' screens come from the sample: each store has
// every carrier of the dispatch dialogs, both advertising pixels and the
// payment methods, and the AI model lists show a new and a retired model.
TEST_F(SampleDataTest, BothStoresCarryEveryCarrierPixelAndPaymentAndTheModelsIncludeANewAndAnInactiveOne) {
  for (const char* id : {"sto_atlas01", "sto_sahel02"}) {
    SCOPED_TRACE(id);
    const Json integrations = server().record(FakePlatform::kStores, QString::fromLatin1(id))["integrations"];
    for (const char* carrier : {"yalidine", "ecotrack", "ecomanager", "procolis", "noest", "orderdz", "zimou",
                                "zrexpress", "maystroDelivery"})
      EXPECT_EQ(integrations.value(carrier, Json()).value("active", false), true) << carrier;
    // An active pixel with an empty list would leave its screen nothing to show, so both are
    // checked.
    for (const char* pixel : {"metaPixel", "tiktokPixel"}) {
      EXPECT_EQ(integrations[pixel]["active"], true) << pixel;
      EXPECT_FALSE(integrations[pixel]["pixels"].empty()) << pixel;
    }
    EXPECT_EQ(integrations["payment"]["active"], true);
    EXPECT_FALSE(integrations["payment"]["methods"].empty());
  }
  // Only the second store's Meta pixel holds a grant of its ad account.
  EXPECT_FALSE(server().record(FakePlatform::kStores, QStringLiteral("sto_atlas01"))["integrations"]["metaPixel"].contains("oauth2"));
  const Json models = send(client, "GET", apiBaseUrl() + "/configs").json()["aiModels"]["models"];
  // Two different models may satisfy these. The new one must be active as well, within the same
  // record. The defaults differ on purpose: a model without an "active" key counts as not active
  // for the first flag and as active for the second, so it satisfies neither and only an explicit
  // value does.
  bool newModel = false, inactive = false;
  for (const Json& model : models) {
    newModel = newModel || (model.value("isNew", false) && model.value("active", false));
    inactive = inactive || !model.value("active", true);
  }
  EXPECT_TRUE(newModel);
  EXPECT_TRUE(inactive);
}

}  // namespace
