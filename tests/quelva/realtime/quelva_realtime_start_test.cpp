/*
 * Starts the whole library object against the fake platform and checks that init also brings up
 * the realtime connection, under the same client id that the object reports. It also fixes the
 * order of calls: realtime is not available before init, and a second init is refused.
 */
#include "quelva/core/quelva.h"
#include "quelva/configs/config_repository.h"
#include "quelva/realtime/realtime.h"
#include "transmit_client/transmit.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

namespace {

using test_support::runTask;
using test_support::waitUntil;

using QuelvaRealtimeStart = test_support::FreshQuelvaTest;

TEST_F(QuelvaRealtimeStart, StartConnectsRealtimeWithTheClientId) {
  auto& qv = quelva::qv();
  EXPECT_THROW((void)qv.realtime(), std::logic_error);
  // The realtime address is set before init, which starts the connection.
  qv.setRealtimeBaseUrl(hostUrl());
  const quelva::PushTokenGetter noPushToken = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
  runTask(qv.init(apiBaseUrl(), nullptr, noPushToken, signedInStorage()));
  EXPECT_TRUE(qv.configs().config().has_value());
  auto& connection = qv.realtime().transmit();
  // The connection may still be opening when init returns, so its status is waited for.
  ASSERT_TRUE(waitUntil([&] { return connection.status() == transmit::TransmitStatus::Connected; }));
  EXPECT_EQ(connection.uid(), qv.clientId());
  const auto events = server().lastRequest("GET", "/__transmit/events");
  ASSERT_TRUE(events.has_value());
  EXPECT_EQ(events->queryValue("uid"), qv.clientId());
  // The stream request carries the uid but no bearer token, although the storage holds a signed-in
  // user.
  EXPECT_TRUE(events->header("Authorization").isEmpty());

  auto subscription = runTask(qv.realtime().subscribe("stores/S"));
  EXPECT_EQ(subscription->status(), transmit::SubscriptionStatus::Created);
  EXPECT_TRUE(server().subscriptions(qv.clientId()).contains(QStringLiteral("stores/S")));
  EXPECT_THROW(runTask(qv.init(apiBaseUrl(), nullptr, noPushToken, nullptr)), std::logic_error);
}

}  // namespace
