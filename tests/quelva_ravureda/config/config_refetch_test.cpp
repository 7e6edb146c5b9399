#include "quelva_ravureda/src/config/config_refetch.h"

#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/realtime/platform_request_sender.h"
#include "testing/fake_platform/fake_platform.h"
#include "tests/support/async_helpers.h"
#include "tests/support/clock_steps.h"
#include "timing/test_clock.h"
#include "transmit_client/transmit.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

// A start without the server: until the test brings the server up, every
// connection is cut before an answer. The server keeps its port all along, so
// no other program can take it in between.
class ConfigRefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start(0));
    server_.overrideRoute("*", kEveryPath, fake_platform::Override::drop());
    client_ = std::make_unique<quelva::HttpClient>(QUrl(hostUrl() + QStringLiteral("/v1")));
    configs_ = std::make_unique<quelva::ConfigRepository>(*client_);
    EXPECT_THROW(runTask(configs_->fetch()), quelva::HttpError);
  }

  [[nodiscard]] QString hostUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.port()); }
  // What reached the server while it cut every connection is forgotten: the
  // counts below are of the fetches it answered.
  void serverUp() {
    server_.clearOverride("*", kEveryPath);
    server_.clearRequests();
  }
  [[nodiscard]] qsizetype configFetches() const { return server_.requests("GET", "/v1/configs").size(); }

  static inline const QString kEveryPath = QStringLiteral("/**");
  fake_platform::FakePlatform server_;
  std::unique_ptr<quelva::HttpClient> client_;
  std::unique_ptr<quelva::ConfigRepository> configs_;
};

TEST_F(ConfigRefetchTest, ALaterSuccessfulRequestFetchesAndAFailedFetchWaitsItsBackOff) {
  timing::TestClock clock;
  ConfigRefetch refetch(*configs_, *client_, nullptr);
  QSignalSpy loaded(&refetch, &ConfigRefetch::configurationLoaded);
  EXPECT_THROW(runTask(client_->get(QStringLiteral("/ping"))), quelva::HttpError);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(refetch.attempts(), 0) << "a failed request is no sign of the server";

  serverUp();
  server_.overrideRoute("GET", QStringLiteral("/v1/ping"), fake_platform::Override::reply(200, QByteArray("{}")));
  // The server answers, but not yet with a configuration.
  server_.overrideRoute("GET", QStringLiteral("/v1/configs"), fake_platform::Override::reply(500, QByteArray("{}"), 1));
  runTask(client_->get(QStringLiteral("/ping")));
  ASSERT_TRUE(waitUntil([&] { return refetch.attempts() == 1 && !refetch.isFetching(); }));
  EXPECT_EQ(configFetches(), 1);
  EXPECT_FALSE(refetch.isDone());
  EXPECT_EQ(loaded.size(), 0);

  // More signs of the server do not cut the wait short (1 s, give or take 10 %).
  runTask(client_->get(QStringLiteral("/ping")));
  QCoreApplication::sendPostedEvents();
  clock.advance(899ms);
  EXPECT_EQ(refetch.attempts(), 1);
  clock.advance(201ms);
  EXPECT_EQ(refetch.attempts(), 2);
  ASSERT_TRUE(waitUntil([&] { return refetch.isDone(); }));
  EXPECT_EQ(loaded.size(), 1);
  EXPECT_TRUE(configs_->config().has_value());

  // Kept now: later replies send nothing more.
  runTask(client_->get(QStringLiteral("/ping")));
  QCoreApplication::sendPostedEvents();
  clock.advance(1h);
  EXPECT_EQ(configFetches(), 2);
}

TEST_F(ConfigRefetchTest, TheRealtimeConnectionComingUpFetchesTheConfiguration) {
  timing::TestClock clock;
  transmit::TransmitOptions options;
  options.baseUrl = hostUrl();
  options.uidGenerator = [] { return QStringLiteral("t0configrefetchtest00001"); };
  quelva::HttpClient streams;
  quelva::useHttpClients(options, *client_, streams);
  transmit::Transmit connection(std::move(options));
  ConfigRefetch refetch(*configs_, *client_, &connection);
  // Offline: the connection tries, fails and waits to try again.
  ASSERT_TRUE(test_support::runClockUntil(clock, [&] { return connection.reconnectAttempts() == 2; }));
  EXPECT_EQ(refetch.attempts(), 0);

  serverUp();
  ASSERT_TRUE(test_support::runClockUntil(clock, [&] { return connection.status() == transmit::TransmitStatus::Connected; }));
  ASSERT_TRUE(waitUntil([&] { return refetch.isDone(); }));
  EXPECT_TRUE(configs_->config().has_value());
  EXPECT_EQ(configFetches(), 1);
}

TEST_F(ConfigRefetchTest, AReplyThatIsNoConfigurationIsFetchedAgainOnlyAfterABackOff) {
  timing::TestClock clock;
  ConfigRefetch refetch(*configs_, *client_, nullptr);
  serverUp();
  server_.overrideRoute("GET", QStringLiteral("/v1/ping"), fake_platform::Override::reply(200, QByteArray("{}")));
  server_.overrideRoute("GET", QStringLiteral("/v1/configs"),
                        fake_platform::Override::reply(200, QByteArray(R"(["not a configuration"])")));
  runTask(client_->get(QStringLiteral("/ping")));

  // Ten seconds, each step once no fetch is under way: the first fetch at
  // once, the retries about 1, 2 and 4 s after each failure.
  for (int step = 0; step < 100 && configFetches() <= 10; ++step) {
    if (!waitUntil([&] { return !refetch.isFetching(); })) break;
    clock.advance(100ms);
  }
  ASSERT_EQ(configFetches(), 4);
  EXPECT_FALSE(refetch.isDone());

  // A readable one ends the retries.
  server_.clearOverride("GET", QStringLiteral("/v1/configs"));
  for (int step = 0; step < 100 && !refetch.isDone(); ++step) {
    ASSERT_TRUE(waitUntil([&] { return !refetch.isFetching(); }));
    clock.advance(100ms);
  }
  ASSERT_TRUE(refetch.isDone());
  const qsizetype fetched = configFetches();
  clock.advance(1h);
  runTask(client_->get(QStringLiteral("/ping")));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(configFetches(), fetched);
}

}  // namespace
}  // namespace ravureda
