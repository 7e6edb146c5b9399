// The test double's event stream, over real HTTP: subscriptions, pushed
// events, raw chunks and the stream controls.

#include "tests/fake_platform/test_http.h"
#include "tests/support/fake_platform_fixture.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

using fake_platform::Json;
using fake_platform_test::send;
using namespace std::chrono_literals;

namespace {

// An open event stream whose body pieces are kept in the order they arrived.
class StreamReader {
 public:
  StreamReader(QNetworkAccessManager& nam, const QString& url) {
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", "text/event-stream");
    reply_.reset(nam.get(request));
    QObject::connect(reply_.get(), &QNetworkReply::readyRead, [this] { reads.append(reply_->readAll()); });
  }
  [[nodiscard]] QByteArray all() const { return reads.join(); }
  [[nodiscard]] QNetworkReply& reply() { return *reply_; }
  QList<QByteArray> reads;

 private:
  std::unique_ptr<QNetworkReply> reply_;
};

class FakePlatformRealtimeTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    bearer = sampleMerchantBearer();
  }
  std::unique_ptr<StreamReader> open(const QString& uid) {
    auto reader = std::make_unique<StreamReader>(nam, hostUrl() + "/__transmit/events?uid=" + uid);
    EXPECT_TRUE(test_support::waitUntil([&] { return server().openStreamCount(uid) > 0; }));
    return reader;
  }
  // As the sample merchant, unless `session` says otherwise.
  int subscribe(const QString& uid, const QString& channel, const char* path = "/__transmit/subscribe",
                std::optional<QByteArray> session = std::nullopt) {
    const Json body{{"uid", uid.toStdString()}, {"channel", channel.toStdString()}};
    QList<QPair<QByteArray, QByteArray>> headers;
    if (const QByteArray authorization = session.value_or(bearer); !authorization.isEmpty())
      headers.append({"Authorization", authorization});
    return send(nam, "POST", hostUrl() + path, QByteArray::fromStdString(body.dump()), headers).status;
  }
  QNetworkAccessManager nam;
  QByteArray bearer;
};

TEST_F(FakePlatformRealtimeTest, StreamAnswersAsEventStream) {
  auto reader = open(QStringLiteral("u1"));
  test_support::waitUntil([&] { return reader->reply().attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid(); });
  EXPECT_EQ(reader->reply().attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  EXPECT_EQ(reader->reply().header(QNetworkRequest::ContentTypeHeader).toString(), "text/event-stream");
  EXPECT_EQ(send(nam, "GET", hostUrl() + "/__transmit/events").status, 400);
}

TEST_F(FakePlatformRealtimeTest, PushReachesOnlySubscribedStreamsAsOneMessage) {
  auto subscribed = open(QStringLiteral("u1"));
  auto other = open(QStringLiteral("u2"));
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s1/orders")), 204);
  EXPECT_EQ(server().subscriptions(QStringLiteral("u1")), QStringList{"stores/s1/orders"});

  const Json payload{{"event", "created"}, {"data", {{"id", "o1"}, {"customerName", "أمينة"}}}};
  EXPECT_EQ(server().push(QStringLiteral("stores/s1/orders"), payload), 1);
  ASSERT_TRUE(test_support::waitUntil([&] { return subscribed->all().endsWith("\n\n"); }));
  const Json expected{{"channel", "stores/s1/orders"}, {"payload", payload}};
  EXPECT_EQ(subscribed->all(), "data: " + QByteArray::fromStdString(expected.dump()) + "\n\n");

  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s1/orders"), "/__transmit/unsubscribe"), 204);
  EXPECT_TRUE(server().subscriptions(QStringLiteral("u1")).isEmpty());
  EXPECT_EQ(server().push(QStringLiteral("stores/s1/orders"), payload), 0);
  test_support::spin(50ms);
  EXPECT_TRUE(other->all().isEmpty());
}

TEST_F(FakePlatformRealtimeTest, SubscribeChecksItsBodyAndHonoursRefusals) {
  EXPECT_EQ(send(nam, "POST", hostUrl() + "/__transmit/subscribe", R"({"uid":"u1"})", {{"Authorization", bearer}}).status,
            400);
  server().refuseSubscriptions(QStringLiteral("stores/s9"), 401);
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s9")), 401);
  EXPECT_TRUE(server().subscriptions(QStringLiteral("u1")).isEmpty());
  server().acceptSubscriptions(QStringLiteral("stores/s9"));
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s9")), 204);
}

TEST_F(FakePlatformRealtimeTest, SubscribingNeedsTheSessionAndOnlyItsOwnUserChannel) {
  const QString own = QStringLiteral("users/") + kSampleMerchantId;
  EXPECT_EQ(subscribe(QStringLiteral("u1"), own, "/__transmit/subscribe", QByteArray()), 401);
  EXPECT_EQ(subscribe(QStringLiteral("u1"), own, "/__transmit/subscribe", QByteArray("Bearer made-up")), 401);
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("users/usr_confirmer01")), 403);
  EXPECT_TRUE(server().subscriptions(QStringLiteral("u1")).isEmpty());
  EXPECT_EQ(subscribe(QStringLiteral("u1"), own), 204);
  EXPECT_EQ(subscribe(QStringLiteral("u1"), own, "/__transmit/unsubscribe", QByteArray()), 401);
  EXPECT_EQ(server().subscriptions(QStringLiteral("u1")), QStringList{own});
}

