/*
 * Covers the JSON side of shipping methods and shipping prices: reading records, the defaults of
 * absent values, and the bodies written for create and update. The tests start from two small
 * valid records and alter one key at a time. Bad rates and tables raise FormatException, whereas a
 * missing or unknown enumeration value raises ArgumentError. Gaps in the rates are kept as nulls
 * in both directions, because their position carries meaning.
 */
#include "quelva/shipping/shipping_method.h"

#include "quelva/core/json_raw.h"
#include "quelva/shipping/shipping_price.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

Json shippingJson(const char* text) { return Json::parse(QByteArray(text)); }

// Leaves out price, forks, rates and metadata on purpose, so that their defaults show. The policy
// has to be there, since reading fails without it.
constexpr const char* kMethod = R"({"id":"shm_1","createdAt":"2025-03-08T11:20:00.000Z",
  "updatedAt":"2025-03-08T11:20:00.000Z","name":"Standard","storeId":"sto_1","status":"published",
  "policy":"private"})";

TEST(ShippingMethodTest, AbsentValuesTakeTheirDefaultsAndRatesKeepTheirGaps) {
  const ShippingMethod bare = ShippingMethod::fromJson(shippingJson(kMethod));
  EXPECT_EQ(bare.price, Number(0));
  EXPECT_EQ(bare.forks, Number(0));
  EXPECT_TRUE(bare.rates.isEmpty());
  EXPECT_TRUE(bare.metadata.raw().empty());
  EXPECT_EQ(bare.policy, ShippingMethodPolicy::private_);
  const Json::Raw written = bare.toJson().raw();
  // Seven keys were read and sixteen are written: values absent from the reply are written out
  // too.
  EXPECT_EQ(written.size(), 16u);
  EXPECT_EQ(written["policy"], "private");

  Json json = shippingJson(kMethod);
  // A gap can occur at two levels, as a whole missing rate (the first entry) or as a missing cell
  // within a rate (the first cell of the second).
  json.raw()["rates"] = Json::Raw::parse("[null, [null, 600], [400.5, 900]]");
  const ShippingMethod method = ShippingMethod::fromJson(json);
  // Stops the test on a wrong size, since the lines below index into the list.
  ASSERT_EQ(method.rates.size(), 3);
  EXPECT_EQ(method.rates[0], std::nullopt);
  EXPECT_EQ(method.rates[1]->at(0), std::nullopt);
  EXPECT_EQ(method.toJson().raw()["rates"].dump(), "[null,[null,600],[400.5,900]]");
  EXPECT_EQ(ShippingMethod::fromJson(method.toJson()), method);
}

TEST(ShippingMethodTest, StrictEnumerationsAndBadRatesFail) {
  Json noPolicy = shippingJson(kMethod);
  // Unlike price or forks, a missing policy is not given a default when read.
  noPolicy.raw().erase("policy");
  try {
    (void)ShippingMethod::fromJson(noPolicy);
    FAIL();
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.message(), "A value must be provided. Supported values: private, public");
  }
  Json textRate = shippingJson(kMethod);
  // A number given as text is refused and not converted.
  textRate.raw()["rates"] = Json::Raw::parse(R"([["400", 600]])");
  EXPECT_THROW((void)ShippingMethod::fromJson(textRate), FormatException);
}

TEST(ShippingMethodTest, FormUpdateSendsOnlyWhatItSets) {
  ShippingMethodUpdate update;
  update.name = QStringLiteral("Express");
  update.rates = {QList<std::optional<Number>>{Number(400), std::nullopt}, std::nullopt};
  update.status = ShippingMethodStatus::published;
  update.policy = ShippingMethodPolicy::public_;
  // Fields that were not set, such as price, are left out of the body. A create differs: it writes
  // them as null or with their default.
  EXPECT_EQ(update.toUpdateJson().dump(),
            R"({"name":"Express","rates":[[400,null],null],"status":"published","policy":"public"})");

  ShippingMethodCreate create;
  create.name = QStringLiteral("Express");
  create.storeId = QStringLiteral("sto_1");
  EXPECT_EQ(create.toJson().dump(),
            R"({"id":null,"metadata":{},"name":"Express","description":null,"logoUrl":null,"ondarkLogoUrl":null,)"
            R"("price":0,"forks":0,"sourceId":null,"storeId":"sto_1","rates":[],"status":"published",)"
            R"("policy":"private","verifiedAt":null})");
}

// Has no status, and its two states differ on purpose: 16 gives one rate, while 31 gives an
// integer, a real and an explicit null.
constexpr const char* kPrice = R"({"id":"shp_1","createdAt":"2025-03-07T11:20:00.000Z",
  "updatedAt":"2025-03-07T11:20:00.000Z","name":"Tarifs","storeId":"sto_1",
  "prices":{"DZ":{"16":{"home":400},"31":{"home":600,"desk":400.0,"pickup":null}}}})";

TEST(ShippingPriceTest, ReadsStatesRatesAndWritesEveryRateKey) {
  const ShippingPrice price = ShippingPrice::fromJson(shippingJson(kPrice));
  EXPECT_EQ(price.status, ShippingPriceStatus::draft);
  // The table is keyed first by country code, then by state code.
  const ShippingStateRates algiers = price.prices.value("DZ").value("16");
  EXPECT_EQ(algiers.home, Number(400));
  EXPECT_EQ(algiers.desk, std::nullopt);
  // The absent desk and pickup rates come back as explicit nulls, so a written state has all three
  // keys.
  EXPECT_EQ(price.toJson().raw()["prices"]["DZ"]["16"].dump(), R"({"home":400,"desk":null,"pickup":null})");
  EXPECT_EQ(price.toJson().raw()["status"], "draft");
}

// Two readings of the same table are the same table: the rates of a state
// compare by value, 400 equal to 400.0.
TEST(ShippingPriceTest, EqualJsonReadsAsEqualTables) {
  const ShippingPrice a = ShippingPrice::fromJson(shippingJson(kPrice));
  const ShippingPrice b = ShippingPrice::fromJson(shippingJson(kPrice));
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  Json changed = shippingJson(kPrice);
  // One rate in one state, changed from 400.0 to 401, is enough to make the tables differ.
  changed.raw()["prices"]["DZ"]["31"]["desk"] = 401;
  EXPECT_NE(ShippingPrice::fromJson(changed), a);
}

TEST(ShippingPriceTest, BadTablesFail) {
  // The wrong type moves outwards one level at a time: a rate as text, then a state, a country and
  // the whole table as lists.
  for (const char* prices : {R"({"DZ":{"16":{"home":"400"}}})", R"({"DZ":{"16":[400]}})", R"({"DZ":[]})",
                             R"([])"}) {
    Json json = shippingJson(kPrice);
    json.raw()["prices"] = Json::Raw::parse(prices);
    EXPECT_THROW((void)ShippingPrice::fromJson(json), FormatException) << prices;
  }
  Json archived = shippingJson(kPrice);
  archived.raw()["status"] = "archived";
  EXPECT_THROW((void)ShippingPrice::fromJson(archived), ArgumentError);
}

TEST(ShippingPriceTest, UpdateAlwaysCarriesItsTable) {
  ShippingPriceUpdate update;
  update.status = ShippingPriceStatus::published;
  // Names a key to be sent as null, which sets it apart from a key that was not set and is not
  // sent.
  update.setToNull = {QStringLiteral("logoUrl")};
  // The name is absent because it was not set, but the table goes out as {} although nothing was
  // put in it.
  EXPECT_EQ(update.toUpdateJson().dump(), R"({"logoUrl":null,"prices":{},"status":"published"})");
}

}  // namespace
