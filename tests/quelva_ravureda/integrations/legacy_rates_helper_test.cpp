/*
 * Checks how carrier fee replies become legacy fee tables, how those tables become prices keyed by
 * country and state, and how a rate copy writes the result to a store. A legacy table is a list
 * indexed by wilaya code minus one, and a full row holds the desk price first and the home price
 * second. The first tests call the converters directly on literal data, while the fixtures run
 * whole copies against fake servers and then inspect the recorded requests. Store contents and
 * route overrides have to be in place before the task under test runs, because the assertions read
 * what that run sent.
 */
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"

#include "quelva/core/json.h"
#include "quelva/core/quelva.h"
#include "testing/fake_platform/ecotrack_host.h"
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/noest_host.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::FakePlatform;
using RatesJson = fake_platform::Json;
using integrations_testing::kAtlas;
using test_support::runTask;

LegacyFeeTable ratesRows(std::initializer_list<quelva::ShippingRate> rows) { return LegacyFeeTable(rows); }

// Desk comes first and home second, so ratesPair(400, 600) reads back as desk 400 and home 600;
// swapping them would still compile, since both are plain integers.
QList<std::optional<quelva::Number>> ratesPair(qint64 desk, qint64 home) { return {quelva::Number(desk), quelva::Number(home)}; }

// Algeria keys the wilaya codes under the upper-cased country; rows without
// two prices give nothing, rows past the 58th are dropped.
TEST(ConvertLegacyFees, AlgeriaByWilayaCode) {
  // Four rows cover the row shapes: a full pair, no row at all, a list with one price, and a pair
  // whose desk price is absent. Only the second and third count as having no two prices; the
  // fourth has two slots and is kept.
  LegacyFeeTable table = ratesRows({ratesPair(400, 600), std::nullopt,
                                    QList<std::optional<quelva::Number>>{quelva::Number(1)},
                                    QList<std::optional<quelva::Number>>{std::nullopt, quelva::Number(2.5)}});
  while (table.size() < 60) table << ratesPair(1, 2);
  const quelva::ShippingPrices prices = runTask(convertLegacyFeesToNewFormat(table, QStringLiteral("dz")));
  ASSERT_EQ(prices.keys(), QStringList{QStringLiteral("DZ")});
  const auto& dz = prices[QStringLiteral("DZ")];
  // The loop pads the table to 60 rows. Rows 59 and 60 are dropped, leaving 58, and the rows for
  // "02" and "03" give no entry, which leaves 56.
  EXPECT_EQ(dz.size(), 56);
  EXPECT_EQ(dz[QStringLiteral("01")].desk, quelva::Number(400));
  EXPECT_EQ(dz[QStringLiteral("01")].home, quelva::Number(600));
  EXPECT_FALSE(dz[QStringLiteral("01")].pickup);
  EXPECT_FALSE(dz.contains(QStringLiteral("02")));
  EXPECT_FALSE(dz.contains(QStringLiteral("03")));
  // A missing desk price stays empty rather than turning into zero, and the home price beside it
  // survives.
  EXPECT_FALSE(dz[QStringLiteral("04")].desk);
  EXPECT_EQ(dz[QStringLiteral("04")].home, quelva::Number(2.5));
  EXPECT_TRUE(dz.contains(QStringLiteral("58")));
}

