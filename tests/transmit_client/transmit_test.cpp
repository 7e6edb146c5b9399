#include "transmit_client/event_source_io.h"
#include "transmit_client/transmit.h"

#include "quelva/core/http_client.h"
#include "quelva/realtime/http_stream_connector.h"
#include "quelva/realtime/platform_request_sender.h"
#include "tests/support/async_helpers.h"
#include "tests/support/clock_steps.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"
#include "timing/turn_slices.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;
using transmit::SubscriptionStatus;
using transmit::Transmit;
using transmit::TransmitOptions;
using transmit::TransmitStatus;

const QString kUid = QStringLiteral("t0realtimeclienttest0001");

// The network comes from the platform client's HTTP stack, as in the app:
// plain clients here, since the double's realtime service asks for no token.
// The client runs on the production durations and a test clock; the double's
// replies still travel over real HTTP, so each step waits for them.
class TransmitTest : public test_support::FakePlatformTest {
 protected:
  // The clean-up and connect pauses that come before every opening request.
  static constexpr std::chrono::milliseconds kOpening = 150ms;

  TransmitOptions options() {
    TransmitOptions options;
    // The requests carry the sample merchant's session, as the platform
    // client's do; the event stream itself goes without one.
    requests_.setBaseUrl(QUrl(hostUrl()));
    requests_.setHeader("Authorization", sampleMerchantBearer());
    quelva::useHttpClients(options, requests_, streams_);
    options.baseUrl = hostUrl();
    options.uidGenerator = [] { return kUid; };
    // No jitter: every retry waits its base delay.
    options.randomInt = [](int lo, int hi) { return (lo + hi) / 2; };
    return options;
  }

  std::unique_ptr<Transmit> connected(TransmitOptions options) {
    auto client = std::make_unique<Transmit>(std::move(options));
    clock_.advance(kOpening);
    EXPECT_TRUE(waitUntil([&] { return client->status() == TransmitStatus::Connected; }));
    return client;
  }


  static std::vector<std::string> statusNames(const std::vector<TransmitStatus>& statuses) {
    std::vector<std::string> names;
    for (TransmitStatus status : statuses) names.emplace_back(transmit::toString(status));
    return names;
  }

  [[nodiscard]] transmit::StreamConnector connector() { return quelva::httpStreamConnector(streams_); }

  // reconnect() waits on the clock for its pauses.
  void reconnect(Transmit& client) {
    bool done = false;
    [](Transmit& client, bool& done) -> QCoro::Task<void> {
      co_await client.reconnect();
      done = true;
    }(client, done);
    clock_.advance(TransmitOptions().cleanupPause + kOpening);
    ASSERT_TRUE(waitUntil([&] { return done; }));
  }

  QStringList subscribeOrder() {
    QStringList channels;
    for (const auto& request : server().requests("POST", "/__transmit/subscribe"))
      channels << QString::fromStdString(nlohmann::ordered_json::parse(request.body.toStdString())["channel"].get<std::string>());
    return channels;
  }

  timing::TestClock clock_;
  quelva::HttpClient requests_;
  quelva::HttpClient streams_;
};

TEST_F(TransmitTest, ReaderAssemblesMessagesFromChunksOverHttp) {
  QUrl url(hostUrl() + "/__transmit/events?uid=" + kUid);
  transmit::EventSourceIO reader(url, connector());
  std::vector<transmit::MessageEvent> messages;
  QObject::connect(&reader, &transmit::EventSourceIO::message,
                   [&](const transmit::MessageEvent& event) { messages.push_back(event); });
  runTask(reader.ready());
  server().sendRaw(kUid, {"data: a\r", "\ndata:  b\r\n\r\n: ping\n"});
  ASSERT_TRUE(waitUntil([&] { return messages.size() >= 2; }));
  ASSERT_TRUE(messages[0].data.has_value());
  EXPECT_EQ(messages[0].data->toStdString(), "a\n b");
  EXPECT_FALSE(messages[1].data.has_value());

  const auto request = server().lastRequest("GET", "/__transmit/events");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->header("Accept"), "text/event-stream");
  EXPECT_EQ(request->header("Cache-Control"), "no-cache, no-transform");
  EXPECT_TRUE(request->header("Authorization").isEmpty());
}

