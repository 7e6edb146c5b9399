/*
 * Runs account operations of the user repository against the fake platform: profile and password
 * changes, transfers, social links, password reset, passkeys and reading another user. A test
 * usually runs a call to its end and then compares the body the server recorded, the session the
 * repository holds and the copy in storage. That copy may lag behind the call, so it is polled,
 * while the session is read at once.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/users/user_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace {

using quelva::AuthResponse;
using quelva::Json;
using quelva::User;
using quelva::UserRepository;
using test_support::runTask;
using test_support::waitUntil;

const QString kUserKey = QString::fromLatin1(UserRepository::kUserKey);

class UserAccountTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    repo_ = std::make_unique<UserRepository>(client_, quelva::PushTokenGetter{}, storage_);
  }
  AuthResponse signIn() {
    return runTask(repo_->signin(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026")));
  }
  // Gives the parsed body of the last matching request, or a default Json when there was none, so
  // a request that was not sent shows up as a failed comparison instead of a crash.
  Json lastBody(const QByteArray& method, const QString& path) {
    const auto request = server().lastRequest(method, path);
    return request ? Json(request->json) : Json();
  }
  // Reads the user as storage has it now. A missing key gives an empty text and so nullopt, which
  // lets a wait poll before the write has landed.
  std::optional<User> storedUser() {
    const QString text = storage_->values().value(kUserKey);
    return text.isEmpty() ? std::nullopt : std::optional<User>(User::fromJson(Json::parse(text)));
  }

  quelva::HttpClient client_{QUrl()};
  std::shared_ptr<quelva::InMemoryQuelvaStorage> storage_ = std::make_shared<quelva::InMemoryQuelvaStorage>();
  // Declared after the client, so it is destroyed before the client it refers to.
  std::unique_ptr<UserRepository> repo_;
  test_support::LogCapture quietLog_;
};

TEST_F(UserAccountTest, UpdateMeSendsOnlyWhatChangedAndRefreshesTheSession) {
  const AuthResponse session = signIn();
  QList<std::optional<AuthResponse>> seen;
  // Listening starts after the sign-in, so the single entry expected in seen is the update's own.
  repo_->authStream().listen(&client_, [&](const std::optional<AuthResponse>& a) { seen.append(a); });
  quelva::UserUpdateMe update;
  update.name = QStringLiteral("Yacine B.");
  const User updated = runTask(repo_->updateMe(update));
  // Unset e-mail, phone and metadata stay off the wire, so the server keeps them.
  EXPECT_EQ(lastBody("PUT", "/v1/users/auth").dump(), R"({"name":"Yacine B."})");
  EXPECT_EQ(updated.name, "Yacine B.");
  EXPECT_EQ(updated.email, session.user.email);
  EXPECT_EQ(updated.phone, session.user.phone);
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0]->user, updated);
  EXPECT_EQ(seen[0]->token, session.token);
  EXPECT_TRUE(waitUntil([&] { return storedUser() == updated; }));
}

TEST_F(UserAccountTest, PasswordChangeNeedsTheOldOneAndNeverShowsEither) {
  signIn();
  quelva::UserUpdateMe change;
  // The server refuses a wrong old password with a message tied to the field oldPassword. The
  // password in force stays, which is why the second change below succeeds with the right one.
  change.oldPassword = QStringLiteral("not-it");
  change.newPassword = QStringLiteral("new-secret-2027");
  EXPECT_FALSE(change.toString().contains("not-it") || change.toString().contains("new-secret-2027"));
  try {
    runTask(repo_->updateMe(change));
    FAIL() << "a wrong old password was taken";
  } catch (const quelva::QuelvaValidationException& error) {
    EXPECT_EQ(error.getFieldMessage("oldPassword"), "The old password is not correct");
  }
  change.oldPassword = QStringLiteral("sample-merchant-2026");
  runTask(repo_->updateMe(change));
  // A fresh sign-in proves that the change reached the server; without it, the session opened with
  // the old password would still stand.
  runTask(repo_->signout());
  EXPECT_NO_THROW(runTask(repo_->signin(QStringLiteral("merchant@example.dz"), QStringLiteral("new-secret-2027"))));
}

TEST_F(UserAccountTest, UpdateMeWithoutSessionFailsAfterTheRequest) {
  // The header is set by hand, so the request can succeed on the server although the repository
  // holds no session to refresh. That is why updateMe throws logic_error after the PUT was
  // recorded, and auth() stays empty.
  client_.setHeader("Authorization", sampleMerchantBearer());
  quelva::UserUpdateMe update;
  update.name = QStringLiteral("X");
  EXPECT_THROW(runTask(repo_->updateMe(update)), std::logic_error);
  EXPECT_TRUE(server().lastRequest("PUT", "/v1/users/auth").has_value());
  EXPECT_FALSE(repo_->auth());
}

TEST_F(UserAccountTest, TransferSendsOneRecipientAndRefreshesOurWallet) {
  const AuthResponse session = signIn();
  // Both an id and an e-mail are given, and the id wins: the body holds recipientId alone, and no
  // note since none was set.
  const Json reply = runTask(repo_->transferMoney(450, std::nullopt, QStringLiteral("usr_confirmer01"),
                                                  QStringLiteral("amina@example.dz"), std::nullopt));
  EXPECT_EQ(lastBody("POST", "/v1/users/auth/transfer").dump(), R"({"amount":450.0,"recipientId":"usr_confirmer01"})");
  EXPECT_EQ(reply.value("transfer").value("recipientId").toString(), "usr_confirmer01");
  EXPECT_DOUBLE_EQ(repo_->auth()->user.wallet.balance, session.user.wallet.balance - 450);
  EXPECT_EQ(repo_->auth()->token, session.token);
  EXPECT_TRUE(waitUntil([&] { return storedUser() && storedUser()->wallet.balance == repo_->auth()->user.wallet.balance; }));

  // Without an id the e-mail comes next, and the phone number is left out.
  runTask(repo_->transferMoney(50, QStringLiteral("Merci"), std::nullopt, QStringLiteral("amina@example.dz"),
                               QStringLiteral("0661987654")));
  EXPECT_EQ(lastBody("POST", "/v1/users/auth/transfer").dump(),
            R"({"amount":50.0,"note":"Merci","recipientEmail":"amina@example.dz"})");

  // A reply about another sender leaves our session alone.
  const User before = repo_->auth()->user;
  // The override answers with usr_confirmer01 as sender while usr_merchant01 is signed in. Taking
  // that record over would put another user's profile and balance into our session.
  Json other = Json(server().record("users", "usr_confirmer01"));
  server().overrideRoute("POST", "/v1/users/auth/transfer",
                         fake_platform::Override::reply(200, fake_platform::Json{{"sender", other.raw()}}));
  runTask(repo_->transferMoney(1, std::nullopt, QStringLiteral("usr_confirmer01"), std::nullopt, std::nullopt));
  EXPECT_EQ(repo_->auth()->user, before);

  server().clearOverrides();
  EXPECT_THROW(runTask(repo_->transferMoney(1e9, std::nullopt, QStringLiteral("usr_confirmer01"), std::nullopt,
                                            std::nullopt)),
               quelva::QuelvaValidationException);
}

TEST_F(UserAccountTest, SocialSigninLinksAndUnlinkKeepsTheToken) {
  const AuthResponse session = runTask(repo_->signinWithGitHub(QStringLiteral("sample-github-code")));
  // Without a push token the social bodies carry no "fcmToken" at all.
  EXPECT_EQ(lastBody("POST", "/v1/social/github/callback").dump(), R"({"code":"sample-github-code"})");
  EXPECT_TRUE(session.user.social.contains("github"));
  EXPECT_EQ(client_.header("Authorization"), "Bearer " + session.token.token->toUtf8());

  // The reply's user, now without the entry, replaces the one in the session while the token is
  // kept, so the user stays signed in. A second unlink finds nothing to remove and is refused.
  const User unlinked = runTask(repo_->unlinkSocialAccount(QStringLiteral("github")));
  EXPECT_FALSE(unlinked.social.contains("github"));
  EXPECT_EQ(repo_->auth()->user, unlinked);
  EXPECT_EQ(repo_->auth()->token, session.token);
  EXPECT_THROW(runTask(repo_->unlinkSocialAccount(QStringLiteral("github"))), quelva::QuelvaValidationException);
  EXPECT_THROW(runTask(repo_->signinWithFacebook(QStringLiteral("forged"))), quelva::QuelvaValidationException);
}

TEST_F(UserAccountTest, ResetPasswordGoesInTheQueryAndPasskeysListAndDelete) {
  runTask(repo_->sendResetPasswordEmail(QStringLiteral("merchant+shop@example.dz")));
  const auto reset = server().lastRequest("POST", "/v1/users/auth/reset-password");
  ASSERT_TRUE(reset);
  // The plus sign is what makes this address worth testing: unescaped in a query it may be read as
  // a space, so it has to be percent-encoded to arrive whole.
  EXPECT_EQ(reset->queryValue("email"), "merchant+shop@example.dz");
  EXPECT_TRUE(reset->body.isEmpty());

  signIn();
  const auto passkeys = runTask(repo_->listPasskeys());
  ASSERT_EQ(passkeys.size(), 1);
  EXPECT_EQ(passkeys[0].value("deviceName").toString(), "MacBook Air");
  runTask(repo_->deletePasskey(passkeys[0].value("id").toString()));
  EXPECT_TRUE(runTask(repo_->listPasskeys()).isEmpty());
  // Account operations turn every 4xx into a validation error.
  EXPECT_THROW(runTask(repo_->deletePasskey(QStringLiteral("pk_gone"))), quelva::QuelvaValidationException);
  // A 200 reply whose body is an object instead of a list raises TypeError; it is not taken for an
  // empty list of passkeys.
  server().overrideRoute("GET", "/v1/passkeys", fake_platform::Override::reply(200, fake_platform::Json::object()));
  EXPECT_THROW(runTask(repo_->listPasskeys()), quelva::TypeError);
}

TEST_F(UserAccountTest, FindReadsAnotherUser) {
  signIn();
  EXPECT_EQ(runTask(repo_->find(QStringLiteral("usr_confirmer01"))).email, "amina@example.dz");
}

}  // namespace