// Fee replies read into legacy tables; the carriers' own mistakes fail.
TEST(CarrierFeeTables, ZrexpressReadsWilayaRatesOnly) {
  // The first entry mixes the tolerated spellings: a capitalised level, a code as text, a padded
  // price as text and a capitalised delivery type. It also lists "home" twice and one unknown
  // type. The other entries carry codes outside 1 to 58, a level that is not a wilaya, and an
  // empty price list; none of them may make the read fail.
  const quelva::Json reply = quelva::Json::parse(QStringLiteral(R"({"rates": [
    {"toTerritoryLevel": "Wilaya", "toTerritoryCode": "16",
     "deliveryPrices": [{"deliveryType": "home", "price": 700}, {"deliveryType": "Pickup-Point", "price": " 450 "},
                        {"deliveryType": "home", "price": "750.5"}, {"deliveryType": "express", "price": 1}]},
    {"toTerritoryLevel": "wilaya", "toTerritoryCode": 59, "deliveryPrices": [{"deliveryType": "home", "price": 1}]},
    {"toTerritoryLevel": "wilaya", "toTerritoryCode": 0, "deliveryPrices": [{"deliveryType": "home", "price": 1}]},
    {"toTerritoryLevel": "commune", "toTerritoryCode": 3, "deliveryPrices": [{"deliveryType": "home", "price": 1}]},
    {"toTerritoryLevel": "wilaya", "toTerritoryCode": 5.9, "deliveryPrices": []}]})"));
  const LegacyFeeTable table = zrexpressFeeTable(reply);
  ASSERT_EQ(table.size(), 58);
  // Code 16 lands at index 15. The pickup point price " 450 " is trimmed into the desk slot, the
  // later home price 750.5 replaces 700, and "express" is ignored.
  EXPECT_EQ(table[15], (QList<std::optional<quelva::Number>>{quelva::Number(450), quelva::Number(750.5)}));
  // Code 3 appeared only at commune level, so its row keeps two empty prices.
  EXPECT_EQ(table[2], (QList<std::optional<quelva::Number>>{std::nullopt, std::nullopt}));
  EXPECT_EQ(table[4], (QList<std::optional<quelva::Number>>{std::nullopt, std::nullopt}));
  EXPECT_EQ(table[0], (QList<std::optional<quelva::Number>>{std::nullopt, std::nullopt}));
  // A reply without "rates" still gives all 58 rows, so callers can index by wilaya without
  // checking the size.
  EXPECT_EQ(zrexpressFeeTable(quelva::Json::object()).size(), 58);
}

TEST(CarrierFeeTables, BadPricesAndWilayasFail) {
  // Each case pairs a reader with a reply that has a single defect. The readers differ in
  // strictness: code 59 is skipped by the zrexpress reader but fails the noest one, and a wilaya
  // given as text is fine for zrexpress but fails for ecotrack.
  const struct {
    const char* name;
    std::function<LegacyFeeTable(const quelva::Json&)> read;
    const char* reply;
  } cases[] = {
      {"zr price abc", &zrexpressFeeTable,
       R"({"rates": [{"toTerritoryLevel": "wilaya", "toTerritoryCode": 1, "deliveryPrices": [{"deliveryType": "home", "price": "abc"}]}]})"},
      {"zr price missing", &zrexpressFeeTable,
       R"({"rates": [{"toTerritoryLevel": "wilaya", "toTerritoryCode": 1, "deliveryPrices": [{"deliveryType": "home"}]}]})"},
      {"noest key 59", &noestFeeTable, R"({"tarifs": {"delivery": {"59": {"tarif": 1, "tarif_stopdesk": 1}}}})"},
      {"noest key text", &noestFeeTable, R"({"tarifs": {"delivery": {"x": {"tarif": 1, "tarif_stopdesk": 1}}}})"},
      {"noest price", &noestFeeTable, R"({"tarifs": {"delivery": {"1": {"tarif": "n/a", "tarif_stopdesk": 1}}}})"},
      {"noest shape", &noestFeeTable, R"({"tarifs": []})"},
      {"ecotrack id text", &ecotrackHostFeeTable, R"({"livraison": [{"wilaya_id": "1", "tarif": 1, "tarif_stopdesk": 1}]})"},
      {"ecotrack id 0", &ecotrackHostFeeTable, R"({"livraison": [{"wilaya_id": 0, "tarif": 1, "tarif_stopdesk": 1}]})"},
  };
  // Any exception type passes, and the case name is streamed so that a failure shows which reply
  // was accepted.
  for (const auto& c : cases) EXPECT_ANY_THROW(c.read(quelva::Json::parse(QString::fromUtf8(c.reply)))) << c.name;
  const LegacyFeeTable noest =
      noestFeeTable(quelva::Json::parse(QStringLiteral(R"({"tarifs": {"delivery": {"16": {"tarif": "700", "tarif_stopdesk": 400}}}})")));
  // "tarif" is the home price and "tarif_stopdesk" the desk price, so the pair comes out as 400
  // then 700, and the price sent as text is read as a number.
  EXPECT_EQ(noest[15], ratesPair(400, 700));
  EXPECT_EQ(noest[0], (QList<std::optional<quelva::Number>>{std::nullopt, std::nullopt}));
}

