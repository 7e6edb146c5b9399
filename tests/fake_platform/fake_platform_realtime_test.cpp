// The test double's event stream, over real HTTP: subscriptions, pushed
// events, raw chunks and the stream controls.

#include "quelva/core/http_client.h"
#include "tests/fake_platform/test_http.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

using fake_platform::Json;
using fake_platform_test::send;
using namespace std::chrono_literals;

namespace {

// An open event stream whose body pieces are kept in the order they arrived.
class StreamReader {
 public:
  // The callbacks hold the shared record rather than the reader itself, so one that still runs
  // after the reader is gone writes to living memory.
  StreamReader(quelva::HttpClient& client, const QString& url) : seen_(std::make_shared<Seen>()) {
    quelva::HttpRequest request = fake_platform_test::httpRequest("GET", url, {}, {{"Accept", "text/event-stream"}});
    // The token and the callbacks must be set before the request is moved into pending_ below.
    request.cancelToken = token_;
    request.onResponseStarted = [seen = seen_](int status, const fake_platform_test::Headers& headers) {
      seen->status = status;
      for (const auto& [name, value] : headers)
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) seen->contentType = value;
    };
    // Each delivery stays an entry of its own, so a test can compare where the reads were split as
    // well as their bytes.
    request.onReceive = [seen = seen_](const QByteArray& bytes) { seen->reads.append(bytes); };
    pending_.emplace(client, std::move(request));
  }
  // A test that stops early at a failed assertion still gives up its connection here.
  ~StreamReader() { token_.cancel(); }

  [[nodiscard]] QByteArray all() const { return seen_->reads.join(); }
  [[nodiscard]] const QList<QByteArray>& reads() const { return seen_->reads; }
  [[nodiscard]] int status() const { return seen_->status; }
  [[nodiscard]] QByteArray contentType() const { return seen_->contentType; }
  [[nodiscard]] bool ended() const { return pending_->done(); }
  // Drops the connection, as a client going away does.
  void abort() { token_.cancel(); }

 private:
  struct Seen {
    // Stays 0 until the response has started, which tests use to wait for the headers.
    int status = 0;
    QByteArray contentType;
    QList<QByteArray> reads;
  };
  std::shared_ptr<Seen> seen_;
  quelva::CancelToken token_;
  // Optional because it can be built only once the constructor has filled in the request.
  std::optional<fake_platform_test::PendingRequest> pending_;
};

// The double's timers run on the test clock: keep-alives and chunk gaps come
// when the test moves it, never from how fast the machine is.
class FakePlatformRealtimeTest : public test_support::FakePlatformTest {
 protected:
  // The clock is put in before a test opens its first stream.
  void SetUp() override {
    FakePlatformTest::SetUp();
    server().setClock(clock);
    bearer = sampleMerchantBearer();
  }
  std::unique_ptr<StreamReader> open(const QString& uid) {
    auto reader = std::make_unique<StreamReader>(client, hostUrl() + "/__transmit/events?uid=" + uid);
    // Returns once the server counts a stream under the uid, so that a push made right afterwards
    // has one to go to.
    EXPECT_TRUE(test_support::waitUntil([&] { return server().openStreamCount(uid) > 0; }));
    return reader;
  }
  // As the sample merchant, unless `session` says otherwise.
  int subscribe(const QString& uid, const QString& channel, const char* path = "/__transmit/subscribe",
                std::optional<QByteArray> session = std::nullopt) {
    const Json body{{"uid", uid.toStdString()}, {"channel", channel.toStdString()}};
    fake_platform_test::Headers headers;
    // No session given means the merchant's token, while an empty one sends no Authorization
    // header at all, which is how a test calls without a session.
    if (const QByteArray authorization = session.value_or(bearer); !authorization.isEmpty())
      headers.append({"Authorization", authorization});
    return send(client, "POST", hostUrl() + path, QByteArray::fromStdString(body.dump()), headers).status;
  }
  // Everything `reader` has read once `marker`, sent to the streams of `uid`
  // after what came before, has arrived: what the double wrote earlier has
  // arrived by then too, so nothing else is on its way.
  QByteArray readThrough(StreamReader& reader, const QString& uid) {
    // The number makes each marker unique, so one read earlier cannot end the wait. A line that
    // starts with a colon is a comment in an event stream.
    const QByteArray marker = ": marker " + QByteArray::number(++markers) + "\n\n";
    server().sendRaw(uid, {marker});
    EXPECT_TRUE(test_support::waitUntil([&] { return reader.all().endsWith(marker); }));
    QByteArray before = reader.all();
    // Only the newest marker is cut off. Those of earlier calls stay in the text, so a second call
    // returns the first marker as well.
    before.chop(marker.size());
    return before;
  }
  timing::TestClock clock;
  quelva::HttpClient client;
  QByteArray bearer;
  int markers = 0;
};

