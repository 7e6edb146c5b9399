/*
 * Tests the Realtime wrapper over a live connection to the fake platform: subscribing, replacing
 * and leaving channels, and turning pushed messages into typed events. Subscribe requests go
 * through the platform's HTTP client, while the event stream has a client of its own. The later
 * tests cover order changes shared between listeners, refused channels, and the strict reading of
 * an event without a server. Delivery is asynchronous, so tests push first and then wait for a
 * result before they check it.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/orders/order.h"
#include "quelva/realtime/order_events.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "transmit_client/transmit.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using namespace std::chrono_literals;
using quelva::Json;
using quelva::Realtime;
using quelva::RealtimeCrudEvent;
using quelva::RealtimeCrudEvents;
using test_support::runTask;
using test_support::waitUntil;

// A fixed uid, so that the body of a subscribe request can be compared as exact text.
const QString kUid = QStringLiteral("r0realtimewrappertest001");

class RealtimeTest : public test_support::FakePlatformTest {
 protected:
  // The options are completed before Transmit is built from them, and init comes after that. The
  // log capture starts last, once connected, so the lines of the connection itself are not in it.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Accept", "application/json");
    http_->setHeader("X-Requested-With", "XMLHttpRequest");
    bearer_ = sampleMerchantBearer();
    http_->setHeader("Authorization", bearer_);
    transmit::TransmitOptions options;
    options.baseUrl = hostUrl();
    options.uidGenerator = [] { return kUid; };
    quelva::useHttpClients(options, *http_, streams_);
    quelva::readTemplateChannelsDeep(options);
    // Short pauses keep the waits of each test small.
    options.cleanupPause = 1ms;
    options.connectPause = 1ms;
    options.subscribePollInterval = 5ms;
    realtime_ = std::make_unique<Realtime>(std::make_unique<transmit::Transmit>(options));
    realtime_->init();
    // If this fails, SetUp returns here and the test body is skipped, but TearDown still runs; it
    // copes with an empty logs_.
    ASSERT_TRUE(waitUntil([&] { return realtime_->transmit().status() == transmit::TransmitStatus::Connected; }));
    logs_.emplace();
  }
  // Undoes SetUp in reverse: the realtime object goes before the HTTP client its options were
  // given, and both go before the base fixture is torn down.
  void TearDown() override {
    logs_.reset();
    realtime_.reset();
    http_.reset();
    FakePlatformTest::TearDown();
  }

  QByteArray bearer_;
  std::unique_ptr<quelva::HttpClient> http_;
  quelva::HttpClient streams_;  // the event stream: a plain client
  std::unique_ptr<Realtime> realtime_;
  // From the connection on: the lines of the operations under test.
  std::optional<test_support::LogCapture> logs_;
};

TEST_F(RealtimeTest, PushedStoreUpdateReachesTheSubscriberAsACrudEvent) {
  auto subscription = runTask(realtime_->subscribe(Realtime::storeChannel("S")));
  ASSERT_EQ(subscription->status(), transmit::SubscriptionStatus::Created);
  EXPECT_TRUE(logs_->texts(QStringLiteral("quelva")).contains("Subscription created: stores/S"));

  std::vector<RealtimeCrudEvent> events;
  // The handler gets the raw payload; fromPayload returns nothing for a payload that is no known
  // event, so only readable ones are kept.
  subscription->onMessage([&](const nlohmann::ordered_json& payload) {
    if (auto event = RealtimeCrudEvent::fromPayload(Json(payload))) events.push_back(*event);
  });
  server().push("stores/S", nlohmann::ordered_json{{"event", "updated"}, {"data", {{"id", "S"}, {"name", "Souk"}}}});
  ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events[0].event, RealtimeCrudEvents::updated);
  EXPECT_EQ(events[0].data.value("name").toString(), "Souk");

  // The subscribe went through the platform client: its headers and token.
  const auto request = server().lastRequest("POST", "/__transmit/subscribe");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->header("Accept"), "application/json");
  EXPECT_EQ(request->header("X-Requested-With"), "XMLHttpRequest");
  EXPECT_EQ(request->header("Authorization"), bearer_);
  // The ordered JSON type keeps the keys as they were sent, so this also checks that uid comes
  // before channel.
  EXPECT_EQ(nlohmann::ordered_json::parse(request->body.toStdString()).dump(),
            R"({"uid":")" + kUid.toStdString() + R"(","channel":"stores/S"})");
}

// A store's event carries its storefront template, nested far deeper than
// records: it is read whole to a template's depth, another client's members
// kept; past that, or as deep on a channel that carries no template, the
// message is dropped and the next one still arrives.
TEST_F(RealtimeTest, AStoreEventCarryingADeepTemplateArrivesWholeAndOnePastTheLimitIsDropped) {
  // Builds a value with the given number of object levels, two at the least: the first object
  // already holds another one, and each pass adds one around it.
  const auto deepTemplate = [](int levels) {
    nlohmann::ordered_json value = {{"otherClient", {{"kept", true}}}};
    for (int level = 2; level < levels; ++level) value = nlohmann::ordered_json{{"nested", std::move(value)}};
    return value;
  };
  // The template lies inside metadata, data and the message object, so the whole message is three
  // levels deeper than templateLevels.
  const auto storeEvent = [&](int templateLevels, const char* name) {
    return nlohmann::ordered_json{
        {"event", "updated"},
        {"data", {{"id", "S"}, {"name", name}, {"otherClientField", "kept"},
                  {"metadata", {{"templateData", deepTemplate(templateLevels)}}}}}};
  };
  std::vector<std::pair<QString, RealtimeCrudEvent>> events;
  // The local handle ends with each pass, but realtime_ keeps the subscription, so messages still
  // arrive. The channel is captured by value because the loop variable does not live as long as
  // the handler.
  for (const QString& channel : {Realtime::storeChannel("S"), Realtime::storeOrdersChannel("S")}) {
    auto subscription = runTask(realtime_->subscribe(channel));
    ASSERT_EQ(subscription->status(), transmit::SubscriptionStatus::Created);
    subscription->onMessage([&events, channel](const nlohmann::ordered_json& payload) {
      if (auto event = RealtimeCrudEvent::fromPayload(Json(payload))) events.emplace_back(channel, *event);
    });
  }
  EXPECT_TRUE(Realtime::carriesTemplates(Realtime::storeLandingPagesChannel("S")));

  // The template itself is exactly at its limit here, and the three levels around it must not
  // cause a drop.
  server().push("stores/S", storeEvent(Json::kMaxTemplateNestingDepth, "deep"));
  // The template alone uses up the limit for the whole message, so the three outer levels take it
  // past.
  server().push("stores/S", storeEvent(Json::kMaxTemplateCarrierNestingDepth, "past the limit"));
  // The same on the orders channel, where the ordinary, lower record limit applies: the three
  // outer levels exceed it.
  server().push("stores/S/orders", storeEvent(Json::kMaxNestingDepth, "deep on orders"));
  // A shallow message pushed last serves as a marker: once it has arrived, the two oversized ones
  // before it should have shown up if they were not dropped.
  server().push("stores/S", storeEvent(2, "next"));
  ASSERT_TRUE(waitUntil(
      [&] { return !events.empty() && events.back().second.data.value("name").toString() == "next"; }));
  // Exactly the first and the last message, and the index accesses below depend on this count.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, Realtime::storeChannel("S"));
  EXPECT_EQ(events[0].second.data.value("name").toString(), "deep");
  EXPECT_EQ(events[0].second.data.value("metadata").value("templateData"),
            Json(deepTemplate(Json::kMaxTemplateNestingDepth)));
  EXPECT_EQ(events[0].second.data.value("otherClientField").toString(), "kept");
  EXPECT_EQ(events[1].second.data.value("name").toString(), "next");
}

TEST_F(RealtimeTest, SubscribingAgainReplacesTheOldSubscription) {
  auto first = runTask(realtime_->subscribe("stores/S/orders"));
  bool firstEnded = false;
  int firstMessages = 0;
  // The signal must come while the second subscribe runs, since the flag is checked right after it
  // with no further wait.
  QObject::connect(first.get(), &transmit::Subscription::streamClosed, [&] { firstEnded = true; });
  first->onMessage([&](const auto&) { ++firstMessages; });

  auto second = runTask(realtime_->subscribe("stores/S/orders"));
  EXPECT_NE(first, second);
  EXPECT_TRUE(firstEnded);
  // Replacing a subscription leaves the channel once on the server before the new one counts.
  EXPECT_EQ(server().requests("POST", "/__transmit/unsubscribe").size(), 1);
  ASSERT_EQ(realtime_->subscriptions().size(), 1u);
  EXPECT_EQ(realtime_->subscriptions()[0].second, second);

  int secondMessages = 0;
  second->onMessage([&](const auto&) { ++secondMessages; });
  server().push("stores/S/orders", nlohmann::ordered_json{{"event", "deleted"}, {"data", {{"id", "o1"}}}});
  ASSERT_TRUE(waitUntil([&] { return secondMessages == 1; }));
  // The first handle is still held here and has a handler, yet it gets nothing after being
  // replaced.
  EXPECT_EQ(firstMessages, 0);

  runTask(realtime_->unsubscribe("stores/S/orders"));
  EXPECT_TRUE(realtime_->subscriptions().empty());
  EXPECT_TRUE(realtime_->transmit().channels().empty());
  // Earlier lines are dropped so that the check below sees only the next call: leaving a channel
  // that was never joined does nothing and logs nothing.
  logs_->clear();
  runTask(realtime_->unsubscribe("never/subscribed"));
  EXPECT_TRUE(logs_->lines().isEmpty());
}

// Listeners of one store share a single object and thus a single server subscription. The object
// reads each message once and reports it as either a change or a failure.
TEST_F(RealtimeTest, StoreOrderChangesAreReadOnceForEveryListenerOfTheStore) {
  auto first = realtime_->storeOrderEvents("S");
  auto second = realtime_->storeOrderEvents("S");
  EXPECT_EQ(first, second);
  const auto other = realtime_->storeOrderEvents("T");
  EXPECT_NE(other, first);
  // Joining goes on after storeOrderEvents has returned, so the pushes below must wait for it.
  ASSERT_TRUE(waitUntil([&] { return first->isJoined() && other->isJoined(); }));
  EXPECT_EQ(server().requests("POST", "/__transmit/subscribe").size(), 2) << "one per store";

  std::vector<quelva::OrderChange> changes;
  std::vector<quelva::OrderChangeFailure> failures;
  QObject::connect(first.get(), &quelva::StoreOrderEvents::changed,
                   [&](const quelva::OrderChange& change) { changes.push_back(change); });
  QObject::connect(first.get(), &quelva::StoreOrderEvents::failed,
                   [&](const quelva::OrderChangeFailure& failure) { failures.push_back(failure); });
  nlohmann::ordered_json order = server().collection("orders")[0];
  order["id"] = "ord_live";
  nlohmann::ordered_json unreadable = order;
  unreadable["id"] = "ord_bad";
  // A status that cannot be read makes the order unreadable, while its id can still be reported.
  unreadable["status"] = "on_hold";
  server().push("stores/S/orders", nlohmann::ordered_json{{"event", "updated"}, {"data", order}});
  server().push("stores/S/orders", nlohmann::ordered_json{{"event", "updated"}, {"data", unreadable}});
  server().push("stores/S/orders", nlohmann::ordered_json{{"event", "deleted"}, {"data", {{"id", "ord_gone"}}}});
  // The order is readable this time, but the event name is unknown, which must also end as a
  // failure.
  server().push("stores/S/orders", nlohmann::ordered_json{{"event", "opened"}, {"data", order}});
  // Four messages were pushed and each ends in one of the two lists, so the sum shows that all
  // were handled: 2 changes and 2 failures.
  ASSERT_TRUE(waitUntil([&] { return changes.size() + failures.size() == 4; }));

  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].kind, quelva::OrderChangeKind::updated);
  ASSERT_TRUE(changes[0].order);
  EXPECT_EQ(changes[0].order->id, "ord_live");
  // A deletion needs only the id.
  EXPECT_EQ(changes[1].kind, quelva::OrderChangeKind::deleted);
  EXPECT_EQ(changes[1].orderId, "ord_gone");
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].orderId, "ord_bad");
  EXPECT_EQ(failures[1].orderId, "ord_live");
  const QStringList lines = logs_->texts(QStringLiteral("quelva"));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
    return line.startsWith("Order change not read ord_bad in store S");
  })) << lines.join('\n').toStdString();

  // The channel is left once the last listener lets go.
  first.reset();
  // The second pointer still holds the shared object, so the channel must not be left yet.
  EXPECT_TRUE(server().requests("POST", "/__transmit/unsubscribe").isEmpty());
  second.reset();
  // Leaving happens in the background and is waited for. The count is 1 because the listener of
  // store T is still held.
  ASSERT_TRUE(waitUntil([&] { return server().requests("POST", "/__transmit/unsubscribe").size() == 1; }));
}

// A refusal does not throw: the caller gets a subscription that stays Pending, and the log tells a
// refused channel from a created one.
TEST_F(RealtimeTest, RefusedSubscriptionIsLoggedAsRefused) {
  server().refuseSubscriptions("users/U", 403);
  auto subscription = runTask(realtime_->subscribe(Realtime::userChannel("U")));
  EXPECT_EQ(subscription->status(), transmit::SubscriptionStatus::Pending);
  EXPECT_TRUE(logs_->texts(QStringLiteral("quelva")).contains("Subscription refused: users/U"));
  EXPECT_FALSE(logs_->texts(QStringLiteral("quelva")).contains("Subscription created: users/U"));
}

// The event name must be a string that matches exactly, upper and lower case included, and the
// payload must be an object. Otherwise fromPayload returns nothing.
TEST(RealtimeCrudEventReading, ReadsStrictlyAndKeepsData) {
  const auto read = [](const char* text) { return RealtimeCrudEvent::fromPayload(Json::parse(QByteArray(text))); };
  EXPECT_FALSE(read(R"({"event":"Updated","data":{}})"));
  EXPECT_FALSE(read(R"({"event":"changed","data":{}})"));
  EXPECT_FALSE(read(R"({"data":{}})"));
  EXPECT_FALSE(read(R"({"event":3})"));
  EXPECT_FALSE(read(R"(["created"])"));
  const auto noData = read(R"({"event":"created"})");
  // Missing data does not make the event unreadable; it becomes a JSON null.
  ASSERT_TRUE(noData);
  EXPECT_TRUE(noData->data.isNull());
  const auto deleted = read(R"({"event":"deleted","data":{"id":"o1","total":1500.0}})");
  ASSERT_TRUE(deleted);
  // The data is carried as it came, so 1500.0 keeps its decimal.
  EXPECT_EQ(deleted->toJson().dump(), R"({"event":"deleted","data":{"id":"o1","total":1500.0}})");
  // Where fromPayload returns nothing, fromJson throws and names the supported events.
  try {
    (void)RealtimeCrudEvent::fromJson(Json::parse(QByteArray(R"({"event":"open"})")));
    ADD_FAILURE();
  } catch (const quelva::ArgumentError& error) {
    EXPECT_EQ(error.message(), "`open` is not one of the supported values: created, updated, deleted");
  }
}

// Channel names are part of the agreement with the server, so the exact text matters: the id
// stands between the plural owner and the topic.
TEST(RealtimeChannels, NamesJoinTheIds) {
  EXPECT_EQ(Realtime::userImageGenerationsChannel("u1"), "users/u1/image_generations");
  EXPECT_EQ(Realtime::storeOrdersChannel("s1"), "stores/s1/orders");
  EXPECT_EQ(Realtime::storeLandingPagesChannel("s1"), "stores/s1/product_landing_pages");
}

}  // namespace
