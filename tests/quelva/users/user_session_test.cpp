/*
 * Follows a session through its life in the user repository: sign-in, restart, server check,
 * signout, and requests that outlive the repository. The client carries the bearer header and the
 * storage the cached entries; in most tests both belong to the fixture, so a second repository
 * built on them plays the restarted application. Storage may be written after a call has ended, so
 * a test waits for the three entries before it restarts.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/users/user_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

using quelva::AuthResponse;
using quelva::HttpClient;
using quelva::InMemoryQuelvaStorage;
using quelva::UserRepository;
using test_support::runTask;

namespace {

const QString kTokenKey = QString::fromLatin1(UserRepository::kTokenKey);
const QString kStoredUserKey = QString::fromLatin1(UserRepository::kUserKey);

class UserSessionTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
  }
  std::unique_ptr<UserRepository> repository() {
    auto repo = std::make_unique<UserRepository>(client_, quelva::PushTokenGetter{}, storage_);
    return repo;
  }
  AuthResponse signIn(UserRepository& repo) {
    return runTask(repo.signin(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026")));
  }
  HttpClient client_{QUrl()};
  std::shared_ptr<InMemoryQuelvaStorage> storage_ = std::make_shared<InMemoryQuelvaStorage>();
  test_support::LogCapture logs_;
};

TEST_F(UserSessionTest, SigninSetsHeaderAndStoresSession) {
  auto repo = repository();
  int announced = 0;
  repo->authStream().listen(&client_, [&](const std::optional<AuthResponse>&) { ++announced; });
  const AuthResponse session = signIn(*repo);
  EXPECT_EQ(session.user.id, "usr_merchant01");
  ASSERT_TRUE(session.token.token);
  EXPECT_EQ(client_.header("Authorization"), "Bearer " + session.token.token->toUtf8());
  EXPECT_EQ(announced, 1);
  ASSERT_TRUE(test_support::waitUntil([&] { return storage_->values().contains(kTokenKey); }));
  EXPECT_EQ(storage_->values().value(kTokenKey), *session.token.token);
  EXPECT_EQ(quelva::User::fromJson(quelva::Json::parse(storage_->values().value(kStoredUserKey))), session.user);
  const auto body = server().lastRequest("POST", QStringLiteral("/v1/users/auth/signin"))->json;
  // The empty push token getter makes the key appear with null here, unlike in the social
  // sign-ins, which leave it out.
  EXPECT_TRUE(body.contains("fcmToken") && body["fcmToken"].is_null());

  // The session tells its progress, but neither the token nor the password.
  runTask(repo->me());
  EXPECT_FALSE(logs_.texts(QStringLiteral("quelva")).isEmpty());
  EXPECT_FALSE(logs_.contains(*session.token.token));
  EXPECT_FALSE(logs_.contains(QStringLiteral("sample-merchant-2026")));
}

TEST_F(UserSessionTest, RejectedSigninIsAValidationErrorAndLeavesNoSession) {
  auto repo = repository();
  try {
    runTask(repo->signin(QStringLiteral("merchant@example.dz"), QStringLiteral("wrong")));
    FAIL() << "signin accepted a wrong password";
  } catch (const quelva::QuelvaValidationException& error) {
    EXPECT_EQ(error.messages(), QStringList{QStringLiteral("Invalid user credentials")});
  }
  EXPECT_FALSE(repo->auth());
  // A header left behind would send later requests out with credentials no session stands for.
  EXPECT_FALSE(client_.header("Authorization"));
}

TEST_F(UserSessionTest, RestartRestoresCachedUserThenChecksWithServer) {
  // The temporary repository is destroyed at the end of this statement, so the restarted one has
  // just the stored entries to build on.
  const AuthResponse session = signIn(*repository());
  ASSERT_TRUE(test_support::waitUntil([&] { return storage_->values().size() == 3; }));
  // The client is shared, so the header from the first sign-in would still be there and could hide
  // a restart that fails to set its own.
  client_.removeHeader("Authorization");

  auto restarted = repository();
  QList<std::optional<AuthResponse>> seen;
  restarted->authStream().listen(&client_, [&](const std::optional<AuthResponse>& a) { seen.append(a); });
  runTask(restarted->init());
  ASSERT_EQ(seen.size(), 2);  // the cached copy, then the server's
  EXPECT_EQ(seen[0], session);
  ASSERT_TRUE(restarted->auth());
  EXPECT_EQ(restarted->auth()->user.id, session.user.id);
  EXPECT_EQ(restarted->auth()->token.token, session.token.token);
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/users/auth")).size(), 1);
}

TEST_F(UserSessionTest, ForbiddenCheckClearsSessionAndHeader) {
  signIn(*repository());
  ASSERT_TRUE(test_support::waitUntil([&] { return storage_->values().size() == 3; }));
  server().overrideRoute("GET", QStringLiteral("/v1/users/auth"),
                         fake_platform::Override::reply(403, fake_platform::Json{{"message", "Forbidden"}}));
  auto restarted = repository();
  // Ends normally despite the 403: the refusal shows in the cleared session, header and storage,
  // not in an exception.
  runTask(restarted->init());
  EXPECT_FALSE(restarted->auth());
  EXPECT_FALSE(client_.header("Authorization"));
  EXPECT_TRUE(test_support::waitUntil([&] { return storage_->values().isEmpty(); }));
}

TEST_F(UserSessionTest, UnreachableServerKeepsCachedUserAndRaisesNetworkException) {
  const AuthResponse session = signIn(*repository());
  ASSERT_TRUE(test_support::waitUntil([&] { return storage_->values().size() == 3; }));
  // A dropped connection says nothing about the token, unlike a 403, so the cached user and the
  // header are kept.
  server().overrideRoute("GET", QStringLiteral("/v1/users/auth"), fake_platform::Override::drop());
  auto restarted = repository();
  runTask(restarted->init());
  ASSERT_TRUE(restarted->auth());
  EXPECT_EQ(restarted->auth()->user, session.user);
  // The restart above got past the failure in silence, while a direct me() reports it as a
  // NetworkException and still keeps the session.
  try {
    runTask(restarted->me());
    FAIL() << "me succeeded without a server";
  } catch (const quelva::NetworkException& error) {
    EXPECT_EQ(error.message(), "Network error during authentication verification");
  }
  EXPECT_TRUE(restarted->auth());
  EXPECT_TRUE(client_.header("Authorization"));
}

TEST_F(UserSessionTest, SignoutClearsStoredKeysHeaderAndAnnouncesNull) {
  auto repo = repository();
  signIn(*repo);
  ASSERT_TRUE(test_support::waitUntil([&] { return storage_->values().size() == 3; }));
  QList<std::optional<AuthResponse>> seen;
  repo->authStream().listen(&client_, [&](const std::optional<AuthResponse>& a) { seen.append(a); });
  runTask(repo->signout());
  EXPECT_FALSE(repo->auth());
  EXPECT_FALSE(client_.header("Authorization"));
  ASSERT_EQ(seen.size(), 1);
  EXPECT_FALSE(seen[0]);
  EXPECT_TRUE(test_support::waitUntil([&] { return storage_->values().isEmpty(); }));
}

TEST_F(UserSessionTest, RefusedTokenSigninRemovesHeaderAgain) {
  auto repo = repository();
  EXPECT_THROW(runTask(repo->signinWithToken(QStringLiteral("fpt_unknown"))), quelva::QuelvaValidationException);
  // Left in place, the refused token would go out with the next request of the shared client.
  EXPECT_FALSE(client_.header("Authorization"));
  EXPECT_FALSE(repo->auth());
}

// A request can outlive the repository that sent it: the client and the
// caller's task stay. It takes nothing into the gone session: a reading or a
// sign-in ends as cancelled, a change the server made is still told.
TEST_F(UserSessionTest, ARequestOfAGoneRepositoryTakesNothingIntoIt) {
  using Request = QCoro::Task<void> (*)(UserRepository&);
  struct Case {
    const char* name;
    // A plain function pointer will do because the lambdas capture nothing, so their coroutines
    // need no closure to stay alive. The repository reference dangles once the repository is
    // reset, so a case must not use r after its co_await.
    Request request;
    // True for a change that stands on the server whether or not the repository is there to see
    // the reply, so its caller is told of the success. Reading and signing in are false: their
    // result belongs in a session that is gone.
    bool madeOnTheServer;
  };
  const Case cases[] = {
      {"me", [](UserRepository& r) -> QCoro::Task<void> { co_await r.me(); }, false},
      {"signin",
       [](UserRepository& r) -> QCoro::Task<void> {
         co_await r.signin(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026"));
       },
       false},
      {"updateMe",
       [](UserRepository& r) -> QCoro::Task<void> {
         quelva::UserUpdateMe update;
         update.name = QStringLiteral("Nadia");
         const quelva::User user = co_await r.updateMe(update);
         // An exception thrown here ends up in out.error(), so a success that lacks the reply's
         // user fails the test as well.
         if (user.name != QStringLiteral("Nadia")) throw std::runtime_error("the reply's user was not given");
       },
       true},
  };
  for (const auto& [name, request, madeOnTheServer] : cases) {
    // Gives 3 cases by 2 endings, six runs, each with its own client and repository.
    for (const bool clientGoes : {false, true}) {
      SCOPED_TRACE(std::string(name) + (clientGoes ? ", the client goes" : ", the reply comes"));
      auto client = std::make_unique<HttpClient>(apiBaseUrl());
      auto repo = std::make_unique<UserRepository>(*client);
      runTask(repo->signin(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026")));
      test_support::PendingTask<void> out(request(*repo));
      // The request must still be under way here, or destroying the repository would prove
      // nothing.
      ASSERT_FALSE(out.done());
      repo.reset();
      // With the client gone no reply can reach the task, yet it must still end. Even updateMe
      // then counts as cancelled, since its caller cannot learn whether the change was made.
      if (clientGoes) client.reset();
      ASSERT_TRUE(test_support::waitUntil([&] { return out.done(); }));
      if (madeOnTheServer && !clientGoes) {
        // The single run of the six that ends without an error: updateMe with its client still
        // there to receive the reply.
        EXPECT_FALSE(out.error());
        continue;
      }
      ASSERT_TRUE(out.error()) << "the request ended as if its session still stood";
      try {
        std::rethrow_exception(out.error());
      } catch (const quelva::HttpError& error) {
        EXPECT_EQ(error.kind(), quelva::HttpError::Kind::cancel) << error.what();
      } catch (const std::exception& error) {
        ADD_FAILURE() << "ended with " << error.what();
      }
    }
  }
}

}  // namespace