TEST_F(FakePlatformRealtimeTest, StreamAnswersAsEventStream) {
  auto reader = open(QStringLiteral("u1"));
  // The server may count the stream before the client has seen the headers, so the status needs a
  // wait of its own.
  ASSERT_TRUE(test_support::waitUntil([&] { return reader->status() != 0; }));
  EXPECT_EQ(reader->status(), 200);
  EXPECT_EQ(reader->contentType(), "text/event-stream");
  // Without a uid there is no client to open the stream for.
  EXPECT_EQ(send(client, "GET", hostUrl() + "/__transmit/events").status, 400);
}

TEST_F(FakePlatformRealtimeTest, PushReachesOnlySubscribedStreamsAsOneMessage) {
  auto subscribed = open(QStringLiteral("u1"));
  auto other = open(QStringLiteral("u2"));
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s1/orders")), 204);
  EXPECT_EQ(server().subscriptions(QStringLiteral("u1")), QStringList{"stores/s1/orders"});

  // The Arabic name checks that text beyond ASCII comes through the message unchanged.
  const Json payload{{"event", "created"}, {"data", {{"id", "o1"}, {"customerName", "أمينة"}}}};
  // push returns how many streams it reached: 1 of the two open here, and 0 once the subscription
  // is gone.
  EXPECT_EQ(server().push(QStringLiteral("stores/s1/orders"), payload), 1);
  ASSERT_TRUE(test_support::waitUntil([&] { return subscribed->all().endsWith("\n\n"); }));
  const Json expected{{"channel", "stores/s1/orders"}, {"payload", payload}};
  EXPECT_EQ(subscribed->all(), "data: " + QByteArray::fromStdString(expected.dump()) + "\n\n");

  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s1/orders"), "/__transmit/unsubscribe"), 204);
  EXPECT_TRUE(server().subscriptions(QStringLiteral("u1")).isEmpty());
  EXPECT_EQ(server().push(QStringLiteral("stores/s1/orders"), payload), 0);
  // That nothing came is shown by the marker arriving first, not by waiting for some time.
  EXPECT_TRUE(readThrough(*other, QStringLiteral("u2")).isEmpty());
  // Still the one message: the push made after unsubscribing added nothing.
  EXPECT_EQ(readThrough(*subscribed, QStringLiteral("u1")), "data: " + QByteArray::fromStdString(expected.dump()) + "\n\n");
}

TEST_F(FakePlatformRealtimeTest, SubscribeChecksItsBodyAndHonoursRefusals) {
  // The session is valid and the channel is missing, so the 400 is about the body.
  EXPECT_EQ(send(client, "POST", hostUrl() + "/__transmit/subscribe", R"({"uid":"u1"})", {{"Authorization", bearer}}).status,
            400);
  // The refusal is tied to one channel and lasts until it is accepted again. The refused attempt
  // must leave no subscription behind.
  server().refuseSubscriptions(QStringLiteral("stores/s9"), 401);
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s9")), 401);
  EXPECT_TRUE(server().subscriptions(QStringLiteral("u1")).isEmpty());
  server().acceptSubscriptions(QStringLiteral("stores/s9"));
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s9")), 204);
}

TEST_F(FakePlatformRealtimeTest, SubscribingNeedsTheSessionAndOnlyItsOwnUserChannel) {
  const QString own = QStringLiteral("users/") + kSampleMerchantId;
  // Three refusals: no session, an unknown token, and a valid session asking for another user's
  // channel. The first two give 401, the last 403.
  EXPECT_EQ(subscribe(QStringLiteral("u1"), own, "/__transmit/subscribe", QByteArray()), 401);
  EXPECT_EQ(subscribe(QStringLiteral("u1"), own, "/__transmit/subscribe", QByteArray("Bearer made-up")), 401);
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("users/usr_confirmer01")), 403);
  EXPECT_TRUE(server().subscriptions(QStringLiteral("u1")).isEmpty());
  // No stream is open in this test, yet the subscription is taken and listed.
  EXPECT_EQ(subscribe(QStringLiteral("u1"), own), 204);
  // Unsubscribing needs the session too, and the refused call leaves the subscription in place.
  EXPECT_EQ(subscribe(QStringLiteral("u1"), own, "/__transmit/unsubscribe", QByteArray()), 401);
  EXPECT_EQ(server().subscriptions(QStringLiteral("u1")), QStringList{own});
}

