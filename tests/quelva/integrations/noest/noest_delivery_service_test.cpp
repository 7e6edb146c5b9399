/*
 * Sends and detaches orders through the Noest and Procolis services and checks what goes over the
 * wire, what the stored order keeps, and where the Noest token shows up. Noest requests go to a
 * host of their own, noestHost_, while orders live on the fixture's server, so a test reads
 * requests from one and order records from the other. A send changes the stored order and not the
 * caller's value, so tests read it again with storedOrder before they ask for a label or detach.
 */
#include "quelva/core/http_client.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/noest/noest_delivery_service.h"
#include "quelva/integrations/procolis/procolis_delivery_service.h"
#include "testing/fake_platform/noest_host.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

using namespace quelva;
using test_support::runTask;

// A token with the characters that would break a URL or a body if they went
// in unencoded.
const QString kNoestToken = QStringLiteral("nq&tk=+/%2Fsecret");

class NoestService : public test_support::CarrierServiceTest {
 protected:
  void SetUp() override {
    CarrierServiceTest::SetUp();
    // The service sends no Authorization header, as the first test checks, so the host has to
    // answer without one.
    noestHost_.setAuthRequired(false);
    fake_platform::installNoestHostRoutes(noestHost_);
    // A fatal failure in SetUp keeps the test body from running, so no test talks to a host that
    // did not start.
    ASSERT_TRUE(noestHost_.start(0)) << noestHost_.errorString().toStdString();
    noestHost_.setCollection(QStringLiteral("noest_accounts"),
                             fake_platform::Json::array({{{"guid", "GUID-7"}, {"token", kNoestToken.toStdString()}}}));
  }
  // Passing another token provokes a refusal; the guid stays right, so the token alone is the
  // cause.
  NoestDeliveryService service(QString token = kNoestToken) {
    NoestDeliveryIntegration integration;
    integration.guid = QStringLiteral("GUID-7");
    integration.token = std::move(token);
    return NoestDeliveryService(integration, qv().plainClient(), QUrl(noestHost_.hostUrl()));
  }
  static NoestOrderCreateRequest requestFor(const Order& order) {
    NoestOrderCreateRequest request;
    request.reference = order.id;
    request.client = QStringLiteral("Amina Haddad");
    request.phone = QStringLiteral("0550123456");
    request.adresse = QStringLiteral("Cité 200 logements");
    request.wilayaId = 6;
    request.commune = QStringLiteral("Akbou");
    request.montant = 4500;
    request.produit = QStringLiteral("Caftan");
    return request;
  }
  fake_platform::FakePlatform noestHost_;
};