TEST_F(FakePlatformRealtimeTest, SubscriptionsEndWithTheirStream) {
  auto first = open(QStringLiteral("u1"));
  auto second = open(QStringLiteral("u1"));
  EXPECT_EQ(subscribe(QStringLiteral("u1"), QStringLiteral("stores/s1/orders")), 204);
  // Another stream of the client still carries them.
  first->reply().abort();
  ASSERT_TRUE(test_support::waitUntil([&] { return server().openStreamCount(QStringLiteral("u1")) == 1; }));
  EXPECT_EQ(server().subscriptions(QStringLiteral("u1")), QStringList{"stores/s1/orders"});
  second->reply().abort();
  ASSERT_TRUE(test_support::waitUntil([&] { return server().openStreamCount(QStringLiteral("u1")) == 0; }));
  EXPECT_TRUE(server().subscriptions(QStringLiteral("u1")).isEmpty());
  EXPECT_EQ(server().push(QStringLiteral("stores/s1/orders"), Json::object()), 0);
}

TEST_F(FakePlatformRealtimeTest, RawChunksArriveAsSeparateReads) {
  auto reader = open(QStringLiteral("u1"));
  const QList<QByteArray> chunks{"data: {\"chan", "nel\":\"a\"}\r", "\n\r\n"};
  server().sendRaw(QStringLiteral("u1"), chunks, 30ms);
  ASSERT_TRUE(test_support::waitUntil([&] { return reader->all() == chunks.join(); }));
  EXPECT_EQ(reader->reads, chunks);
}

TEST_F(FakePlatformRealtimeTest, KeepAlivesFlowUntilStalledAndCloseEndsTheBody) {
  server().setKeepAliveInterval(20ms);
  auto reader = open(QStringLiteral("u1"));
  ASSERT_TRUE(test_support::waitUntil([&] { return reader->all().startsWith(":"); }));

  server().stallStream(QStringLiteral("u1"));
  test_support::spin(30ms);
  const QByteArray stalledAt = reader->all();
  test_support::spin(100ms);
  EXPECT_EQ(reader->all(), stalledAt);

  server().closeStream(QStringLiteral("u1"));
  EXPECT_TRUE(test_support::waitForSignal(&reader->reply(), &QNetworkReply::finished));
  EXPECT_TRUE(test_support::waitUntil([&] { return server().openStreamCount() == 0; }));
}

TEST_F(FakePlatformRealtimeTest, SignalsWhenStreamsOpenAndClose) {
  QSignalSpy opened(&server(), &fake_platform::FakePlatform::streamOpened);
  QSignalSpy closed(&server(), &fake_platform::FakePlatform::streamClosed);
  {
    auto reader = open(QStringLiteral("abc"));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), "abc");
    reader->reply().abort();
    EXPECT_TRUE(test_support::waitUntil([&] { return closed.count() == 1; }));
  }
  EXPECT_EQ(server().openStreamCount(), 0);
}

}  // namespace
