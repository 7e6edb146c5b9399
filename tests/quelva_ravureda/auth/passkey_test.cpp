/*
 * Runs passkey registration and sign-in end to end between the service, a software authenticator
 * and the fake platform. The authenticator keeps its keys in an in-memory storage that the tests
 * can read and alter, and the server double checks what it signs. Registration needs a signed-in
 * merchant, so those tests call signIn() first, while authentication starts from the stored key
 * alone. Failures are read either as the service's error message or as the snack bar text the
 * dialogs show.
 */
#include "quelva_ravureda/src/auth/passkeys/passkey_service.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/core/json.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/auth/passkeys/passkey_dialogs.h"
#include "quelva_ravureda/src/auth/passkeys/software_authenticator.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace ravureda;
using fake_platform::Override;
using test_support::runTask;

namespace {

class PasskeyTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    users_ = std::make_unique<quelva::UserRepository>(client_);
  }
  void TearDown() override {
    users_.reset();
    FakePlatformTest::TearDown();
  }
  void signIn() { runTask(users_->signin(QStringLiteral("merchant@example.dz"), QStringLiteral("sample-merchant-2026"))); }
  // Gives the JSON of the latest POST to this path. The result of lastRequest is dereferenced
  // unchecked, so a test must have sent such a request before.
  fake_platform::Json lastBody(const char* path) {
    return server().lastRequest("POST", QString::fromLatin1(path))->json;
  }
  // Sends a body the double saw once more, as an attacker replaying it would.
  int resend(const char* path, const fake_platform::Json& body) {
    // A client of its own, so the repeat does not go through client_ or the passkey service.
    quelva::HttpClient raw{QUrl(apiBaseUrl())};
    try {
      // mid(3) drops the leading "/v1", which the base URL already supplies: "/v1/passkeys/x" is
      // posted as "/passkeys/x".
      runTask(raw.post(QString::fromLatin1(path).mid(3), quelva::Json::parse(QByteArray::fromStdString(body.dump()))));
      // A post that returns without throwing counts as 200 here; the exact success status is not
      // read.
      return 200;
    } catch (const quelva::HttpError& error) {
      return error.statusCode();
    }
  }

  quelva::HttpClient client_{QUrl()};
  std::unique_ptr<quelva::UserRepository> users_;
  // The declaration order matters: the authenticator is built over this storage and the service
  // over the authenticator, so each must exist before the next.
  std::shared_ptr<quelva::InMemoryQuelvaStorage> keys_ = std::make_shared<quelva::InMemoryQuelvaStorage>();
  SoftwareAuthenticator authenticator_{keys_};
  PasskeyService service_{client_, authenticator_};
};

TEST_F(PasskeyTest, RegisteredPasskeySignsInAndTheDoubleChecksEverySignature) {
  signIn();
  const quelva::AuthResponse registered = runTask(service_.registerPasskey(QStringLiteral("Device")));
  EXPECT_EQ(registered.user.id, kSampleMerchantId);
  const auto start = lastBody("/v1/passkeys/register/start");
  // The whole body is compared, so an additional field in the start request would fail the test.
  EXPECT_EQ(start, (fake_platform::Json{{"deviceName", "Device"}, {"platform", "macos"}}));
  const auto finish = lastBody("/v1/passkeys/register/finish");
  EXPECT_EQ(finish["deviceName"], "Device");
  EXPECT_EQ(finish["platform"], "macos");
  EXPECT_EQ(finish["response"]["type"], "public-key");
  const QList<quelva::Json> listed = runTask(users_->listPasskeys());
  ASSERT_EQ(listed.size(), 2);  // the sample laptop's, and the new one first
  EXPECT_EQ(listed[0].value(QStringLiteral("deviceName")).toString(), "Device");
  // The private key is in the credential store, never in the request.
  EXPECT_EQ(QString::fromStdString(finish.dump()).contains(QLatin1String("PRIVATE")), false);

  // Ends the password session, so the sign-in that follows has to come from the passkey.
  runTask(users_->signout());
  const quelva::AuthResponse first = runTask(service_.authenticate());
  EXPECT_EQ(first.user.id, kSampleMerchantId);
  ASSERT_TRUE(first.token.token);
  // The request names no user; the merchant is found from the assertion sent afterwards.
  EXPECT_EQ(lastBody("/v1/passkeys/authenticate/start"), (fake_platform::Json{{"platform", "macos"}}));
  // Taken before the next sign-in, because lastBody() gives only the latest request.
  const auto assertion = lastBody("/v1/passkeys/authenticate/finish");
  // The same assertion again: its challenge is spent.
  EXPECT_EQ(resend("/v1/passkeys/authenticate/finish", assertion), 400);
  // A second sign-in moves the counter on and passes.
  EXPECT_EQ(runTask(service_.authenticate()).user.id, kSampleMerchantId);
}

