// A merchant's way through the sign-in screens over the test double, from
// sign-up to logout, with a restart in between.

#include "quelva/core/http_client.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_router_session.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"
#include "quelva_ravureda/src/auth/passkeys/software_authenticator.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

using namespace ravureda;
using test_support::runTask;
using test_support::waitUntil;

namespace {

class AuthJourneyTest : public test_support::FakePlatformTest {
 protected:
  // A start of the program: a client, its repository over the stored
  // session, and the holder.
  void start() {
    auth_.reset();
    users_.reset();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    users_ = std::make_unique<quelva::UserRepository>(*client_, quelva::PushTokenGetter{}, storage_);
    runTask(users_->init());
    auth_ = std::make_unique<AuthBloc>(*users_);
  }
  void TearDown() override {
    auth_.reset();
    users_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }
  bool settlesSignedIn() {
    return waitUntil([&] { return auth_->state().kind() == AuthStateKind::session && auth_->state().isSignedIn(); });
  }

  std::shared_ptr<quelva::InMemoryQuelvaStorage> storage_ = std::make_shared<quelva::InMemoryQuelvaStorage>();
  std::shared_ptr<quelva::InMemoryQuelvaStorage> keys_ = std::make_shared<quelva::InMemoryQuelvaStorage>();
  std::unique_ptr<quelva::HttpClient> client_;
  std::unique_ptr<quelva::UserRepository> users_;
  std::unique_ptr<AuthBloc> auth_;
};

TEST_F(AuthJourneyTest, SignUpOutInRestartPasskeyAndOut) {
  const QString email = QStringLiteral("karim@example.dz");
  const QString password = QStringLiteral("karim-pass-2026");
  start();
  auth_->add(AuthSignup{QString(), QStringLiteral("Karim"), email, std::nullopt, password});
  ASSERT_TRUE(settlesSignedIn());
  const QString id = auth_->state().auth()->user.id;

  auth_->add(AuthSignout{});
  ASSERT_TRUE(waitUntil([&] { return auth_->state().kind() == AuthStateKind::unauthenticated; }));
  auth_->add(AuthSignin{email, password});
  ASSERT_TRUE(settlesSignedIn());
  ASSERT_TRUE(waitUntil([&] { return storage_->values().size() == 3; }));

  // A restart finds the session and the guards let the merchant in.
  start();
  AuthRouterSession router(*auth_);
  EXPECT_TRUE(router.isSignedIn());
  EXPECT_EQ(router.userId(), id);

  // A passkey made now signs in after a sign-out, through the token sign-in.
  SoftwareAuthenticator authenticator(keys_);
  PasskeyService passkeys(*client_, authenticator);
  runTask(passkeys.registerPasskey(QStringLiteral("Device")));
  auth_->add(AuthSignout{});
  ASSERT_TRUE(waitUntil([&] { return !router.isSignedIn() && !users_->auth(); }));
  const quelva::AuthResponse byPasskey = runTask(passkeys.authenticate());
  auth_->add(AuthSigninWithToken{*byPasskey.token.token});
  ASSERT_TRUE(settlesSignedIn());
  EXPECT_EQ(router.userId(), id);
  EXPECT_EQ(AuthBloc::currentUser().value()->id, id);
}

}  // namespace
