// The ad account connection against the test double: the consent page's
// address, the one-time result fetched without a session, the call-back's
// cases, and replies of the wrong shape failing whole with the merchant's
// text, never a crash or half a grant.

#include "quelva_ravureda/src/integrations/facebook_marketing_connection.h"

#include "quelva_ravureda/i18n/strings.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/integrations/facebook_test_browser.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::waitUntil;

// Runs the connection against the test server with a browser double in place of the real one. The
// language is fixed to English because the tests compare the texts shown to the merchant.
class FacebookConnectionTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
    browser = std::make_unique<integrations_testing::FacebookTestBrowser>(apiBaseUrl());
  }
  // The browser and its connection go before the server whose address they hold.
  void TearDown() override {
    browser.reset();
    resetApplicationLocale();
    FakePlatformTest::TearDown();
  }
  // Starts a connection; `outcome` holds it once it ends.
  void start(const QString& storeId) {
    // The coroutine outlives this statement, but the lambda object does not, so everything it
    // needs is passed as a parameter, which the coroutine frame keeps, and nothing is captured.
    // The store id is copied for the same reason; the two pointers lead to members of the fixture.
    // QCoro starts the task at once and lets it run on after the returned object is dropped.
    [](FacebookMarketingConnection* connection, QString storeId,
       std::optional<FacebookMarketingOutcome>* outcome) -> QCoro::Task<void> {
      *outcome = co_await connection->connect(storeId);
    }(&browser->connection, storeId, &outcome);
  }
  // Waits for the end and returns the outcome, or a default one if none came in time. A fatal
  // assertion can't be used in a function that returns a value. A test that connects more than
  // once must reset `outcome` before calling this again, or the wait ends at once with the old
  // result.
  FacebookMarketingOutcome run(const QString& storeId) {
    start(storeId);
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(FacebookMarketingOutcome{});
  }

  std::unique_ptr<integrations_testing::FacebookTestBrowser> browser;
  // Empty while a connection is running; the tests wait on this.
  std::optional<FacebookMarketingOutcome> outcome;
};

TEST_F(FacebookConnectionTest, ConnectsWithTheEncodedStoreAndFetchesTheResultOnceWithoutASession) {
  // The id holds characters with a meaning in a query: a bare "&" would cut it short and a bare
  // "+" may be read as a blank. They must leave as %26 and %2B.
  const FacebookMarketingOutcome connected = run(QStringLiteral("a&b+c"));
  ASSERT_EQ(connected.kind, FacebookMarketingOutcome::Kind::connected) << facebookOutcomeText(connected).toStdString();
  ASSERT_EQ(browser->opened.size(), 1);
  const QUrl page = browser->opened.first();
  EXPECT_EQ(page.path(), QStringLiteral("/v1/social/facebook/marketing/redirect"));
  // Compared in fully encoded form, since a decoded query would not show whether the escapes were
  // there.
  EXPECT_TRUE(page.query(QUrl::FullyEncoded).startsWith(QStringLiteral("storeId=a%26b%2Bc&callbackScheme=quelva")))
      << page.toString().toStdString();
  // The state is made for each attempt, so the test can only ask that there is one.
  EXPECT_FALSE(QUrlQuery(page).queryItemValue(QStringLiteral("state")).isEmpty());

  ASSERT_TRUE(connected.result.oauth2);
  EXPECT_EQ(connected.result.oauth2->accessToken, QStringLiteral("EAAG-sample-marketing-token"));
  EXPECT_EQ(connected.result.oauth2->tokenType, QStringLiteral("bearer"));
  EXPECT_EQ(connected.result.oauth2->expiresIn, 5183944);
  EXPECT_TRUE(connected.result.oauth2->scopes.isEmpty());
  ASSERT_TRUE(connected.result.pixels);
  ASSERT_EQ(connected.result.pixels->size(), 3);
  EXPECT_EQ(connected.result.pixels->at(0).pixelAccessToken, QStringLiteral("EAAG-sample-capi-1"));
  EXPECT_FALSE(connected.result.pixels->at(2).name);

  // One request and no more, and without an Authorization header: the nonce from the call-back
  // stands in for the session.
  const auto fetched = server().requests("GET", QStringLiteral("/v1/social/facebook/marketing/mobile-result"));
  ASSERT_EQ(fetched.size(), 1);
  EXPECT_TRUE(fetched.first().header("Authorization").isEmpty());
}