TEST_F(TransmitTest, ReaderReportsStatusAndEndOfBody) {
  for (int status : {204, 401}) {
    server().overrideRoute("GET", "/__transmit/events", fake_platform::Override::reply(status, QByteArray()));
    transmit::EventSourceIO refused(QUrl(hostUrl() + "/__transmit/events?uid=" + kUid), connector());
    try {
      runTask(refused.ready());
      ADD_FAILURE() << "status " << status << " opened";
    } catch (const transmit::SseConnectionError& error) {
      EXPECT_EQ(std::string(error.what()), "SSE connection failed: " + std::to_string(status));
    }
  }
  server().clearOverrides();

  transmit::EventSourceIO reader(QUrl(hostUrl() + "/__transmit/events?uid=" + kUid), connector());
  int errors = 0;
  std::vector<transmit::MessageEvent> messages;
  QObject::connect(&reader, &transmit::EventSourceIO::errorOccurred, [&] { ++errors; });
  QObject::connect(&reader, &transmit::EventSourceIO::message,
                   [&](const transmit::MessageEvent& event) { messages.push_back(event); });
  runTask(reader.ready());
  server().sendRaw(kUid, {"data: never dispatched\n"});
  // The double writes that chunk on its next turn; the end of the body follows it.
  QCoreApplication::sendPostedEvents();
  server().closeStream(kUid);
  ASSERT_TRUE(waitUntil([&] { return errors == 1; }));
  EXPECT_TRUE(messages.empty());
}

// A burst in one chunk whose listener works a millisecond on each message is
// emitted over several turns of the event loop, at most a slice's worth in
// one, in order, and the end of the body sent with it is told after the last.
TEST_F(TransmitTest, ABurstInOneChunkIsEmittedInFrameSlicesInOrder) {
  transmit::EventSourceIO reader(QUrl(hostUrl() + "/__transmit/events?uid=" + kUid), connector());
  // A zero timer counts the turns of the event loop.
  int turn = 0;
  QTimer turns;
  QObject::connect(&turns, &QTimer::timeout, [&] { ++turn; });
  turns.start(0);
  std::vector<std::pair<QString, int>> messages;
  int errorsAfter = -1;
  QObject::connect(&reader, &transmit::EventSourceIO::message, [&](const transmit::MessageEvent& event) {
    messages.emplace_back(event.data.value_or(QString()), turn);
    QElapsedTimer work;
    work.start();
    while (work.nsecsElapsed() < 1'000'000) {
    }
  });
  QObject::connect(&reader, &transmit::EventSourceIO::errorOccurred,
                   [&] { errorsAfter = static_cast<int>(messages.size()); });
  runTask(reader.ready());
  constexpr int kBurst = 40;
  QByteArray chunk;
  for (int i = 0; i < kBurst; ++i) chunk += "data: " + QByteArray::number(i) + "\n\n";
  server().sendRaw(kUid, {chunk});
  QCoreApplication::sendPostedEvents();
  server().closeStream(kUid);
  ASSERT_TRUE(waitUntil([&] { return errorsAfter >= 0; }));

  ASSERT_EQ(messages.size(), static_cast<size_t>(kBurst));
  EXPECT_EQ(errorsAfter, kBurst);
  std::map<int, int> perTurn;
  for (int i = 0; i < kBurst; ++i) {
    EXPECT_EQ(messages[static_cast<size_t>(i)].first, QString::number(i));
    ++perTurn[messages[static_cast<size_t>(i)].second];
  }
  // A millisecond each: a slice holds as many as its milliseconds.
  const int most = static_cast<int>(transmit::EventSourceIO::kDeliverySlice.count());
  EXPECT_GE(perTurn.size(), static_cast<size_t>(kBurst / most));
  for (const auto& [at, count] : perTurn) EXPECT_LE(count, most) << "turn " << at;
}

