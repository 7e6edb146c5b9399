// The controls of the carriers' stand-ins: another success status for the
// sends that create parcels, a held answer that never comes whole, one
// carrier at a time, and the return to the usual answers.

#include "testing/fake_platform/carrier_host_controls.h"
#include "testing/fake_platform/fake_platform.h"

#include <gtest/gtest.h>

namespace {

using fake_platform::Json;
using fake_platform::Reply;

QByteArray headerOf(const Reply& reply, const QByteArray& name) {
  for (const auto& [key, value] : reply.headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

TEST(CarrierHostControls, AStatusAndAHoldApplyToTheirCarrierAloneUntilCleared) {
  fake_platform::FakePlatform host;
  const Reply usual = Reply::json(Json{{"success", true}});
  EXPECT_EQ(fake_platform::controlledCarrierReply(host, QStringLiteral("ecotrack"), usual).status, 200);

  fake_platform::answerCarrierSendsWith(host, QStringLiteral("ecotrack"), 201);
  fake_platform::holdCarrierReplies(host, QStringLiteral("zimou"));
  const Reply answered = fake_platform::controlledCarrierReply(host, QStringLiteral("ecotrack"), usual);
  EXPECT_EQ(answered.status, 201);
  EXPECT_EQ(answered.body, usual.body);
  EXPECT_TRUE(headerOf(answered, "Content-Length").isEmpty());
  // A held answer promises one byte more than it sends.
  const Reply held = fake_platform::controlledCarrierReply(host, QStringLiteral("zimou"), usual);
  EXPECT_EQ(held.status, 200);
  EXPECT_EQ(headerOf(held, "Content-Length"), QByteArray::number(usual.body.size() + 1));
  EXPECT_EQ(fake_platform::controlledCarrierReply(host, QStringLiteral("yalidine"), usual).status, 200);

  fake_platform::clearCarrierControls(host);
  EXPECT_EQ(fake_platform::controlledCarrierReply(host, QStringLiteral("ecotrack"), usual).status, 200);
  EXPECT_TRUE(headerOf(fake_platform::controlledCarrierReply(host, QStringLiteral("zimou"), usual), "Content-Length")
                  .isEmpty());
}

}  // namespace