// What the call-back says decides: an error is shown as it came, an empty
// error is passed over for the nonce, no nonce cannot connect, the result's
// own error is shown, a cancel says nothing.
TEST_F(FacebookConnectionTest, TheCallbackDecides) {
  EXPECT_EQ(facebookOutcomeText(run(QStringLiteral("denied_store"))), QStringLiteral("denied"));

  struct Case {
    const char* name;
    const char* query;
    FacebookMarketingOutcome::Kind kind;
    const char* error;
  };
  // A row without an error text is one where only the common beginning of the message is checked,
  // as the rest depends on the cause.
  const Case cases[] = {
      {"empty error, then the nonce", "error=&nonce=error_1", FacebookMarketingOutcome::Kind::failed,
       "The ad account could not be read"},
      {"no nonce", "code=x", FacebookMarketingOutcome::Kind::failed, "Could not connect to Facebook"},
      {"a spent nonce", "nonce=nonce_gone", FacebookMarketingOutcome::Kind::failed, nullptr},
  };
  // From here the browser no longer answers by itself, so each case can hand in its own query. The
  // denied store above still needed the automatic answer.
  browser->follows = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset the wait for an outcome would pass on that of the case before.
    outcome.reset();
    start(QStringLiteral("sto_atlas01"));
    // The answer is given only once the session is waiting for it.
    ASSERT_TRUE(waitUntil([&] { return browser->session.isWaiting(); }));
    browser->answer(QString::fromLatin1(c.query));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->kind, c.kind);
    if (c.error) {
      EXPECT_EQ(facebookOutcomeText(*outcome), QString::fromUtf8(c.error));
    }
    else EXPECT_TRUE(facebookOutcomeText(*outcome).startsWith(QStringLiteral("Could not connect to Facebook: ")));
    EXPECT_FALSE(outcome->result.oauth2);
  }

  // A call-back with another state is not taken; the cancel ends silently.
  outcome.reset();
  start(QStringLiteral("sto_atlas01"));
  ASSERT_TRUE(waitUntil([&] { return browser->session.isWaiting(); }));
  browser->links.deliver(QUrl(QStringLiteral("quelva://oauth-callback?nonce=nonce_x&state=guessed")));
  // Gives a wrongly accepted call-back the chance to end the connection; the outcome staying empty
  // shows that the session still waits for the right state.
  test_support::drainEvents();
  EXPECT_FALSE(outcome.has_value());
  browser->session.cancel();
  ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->kind, FacebookMarketingOutcome::Kind::cancelled);
  // With neither a text nor a reason there is nothing to tell the merchant after a cancel.
  EXPECT_FALSE(outcome->ownWords);
  EXPECT_FALSE(outcome->reason);
}

// Replies of the wrong shape fail as a whole with the merchant's text.
TEST_F(FacebookConnectionTest, RepliesOfTheWrongShapeFailWhole) {
  // This grant is readable on its own. In the cases that pair it with broken pixels, the check
  // that no grant comes back shows that one bad part discards the whole reply.
  const Json grant{{"accessToken", "EAAG-x"}};
  struct Case {
    const char* name;
    fake_platform::Override reply;
  };
  // The last body holds 20 * 1024 * 1024 = 20971520 filler bytes besides the JSON around them,
  // which takes it over the limit.
  const Case cases[] = {
      {"not an object", fake_platform::Override::reply(200, Json::array({1, 2}), 1)},
      {"pixels not a list", fake_platform::Override::reply(200, Json{{"oauth2", grant}, {"pixels", "many"}}, 1)},
      {"a pixel without id",
       fake_platform::Override::reply(200, Json{{"oauth2", grant}, {"pixels", Json::array({Json{{"name", "A"}}})}}, 1)},
      {"a token that is a number", fake_platform::Override::reply(200, Json{{"oauth2", Json{{"accessToken", 12}}}}, 1)},
      {"server error", fake_platform::Override::reply(500, Json{{"detail", "down"}}, 1)},
      {"over the size limit",
       fake_platform::Override::reply(200, QByteArray("{\"pixels\":\"") + QByteArray(20 * 1024 * 1024, 'x') + "\"}", 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().overrideRoute("GET", QStringLiteral("/v1/social/facebook/marketing/mobile-result"), c.reply);
    outcome.reset();
    const FacebookMarketingOutcome failed = run(QStringLiteral("sto_atlas01"));
    EXPECT_EQ(failed.kind, FacebookMarketingOutcome::Kind::failed);
    EXPECT_TRUE(facebookOutcomeText(failed).startsWith(QStringLiteral("Could not connect to Facebook: ")))
        << facebookOutcomeText(failed).toStdString();
    // The name of a parser's exception must not reach the text the merchant reads.
    EXPECT_FALSE(facebookOutcomeText(failed).contains(QStringLiteral("FormatException")));
    EXPECT_FALSE(failed.result.oauth2);
    EXPECT_FALSE(failed.result.pixels);
  }
}

// A result of another status than 200 is told with that status.
TEST_F(FacebookConnectionTest, AnotherStatusOfTheResultIsToldWithTheStatus) {
  // 202 is in the list because it is a success status too: being in the 200 range is not enough
  // for the result to be read.
  for (const int status : {500, 404, 202}) {
    SCOPED_TRACE(status);
    server().overrideRoute("GET", QStringLiteral("/v1/social/facebook/marketing/mobile-result"),
                           fake_platform::Override::reply(status, Json{{"detail", "down"}}, 1));
    outcome.reset();
    const FacebookMarketingOutcome failed = run(QStringLiteral("sto_atlas01"));
    EXPECT_EQ(failed.kind, FacebookMarketingOutcome::Kind::failed);
    EXPECT_EQ(facebookOutcomeText(failed), QStringLiteral("Could not connect to Facebook: mobile-result HTTP %1").arg(status));
  }
}

// Reads a body directly, without server or browser. 3600.7 becomes 3600, where rounding would give
// 3601; the unknown member is ignored and the missing type filled in.
TEST(FacebookMarketingResult, AGrantWithoutTypeIsBearerAndNumbersAreCut) {
  const FacebookMarketingResult read = FacebookMarketingConnection::readResult(
      R"({"oauth2": {"accessToken": "t", "expiresIn": 3600.7, "other": 1}, "pixels": []})");
  ASSERT_TRUE(read.oauth2);
  EXPECT_EQ(read.oauth2->tokenType, QStringLiteral("bearer"));
  EXPECT_EQ(read.oauth2->expiresIn, 3600);
  // An empty list and no list at all stay apart: the first is a present value, the second is
  // absent. An empty object is a valid reply with neither grant nor pixels, not a failure.
  ASSERT_TRUE(read.pixels);
  EXPECT_TRUE(read.pixels->isEmpty());
  const FacebookMarketingResult none = FacebookMarketingConnection::readResult(R"({})");
  EXPECT_FALSE(none.oauth2);
  EXPECT_FALSE(none.pixels);
}

}  // namespace
}  // namespace ravureda