class RateCopyTest : public integrations_testing::SignedInStoreTest {
 protected:
  // The extra edit runs after the yalidine entry is written, so a test can change or erase
  // anything in the store, that entry included. The check matters because calling an empty
  // std::function throws.
  void openWithYalidine(std::function<void(RatesJson&)> more = {}) {
    openStore(kAtlas, [&](RatesJson& store) {
      store["integrations"]["yalidine"] = {{"id", "1"}, {"token", "t"}, {"agent", "yalidine"}, {"metadata", {{"state", "16"}}}};
      if (more) more(store);
    });
  }
  [[nodiscard]] qsizetype createdPrices() { return server().requests("POST", QStringLiteral("/v1/shipping_prices")).size(); }
};

// A store with a country gets a published table named after the carrier and
// the local date, then points at it.
TEST_F(RateCopyTest, NewFormatCreatesAndPointsAtATable) {
  QDateTime day = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
  // The clock is passed to no call, yet the expected table name carries its date, so it must be
  // created before the copy and outlive it.
  timing::TestClock clock(timing::WallTime(std::chrono::milliseconds(day.toMSecsSinceEpoch())));
  openWithYalidine([](RatesJson& store) { store["configs"]["selectedCountry"] = "dz"; });
  const QString route = runTask(copyCarrierRates(RateCarrier::yalidine, holder.get()));
  EXPECT_EQ(route, QStringLiteral("/stores/") + kAtlas + QStringLiteral("/settings/shipping"));
  const auto posts = server().requests("POST", QStringLiteral("/v1/shipping_prices"));
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].json["name"], "Yalidine - 2024-05-01");
  EXPECT_EQ(posts[0].json["status"], "published");
  EXPECT_EQ(posts[0].json["storeId"], kAtlas.toStdString());
  EXPECT_EQ(posts[0].json["metadata"], RatesJson::object());
  ASSERT_TRUE(posts[0].json["prices"].contains("DZ"));
  EXPECT_EQ(posts[0].json["prices"]["DZ"].size(), 58u);
  const auto puts = server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  ASSERT_EQ(puts.size(), 1);
  // The update carries the one changed key and not the whole store, so a copy leaves the store's
  // other fields out of the request.
  EXPECT_EQ(puts[0].json.size(), 1u);
  EXPECT_TRUE(puts[0].json.contains("shippingPriceId"));
  EXPECT_EQ(stored(kAtlas)["shippingPriceId"], puts[0].json["shippingPriceId"]);
}

TEST_F(RateCopyTest, WithoutCountryTheTableBecomesTheDefaultRates) {
  // Without "configs" there is no selected country, which sends the copy down the other branch: no
  // table is posted, and the 58 rows go into the store itself.
  openWithYalidine([](RatesJson& store) { store.erase("configs"); });
  const QString route = runTask(copyCarrierRates(RateCarrier::yalidine, holder.get()));
  EXPECT_EQ(route, QStringLiteral("/stores/") + kAtlas + QStringLiteral("/shipping_rates"));
  EXPECT_EQ(createdPrices(), 0);
  const auto puts = server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  ASSERT_EQ(puts.size(), 1);
  EXPECT_EQ(puts[0].json.size(), 1u);
  ASSERT_EQ(puts[0].json["defaultShippingRates"].size(), 58u);
  // From wilaya 16 to 16 in the stand-in table; wilaya 57 filled from 11.
  EXPECT_EQ(puts[0].json["defaultShippingRates"][56], puts[0].json["defaultShippingRates"][10]);
}

