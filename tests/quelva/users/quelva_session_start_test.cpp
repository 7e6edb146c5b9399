#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/quelva.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using quelva::Json;
using quelva::UserRepository;
using test_support::runTask;

// Uses the process-wide client; CTest runs every test in a process of its own.
class QuelvaSessionStart : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    if (quelva::qv().isInitialized()) GTEST_SKIP() << "the platform client was initialised earlier in this process";
  }
};

TEST_F(QuelvaSessionStart, InitRestoresTheStoredSessionBeforeTheConfiguration) {
  auto& qv = quelva::qv();
  EXPECT_THROW((void)qv.users(), std::logic_error);
  EXPECT_FALSE(qv.signedInUserId());
  const QString token = server().issueToken(QStringLiteral("usr_merchant01"));
  const Json user = Json(server().record("users", "usr_merchant01"));
  auto storage = std::make_shared<quelva::InMemoryQuelvaStorage>();
  runTask(storage->set(QString::fromLatin1(UserRepository::kTokenKey), token));
  runTask(storage->set(QString::fromLatin1(UserRepository::kUserKey), user.dumpString()));
  runTask(storage->set(QString::fromLatin1(UserRepository::kTokenDataKey),
                       QStringLiteral(R"({"type":"bearer","token":"%1","abilities":["*"]})").arg(token)));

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
