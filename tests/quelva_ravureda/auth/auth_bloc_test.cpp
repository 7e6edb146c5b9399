/*
 * Runs an AuthBloc against a fake platform server, through a real UserRepository over in-memory
 * storage, and checks the exact sequence of states it emits. Each state is reduced to a small
 * comparable value; a recorder collects them, and a test waits for the expected last one before
 * comparing the list. A test first prepares the stored session, then builds the bloc, overrides
 * the server's route where it needs a failure, and only then adds the event. The published current
 * user is static and outlives a bloc, so set-up clears it for each test. A table at the end runs
 * bare HTTP failures through the same steps.
 */
#include "quelva_ravureda/src/auth/auth_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/auth/auth_router_session.h"
#include "tests/quelva_ravureda/core/test_state_recorder.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ravureda;
using fake_platform::Override;
using quelva::HttpClient;
using quelva::UserRepository;
using test_support::runTask;
using test_support::waitUntil;

namespace {

// The pair the fake server accepts: signing in with it yields the user kSampleMerchantId, so both
// must match the server's sample account.
const QString kEmail = QStringLiteral("merchant@example.dz");
const QString kPassword = QStringLiteral("sample-merchant-2026");

// A state's kind and the marks that tell the sequences apart.
struct Seen {
  AuthStateKind kind;
  bool signedIn = false;
  bool offline = false;
  bool loading = false;
  QString text;

  bool operator==(const Seen&) const = default;
  // Lets a failed comparison print readable states; the kind appears as its enum number.
  friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "kind " << int(s.kind) << " signedIn " << s.signedIn << " offline " << s.offline << " loading "
               << s.loading << " '" << s.text.toStdString() << "'";
  }
};

// The values are positional, so their order must follow the fields of Seen.
Seen seen(const AuthState& s) { return {s.kind(), s.isSignedIn(), s.offline(), s.loadingOn(), s.errorText()}; }

// Loading on and loading off share one kind and differ only in the loading mark.
const Seen kLoadingOn{AuthStateKind::loading, false, false, true, {}};
const Seen kLoadingOff{AuthStateKind::loading};
const Seen kSignedOut{AuthStateKind::unauthenticated};
const Seen kSession{AuthStateKind::session, true};
// The session kind with nobody signed in: what the bloc emits when the repository's session goes
// away, before the operation has ended.
const Seen kNoSession{AuthStateKind::session};
Seen error(const QString& text) { return {AuthStateKind::error, false, false, false, text}; }

// The texts of the interface language the tests run in.
const auto& failureTexts() { return LocaleSettings::instance().currentTranslations().app().failures(); }
// Looked up at each call, so the text follows the locale current at that moment.
const auto& authTexts() { return LocaleSettings::instance().currentTranslations().app().authForm().failures(); }

class AuthBlocTest : public test_support::FakePlatformTest {
 protected:
  // The client starts with an empty address and gets the server's here, before the repository is
  // built on it.
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    users_ = std::make_unique<UserRepository>(client_, quelva::PushTokenGetter{}, storage_);
    AuthBloc::currentUser().set(std::nullopt);
  }
  // The bloc was built over the repository, so it goes first, and both go before the base fixture
  // is torn down.
  void TearDown() override {
    bloc_.reset();
    users_.reset();
    FakePlatformTest::TearDown();
  }
  // The recorder joins after construction, so the starting state is not in states(). A second call
  // replaces the bloc but keeps repository and storage, which plays a restart of the program.
  AuthBloc& makeBloc() {
    bloc_ = std::make_unique<AuthBloc>(*users_, [this] { ++pushTokenDeletions_; });
    recorder_ = std::make_unique<test_support_bloc::StateRecorder<AuthBloc>>(*bloc_);
    return *bloc_;
  }
  // Signs in through the repository alone: a bloc made afterwards finds the session, but no
  // current user is published.
  void signInDirectly() { runTask(users_->signin(kEmail, kPassword)); }
  QList<Seen> states() const {
    QList<Seen> out;
    for (const AuthState& s : recorder_->states()) out.append(seen(s));
    return out;
  }
  // Waits until the last state is `last`.
  void settleOn(const Seen& last) {
    // The emptiness check must precede back(), which needs an element. A failed assertion here
    // leaves only this helper, and the test goes on.
    ASSERT_TRUE(waitUntil([&] { return !states().isEmpty() && states().back() == last; })) << states().size();
  }

  // Declared in order of dependence, client and storage before repository, bloc and recorder,
  // since members are destroyed in reverse.
  HttpClient client_{QUrl()};
  std::shared_ptr<quelva::InMemoryQuelvaStorage> storage_ = std::make_shared<quelva::InMemoryQuelvaStorage>();
  std::unique_ptr<UserRepository> users_;
  std::unique_ptr<AuthBloc> bloc_;
  std::unique_ptr<test_support_bloc::StateRecorder<AuthBloc>> recorder_;
  int pushTokenDeletions_ = 0;
};

