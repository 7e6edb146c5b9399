/*
 * Checks the Yalidine parcel body, the copying of requests, and single sends, bulk sends and
 * detaching against the fixture's server. A send posts the parcel, finds the parcel map in the
 * reply and then updates the order with a PUT, and each stage fails in its own way. A refusal is a
 * YalidineApiException, a reply that cannot be read is DispatchOutcomeUnknown, and a parcel
 * created but not recorded is a ParcelRecordingError or, in bulk, a row in `unrecorded`. Tests
 * reach these paths by overriding a route for one request or by sending an empty phone.
 */
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/yalidine/yalidine_delivery_service.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

// Fills in a request the server accepts; an empty phone is the way to get a validation refusal.
YalidineOrderCreateRequest yalidineRequest(const QString& orderId, const QString& phone = QStringLiteral("0550123456")) {
  YalidineOrderCreateRequest r;
  r.orderId = orderId;
  r.fromWilayaName = QStringLiteral("Béjaïa");
  r.firstName = QStringLiteral("Amina");
  r.familyName = QStringLiteral("Haddad");
  r.contactPhone = phone;
  r.address = QStringLiteral("Cité 200 logements");
  r.toCommuneName = QStringLiteral("Akbou");
  r.toWilayaName = QStringLiteral("Béjaïa");
  r.productList = QStringLiteral("Caftan");
  r.price = 4500;
  r.declaredValue = 4500;
  r.weight = 1;
  r.stateCode = QStringLiteral("06");
  return r;
}

TEST(YalidineParcelBody, NamesStopDeskAndOptionalCodes) {
  YalidineOrderCreateRequest r = yalidineRequest(QStringLiteral("o1"));
  r.firstName.clear();
  // Set while isStopDesk is still false, to show that the flag and not the id decides.
  r.stopDeskId = QStringLiteral("161");
  Json body = yalidineParcelBody(r);
  EXPECT_EQ(body.value("firstname"), Json("unknown"));
  EXPECT_EQ(body.value("familyname"), Json("unknown"));  // whatever the request held
  EXPECT_FALSE(body.contains("stopdesk_id"));            // a home delivery never sends it
  EXPECT_FALSE(body.contains("cityCode"));
  // First and last key pin the order in which the body is written.
  EXPECT_EQ(body.keys().first(), QStringLiteral("order_id"));
  EXPECT_EQ(body.keys().last(), QStringLiteral("stateCode"));

  r.isStopDesk = true;
  r.cityCode = QStringLiteral("0601");
  body = yalidineParcelBody(r);
  // The dump has no quotes: the text "161" goes out as a number.
  EXPECT_EQ(body.value("stopdesk_id").dump(), "161");
  EXPECT_EQ(body.value("cityCode"), Json("0601"));
  // "16A" is not a number, so the key is left out even though this is a stop desk delivery.
  r.stopDeskId = QStringLiteral("16A");
  EXPECT_FALSE(yalidineParcelBody(r).contains("stopdesk_id"));
}

TEST(YalidineOrderCreateRequest, CopyWithClearsOnlyTheOptionalsItIsGiven) {
  YalidineOrderCreateRequest r = yalidineRequest(QStringLiteral("o1"));
  r.stopDeskId = QStringLiteral("161");
  YalidineRequestChanges clearCentre;
  // Assigning an empty optional asks for the field to be cleared. A member that is not assigned,
  // such as stateCode, keeps the request's value.
  clearCentre.stopDeskId = std::optional<QString>();
  const YalidineOrderCreateRequest copy = r.copyWith(clearCentre);
  EXPECT_FALSE(copy.stopDeskId);
  EXPECT_EQ(copy.stateCode, r.stateCode);
  // The copy does not carry "Haddad" over; this matches the parcel body, which sends "unknown"
  // too.
  EXPECT_EQ(copy.familyName, QStringLiteral("unknown"));
  // Two copies are compared with each other and not with r, because r still has its own family
  // name.
  EXPECT_EQ(r.copyWith({}), r.copyWith({}));
  YalidineOrderCreateRequest other = r;
  other.cityCode = QStringLiteral("1");
  EXPECT_FALSE(other == r);
  const Json json = r.toJson();
  EXPECT_EQ(json.size(), 23);
  EXPECT_TRUE(json.value("product_to_collect").isNull());
  // This form spells the key city_code and writes it even when unset; the parcel body says
  // cityCode and leaves an unset one out.
  EXPECT_TRUE(json.contains("city_code"));
}

TEST(YalidineApiException, TextNamesTheOrderWhenThereIsOne) {
  EXPECT_EQ(YalidineApiException(QStringLiteral("Failed to create parcel")).toString(),
            QStringLiteral("YalidineApiException: Failed to create parcel"));
  EXPECT_EQ(YalidineApiException(QStringLiteral("x"), QStringLiteral("o1")).toString(),
            QStringLiteral("YalidineApiException: x (order: o1)"));
}