TEST_F(NoestService, SendGoesToTheCarriersHostWithoutPlatformHeadersAndRecordsTheTracking) {
  // Set up before the first send, so the checks at the end cover the successful requests as well
  // as the refused one.
  test_support::LogCapture logs;
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  runTask(service().send(order, requestFor(order)));

  const auto request = noestHost_.lastRequest("POST", QStringLiteral("/api/public/create/order"));
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->hasHeader("Authorization"));
  const Json body(request->json);
  // The exact count catches a key added or dropped that the checks by name would not notice.
  EXPECT_EQ(body.keys().size(), 19);
  EXPECT_EQ(body.value("api_token"), Json(kNoestToken));
  EXPECT_EQ(body.value("user_guid"), Json("GUID-7"));
  // A text, not the number 1.
  EXPECT_EQ(body.value("quantite"), Json("1"));
  EXPECT_TRUE(body.value("can_open").isNull());
  const Order stored = storedOrder(order.id);
  ASSERT_TRUE(noestTrackingId(stored));
  EXPECT_TRUE(noestTrackingId(stored)->startsWith(QStringLiteral("NST")));

  // The label address carries the token percent-encoded, so it reads back whole.
  const QUrl label = service().getLabelUri(stored);
  // Put in raw, the token's own "&tk=" would start a new query item and cut api_token off at "nq".
  EXPECT_FALSE(label.toString(QUrl::FullyEncoded).contains(QStringLiteral("&tk=")));
  const QUrlQuery query(label);
  // The token holds a literal "%2F", which goes out as "%252F". Read back it must be "%2F" again,
  // not "/".
  EXPECT_EQ(query.queryItemValue(QStringLiteral("api_token"), QUrl::FullyDecoded), kNoestToken);
  EXPECT_EQ(query.queryItemValue(QStringLiteral("tracking")), *noestTrackingId(stored));

  runTask(service().detach(stored));
  EXPECT_FALSE(noestData(storedOrder(order.id)));
  // The parcel is gone at the carrier too, not just the record on the order.
  EXPECT_TRUE(noestHost_.collection(QStringLiteral("noest_parcels")).empty());

  const Order refused = sampleOrder(QStringLiteral("ord_0119"));
  // One character longer than the account's token, so the host refuses it, yet a text that repeats
  // it still contains kNoestToken and the search below finds it.
  EXPECT_THROW(runTask(service(kNoestToken + QStringLiteral("x")).send(refused, requestFor(refused))), DeliveryException);
  for (const QString& line : logs.texts()) EXPECT_FALSE(line.contains(kNoestToken)) << line.toStdString();
  // The token's tail has no character that needs encoding, so this also finds a percent-encoded
  // token, which the search for the whole one would miss.
  EXPECT_FALSE(logs.contains(QStringLiteral("secret")));
}

TEST_F(NoestService, ARefusalLeavesTheOrderAloneAndDetachWaitsForTheDeletion) {
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  try {
    runTask(service(QStringLiteral("wrong")).send(order, requestFor(order)));
    FAIL();
  } catch (const DeliveryException& error) {
    // The mask covers the token the service was given, "wrong" here, even though no account has
    // it.
    EXPECT_EQ(error.message(), QStringLiteral("Error!: Token ou GUID invalide (****)"));
  }
  EXPECT_FALSE(noestData(storedOrder(order.id)));

  // A parcel the carrier does not confirm deleting keeps its dispatch.
  const Order attached = sampleOrder(QStringLiteral("ord_0119"),
                                     parse(R"({"delivery": {"service": "noest", "payload": {"tracking": "NST0"}}})"));
  // NST0 stands only in the order's metadata; the host has made no such parcel and so has nothing
  // to delete.
  EXPECT_THROW(runTask(service().detach(attached)), DeliveryException);
  EXPECT_TRUE(noestData(storedOrder(attached.id)));
  // This order was never dispatched, so there is no tracking to build an address from.
  EXPECT_THROW((void)service().getLabelUri(order), DeliveryException);
}