// A country whose states cannot be listed fails the copy instead of
// pointing the store at a table without prices.
TEST_F(RateCopyTest, FailedStateListingFailsTheCopy) {
  openWithYalidine([](RatesJson& store) { store["configs"]["selectedCountry"] = "TN"; });
  server().overrideRoute("GET", QStringLiteral("/v1/states"), fake_platform::Override::reply(500, RatesJson{{"message", "down"}}));
  EXPECT_ANY_THROW(runTask(copyCarrierRates(RateCarrier::yalidine, holder.get())));
  // The listing has to fail before the first write; otherwise a table would remain on the platform
  // with no store pointing at it.
  EXPECT_EQ(createdPrices(), 0);
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
}

TEST_F(RateCopyTest, OtherCountriesPairRowsWithListedStates) {
  server().setCollection(QStringLiteral("states"),
                         RatesJson::array({{{"id", "tn_1"}, {"countryCode", "TN"}, {"code", "11"}, {"name", "Tunis"}, {"createdAt", "2024-01-01T00:00:00.000Z"}},
                                           {{"id", "tn_2"}, {"countryCode", "TN"}, {"code", "12"}, {"name", "Ariana"}, {"createdAt", "2024-01-01T00:00:00.000Z"}}}));
  // Rows pair with states by position, not by code: the first goes to "11", the second to "12",
  // and the third has no state left and is dropped, hence two entries.
  const quelva::ShippingPrices prices =
      runTask(convertLegacyFeesToNewFormat(ratesRows({ratesPair(1, 2), ratesPair(3, 4), ratesPair(5, 6)}), QStringLiteral("tn")));
  const auto& tn = prices[QStringLiteral("TN")];
  ASSERT_EQ(tn.size(), 2);
  EXPECT_EQ(tn[QStringLiteral("12")].home, quelva::Number(4));
}

TEST_F(RateCopyTest, PlatformFeeListsOfZimouAndZrexpress) {
  openStore(kAtlas, [](RatesJson& store) { store["integrations"]["zimou"] = {{"id", "default"}, {"apiKey", "zk&1"}}; });
  const quelva::Store store = *holder->state().store;
  const LegacyFeeTable zimou = runTask(fetchCarrierFees(RateCarrier::zimou, store));
  EXPECT_EQ(zimou.size(), 58);
  const auto asked = server().requests("GET", QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/integrations/zimou/fees"));
  ASSERT_EQ(asked.size(), 1);
  // The key holds an ampersand, so it must be percent-encoded in the query; sent raw, it would be
  // cut to "zk".
  EXPECT_EQ(asked[0].queryValue(QStringLiteral("apiKey")), QStringLiteral("zk&1"));
  const LegacyFeeTable zr = runTask(fetchCarrierFees(RateCarrier::zrexpress, store));
  // At both checked rows the prices are 400 and 600 plus the wilaya code (16 and 58), so a table
  // shifted by one row would fail here.
  EXPECT_EQ(zr[15], ratesPair(416, 616));
  EXPECT_EQ(zr[57], ratesPair(458, 658));
  runTask(requestMaystroRateCopy(kAtlas));
  // The first request passes with the server's usual reply. An empty list then fails although the
  // status is 200, so success depends on the body too.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/integrations/maystroDelivery/fees"),
                         fake_platform::Override::reply(200, RatesJson::array()));
  EXPECT_ANY_THROW(runTask(requestMaystroRateCopy(kAtlas)));
}