class YalidineService : public test_support::CarrierServiceTest {
 protected:
  YalidineDeliveryService service() { return YalidineDeliveryService(YalidineDeliveryIntegration{}, qv().client()); }
  void answerSend(const char* body) {
    // The final 1 limits the override to one request; after that the route answers as usual. Call
    // this right before the send it is meant for.
    server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/yalidine/send"),
                           fake_platform::Override::reply(200, QByteArray(body), 1));
  }
};

TEST_F(YalidineService, SendRecordsTheParcelMapFoundInAnyOfTheReplyShapes) {
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  const YalidineSendResult sent = runTask(service().send(order, yalidineRequest(order.id)));
  // A single parcel is still sent as a list.
  EXPECT_TRUE(lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/yalidine/send")).isArray());
  EXPECT_EQ(yalidineTrackingId(storedOrder(order.id)), sent.tracking);
  EXPECT_EQ(yalidineTicket(storedOrder(order.id)), sent.ticket);

  // The parcel map may be the reply itself, stand under the order's id, or stand under some other
  // key.
  const char* accepted[] = {R"({"success": true, "tracking": "Y1"})", R"({"ord_0119": {"tracking": "Y2"}})",
                            R"({"other": {"tracking": "Y3"}})"};
  for (const char* reply : accepted) {
    answerSend(reply);
    const Order next = sampleOrder(QStringLiteral("ord_0119"));
    EXPECT_TRUE(runTask(service().send(next, yalidineRequest(next.id))).tracking) << reply;
  }
  struct Refused {
    const char* reply;
    const char* message;
  };
  // Refusals in Yalidine's own words; a body that reads as no reply of
  // Yalidine's ("[]", "{}") is of unknown outcome.
  const Refused refused[] = {{R"({"success": false})", "Failed to create parcel"},
                             {R"({"ord_0118": {"success": false, "message": "Commune inconnue"}})", "Commune inconnue"}};
  for (const auto& c : refused) {
    answerSend(c.reply);
    const Order next = sampleOrder(QStringLiteral("ord_0118"));
    try {
      runTask(service().send(next, yalidineRequest(next.id)));
      ADD_FAILURE() << c.reply;
    } catch (const YalidineApiException& error) {
      EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
      EXPECT_EQ(error.order(), QStringLiteral("ord_0118"));
    }
    // After a refusal the order must not look dispatched.
    EXPECT_FALSE(yalidineData(storedOrder(QStringLiteral("ord_0118"))));
  }
  for (const char* unreadable : {"[]", "{}"}) {
    answerSend(unreadable);
    const Order next = sampleOrder(QStringLiteral("ord_0117"));
    EXPECT_THROW(runTask(service().send(next, yalidineRequest(next.id))), DispatchOutcomeUnknown) << unreadable;
    // The parcel may exist at the carrier, so the ledger marks the order instead of treating it as
    // unsent.
    EXPECT_EQ(DispatchLedger::current().standing(next.id), DispatchStanding::outcomeUnknown);
    // The standing outlasts the send; without this the second round would start with the order
    // still marked from the first.
    DispatchLedger::current().clear(next.id);
  }
}

TEST_F(YalidineService, AValidationRefusalKeepsEachFieldsMessages) {
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  try {
    runTask(service().send(order, yalidineRequest(order.id, QString())));
    FAIL();
  } catch (const YalidineApiException& error) {
    // The message joins the texts for display, while fieldErrors keeps them under the name of the
    // field they belong to.
    EXPECT_EQ(error.message(), QStringLiteral("Validation error: The contact phone field is required."));
    EXPECT_EQ(error.fieldErrors().value(QStringLiteral("contact_phone")),
              QStringList{QStringLiteral("The contact phone field is required.")});
  }
}

TEST_F(YalidineService, BulkSendRecordsCreatedRowsSkipsSentOrdersAndCountsWithoutASummary) {
  // Already holds a Yalidine tracking, so it has to be skipped.
  const Order sent = sampleOrder(QStringLiteral("ord_0118"),
                                 parse(R"({"delivery": {"service": "yalidine", "payload": {"tracking": "Y0"}}})"));
  const QList<Order> orders{sampleOrder(QStringLiteral("ord_0120")), sampleOrder(QStringLiteral("ord_0119")), sent};
  const YalidineBulkSendResult result = runTask(service().sendMany(
      orders, {yalidineRequest(orders[0].id), yalidineRequest(orders[1].id, QString()), yalidineRequest(sent.id)}));
  ASSERT_EQ(result.created.size(), 1);
  EXPECT_EQ(result.created[0].orderId, QStringLiteral("ord_0120"));
  EXPECT_EQ(result.failed, (QList<YalidineBulkFailed>{{QStringLiteral("Invalid contact phone"), QStringLiteral("ord_0119")}}));
  ASSERT_EQ(result.skipped.size(), 1);
  EXPECT_EQ(parcelCount("yalidine"), 1);
  // Two parcels for three orders: the dispatched order is taken out before the request, while the
  // one without a phone is sent and refused by the server.
  EXPECT_EQ(lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/yalidine/sendMany")).value("parcels").size(), 2);
  EXPECT_EQ(yalidineTrackingId(storedOrder(QStringLiteral("ord_0120"))), result.created[0].tracking);

  // A reply with no summary, a created row without an order id and a failed row with no content.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/yalidine/sendMany"),
                         fake_platform::Override::reply(
                             200, QByteArray(R"({"data": {"created": [{"tracking": "lost"}], "failed": [{}]}})"), 1));
  const Order fresh = sampleOrder(QStringLiteral("ord_0117"));
  const YalidineBulkSendResult bare = runTask(service().sendMany({fresh}, {yalidineRequest(fresh.id)}));
  EXPECT_TRUE(bare.created.isEmpty());  // a row without its order id names nothing
  // An empty row still counts as a failure, with a stock message and no order id.
  EXPECT_EQ(bare.failed, (QList<YalidineBulkFailed>{{QStringLiteral("Unknown error"), QString()}}));
  // Counted from the rows that were kept: none created and one failed. The created row without an
  // order id is not counted.
  EXPECT_EQ(bare.summary, (YalidineBulkSummary{0, 1, 1}));

  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/yalidine/sendMany"),
                         fake_platform::Override::reply(422, QByteArray(R"({"errors": {"parcels.0.price": ["bad"]}})"), 1));
  try {
    runTask(service().sendMany({fresh}, {yalidineRequest(fresh.id)}));
    FAIL();
  } catch (const YalidineApiException& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Bulk validation error"));
    // The refusal covers the whole batch, so it names no order; the index inside the field key, 0
    // here, tells which parcel is meant.
    EXPECT_FALSE(error.order());
    EXPECT_EQ(error.fieldErrors().value(QStringLiteral("parcels.0.price")), QStringList{QStringLiteral("bad")});
  }
}