// The rest of a burst waits in the thread's one queue of slices: work queued
// there before it (a list filling in parts) has its turns first, none shared
// with the burst's.
TEST_F(TransmitTest, TheRestOfABurstTakesItsTurnsInTheOneQueueBehindTheWorkQueuedBeforeIt) {
  transmit::EventSourceIO reader(QUrl(hostUrl() + "/__transmit/events?uid=" + kUid), connector());
  QStringList happened;
  QObject::connect(&reader, &transmit::EventSourceIO::message, [&](const transmit::MessageEvent& event) {
    happened.append(event.data.value_or(QString()));
    QElapsedTimer work;
    work.start();
    while (work.nsecsElapsed() < 1'000'000) {
    }
  });
  runTask(reader.ready());
  // The work ahead: a part a turn until three parts after the burst's first
  // message, then done.
  int partsAfter = 0;
  timing::queueTurnSlice([&] {
    if (happened.isEmpty()) return false;
    happened.append(QStringLiteral("part"));
    return ++partsAfter == 3;
  });
  constexpr int kBurst = 40;
  QByteArray chunk;
  for (int i = 0; i < kBurst; ++i) chunk += "data: " + QByteArray::number(i) + "\n\n";
  server().sendRaw(kUid, {chunk});
  ASSERT_TRUE(waitUntil([&] { return happened.size() == kBurst + 3; }));

  const qsizetype firstPart = happened.indexOf(QStringLiteral("part"));
  ASSERT_GT(firstPart, 0);
  EXPECT_LT(firstPart, kBurst) << "the first read emitted the whole burst";
  // The three parts together, then the rest of the burst in order.
  for (qsizetype at = firstPart; at < firstPart + 3; ++at) EXPECT_EQ(happened[at], QStringLiteral("part")) << at;
  happened.removeAll(QStringLiteral("part"));
  for (int i = 0; i < kBurst; ++i) EXPECT_EQ(happened[i], QString::number(i));
}

TEST_F(TransmitTest, AReplyThatIsNotAnEventStreamIsAFailedConnectionRetriedWithTheBackOff) {
  // What a captive portal or a misrouted proxy answers: 200, with a page.
  const auto page = [](const QByteArray& contentType) {
    fake_platform::Override reply = fake_platform::Override::reply(200, QByteArray("<html>Sign in to the Wi-Fi</html>"));
    if (!contentType.isEmpty()) reply.headers.append({"Content-Type", contentType});
    return reply;
  };
  for (const QByteArray& contentType : {QByteArray("text/html; charset=utf-8"), QByteArray("application/json"),
                                        QByteArray("text/event-stream-ish"), QByteArray()}) {
    server().overrideRoute("GET", "/__transmit/events", page(contentType));
    transmit::EventSourceIO reader(QUrl(hostUrl() + "/__transmit/events?uid=" + kUid), connector());
    bool opened = false;
    QObject::connect(&reader, &transmit::EventSourceIO::opened, [&] { opened = true; });
    EXPECT_THROW(runTask(reader.ready()), transmit::SseConnectionError) << contentType.toStdString();
    EXPECT_FALSE(opened) << contentType.toStdString();
  }
  // The media type is read without its parameters and in any case.
  server().clearOverrides();
  for (const char* type : {"text/event-stream", "Text/Event-Stream; charset=utf-8", " text/event-stream ;x=1"})
    EXPECT_TRUE(transmit::isEventStreamType(QString::fromLatin1(type))) << type;

  server().overrideRoute("GET", "/__transmit/events", page("text/html"));
  TransmitOptions options = this->options();
  std::vector<int> attempts;
  options.onReconnectAttempt = [&](int attempt) { attempts.push_back(attempt); };
  Transmit client(options);
  clock_.advance(kOpening);
  ASSERT_TRUE(waitUntil([&] { return attempts.size() == 1; }));
  EXPECT_EQ(client.status(), TransmitStatus::Reconnecting);
  // The first retry waits its 1 s (no jitter here), the second 2 s.
  clock_.advance(999ms);
  EXPECT_EQ(client.status(), TransmitStatus::Reconnecting);
  clock_.advance(1ms);
  EXPECT_EQ(client.status(), TransmitStatus::Connecting);
  clock_.advance(kOpening);
  ASSERT_TRUE(waitUntil([&] { return attempts.size() == 2; }));
  EXPECT_EQ(attempts.back(), 2);
  server().clearOverrides();
  clock_.advance(2000ms + kOpening);
  ASSERT_TRUE(waitUntil([&] { return client.status() == TransmitStatus::Connected; }));
}