// The weight field's text as Noest receives it: a whole number of kilograms;
// a text that is a number but not a whole one, too large for the integers,
// or no number at all is refused (none), never sent as a guess.
TEST_F(NoestService, TheWeightGoesOutAsTheWholeNumberTypedAndAnyOtherTextIsRefused) {
  // The text decides, not its value: "2.0" and "1e3" are refused though both equal whole numbers,
  // while " 12 " and "007" read as 12 and 7. The last row is above the qint64 maximum of about
  // 9.2e18.
  const struct {
    const char* typed;
    std::optional<qint64> sent;
  } cases[] = {{"3", 3},           {" 12 ", 12},        {"0", 0},           {"007", 7},
               {"2.5", std::nullopt}, {"0.4", std::nullopt}, {"2.0", std::nullopt}, {"2,5", std::nullopt},
               {"1e3", std::nullopt}, {"", std::nullopt},    {"abc", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  for (const auto& c : cases) {
    const std::optional<qint64> read = NoestOrderCreateRequest::weightFromText(QString::fromUtf8(c.typed));
    EXPECT_EQ(read, c.sent) << c.typed;
    if (!read) continue;
    NoestOrderCreateRequest request = requestFor(order);
    request.poids = *read;
    runTask(service().send(order, request));
    const auto received = noestHost_.lastRequest("POST", QStringLiteral("/api/public/create/order"));
    ASSERT_TRUE(received) << c.typed;
    const Json poids = Json(received->json).value("poids");
    // Checked apart from the value, because 3 and 3.0 can compare equal.
    EXPECT_TRUE(poids.isInteger()) << c.typed << ": " << poids.dump().toStdString();
    EXPECT_EQ(poids, Json(*c.sent)) << c.typed;
  }
}

// The double repeats the key in every answer, in messages and beside them, as
// a careless carrier does: it must reach no log line, no error text and no
// stored dispatch record.
TEST_F(NoestService, TheKeyRepeatedInRepliesIsLoggedShownAndStoredNowhere) {
  test_support::LogCapture logs;
  QStringList shown;
  // Runs a task that must fail and collects both what() and message(), since either may be shown
  // to a user. An accepted task is a non-fatal failure, so the remaining cases still run.
  const auto expectRefused = [&](auto task) {
    try {
      runTask(std::move(task));
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& error) {
      shown << QString::fromUtf8(error.what());
      if (const auto* delivery = dynamic_cast<const DeliveryException*>(&error)) shown << delivery->message();
    }
  };
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  runTask(service().send(order, requestFor(order)));
  const Order sent = storedOrder(order.id);
  // The token is right here, so this refusal is about the request's content; the next one is about
  // the credentials.
  NoestOrderCreateRequest incomplete = requestFor(order);
  incomplete.client.clear();
  const Order other = sampleOrder(QStringLiteral("ord_0119"));
  expectRefused(service().send(other, incomplete));
  expectRefused(service(kNoestToken + QStringLiteral("x")).send(other, requestFor(other)));
  const Order unknown = sampleOrder(QStringLiteral("ord_0118"),
                                    parse(R"({"delivery": {"service": "noest", "payload": {"tracking": "NST0"}}})"));
  expectRefused(service().detach(unknown));
  (void)service().getLabelUri(sent);
  // Replies to successful requests repeat the key as well, so a real deletion belongs among the
  // cases.
  runTask(service().detach(sent));

  // With nothing collected the loops below would pass without having looked at any text.
  ASSERT_FALSE(shown.isEmpty());
  ASSERT_FALSE(logs.texts().isEmpty());
  for (const QString& line : logs.texts()) EXPECT_FALSE(line.contains(kNoestToken)) << line.toStdString();
  for (const QString& text : shown) EXPECT_FALSE(text.contains(kNoestToken)) << text.toStdString();
  // The record is read after the detach; `sent`, read before it, covers the time when the dispatch
  // was still stored.
  EXPECT_FALSE(Json(server().record(QStringLiteral("orders"), order.id)).dump().contains(kNoestToken.toUtf8()));
  EXPECT_FALSE(sent.metadata.dump().contains("secret"));
  EXPECT_FALSE(logs.contains(QStringLiteral("secret")));
}

using ProcolisService = test_support::CarrierServiceTest;

TEST_F(ProcolisService, SendRecordsTheReplyAndDetachDeletesNothing) {
  ProcolisDeliveryIntegration integration;
  integration.key = QStringLiteral("pk");
  integration.token = QStringLiteral("pt");
  // Unlike Noest, this service uses client() and the fixture's server, so lastBody and requests()
  // see its traffic.
  ProcolisDeliveryService service(integration, qv().client());
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  const ProcolisSendResult sent = runTask(service.send(order));
  EXPECT_EQ(lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/procolis/send")).dump(),
            R"({"key":"pk","token":"pt","orderId":"ord_0120"})");
  ASSERT_TRUE(sent.tracking);
  const Order stored = storedOrder(order.id);
  EXPECT_TRUE(procolisData(stored));
  // Drops the send's requests, so the loop below sees only what detach causes.
  server().clearRequests();
  runTask(service.detach(stored));
  for (const auto& request : server().requests()) EXPECT_NE(request.method, "DELETE");
  EXPECT_FALSE(procolisData(storedOrder(order.id)));
}

}  // namespace
