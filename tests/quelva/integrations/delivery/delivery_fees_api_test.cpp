/*
 * Checks the delivery fees that two carrier APIs return. The Yalidine tests need no server: they
 * hand the API a generated 48 by 48 table in which every price names its own origin and
 * destination, so a row taken from the wrong place shows in the number. The Procolis test goes
 * through the platform double and checks the credentials in the query and the error that a refusal
 * becomes.
 */
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/delivery_fees_api.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

// A 48 by 48 table whose prices tell origin and destination apart:
// origin * 1000 + destination for the stop desk, plus 500 for the home.
QString feeTable() {
  Json table = Json::array();
  for (int origin = 1; origin <= 48; ++origin) {
    Json rows = Json::array();
    for (int destination = 1; destination <= 48; ++destination) {
      Json prices = Json::array();
      // Origin 16 and destination 1 give 16001 for the stop desk and 16501 for the home.
      prices.append(origin * 1000 + destination);
      prices.append(origin * 1000 + destination + 500);
      rows.append(prices);
    }
    table.append(rows);
  }
  return table.dumpString();
}

// A null state leaves the member out of the metadata altogether. The second table source gives an
// empty list, so an agent that reads from it finds no row for its origin.
YalidineDeliveryIntegrationApi yalidineFees(const char* state, YalidineAgent agent = YalidineAgent::yalidine) {
  YalidineDeliveryIntegration integration;
  integration.agent = agent;
  if (state) integration.metadata.set(QStringLiteral("state"), QString::fromLatin1(state));
  auto table = [text = feeTable()]() -> QCoro::Task<QString> { co_return text; };
  auto none = []() -> QCoro::Task<QString> { co_return QStringLiteral("[]"); };
  return YalidineDeliveryIntegrationApi(integration, table, none);
}

TEST(YalidineFees, NewerWilayasTakeTheRowOfTheOneTheyWereSplitFrom) {
  const QList<DeliveryFeeRow> rows = runTask(yalidineFees("16").getDeliveryFees());
  ASSERT_EQ(rows.size(), 58);
  // Row indexes are one below the wilaya number: rows[15] is destination 16, and 16 * 1000 + 16 is
  // 16016.
  EXPECT_EQ(rows[15]->at(0), 16016.0);
  EXPECT_EQ(rows[51], rows[0]);   // 52 from 01
  EXPECT_EQ(rows[57], rows[10]);  // 58 from 11
  EXPECT_EQ(rows[48], rows[38]);  // 49 from 39
  EXPECT_EQ(rows[50], rows[27]);  // 51 from 28
  // A state that is no number, or is absent, falls back to origin 9: 9 * 1000 + 1 is 9001.
  EXPECT_EQ(runTask(yalidineFees("abc").getDeliveryFees())[0]->at(0), 9001.0);
  EXPECT_EQ(runTask(yalidineFees(nullptr).getDeliveryFees())[0]->at(0), 9001.0);
  EXPECT_THROW(runTask(yalidineFees("16", YalidineAgent::guepex).getDeliveryFees()), std::out_of_range);
}

using ProcolisFees = test_support::CarrierServiceTest;

TEST_F(ProcolisFees, SendsTheCredentialsAndTurnsARefusalIntoAValidationError) {
  ProcolisDeliveryIntegration integration;
  integration.key = QStringLiteral("pk");
  integration.token = QStringLiteral("pt");
  EXPECT_EQ(runTask(ProcolisDeliveryIntegrationApi(integration, kStore, qv().client()).getDeliveryFees()).size(), 58);
  EXPECT_EQ(server().lastRequest()->rawQuery, "key=pk&token=pt");
  // Must come after the successful fetch above, as it replaces the answer of the same route.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/integrations/procolis/fees"),
                         fake_platform::Override::validation(
                             fake_platform::Json::array({fake_platform::violation(QStringLiteral("Bad key"), std::nullopt,
                                                                                  QStringLiteral("key"))}),
                             1));
  EXPECT_THROW(runTask(ProcolisDeliveryIntegrationApi(integration, kStore, qv().client()).getDeliveryFees()),
               QuelvaValidationException);
}

}  // namespace