TEST_F(TransmitTest, RetriesWaitTheBackOffDelaysAndAnOpeningStartsThemAgain) {
  server().overrideRoute("GET", "/__transmit/events", fake_platform::Override::reply(503, QByteArray()));
  TransmitOptions options = this->options();
  options.randomInt = [](int, int hi) { return hi; };  // the longest jitter, +10 %
  std::vector<int> attempts;
  options.onReconnectAttempt = [&](int attempt) { attempts.push_back(attempt); };
  Transmit client(options);
  clock_.advance(kOpening);

  // 1 s doubling, +10 %, the sum capped at 10 s.
  const std::vector<std::chrono::milliseconds> delays{1100ms, 2200ms, 4400ms, 8800ms, 10000ms, 10000ms};
  for (std::size_t retry = 1; retry <= delays.size(); ++retry) {
    ASSERT_TRUE(waitUntil([&] { return attempts.size() == retry; })) << "retry " << retry;
    EXPECT_EQ(client.status(), TransmitStatus::Reconnecting);
    clock_.advance(delays[retry - 1] - 1ms);
    EXPECT_EQ(client.status(), TransmitStatus::Reconnecting) << "retry " << retry << " came early";
    clock_.advance(1ms);
    EXPECT_EQ(client.status(), TransmitStatus::Connecting) << "retry " << retry << " is late";
    clock_.advance(kOpening);
  }
  ASSERT_TRUE(waitUntil([&] { return attempts.size() == delays.size() + 1; }));
  EXPECT_EQ(server().requests("GET", "/__transmit/events").size(), qsizetype(delays.size() + 1));

  // The next opening resets the count: a failure after it waits the first delay.
  server().clearOverrides();
  clock_.advance(10000ms + kOpening);
  ASSERT_TRUE(waitUntil([&] { return client.status() == TransmitStatus::Connected; }));
  EXPECT_EQ(client.reconnectAttempts(), 0);
  server().closeStream(kUid);
  ASSERT_TRUE(waitUntil([&] { return client.status() == TransmitStatus::Reconnecting; }));
  EXPECT_EQ(attempts.back(), 1);
  clock_.advance(1099ms);
  EXPECT_EQ(client.status(), TransmitStatus::Reconnecting);
  clock_.advance(1ms);
  EXPECT_EQ(client.status(), TransmitStatus::Connecting);
}

TEST_F(TransmitTest, GivesUpAfterTwentyRetriesUntilReconnect) {
  server().overrideRoute("GET", "/__transmit/events", fake_platform::Override::reply(503, QByteArray()));
  TransmitOptions options = this->options();
  std::vector<int> attempts;
  int failed = 0;
  options.onReconnectAttempt = [&](int attempt) { attempts.push_back(attempt); };
  options.onReconnectFailed = [&] { ++failed; };
  Transmit client(options);
  std::vector<TransmitStatus> statuses;
  QObject::connect(&client, &Transmit::statusChanged, [&](TransmitStatus status) { statuses.push_back(status); });

  ASSERT_TRUE(test_support::runClockUntil(clock_, [&] { return failed == 1; }));
  // Given up: no timer is left, and an hour later nothing has been tried.
  EXPECT_EQ(clock_.nextDue(), std::nullopt);
  clock_.advance(1h);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(client.status(), TransmitStatus::Disconnected);
  EXPECT_FALSE(client.isReconnecting());
  EXPECT_EQ(attempts.size(), 20u);
  EXPECT_EQ(attempts.back(), 20);
  EXPECT_EQ(server().requests("GET", "/__transmit/events").size(), 21);
  const std::vector<std::string> names = statusNames(statuses);
  ASSERT_GE(names.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"connecting", "disconnected", "reconnecting"}));
  EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
            (std::vector<std::string>{"connecting", "disconnected", "reconnecting", "disconnected"}));

  server().clearOverrides();
  reconnect(client);
  EXPECT_EQ(client.status(), TransmitStatus::Connected);
  EXPECT_EQ(client.reconnectAttempts(), 0);
}

