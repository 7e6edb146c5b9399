// The controls of the carriers' stand-ins: another success status for the
// sends that create parcels, a held answer that never comes whole, one
// carrier at a time, and the return to the usual answers.

#include "testing/fake_platform/carrier_host_controls.h"
#include "testing/fake_platform/fake_platform.h"

#include <gtest/gtest.h>

namespace {

using fake_platform::Json;
using fake_platform::Reply;

// Gives the first value under the name, in any letter case. An absent header gives an empty value,
// which is what the tests check for when no Content-Length is expected.
QByteArray headerOf(const Reply& reply, const QByteArray& name) {
  for (const auto& [key, value] : reply.headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

TEST(CarrierHostControls, AStatusAndAHoldApplyToTheirCarrierAloneUntilCleared) {
  // The host is not started: the controls are kept on the object, and the replies are obtained by
  // direct calls, with no network between.
  fake_platform::FakePlatform host;
  const Reply usual = Reply::json(Json{{"success", true}});
  // The answer before any control is set, so that the 201 further down can only come from the
  // control.
  EXPECT_EQ(fake_platform::controlledCarrierReply(host, QStringLiteral("ecotrack"), usual).status, 200);

  // Two carriers get different controls at the same time, so one that leaked to the other would
  // show: ecotrack must have no Content-Length and zimou must keep its 200.
  fake_platform::answerCarrierSendsWith(host, QStringLiteral("ecotrack"), 201);
  fake_platform::holdCarrierReplies(host, QStringLiteral("zimou"));
  const Reply answered = fake_platform::controlledCarrierReply(host, QStringLiteral("ecotrack"), usual);
  EXPECT_EQ(answered.status, 201);
  EXPECT_EQ(answered.body, usual.body);
  EXPECT_TRUE(headerOf(answered, "Content-Length").isEmpty());
  // A held answer promises one byte more than it sends.
  const Reply held = fake_platform::controlledCarrierReply(host, QStringLiteral("zimou"), usual);
  EXPECT_EQ(held.status, 200);
  // By HTTP a client reads as many bytes as this header names, so it goes on waiting for the last
  // one.
  EXPECT_EQ(headerOf(held, "Content-Length"), QByteArray::number(usual.body.size() + 1));
  EXPECT_EQ(fake_platform::controlledCarrierReply(host, QStringLiteral("yalidine"), usual).status, 200);

  fake_platform::clearCarrierControls(host);
  // One call lifts both kinds of control, the status and the hold.
  EXPECT_EQ(fake_platform::controlledCarrierReply(host, QStringLiteral("ecotrack"), usual).status, 200);
  EXPECT_TRUE(headerOf(fake_platform::controlledCarrierReply(host, QStringLiteral("zimou"), usual), "Content-Length")
                  .isEmpty());
}

// The faults, each for its carrier until cleared: the parcel is made
// whatever the answer.
TEST(CarrierHostControls, AFaultAppliesToItsCarrierAloneUntilCleared) {
  using fake_platform::CarrierFault;
  fake_platform::FakePlatform host;
  // The usual status is 201 here, so that a fault that sets a status of its own (204 or 200)
  // differs from one that leaves it alone.
  const Reply usual = Reply::json(Json{{"success", true}}, 201);
  // One carrier with its fault and the reply expected from it: the status and body, and whether
  // the reply is marked to close the connection or to stay unanswered.
  struct Row {
    const char* carrier;
    CarrierFault fault;
    int status;
    QByteArray body;
    bool closes;
    bool silent;
  };
  // Valid JSON that lacks the "success" member of the usual answer.
  const QByteArray other = R"({"received":true,"queue":"parcels"})";
  // The first two faults empty the body and differ in status, the third swaps the body alone, and
  // the last two leave both as they were and set one flag each.
  const Row rows[] = {{"ecotrack", CarrierFault::noContent, 204, {}, false, false},
                      {"yalidine", CarrierFault::emptyBody, 200, {}, false, false},
                      {"noest", CarrierFault::otherShape, 201, other, false, false},
                      {"procolis", CarrierFault::closeUnanswered, 201, usual.body, true, false},
                      {"maystroDelivery", CarrierFault::silent, 201, usual.body, false, true}};
  // All the faults are set before the first reply is looked at, so setting one must not disturb
  // those set earlier.
  for (const Row& row : rows) fake_platform::answerCarrierSendsWith(host, QString::fromLatin1(row.carrier), row.fault);
  for (const Row& row : rows) {
    const Reply reply = fake_platform::controlledCarrierReply(host, QString::fromLatin1(row.carrier), usual);
    EXPECT_EQ(reply.status, row.status) << row.carrier;
    EXPECT_EQ(reply.body, row.body) << row.carrier;
    EXPECT_EQ(reply.closeUnanswered, row.closes) << row.carrier;
    EXPECT_EQ(reply.neverAnswered, row.silent) << row.carrier;
  }
  const Reply untouched = fake_platform::controlledCarrierReply(host, QStringLiteral("zimou"), usual);
  EXPECT_EQ(untouched.body, usual.body);
  EXPECT_FALSE(untouched.closeUnanswered);

  fake_platform::clearCarrierControls(host);
  // The same carriers again: a single clear must have lifted all five faults, bringing back the
  // 201, the body and both flags.
  for (const Row& row : rows) {
    const Reply reply = fake_platform::controlledCarrierReply(host, QString::fromLatin1(row.carrier), usual);
    EXPECT_EQ(reply.status, 201) << row.carrier;
    EXPECT_EQ(reply.body, usual.body) << row.carrier;
    EXPECT_FALSE(reply.closeUnanswered) << row.carrier;
    EXPECT_FALSE(reply.neverAnswered) << row.carrier;
  }
}

}  // namespace