TEST_F(AuthBlocTest, StartsFromTheStoredSessionOrDeletesThePushToken) {
  AuthBloc& fresh = makeBloc();
  EXPECT_EQ(fresh.state().kind(), AuthStateKind::initial);
  EXPECT_EQ(pushTokenDeletions_, 1);

  signInDirectly();
  // The counter belongs to the fixture and still holds the first bloc's deletion.
  pushTokenDeletions_ = 0;
  AuthBloc& restored = makeBloc();
  EXPECT_EQ(seen(restored.state()), kSession);
  EXPECT_EQ(pushTokenDeletions_, 0);
  EXPECT_FALSE(AuthBloc::currentUser().value());
}

TEST_F(AuthBlocTest, PasswordSigninPublishesTheUserAndOpensTheGuards) {
  AuthBloc& bloc = makeBloc();
  AuthRouterSession session(bloc);
  QSignalSpy refreshes(&session, &RouterSession::currentUserChanged);
  bloc.add(AuthSignin{kEmail, kPassword});
  settleOn(kSession);
  // The stream's announcement lands between loading on and off.
  EXPECT_EQ(states(), (QList<Seen>{kLoadingOn, kSession, kLoadingOff, kSession}));
  ASSERT_TRUE(AuthBloc::currentUser().value());
  EXPECT_EQ(AuthBloc::currentUser().value()->id, kSampleMerchantId);
  EXPECT_TRUE(session.isSignedIn());
  EXPECT_EQ(session.userId(), kSampleMerchantId);
  // The session state came twice, yet the guards are told of a changed user once.
  EXPECT_EQ(refreshes.count(), 1);
  // The store questions stay "no" until a stores holder is joined.
  EXPECT_FALSE(session.isStoreKnown(QStringLiteral("st_1")));
}

TEST_F(AuthBlocTest, WrongPasswordIsAValidationErrorWithTheServersMessages) {
  AuthBloc& bloc = makeBloc();
  bloc.add(AuthSignin{kEmail, QStringLiteral("not-the-password")});
  // The text is the server's own message, not one of the translated failures.
  settleOn({AuthStateKind::validationError, false, false, false, QStringLiteral("Invalid user credentials")});
  EXPECT_EQ(states().size(), 3);
  EXPECT_EQ(states()[0], kLoadingOn);
  EXPECT_EQ(states()[1], kLoadingOff);
}

TEST_F(AuthBlocTest, ForbiddenCheckFailsTheSessionAndSignsOut) {
  signInDirectly();
  AuthBloc& bloc = makeBloc();
  // Set by hand, because a direct sign-in publishes nobody and the last check needs a user that
  // could have been dropped.
  AuthBloc::currentUser().set(users_->auth()->user);
  server().overrideRoute("GET", QStringLiteral("/v1/users/auth"), Override::reply(403, fake_platform::Json{{"message", "Forbidden"}}));
  bloc.add(AuthCheck{});
  settleOn(kSignedOut);
  EXPECT_EQ(states(),
            (QList<Seen>{kLoadingOn, kNoSession, kLoadingOff, error(authTexts().sessionCheckFailed()), kSignedOut}));
  EXPECT_FALSE(users_->auth());
  // Only the unauthorized path and a sign-out drop the published user.
  EXPECT_TRUE(AuthBloc::currentUser().value());
}

TEST_F(AuthBlocTest, UnauthorizedCheckDropsTheUserAndTheSession) {
  signInDirectly();
  AuthBloc& bloc = makeBloc();
  AuthBloc::currentUser().set(users_->auth()->user);
  server().overrideRoute("GET", QStringLiteral("/v1/users/auth"), Override::reply(401, QByteArray()));
  bloc.add(AuthCheck{});
  // Waits for both effects, wherever the signed-out state stands in the list; only the first two
  // states are then pinned.
  ASSERT_TRUE(waitUntil([&] { return !users_->auth() && states().contains(kSignedOut); }));
  EXPECT_FALSE(AuthBloc::currentUser().value());
  EXPECT_EQ(states().mid(0, 2), (QList<Seen>{kLoadingOn, kNoSession}));
}

TEST_F(AuthBlocTest, UnreachableServerKeepsTheCachedSessionOfflineUntilRetried) {
  signInDirectly();
  AuthBloc& bloc = makeBloc();
  test_support::LogCapture logs;
  // The connection drops without a reply, so there is no status to judge the session by and the
  // cached one stays: no signed-out state comes between loading on and off.
  server().overrideRoute("GET", QStringLiteral("/v1/users/auth"), Override::drop());
  bloc.add(AuthCheck{});
  const Seen offline{AuthStateKind::session, true, true};
  settleOn(offline);
  EXPECT_EQ(states(), (QList<Seen>{kLoadingOn, kLoadingOff, offline}));
  ASSERT_TRUE(AuthBloc::currentUser().value());
  EXPECT_TRUE(logs.contains(QStringLiteral("User continuing with cached data due to network error: ")));

  // Retry: online at once, then checked again (the server is back).
  server().clearOverride("GET", QStringLiteral("/v1/users/auth"));
  // Leaves only the retry's states, so front() below is the first one after the offline mark is
  // lifted.
  recorder_->clear();
  bloc.add(AuthRetry{});
  settleOn(kSession);
  EXPECT_EQ(states().front(), kSession);
  EXPECT_EQ(states().mid(1), (QList<Seen>{kLoadingOn, kSession, kLoadingOff, kSession}));
}