TEST_F(TransmitTest, SubscriptionsAreResentInTheirOrderAfterAReconnection) {
  auto client = connected(options());
  const QString userChannel = QStringLiteral("users/") + kSampleMerchantId;
  const QStringList channels{"stores/S", userChannel, "stores/S/orders"};
  for (const QString& channel : channels) runTask(client->subscription(channel)->create());
  EXPECT_EQ(subscribeOrder(), channels);
  EXPECT_EQ(server().subscriptions(kUid), channels);

  std::vector<nlohmann::ordered_json> received;
  client->subscription(userChannel)->onMessage([&](const auto& payload) { received.push_back(payload); });
  server().clearRequests();
  server().closeStream(kUid);
  ASSERT_TRUE(waitUntil([&] { return client->status() == TransmitStatus::Reconnecting; }));
  clock_.advance(1000ms + kOpening);
  ASSERT_TRUE(waitUntil([&] { return subscribeOrder().size() == 3; }));
  EXPECT_EQ(subscribeOrder(), channels);
  EXPECT_EQ(client->status(), TransmitStatus::Connected);
  EXPECT_EQ(client->reconnectAttempts(), 0);

  server().push(userChannel, nlohmann::ordered_json{{"n", 1}});
  ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0]["n"], 1);
}

TEST_F(TransmitTest, RoutesMessagesByChannel) {
  auto client = connected(options());
  auto subscription = client->subscription("stores/S");
  runTask(subscription->create());

  std::vector<std::string> seen;
  client->onMessage([&](const QString& channel, const nlohmann::ordered_json&) { seen.push_back(channel.toStdString()); });
  client->onMessage([&](const QString&, const nlohmann::ordered_json&) { throw std::runtime_error("listener"); });
  std::vector<std::string> handled;
  int streamed = 0;
  subscription->onMessage([&](const auto& payload) {
    handled.push_back("first " + payload.dump());
    throw std::runtime_error("handler");
  });
  subscription->onMessage([&](const auto&) { handled.push_back("second"); });
  QObject::connect(subscription.get(), &transmit::Subscription::message, [&] { ++streamed; });

  server().sendRaw(kUid, {"data: {\"channel\":\"$$transmit/ping\",\"payload\":1}\n\n",
                          "data: {\"channel\":7,\"payload\":1}\n\n", "data: not json\n\n",
                          "data: {\"channel\":\"other\",\"payload\":2}\n\n",
                          "data: {\"channel\":\"stores/S\",\"payload\":3}\n\n"});
  ASSERT_TRUE(waitUntil([&] { return streamed == 1; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"other", "stores/S"}));
  // The throwing handler stops the one after it, not the stream.
  EXPECT_EQ(handled, (std::vector<std::string>{"first 3"}));
}

TEST_F(TransmitTest, ThirtySecondsWithoutALineAreDeathAndAKeepAliveStartsThemAgain) {
  TransmitOptions options = this->options();
  std::vector<int> attempts;
  options.onReconnectAttempt = [&](int attempt) { attempts.push_back(attempt); };
  auto client = connected(options);
  server().stallStream(kUid);  // no keep-alives but the ones sent here
  EXPECT_EQ(clock_.nextDue(), 30s);

  clock_.advance(20s);
  server().sendRaw(kUid, {": ping\n"});
  ASSERT_TRUE(waitUntil([&] { return clock_.nextDue() == 30s; })) << "the comment line did not count as data";
  clock_.advance(30s - 1ms);
  EXPECT_TRUE(attempts.empty());
  EXPECT_EQ(client->status(), TransmitStatus::Connected);

  clock_.advance(1ms);
  EXPECT_EQ(attempts, std::vector<int>{1});
  EXPECT_EQ(client->status(), TransmitStatus::Reconnecting);
  clock_.advance(1000ms + kOpening);
  ASSERT_TRUE(waitUntil([&] { return client->status() == TransmitStatus::Connected; }));
}