// The carrier created the parcel, the order update was refused: sending
// again would make a second parcel, so the reply travels with the error and
// is recorded alone afterwards.
TEST_F(YalidineService, ARefusedRecordingKeepsTheCarriersReplyForTheRecordingAlone) {
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  // Only the order update fails; the send itself is a POST and still creates the parcel.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), fake_platform::Override::reply(500, QByteArray("{}"), 1));
  // Declared outside the try because the error is gone once its handler ends, and the reply is
  // needed afterwards.
  std::optional<UnrecordedParcel> kept;
  try {
    runTask(service().send(order, yalidineRequest(order.id)));
    FAIL() << "a refused recording passed for a recorded parcel";
  } catch (const ParcelRecordingError& error) {
    kept = error.parcel();
    EXPECT_TRUE(error.cause());
  }
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->orderId, order.id);
  EXPECT_FALSE(yalidineTrackingId(storedOrder(order.id)));
  // The override is used up, so this update goes through. The count of one parcel below shows that
  // nothing was sent a second time.
  runTask(service().recordParcel(order, kept->reply));
  EXPECT_EQ(parcelCount("yalidine"), 1);
  EXPECT_EQ(yalidineTrackingId(storedOrder(order.id)), std::optional<QString>(kept->reply.value("tracking").toString()));
}

TEST_F(YalidineService, BulkSendListsTheRowsWhoseRecordingFailedInsteadOfThrowing) {
  const QList<Order> orders{sampleOrder(QStringLiteral("ord_0120")), sampleOrder(QStringLiteral("ord_0119"))};
  // Refuses one update, the first, so ord_0120 stays unrecorded and ord_0119 is recorded.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), fake_platform::Override::reply(500, QByteArray("{}"), 1));
  const YalidineBulkSendResult result =
      runTask(service().sendMany(orders, {yalidineRequest(orders[0].id), yalidineRequest(orders[1].id)}));
  // `created` lists what the carrier made, whether or not the order could be updated, so an
  // unrecorded parcel appears in both lists.
  EXPECT_EQ(result.created.size(), 2);
  ASSERT_EQ(result.unrecorded.size(), 1);
  EXPECT_EQ(result.unrecorded[0].orderId, QStringLiteral("ord_0120"));
  // The carrier's reply stays with the row, so its tracking is not lost.
  EXPECT_EQ(result.unrecorded[0].reply.value("tracking"), Json(*result.created[0].tracking));
  EXPECT_FALSE(yalidineTrackingId(storedOrder(QStringLiteral("ord_0120"))));
  // One failed recording does not stop those after it.
  EXPECT_TRUE(yalidineTrackingId(storedOrder(QStringLiteral("ord_0119"))));
}

TEST_F(YalidineService, DetachWithoutTrackingClearsWithoutADeletion) {
  // Marked as sent with Yalidine, but with no tracking that a deletion could name.
  const Order order = sampleOrder(QStringLiteral("ord_0120"), parse(R"({"delivery": {"service": "yalidine", "payload": {}}})"));
  runTask(service().detach(order));
  // Nothing was sent in this test, so the requests need no clearing before the check.
  for (const auto& request : server().requests()) EXPECT_NE(request.method, "DELETE");
  EXPECT_FALSE(yalidineData(storedOrder(order.id)));
}

}  // namespace