TEST_F(AuthBlocTest, UnreachableServerWithoutSessionIsOnlyAnError) {
  AuthBloc& bloc = makeBloc();
  server().overrideRoute("GET", QStringLiteral("/v1/users/auth"), Override::drop());
  bloc.add(AuthCheck{});
  // The same dropped connection with nothing cached: the text says offline, but the state's
  // offline mark stays false.
  const Seen last = error(failureTexts().offline());
  settleOn(last);
  EXPECT_EQ(states(), (QList<Seen>{kLoadingOn, kLoadingOff, last}));
}

TEST_F(AuthBlocTest, SignoutEndsUnauthenticatedAndClearReturnsToInitial) {
  signInDirectly();
  AuthBloc& bloc = makeBloc();
  AuthBloc::currentUser().set(users_->auth()->user);
  bloc.add(AuthSignout{});
  settleOn(kSignedOut);
  // The repository's session ends while loading is still on, hence the session state without a
  // user before loading off.
  EXPECT_EQ(states(), (QList<Seen>{kLoadingOn, kNoSession, kLoadingOff, kSignedOut}));
  EXPECT_FALSE(AuthBloc::currentUser().value());
  bloc.add(AuthClear{});
  settleOn({AuthStateKind::initial});
}

// Bare HTTP failures (no body the client reads as a rejection) through each
// operation's own table.
struct FailureCase {
  const char* name;
  const char* method;
  const char* path;
  int status;
  AuthEvent event;
  // A function, not a string, so the translation is looked up while the test runs and not when the
  // table is built.
  QString (*text)();
};

class AuthBlocFailureTest : public AuthBlocTest, public ::testing::WithParamInterface<FailureCase> {};

// The reply has no body, so status and operation alone choose the text: 403 gives
// tokenAccessDenied for a token sign-in but accessDenied for a password sign-in.
TEST_P(AuthBlocFailureTest, ShowsTheOperationsText) {
  const FailureCase& c = GetParam();
  AuthBloc& bloc = makeBloc();
  server().overrideRoute(c.method, QString::fromLatin1(c.path), Override::reply(c.status, QByteArray()));
  bloc.add(c.event);
  settleOn(error(c.text()));
  EXPECT_EQ(states().mid(0, 2), (QList<Seen>{kLoadingOn, kLoadingOff}));
}

// Shared by three rows, so only the status differs: 409 and 400 have texts of their own, while 418
// falls to the general registrationFailed.
const AuthSignup kSignup{QString(), QStringLiteral("Nadia"), QStringLiteral("nadia@example.dz"), std::nullopt,
                         QStringLiteral("long-enough-1")};

// The last argument names each test after its row, as in SignupConflict; names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AuthBlocFailureTest,
    ::testing::Values(
        FailureCase{"TokenForbidden", "GET", "/v1/users/auth", 403, AuthSigninWithToken{QStringLiteral("tok")},
                    [] { return authTexts().tokenAccessDenied(); }},
        FailureCase{"TokenServerError", "GET", "/v1/users/auth", 502, AuthSigninWithToken{QStringLiteral("tok")},
                    [] { return failureTexts().serverError(); }},
        FailureCase{"SignupConflict", "POST", "/v1/users/auth/signup", 409, kSignup, [] { return authTexts().emailAlreadyRegistered(); }},
        FailureCase{"SignupBadRequest", "POST", "/v1/users/auth/signup", 400, kSignup, [] { return authTexts().invalidRegistrationData(); }},
        FailureCase{"SignupOther", "POST", "/v1/users/auth/signup", 418, kSignup, [] { return authTexts().registrationFailed(); }},
        FailureCase{"SigninForbidden", "POST", "/v1/users/auth/signin", 403, AuthSignin{kEmail, kPassword},
                    [] { return failureTexts().accessDenied(); }},
        FailureCase{"SigninTooMany", "POST", "/v1/users/auth/signin", 429, AuthSignin{kEmail, kPassword},
                    [] { return failureTexts().tooManyAttempts(); }},
        FailureCase{"GitHubServerError", "POST", "/v1/social/github/callback", 500,
                    AuthSigninWithGitHub{QStringLiteral("c")}, [] { return failureTexts().serverError(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
