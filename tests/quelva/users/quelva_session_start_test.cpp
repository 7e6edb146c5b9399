/*
 * Starts a whole Quelva instance on a storage that already holds a signed-in session and checks
 * what init makes of it: the user, the bearer header and the order of the first requests. The
 * storage is filled before init, because the session is read from there; the requests recorded by
 * the server then show that the session check went out ahead of the configuration load.
 */
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/quelva.h"
#include "quelva/core/http_client.h"
#include "quelva/users/user_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

namespace {

using quelva::Json;
using quelva::UserRepository;
using test_support::runTask;

using QuelvaSessionStart = test_support::FreshQuelvaTest;

TEST_F(QuelvaSessionStart, InitRestoresTheStoredSessionBeforeTheConfiguration) {
  auto& qv = quelva::qv();
  // Before init, users() throws, while signedInUserId() is just empty and can be asked without a
  // guard.
  EXPECT_THROW((void)qv.users(), std::logic_error);
  EXPECT_FALSE(qv.signedInUserId());
  const auto storage = signedInStorage();
  const QString token = *runTask(storage->get(QString::fromLatin1(UserRepository::kTokenKey)));

  qv.setRealtimeBaseUrl(hostUrl());
  const quelva::PushTokenGetter noPushToken = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
  runTask(qv.init(apiBaseUrl(), nullptr, noPushToken, storage));

  ASSERT_TRUE(qv.users().auth());
  EXPECT_EQ(qv.users().auth()->user.id, "usr_merchant01");
  EXPECT_EQ(qv.signedInUserId(), QStringLiteral("usr_merchant01"));  // what feedback reports carry
  EXPECT_EQ(qv.client().header("Authorization"), "Bearer " + token.toUtf8());
  QStringList order;
  for (const auto& request : server().requests())
    if (request.path == QLatin1String("/v1/users/auth") || request.path == QLatin1String("/v1/configs"))
      order << request.path;
  EXPECT_EQ(order, (QStringList{"/v1/users/auth", "/v1/configs"}));
  // The check went out with the restored token.
  EXPECT_EQ(server().lastRequest("GET", "/v1/users/auth")->header("Authorization"), "Bearer " + token.toUtf8());
}

}  // namespace
