// A realtime message nested far deeper than any payload (a broken or
// hostile service) is dropped as unreadable, and the connection goes on
// delivering the next one.
#include "transmit_client/transmit.h"

#include "quelva/core/http_client.h"
#include "quelva/realtime/platform_request_sender.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using test_support::waitUntil;

class TransmitMessageDepthTest : public test_support::FakePlatformTest {};

TEST_F(TransmitMessageDepthTest, DeepMessageIsDroppedAndTheNextArrives) {
  const QString uid = QStringLiteral("t0messagedepthtest000001");
  timing::TestClock clock;
  quelva::HttpClient requests;
  quelva::HttpClient streams;
  transmit::TransmitOptions options;
  quelva::useHttpClients(options, requests, streams);
  options.baseUrl = hostUrl();
  options.uidGenerator = [uid] { return uid; };
  transmit::Transmit client(options);
  // Past the clean-up and connect pauses of the opening.
  clock.advance(1s);
  ASSERT_TRUE(waitUntil([&] { return client.status() == transmit::TransmitStatus::Connected; }));
  std::vector<std::string> received;
  client.onMessage([&](const QString& channel, const nlohmann::ordered_json& payload) {
    received.push_back(channel.toStdString() + " " + payload.dump());
  });

  const QByteArray deep = QByteArray(100'000, '[') + QByteArray(100'000, ']');
  server().sendRaw(uid, {R"(data: {"channel":"stores/S","payload":)" + deep + "}\n\n",
                         R"(data: {"channel":"stores/S","payload":{"n":1}})" "\n\n"});
  ASSERT_TRUE(waitUntil([&] { return !received.empty(); }));
  EXPECT_EQ(received, (std::vector<std::string>{R"(stores/S {"n":1})"}));
}

}  // namespace