TEST_F(FakePlatformRealtimeTest, SubscriptionsEndWithTheirStream) {
  // Both streams share one uid, and the subscriptions belong to the uid: they last until its last
  // stream has closed.
  auto first = open(QStringLiteral("u1"));
  auto second = open(QStringLiteral("u1"));
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s1/orders")), 204);
  // Another stream of the client still carries them.
  first->abort();
  ASSERT_TRUE(test_support::waitUntil([&] { return server().openStreamCount(QStringLiteral("u1")) == 1; }));
  EXPECT_EQ(server().subscriptions(QStringLiteral("u1")), QStringList{"stores/s1/orders"});
  second->abort();
  ASSERT_TRUE(test_support::waitUntil([&] { return server().openStreamCount(QStringLiteral("u1")) == 0; }));
  EXPECT_TRUE(server().subscriptions(QStringLiteral("u1")).isEmpty());
  EXPECT_EQ(server().push(QStringLiteral("stores/s1/orders"), Json::object()), 0);
}

TEST_F(FakePlatformRealtimeTest, RawChunksArriveAsSeparateReadsTheirGapApart) {
  auto reader = open(QStringLiteral("u1"));
  // The cuts fall inside a JSON name and between a carriage return and its line feed, places where
  // a reader has to join the pieces itself.
  const QList<QByteArray> chunks{"data: {\"chan", "nel\":\"a\"}\r", "\n\r\n"};
  server().sendRaw(QStringLiteral("u1"), chunks, 30ms);
  for (qsizetype sent = 1; sent <= chunks.size(); ++sent) {
    // On the first pass this is the first chunk alone. It must still be all there is after 29 ms,
    // and the 30th lets the second go.
    const QByteArray expected = chunks.mid(0, sent).join();
    ASSERT_TRUE(test_support::waitUntil([&] { return reader->all() == expected; })) << sent;
    // No gap follows the last chunk, so there is nothing more to wait for.
    if (sent == chunks.size()) break;
    clock.advance(29ms);
    // Lets a chunk sent too early arrive, so that the check after it can catch it.
    test_support::drainEvents();
    EXPECT_EQ(reader->all(), expected);
    clock.advance(1ms);
  }
  // Each chunk was waited for before the next was let go, so the reads must match the chunks one
  // for one.
  EXPECT_EQ(reader->reads(), chunks);
}

TEST_F(FakePlatformRealtimeTest, KeepAlivesFlowUntilStalledAndCloseEndsTheBody) {
  server().setKeepAliveInterval(20ms);
  auto reader = open(QStringLiteral("u1"));
  // The clock has not moved yet, so no ping can be due.
  EXPECT_TRUE(readThrough(*reader, QStringLiteral("u1")).isEmpty());
  // 40 ms at one ping every 20 ms makes two.
  clock.advance(40ms);
  EXPECT_EQ(readThrough(*reader, QStringLiteral("u1")).count(": ping\n\n"), 2);

  server().stallStream(QStringLiteral("u1"));
  // This text includes the earlier markers, as does what readThrough returns, so the two can be
  // compared whole.
  const QByteArray stalledAt = reader->all();
  // Long enough for five pings if the stream were not stalled. The raw marker still passes, as
  // stalling holds back the pings alone.
  clock.advance(100ms);
  EXPECT_EQ(readThrough(*reader, QStringLiteral("u1")), stalledAt);

  server().stallStream(QStringLiteral("u1"), false);
  clock.advance(20ms);
  // The count covers the whole body: two pings from before and one new. Those due during the stall
  // are not made up for.
  EXPECT_EQ(readThrough(*reader, QStringLiteral("u1")).count(": ping\n\n"), 3);

  server().closeStream(QStringLiteral("u1"));
  EXPECT_TRUE(test_support::waitUntil([&] { return reader->ended(); }));
  EXPECT_TRUE(test_support::waitUntil([&] { return server().openStreamCount() == 0; }));
}

TEST_F(FakePlatformRealtimeTest, SignalsWhenStreamsOpenAndClose) {
  // The spies must exist before the stream opens, or its signal would be missed.
  QSignalSpy opened(&server(), &fake_platform::FakePlatform::streamOpened);
  QSignalSpy closed(&server(), &fake_platform::FakePlatform::streamClosed);
  {
    auto reader = open(QStringLiteral("abc"));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), "abc");
    reader->abort();
    // Waiting inside the block, while the reader is still alive, shows that the abort closed the
    // stream and not the reader's destructor.
    EXPECT_TRUE(test_support::waitUntil([&] { return closed.count() == 1; }));
  }
  EXPECT_EQ(server().openStreamCount(), 0);
}

}  // namespace
