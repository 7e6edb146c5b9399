/*
 * Runs the shipping and place repositories against the fake platform and checks both what they
 * send and what they make of the reply. The tests read the server's last request after a call has
 * finished, so each check on a query or body must come before the next call. They also cover which
 * finds are announced on a stream and how a rejected create reaches the caller as a validation
 * error.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/places/place_repositories.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

class ShippingRepositoryTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    client_.setHeader("Authorization", sampleMerchantBearer());
  }
  // Starts with an empty address; SetUp supplies the real one, so repositories must not send
  // anything before it has run.
  HttpClient client_{QUrl()};
};

TEST_F(ShippingRepositoryTest, ListsAStoresMethodsAndPrices) {
  ShippingMethodRepository methods(client_);
  const auto methodPage = runTask(methods.list(QStringLiteral("sto_atlas01")));
  // The repository turns its store argument into the store_id parameter by itself.
  EXPECT_EQ(server().lastRequest()->rawQuery, "store_id=sto_atlas01");
  ASSERT_FALSE(methodPage.data.isEmpty());
  for (const ShippingMethod& m : methodPage.data) EXPECT_EQ(m.storeId, "sto_atlas01");

  ShippingPriceRepository prices(client_);
  Json params = Json::object();
  // A store_id given in the params replaces the one from the argument: the call names sto_atlas01,
  // yet the query carries sto_sahel02, and carries it once.
  params.set(QStringLiteral("store_id"), QStringLiteral("sto_sahel02"));
  params.set(QStringLiteral("in"), QStringLiteral("shp_sahel"));
  const auto pricePage = runTask(prices.list(QStringLiteral("sto_atlas01"), params));
  EXPECT_EQ(server().lastRequest()->rawQuery, "store_id=sto_sahel02&in=shp_sahel");
  // The "in" filter narrows the reply to one record, which the next line then indexes.
  ASSERT_EQ(pricePage.data.size(), 1);
  EXPECT_EQ(pricePage.data[0].id, "shp_sahel");
}

TEST_F(ShippingRepositoryTest, PriceFindAnnouncesNothingWhileMethodFindDoes) {
  ShippingPriceRepository prices(client_);
  int announced = 0;
  prices.modelFindStream().listen(&client_, [&](const ShippingPrice&) { ++announced; });
  const ShippingPrice found = runTask(prices.find(QStringLiteral("shp_atlas")));
  EXPECT_EQ(found.prices.value("DZ").value("16").desk, Number(400));
  // Listening started before the find, so a count of zero means that nothing was announced, not
  // that the listener came too late.
  EXPECT_EQ(announced, 0);

  ShippingMethodRepository methods(client_);
  int methodsAnnounced = 0;
  methods.modelFindStream().listen(&client_, [&](const ShippingMethod&) { ++methodsAnnounced; });
  (void)runTask(methods.find(QStringLiteral("shm_atlas_1")));
  EXPECT_EQ(methodsAnnounced, 1);
}

TEST_F(ShippingRepositoryTest, CreateSendsNullsAndARejectionIsAValidationError) {
  ShippingPriceRepository prices(client_);
  ShippingPriceCreate create;
  create.name = QStringLiteral("Yalidine - 2026-12-15");
  create.storeId = QStringLiteral("sto_atlas01");
  // The rates are given in the order home, desk, pickup; the missing pickup must be sent as null.
  create.prices[QStringLiteral("DZ")][QStringLiteral("16")] = ShippingStateRates{Number(500), Number(350), std::nullopt};
  const ShippingPrice created = runTask(prices.create(create));
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/shipping_prices"))->body,
            R"({"id":null,"metadata":{},"name":"Yalidine - 2026-12-15","logoUrl":null,"storeId":"sto_atlas01",)"
            R"("prices":{"DZ":{"16":{"home":500,"desk":350,"pickup":null}}},"status":"published"})");
  EXPECT_EQ(created.prices, create.prices);

  // Set after the successful create, so the same input is sent twice and just the platform's
  // answer differs.
  server().overrideRoute("POST", QStringLiteral("/v1/shipping_prices"),
                         fake_platform::Override::validation(Json::Raw::parse(
                             R"([{"message":"The name field must be defined","rule":"required","field":"name"}])")));
  try {
    (void)runTask(prices.create(create));
    FAIL() << "a rejected create succeeded";
  } catch (const QuelvaValidationException& error) {
    // The platform's text is looked up by the field it names, so a form can show it beside that
    // field.
    EXPECT_EQ(error.getFieldMessage(QStringLiteral("name")), QStringLiteral("The name field must be defined"));
  }
}

TEST_F(ShippingRepositoryTest, ReferenceTablesComeWholeAndFiltered) {
  StateRepository states(client_);
  Json byCountry = Json::object();
  byCountry.set(QStringLiteral("countryCode"), QStringLiteral("DZ"));
  const auto wilayas = runTask(states.list(ListOptions{.params = byCountry}));
  EXPECT_EQ(server().lastRequest()->rawQuery, "countryCode=DZ");
  // The whole table arrives in a single reply, with no further page to ask for.
  EXPECT_EQ(wilayas.data.size(), 58);

  CityRepository cities(client_);
  // Starts from the country filter, so the request carries both codes.
  Json byState = byCountry;
  byState.set(QStringLiteral("stateCode"), QStringLiteral("16"));
  const auto communes = runTask(cities.list(ListOptions{.params = byState}));
  // On an empty list the loop below would check nothing and still pass.
  ASSERT_FALSE(communes.data.isEmpty());
  for (const places::City& c : communes.data) EXPECT_TRUE(c.id().startsWith("DZ-16-"));

  CurrencyRepository currencies(client_);
  // value(0) gives a default-built currency when the list is empty, so the comparison fails
  // without an out-of-range access.
  EXPECT_EQ(runTask(currencies.list()).data.value(0).code, "DZD");
  CountryRepository countries(client_);
  EXPECT_EQ(runTask(countries.list()).data.value(0).locales->value("fr"), "Algérie");
}

}  // namespace