TEST_F(PasskeyTest, TamperedSignatureAndRewoundCounterAreRefused) {
  signIn();
  runTask(service_.registerPasskey(QStringLiteral("Device")));
  // This sign-in brings the stored count to 1, the value that the replacement below looks for.
  runTask(service_.authenticate());
  // A copy of the key whose counter went back, as a cloned authenticator's.
  const QString key = QString::fromLatin1(SoftwareAuthenticator::kStorageKey);
  QString stored = *runTask(keys_->get(key));
  // With the count back at 0, the next sign-in counts up from there again and does not get past
  // the count the server last saw. If the text were not found, nothing would change and the FAIL
  // below would report it.
  stored.replace(QStringLiteral("\"signCount\":1"), QStringLiteral("\"signCount\":0"));
  runTask(keys_->set(key, stored));
  try {
    runTask(service_.authenticate());
    // FAIL records the failure and leaves the test; it throws nothing that the catch below would
    // take for the expected error.
    FAIL() << "a rewound counter passed";
  } catch (const PasskeyServiceError& error) {
    EXPECT_EQ(error.message(), "The signature counter went backwards");
  }

  // The empty object carries no message, so the service has to use its own general wording.
  server().overrideRoute("POST", QStringLiteral("/v1/passkeys/authenticate/finish"),
                         Override::reply(401, fake_platform::Json::object()));
  try {
    runTask(service_.authenticate());
    FAIL();
  } catch (const PasskeyServiceError& error) {
    EXPECT_EQ(error.message(), "Failed to complete passkey authentication");
  }
}

TEST_F(PasskeyTest, AMachineWithoutPasskeysSaysSo) {
  try {
    // Nothing has been registered in this test, so the authenticator's storage holds no key to
    // sign with.
    runTask(service_.authenticate());
    FAIL();
  } catch (const PasskeyServiceError& error) {
    EXPECT_EQ(error.message(), "No credentials available");
  }
  signIn();
  server().overrideRoute("POST", QStringLiteral("/v1/passkeys/register/finish"),
                         Override::reply(400, fake_platform::Json{{"message", "Attestation refused"}}));
  // This time the reply has a message, and it reaches the caller unchanged.
  try {
    runTask(service_.registerPasskey(QStringLiteral("Device")));
    FAIL();
  } catch (const PasskeyServiceError& error) {
    EXPECT_EQ(error.message(), "Attestation refused");
  }
}

TEST_F(PasskeyTest, CreationRequestReadsTheSelection) {
  const quelva::Json without = quelva::Json::parse(QByteArrayLiteral(R"({"challenge":"c","rp":{"id":"r","name":"n"},"user":{"id":"u"}})"));
  // A missing selection stays missing and is not filled with defaults.
  EXPECT_FALSE(PasskeyService::creationRequest(without).authenticatorSelection);
  const quelva::Json with = quelva::Json::parse(QByteArrayLiteral(
      R"({"challenge":"c","rp":{"id":"r"},"user":{"id":"u"},"authenticatorSelection":{"requireResidentKey":true}})"));
  const auto selection = PasskeyService::creationRequest(with).authenticatorSelection;
  ASSERT_TRUE(selection);
  // The JSON gives no user verification, so it becomes "preferred"; requireResidentKey set to
  // true, with no residentKey beside it, is read as "required".
  EXPECT_EQ(selection->userVerification, "preferred");
  EXPECT_EQ(selection->residentKey, "required");
}

TEST_F(PasskeyTest, DialogsNameAMissingPasskeyAndShowThePlatformsOwnRefusal) {
  common_views_test::CommonViewsWindow screen(AppLocale::fr);
  const auto& texts = LocaleSettings::instance().currentTranslations().app().authForm().passkey();
  // Gives the text of the snack bar on show, or an empty string when there is none.
  const auto shown = [] {
    SnackBarView* view = SnackBarQueue::instance().current();
    return view ? view->findChild<QLabel*>(QStringLiteral("snackBarText"))->text() : QString();
  };
  // Empties the shared queue, so shown() cannot read a message left from earlier.
  SnackBarQueue::instance().clear();
  EXPECT_FALSE(runTask(showPasskeyAuthenticationDialog(&screen.window, service_)));
  EXPECT_EQ(shown(), texts.noPasskeys());

  // Registration belongs to an account, so the session must exist before the dialog is tried.
  signIn();
  server().overrideRoute("POST", QStringLiteral("/v1/passkeys/register/finish"),
                         Override::reply(400, fake_platform::Json{{"message", "Attestation refused"}}));
  SnackBarQueue::instance().clear();
  EXPECT_FALSE(runTask(showPasskeyRegistrationDialog(&screen.window, service_)));
  // The server's own reason is set into the translated sentence.
  EXPECT_EQ(shown(), texts.registerFailed(QStringLiteral("Attestation refused")));
}

TEST_F(PasskeyTest, UnsupportedMachineShowsTheNoticeAndSendsNothing) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  // An authenticator without a storage plays the machine that has no passkey support.
  SoftwareAuthenticator none{nullptr};
  PasskeyService service(client_, none);
  EXPECT_FALSE(runTask(showPasskeyAuthenticationDialog(&screen.window, service)));
  EXPECT_FALSE(runTask(showPasskeyRegistrationDialog(&screen.window, service)));
  // The start request is the first one authentication sends, so its absence shows that the dialog
  // stopped before it.
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/passkeys/authenticate/start")).isEmpty());
}

}  // namespace