TEST_F(TransmitTest, RefusedSubscriptionStaysPendingAndDeleteEndsAStream) {
  server().refuseSubscriptions("stores/X", 403);
  TransmitOptions options = this->options();
  std::vector<int> refusals;
  std::vector<std::string> deleted;
  options.onSubscribeFailed = [&](const transmit::TransmitResponse& response) { refusals.push_back(response.statusCode); };
  options.onUnsubscription = [&](const QString& channel) { deleted.push_back(channel.toStdString()); };
  auto client = connected(options);

  auto refused = client->subscription("stores/X");
  runTask(refused->create());
  EXPECT_EQ(refused->status(), SubscriptionStatus::Pending);
  EXPECT_EQ(refused->lastOutcome(), transmit::SubscribeOutcome::Refused);
  EXPECT_EQ(refusals, (std::vector<int>{403}));

  // Deleting a pending one sends nothing.
  runTask(refused->deleteSubscription());
  EXPECT_TRUE(server().requests("POST", "/__transmit/unsubscribe").isEmpty());
  EXPECT_EQ(client->channels().size(), 1u);

  auto accepted = client->subscription("stores/S");
  EXPECT_EQ(client->subscription("stores/S"), accepted);
  runTask(accepted->create());
  bool ended = false;
  QObject::connect(accepted.get(), &transmit::Subscription::streamClosed, [&] { ended = true; });
  runTask(accepted->deleteSubscription());
  EXPECT_EQ(accepted->status(), SubscriptionStatus::Deleted);
  EXPECT_TRUE(ended);
  EXPECT_EQ(deleted, (std::vector<std::string>{"stores/S"}));
  EXPECT_EQ(client->channels(), (std::vector<QString>{"stores/X"}));

  // The refused one is not re-sent by the next opening (which has re-sent
  // the created ones once reconnect() completes).
  server().clearRequests();
  reconnect(*client);
  EXPECT_TRUE(server().requests("POST", "/__transmit/subscribe").isEmpty());
}

TEST_F(TransmitTest, CreateWaitsThirtySecondsForTheConnection) {
  server().overrideRoute("GET", "/__transmit/events", fake_platform::Override::reply(503, QByteArray()));
  TransmitOptions options = this->options();
  options.maxReconnectAttempts = 0;
  Transmit client(options);
  auto subscription = client.subscription("stores/S");
  auto created = subscription->create();
  clock_.advance(30s - 1ms);
  EXPECT_FALSE(created.isReady());
  clock_.advance(1ms);
  ASSERT_TRUE(created.isReady());
  EXPECT_EQ(subscription->status(), SubscriptionStatus::Pending);
  EXPECT_EQ(subscription->lastOutcome(), transmit::SubscribeOutcome::NotConnected);

  EXPECT_THROW(client.on("open", [] {}), std::invalid_argument);
}

// Leaving and joining one channel again at once: the first unsubscribe can be
// answered after the new subscribe (here it is held on the double's own
// clock while a second unsubscribe of the same subscription is answered),
// and must take the left subscription out of the registry, not the new one.
TEST_F(TransmitTest, ALateUnsubscribeLeavesTheRejoinedSubscriptionOfItsChannel) {
  auto client = connected(options());
  const QString channel = QStringLiteral("stores/S/orders");
  auto left = client->subscription(channel);
  runTask(left->create());

  // The held reply waits on the test clock, which the client's steps leave alone.
  server().setClock(clock_);
  server().overrideRoute("POST", "/__transmit/unsubscribe", fake_platform::Override::delayed(1s, 1));
  auto lateLeave = left->deleteSubscription();
  ASSERT_TRUE(waitUntil([&] { return server().requests("POST", "/__transmit/unsubscribe").size() == 1; }));
  runTask(left->deleteSubscription());
  ASSERT_EQ(left->status(), SubscriptionStatus::Deleted);

  auto rejoined = client->subscription(channel);
  ASSERT_NE(rejoined, left);
  runTask(rejoined->create());
  ASSERT_EQ(rejoined->status(), SubscriptionStatus::Created);
  clock_.advance(1s);
  ASSERT_TRUE(waitUntil([&] { return lateLeave.isReady(); }));
  server().setClock(timing::systemClock());

  EXPECT_EQ(client->channels(), std::vector<QString>{channel});
  int received = 0;
  rejoined->onMessage([&](const auto&) { ++received; });
  server().sendRaw(kUid, {"data: {\"channel\":\"stores/S/orders\",\"payload\":1}\n\n"});
  EXPECT_TRUE(waitUntil([&] { return received == 1; }));
}

}  // namespace
