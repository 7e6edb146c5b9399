// A realtime message nested far deeper than any payload (a broken or
// hostile service) is dropped as unreadable, and the connection goes on
// delivering the next one.
#include "transmit_client/transmit.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using test_support::waitUntil;

class TransmitMessageDepthTest : public test_support::FakePlatformTest {};

TEST_F(TransmitMessageDepthTest, DeepMessageIsDroppedAndTheNextArrives) {
  const QString uid = QStringLiteral("t0messagedepthtest000001");
  transmit::TransmitOptions options;
  options.baseUrl = hostUrl();
  options.uidGenerator = [uid] { return uid; };
  options.connectPause = 1ms;
  transmit::Transmit client(options);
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