// The carriers' own hosts: no platform headers, the credentials as the
// carrier reads them, whatever characters they hold.
class CarrierHostFeesTest : public RateCopyTest {
 protected:
  void SetUp() override {
    RateCopyTest::SetUp();
    for (FakePlatform* host : {&noest, &ecotrack}) host->setAuthRequired(false);
    fake_platform::installNoestHostRoutes(noest);
    fake_platform::installEcotrackHostRoutes(ecotrack);
    ASSERT_TRUE(noest.start(0));
    ASSERT_TRUE(ecotrack.start(0));
    noest.setCollection(QStringLiteral("noest_accounts"), RatesJson::array({{{"guid", "G-1"}, {"token", "n&t#1"}}}));
    ecotrack.setCollection(QStringLiteral("ecotrack_accounts"), RatesJson::array({{{"token", "a&b#c"}}}));
    // The noest address is set through a free function and would outlast this test, so the old
    // value is saved before it is replaced and put back in TearDown. Ecotrack needs no such step,
    // as its address comes from the store's "baseUrl".
    previousNoest = noestApiHost();
    setNoestApiHost(QUrl(noest.hostUrl()));
  }
  void TearDown() override {
    setNoestApiHost(previousNoest);
    RateCopyTest::TearDown();
  }
  FakePlatform noest;
  FakePlatform ecotrack;
  QUrl previousNoest;
};

TEST_F(CarrierHostFeesTest, NoestAndEcotrackHosts) {
  openStore(kAtlas, [&](RatesJson& store) {
    store["integrations"]["noest"] = {{"guid", "G-1"}, {"token", "n&t#1"}};
    // The trailing slash is deliberate input: the request must still arrive at "/api/v1/get/fees"
    // without a doubled slash.
    store["integrations"]["ecotrack"] = {{"baseUrl", ecotrack.hostUrl().toStdString() + "/"}, {"token", "a&b#c"}};
  });
  const quelva::Store store = *holder->state().store;
  const LegacyFeeTable fromNoest = runTask(fetchCarrierFees(RateCarrier::noest, store));
  EXPECT_EQ(fromNoest[15], ratesPair(416, 716));
  const auto noestAsked = noest.requests("GET", QStringLiteral("/api/public/fees"));
  ASSERT_EQ(noestAsked.size(), 1);
  // Noest gets its credentials in a JSON body, even on a GET, so special characters need no URL
  // encoding there.
  EXPECT_EQ(noestAsked[0].json, (RatesJson{{"api_token", "n&t#1"}, {"user_guid", "G-1"}}));
  EXPECT_TRUE(noestAsked[0].header("Authorization").isEmpty());

  const LegacyFeeTable fromEcotrack = runTask(fetchCarrierFees(RateCarrier::ecotrack, store));
  EXPECT_EQ(fromEcotrack[0], ratesPair(351, 651));
  const auto ecotrackAsked = ecotrack.requests("GET", QStringLiteral("/api/v1/get/fees"));
  ASSERT_EQ(ecotrackAsked.size(), 1);
  // Ecotrack takes the token in the query, where a raw "&" would end the value and a raw "#" would
  // start the fragment; receiving "a&b#c" whole shows that both were encoded.
  EXPECT_EQ(ecotrackAsked[0].queryValue(QStringLiteral("api_token")), QStringLiteral("a&b#c"));
  EXPECT_TRUE(ecotrackAsked[0].header("Authorization").isEmpty());
}

TEST_F(CarrierHostFeesTest, EcotrackAddressMustBeHttp) {
  openStore(kAtlas, [&](RatesJson& store) {
    store["integrations"]["ecotrack"] = {{"baseUrl", "file:///etc"}, {"token", "a&b#c"}};
  });
  // The address comes from store data, so its scheme is checked, and a "file" URL ends in an
  // exception instead of an empty table.
  EXPECT_ANY_THROW(runTask(fetchCarrierFees(RateCarrier::ecotrack, *holder->state().store)));
}

}  // namespace
}  // namespace ravureda
