/*
 * Drives the account calls of the Ecotrack integration against the fake platform: statistics,
 * finance, fees, the sync trigger and the order sync. A test first reads the sample data the
 * server answers with by itself, then queues a reply for one request to reach a partial, refused
 * or malformed answer. The checks separate what is filled with a default, what comes back as a
 * value and what is thrown.
 */
#include "quelva/core/format_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

class EcotrackAccount : public test_support::CarrierServiceTest {
 protected:
  // Builds a new API object on each call, so nothing carries over from one call to the next except
  // what the server holds.
  EcotrackDeliveryIntegrationApi api(QString token = QStringLiteral("eco-token")) {
    EcotrackDeliveryIntegration integration;
    integration.baseUrl = QStringLiteral("https://ecotrack.example");
    integration.token = std::move(token);
    return EcotrackDeliveryIntegrationApi(integration, kStore, qv().client());
  }
  // The route keeps the :storeId placeholder, and the final 1 limits the reply to one request.
  // Queue it right before the call it is meant for, since an unused reply would answer a later
  // one.
  void answer(const char* method, const char* operation, int status, const char* body) {
    server().overrideRoute(method, QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/") + QLatin1String(operation),
                           fake_platform::Override::reply(status, QByteArray(body), 1));
  }
};

TEST_F(EcotrackAccount, StatisticsReadMissingPartsAsZeroAndRefuseTextCounters) {
  const EcotrackStatisticsData sample = runTask(api().getStatistics());
  ASSERT_EQ(sample.topWilaya.size(), 2);
  EXPECT_EQ(sample.topWilaya[1].wilayaName, QString());
  EXPECT_EQ(sample.global.total, 141);

  // A real with a whole value is accepted as a counter, so 12.0 is read as 12; the same number as
  // text is a type error, not a conversion.
  answer("GET", "statistics", 200, R"({"global": {"total": 12.0}})");
  const EcotrackStatisticsData partial = runTask(api().getStatistics());
  EXPECT_TRUE(partial.topWilaya.isEmpty());
  EXPECT_EQ(partial.global.total, 12);
  EXPECT_EQ(partial.todayAct, EcotrackTodayActivity{});

  answer("GET", "statistics", 200, R"({"global": {"total": "12"}})");
  EXPECT_THROW(runTask(api().getStatistics()), TypeError);
}

TEST_F(EcotrackAccount, FinanceNeedsSuccessAndSendsTheToken) {
  const EcotrackFinanceData finance = runTask(api().getFinancialData());
  EXPECT_EQ(finance.paymentReady, 7200.0);
  EXPECT_EQ(server().lastRequest()->queryValue(QStringLiteral("api_token")), QStringLiteral("eco-token"));

  // A reply that leaves out "success" is refused exactly like one that says false, even though it
  // carries an amount.
  for (const char* reply : {R"({"success": false, "payment_ready": 1.0})", R"({"payment_ready": 1.0})"}) {
    answer("GET", "finance", 200, reply);
    try {
      runTask(api().getFinancialData());
      // ADD_FAILURE does not leave the test as FAIL would, so the second reply is still tried.
      ADD_FAILURE() << reply;
    } catch (const DeliveryException& error) {
      EXPECT_EQ(error.message(), QStringLiteral("Failed to fetch financial data"));
    }
  }
  // Once success is true, an amount that is absent reads as 0.0.
  answer("GET", "finance", 200, R"({"success": true})");
  EXPECT_EQ(runTask(api().getFinancialData()).encaissed, 0.0);
}

TEST_F(EcotrackAccount, FeesSyncTriggerAndRefusals) {
  const QList<DeliveryFeeRow> fees = runTask(api().getDeliveryFees());
  ASSERT_EQ(fees.size(), 58);
  EXPECT_EQ(fees[15]->at(0), 316.0);
  answer("GET", "fees", 200, R"([[400, null], null])");
  EXPECT_THROW(runTask(api().getDeliveryFees()), TypeError);  // a row must be a list

  EXPECT_TRUE(runTask(api().triggerSync()).success);
  // The 409 carries a readable sync result and is returned as a value with its message, while the
  // 422 with a list of errors is thrown as a validation exception.
  answer("POST", "sync", 409, R"({"success": false, "message": "Synchronisation déjà en cours"})");
  const EcotrackSyncResult busy = runTask(api().triggerSync());
  EXPECT_FALSE(busy.success);
  EXPECT_EQ(busy.message, QStringLiteral("Synchronisation déjà en cours"));
  answer("POST", "sync", 422, R"({"errors": [{"message": "Token expired", "rule": null, "field": "token"}]})");
  EXPECT_THROW(runTask(api().triggerSync()), QuelvaValidationException);
}

TEST_F(EcotrackAccount, SyncKeysByPhoneWhenFewParcelsHaveAReference) {
  // Two of the three references are blank, one empty and one a single space, so just one parcel
  // could be matched by its reference and the phones become the keys.
  server().setCollection(QStringLiteral("carrier_parcels"),
                         fake_platform::Json::array({
                             {{"carrier", "ecotrack"}, {"storeId", "sto_atlas01"}, {"reference", ""}, {"tracking", "E1"},
                              {"status", "Livré"}, {"body", {{"telephone", "0550"}}}},
                             {{"carrier", "ecotrack"}, {"storeId", "sto_atlas01"}, {"reference", " "}, {"tracking", "E2"},
                              {"status", "Retourné"}, {"body", {{"telephone", "0661"}}}},
                             {{"carrier", "ecotrack"}, {"storeId", "sto_atlas01"}, {"reference", "ord_0120"},
                              {"tracking", "E3"}, {"status", "En préparation"}, {"body", {{"telephone", "0770"}}}},
                         }));
  const QMap<QString, QString> statuses =
      runTask(api().syncOrders(DateTime::local(2026, 10, 17, 9), DateTime::local(2026, 12, 15, 18)));
  // The statuses come back without their accents: "Livré" is stored and "Livre" is returned.
  EXPECT_EQ(statuses.value(QStringLiteral("0550")), QStringLiteral("Livre"));
  EXPECT_EQ(statuses.value(QStringLiteral("0661")), QStringLiteral("Retourne"));
  const auto list = server().lastRequest("GET", QStringLiteral("/v1/stores/sto_atlas01/integrations/ecotrack/orders"));
  // The hour of the start is dropped from the query; 9 o'clock on the 17th is sent as the bare
  // day.
  EXPECT_EQ(list->queryValue(QStringLiteral("start_date")), QStringLiteral("2026-10-17"));
  // The sync also posts an action that names the key it chose.
  const Json told = lastBody("POST", QStringLiteral("/actions/syncEcotrackOrders"));
  EXPECT_EQ(told.value("by"), Json("customerPhone"));
}

}  // namespace
