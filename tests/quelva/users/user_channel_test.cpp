/*
 * Lets the platform push messages on a signed-in user's channel and follows them into the session
 * of the user repository. A sign-in or a restored session subscribes to the channel, a valid user
 * record replaces the user, and a signout or a 403 unsubscribes. Messages arrive on an event
 * stream separate from the requests, so their effects are waited for, and the sign-in helper
 * returns once the log confirms the subscription.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/json_raw.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva/users/user_repository.h"
#include "transmit_client/transmit.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using quelva::AuthResponse;
using quelva::Json;
using quelva::User;
using test_support::runTask;
using test_support::waitUntil;

const QString kUid = QStringLiteral("u0userchanneltest0000001");
const QString kChannel = QStringLiteral("users/usr_merchant01");

class UserChannelTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    transmit::TransmitOptions options;
    options.baseUrl = hostUrl();
    // A fixed uid lets the tests ask the server for this client's subscriptions.
    options.uidGenerator = [] { return kUid; };
    quelva::useHttpClients(options, *client_, streams_);
    options.cleanupPause = 1ms;
    options.connectPause = 1ms;
    options.subscribePollInterval = 5ms;
    realtime_ = std::make_unique<quelva::Realtime>(std::make_unique<transmit::Transmit>(options));
    ASSERT_TRUE(waitUntil([&] { return realtime_->transmit().status() == transmit::TransmitStatus::Connected; }));
    repo_ = std::make_unique<quelva::UserRepository>(*client_, quelva::PushTokenGetter{}, storage_, realtime_.get());
  }
  // Releases the users before what they use: the repository was given a raw pointer to the
  // realtime object and a reference to the client, and the realtime object was set up with that
  // client too. All three go before the base fixture is torn down.
  void TearDown() override {
    repo_.reset();
    realtime_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }
  AuthResponse signIn() {
    const AuthResponse session =
        runTask(repo_->signin(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026")));
    // The handler is on once the service's answer came back, not when the
    // service noted the channel.
    EXPECT_TRUE(waitUntil([&] {
      return logs_.texts(QStringLiteral("quelva"))
          .contains("[UserRepository] Realtime subscription set up successfully for user usr_merchant01");
    }));
    return session;
  }
  // Takes the full server record and changes the name alone, so the message passes as a valid user
  // and the name tells which message was applied.
  Json userEvent(const char* event, const QString& name) {
    Json user = Json(server().record("users", "usr_merchant01"));
    user.set(QStringLiteral("name"), name);
    Json payload = Json::object();
    payload.set(QStringLiteral("event"), QString::fromLatin1(event));
    payload.set(QStringLiteral("data"), user);
    return payload;
  }

  std::unique_ptr<quelva::HttpClient> client_;
  quelva::HttpClient streams_;  // the event stream: a plain client
  std::unique_ptr<quelva::Realtime> realtime_;
  std::shared_ptr<quelva::InMemoryQuelvaStorage> storage_ = std::make_shared<quelva::InMemoryQuelvaStorage>();
  std::unique_ptr<quelva::UserRepository> repo_;
  test_support::LogCapture logs_;
};

TEST_F(UserChannelTest, AUserRecordOnTheChannelReplacesTheUserAndKeepsTheToken) {
  const AuthResponse session = signIn();
  server().push(kChannel, userEvent("updated", "Yacine (realtime)").raw());
  ASSERT_TRUE(waitUntil([&] { return repo_->auth()->user.name == "Yacine (realtime)"; }));
  EXPECT_EQ(repo_->auth()->token, session.token);
  EXPECT_TRUE(waitUntil([&] {
    return User::fromJson(Json::parse(storage_->values().value(quelva::UserRepository::kUserKey))).name == "Yacine (realtime)";
  }));

  // Malformed messages change nothing; a deleted event still carries a user.
  server().push(kChannel, fake_platform::Json::array({1, 2}));
  // This user lacks required fields such as createdAt, so it cannot be read as a record.
  server().push(kChannel, fake_platform::Json{{"event", "updated"}, {"data", {{"id", "x"}}}});
  // Sent last as a marker: its name showing up in the session proves that the malformed messages
  // did not stop the handler.
  server().push(kChannel, userEvent("deleted", "Yacine (deleted)").raw());
  ASSERT_TRUE(waitUntil([&] { return repo_->auth()->user.name == "Yacine (deleted)"; }));
}

TEST_F(UserChannelTest, SignoutLeavesTheChannelSoNoMessageRestoresASession) {
  signIn();
  runTask(repo_->signout());
  // Read without waiting, so the unsubscription has to be complete by the time the signout task
  // ends.
  EXPECT_FALSE(server().subscriptions(kUid).contains(kChannel));
  EXPECT_TRUE(waitUntil([&] { return storage_->values().isEmpty(); }));
  // Nobody listens on it any more, so nothing can arrive.
  EXPECT_EQ(server().push(kChannel, userEvent("updated", "Ghost").raw()), 0);
  EXPECT_FALSE(repo_->auth());
}

TEST_F(UserChannelTest, ARestoredSessionListensAgainAndA403EndsIt) {
  signIn();
  ASSERT_TRUE(waitUntil([&] { return storage_->values().size() == 3; }));
  // The new repository is built before the assignment destroys the old one, so for a moment both
  // exist on the same realtime object. The subscription has to be there afterwards all the same.
  repo_ = std::make_unique<quelva::UserRepository>(*client_, quelva::PushTokenGetter{}, storage_, realtime_.get());
  runTask(repo_->init());
  ASSERT_TRUE(repo_->auth());
  EXPECT_TRUE(waitUntil([&] { return server().subscriptions(kUid).contains(kChannel); }));

  server().overrideRoute("GET", "/v1/users/auth", fake_platform::Override::reply(403, fake_platform::Json::object()));
  // The caller gets the 403 as an HttpError, and the session is already gone by then; leaving the
  // channel may take longer and is waited for.
  EXPECT_THROW(runTask(repo_->me()), quelva::HttpError);
  EXPECT_FALSE(repo_->auth());
  EXPECT_TRUE(waitUntil([&] { return !server().subscriptions(kUid).contains(kChannel); }));
}

}  // namespace
