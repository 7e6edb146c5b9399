// Every AI generation of the platform client, refused or cut off in each way
// the platform test double can answer, read back through the one reader the
// screens use: a refusal (a low balance, missing rights, a refused value, a
// server fault) is told apart from a lost or refused connection and from an
// unreadable reply, kept as its reason and worded through the tables of
// whichever language shows it (the same reason in Arabic, English and
// French, as after a switch).

#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/core/ai_failure_reason.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>

namespace ravureda {
namespace {

using fake_platform::Json;
using fake_platform::Override;
using test_support::runTask;

const QString kStore = QStringLiteral("sto_atlas01");

// One generation: the route it asks and its failure read as a screen reads it.
struct AiCall {
  const char* name;
  // Method and path must name the route that `run` really asks. The test sets its override by
  // them, and one set for another route would leave the call its ordinary answer. The method is
  // kept because the job status is a GET while the other calls are POSTs.
  QByteArray method;
  QString path;
  // Blocks until the call has ended and gives no value when the reader finds no failure.
  std::function<std::optional<FailureReason>(quelva::Actions&)> run;
};

// The list is kept by hand, so a new generation is covered only once it has an entry here. The
// arguments are just plausible values: the outcome is fixed by the override or by the refused
// connection.
QList<AiCall> everyAiCall() {
  using namespace quelva;
  return {
      {"logo", "POST", QStringLiteral("/v1/actions/generateLogo"),
       [](Actions& a) { return aiFailureReason(runTask(a.generateLogo(QStringLiteral("Atlas"), {}, 1, 2, {}, std::nullopt))); }},
      {"simple code", "POST", QStringLiteral("/v1/actions/generateSimpleCode"),
       [](Actions& a) {
         return aiFailureReason(runTask(a.generateSimpleCode(QStringLiteral("a title"), GenerateSimpleCodeLanguage::html,
                                                           AICodeGenerationMode::create, kStore)));
       }},
      {"image landing page", "POST", QStringLiteral("/v1/actions/generateImageLandingPage"),
       [](Actions& a) {
         Actions::ImageLandingPageRequest request;
         request.text = QStringLiteral("a page");
         return aiFailureReason(runTask(a.generateImageLandingPage(std::move(request))));
       }},
      {"landing page start", "POST", QStringLiteral("/v1/actions/generateAiLandingPage"),
       [](Actions& a) {
         return aiFailureReason(runTask(a.generateAiLandingPage(std::nullopt, QStringLiteral("Page"),
                                                              QStringLiteral("prd_1"), QStringLiteral("a page"), kStore)));
       }},
      {"landing page job", "GET", QStringLiteral("/v1/actions/getAiLandingPageJobStatus"),
       [](Actions& a) { return aiFailureReason(runTask(a.getAiLandingPageJobStatus(QStringLiteral("job_1")))); }},
      {"product", "POST", QStringLiteral("/v1/actions/updateProductUsingAi"),
       [](Actions& a) {
         return aiFailureReason(runTask(a.updateProductUsingAi(std::nullopt, QStringLiteral("a chair"),
                                                             QStringLiteral("create"), std::nullopt, kStore, false)));
       }},
      {"custom component", "POST", QStringLiteral("/v1/actions/generateCustomComponentCode"),
       [](Actions& a) {
         Actions::CustomComponentRequest request;
         request.storeId = kStore;
         request.input = QStringLiteral("a banner");
         return aiFailureReason(runTask(a.generateCustomComponentCode(std::move(request))));
       }},
      {"voice-over", "POST", QStringLiteral("/v1/actions/generateVoiceover"),
       [](Actions& a) {
         return aiFailureReason(
             runTask(a.generateVoiceover(std::nullopt, false, std::nullopt, QStringLiteral("hello"), QStringLiteral("Kore"))));
       }},
      {"simple image", "POST", QStringLiteral("/v1/actions/editOrGenerateSimpleImage"),
       [](Actions& a) {
         return aiFailureReason(runTask(a.editOrGenerateSimpleImage(std::nullopt, QStringLiteral("a cup"), kStore)));
       }},
  };
}

class AiFailureTextTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the address asked for below belongs to the server it sets
    // up.
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    // Requests carry the sample merchant's sign-in, so a failure comes from the answer under test
    // and not from missing credentials.
    http_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<quelva::Actions>(*http_);
  }
  void TearDown() override {
    // The locale belongs to the whole application and would otherwise carry over into later tests.
    resetApplicationLocale();
    FakePlatformTest::TearDown();
  }

  // Declared before the actions built over it, so it is destroyed after them.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::Actions> actions_;
};

// The base address of a port that nothing listens on: the connection is refused.
QUrl refusingBaseUrl() {
  QTcpServer closed;
  // No port is given, so the system picks a free one. Its number has to be read before close(),
  // after which the server no longer has it.
  closed.listen(QHostAddress::LocalHost);
  const quint16 port = closed.serverPort();
  closed.close();
  return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
}

TEST_F(AiFailureTextTest, EveryGenerationTellsARefusalFromALostConnectionInTheInterfaceLanguage) {
  struct Answer {
    const char* name;
    // None: the request goes to a port that refuses the connection.
    std::optional<Override> reply;
    // The text shown, in the language of the texts given.
    std::function<QString(const Translations&)> shown;
  };
  // French on purpose in all three languages: the platform's own words are passed on as they are,
  // so the Arabic and the English table must give this same text.
  const QString refused = QStringLiteral("Le nom est trop long");
  // The expected text is a function because each answer is compared under three tables. The rows
  // also settle which bodies may speak: those of the 402 and the 500 are ignored in favour of a
  // fixed text, while the 422 and the reply with `success` false pass their own words on.
  const QList<Answer> answers = {
      {"402, low balance, whatever its body says", Override::reply(402, Json{{"message", "Insufficient balance"}}),
       [](const Translations& t) { return t.app().failures().lowBalance(); }},
      {"403 without words", Override::reply(403, QByteArray()),
       [](const Translations& t) { return t.app().failures().accessDenied(); }},
      {"422, the platform's own refusal", Override::validation(Json::array({Json{{"message", refused.toStdString()}}})),
       [&](const Translations&) { return refused; }},
      {"500, its diagnosis kept from the merchant", Override::reply(500, Json{{"message", "stack trace"}}),
       [](const Translations& t) { return t.app().failures().serverError(); }},
      {"connection lost", Override::drop(), [](const Translations& t) { return t.app().failures().connection(); }},
      {"connection refused", std::nullopt, [](const Translations& t) { return t.app().failures().connection(); }},
      {"a body that is not JSON", Override::reply(200, QByteArray("<html>Bad gateway</html>")),
       [](const Translations& t) { return t.app().failures().badReply(); }},
      {"said no in its own words", Override::reply(200, Json{{"success", false}, {"error", "Prompt refused"}}),
       [](const Translations&) { return QStringLiteral("Prompt refused"); }},
  };
  // A client of its own, since the other rows need `actions_` to reach the running server.
  quelva::HttpClient refusingHttp(refusingBaseUrl());
  quelva::Actions refusing(refusingHttp);
  // The base class is itself the Arabic table; the English and French ones derive from it.
  const Translations ar;
  const TranslationsEn en;
  const TranslationsFr fr;
  // Nine calls by eight answers make 72 failures, and each is worded in three languages, 216 texts
  // in all.
  for (const AiCall& call : everyAiCall()) {
    for (const Answer& answer : answers) {
      // The checks below are the same lines for each combination, so only this trace tells which
      // call and which answer went wrong.
      SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(call.name), QLatin1String(answer.name)).toStdString());
      // A row without a reply needs no override, as its request never reaches the server.
      if (answer.reply) server().overrideRoute(call.method, call.path, *answer.reply);
      const std::optional<FailureReason> why = call.run(answer.reply ? *actions_ : refusing);
      // Cleared before the assertion, which leaves the test at once when it fails, and before the
      // next row, which must not meet this answer.
      server().clearOverrides();
      ASSERT_TRUE(why);
      // The list needs one common pointer type, hence the casts to the base class.
      for (const Translations* texts : {&ar, static_cast<const Translations*>(&en), static_cast<const Translations*>(&fr)}) {
        SCOPED_TRACE(languageCode(texts->locale()).toStdString());
        // The reason was read once and is worded three times, which works only if it holds no text
        // in the language that was current when the call failed.
        EXPECT_EQ(failureText(*why, *texts), answer.shown(*texts));
      }
    }
  }
}

// The screens that tell a reply's own message when it gave no error tell
// only its own: a reply without one leaves them their general text, never
// the client's English stand-in ("Unknown response").
TEST_F(AiFailureTextTest, AReplysOwnMessageIsToldAndNeverTheClientsStandIn) {
  using namespace quelva;
  // Carries no method, unlike the table above, since the four routes are all asked with POST.
  struct Call {
    const char* name;
    QString path;
    std::function<std::optional<FailureReason>(Actions&)> run;
  };
  const QList<Call> calls = {
      {"simple code", QStringLiteral("/v1/actions/generateSimpleCode"),
       [](Actions& a) {
         // This reader also accepts the reply's message when there is no error, where
         // aiFailureReason() is the one used for errors alone.
         return aiFailureReasonOrMessage(runTask(a.generateSimpleCode(
             QStringLiteral("a title"), GenerateSimpleCodeLanguage::html, AICodeGenerationMode::create, kStore)));
       }},
      {"custom component", QStringLiteral("/v1/actions/generateCustomComponentCode"),
       [](Actions& a) {
         Actions::CustomComponentRequest request;
         request.storeId = kStore;
         request.input = QStringLiteral("a banner");
         return aiFailureReasonOrMessage(runTask(a.generateCustomComponentCode(std::move(request))));
       }},
      {"product", QStringLiteral("/v1/actions/updateProductUsingAi"),
       [](Actions& a) {
         return aiFailureReasonOrMessage(runTask(a.updateProductUsingAi(
             std::nullopt, QStringLiteral("a chair"), QStringLiteral("create"), std::nullopt, kStore, false)));
       }},
      {"simple image", QStringLiteral("/v1/actions/editOrGenerateSimpleImage"),
       [](Actions& a) {
         return aiFailureReasonOrMessage(runTask(a.editOrGenerateSimpleImage(std::nullopt, QStringLiteral("a cup"), kStore)));
       }},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    // Says no and gives a message but no error, the one case in which the message has to stand in
    // for it.
    server().overrideRoute("POST", call.path, Override::reply(200, Json{{"success", false}, {"message", "Try later"}}));
    const std::optional<FailureReason> own = call.run(*actions_);
    // Must be an assertion that stops the test, as the next lines look inside the value.
    ASSERT_TRUE(own);
    // The kind marks the text as the platform's own, so it is shown as it came and not replaced by
    // a translated one.
    EXPECT_EQ(own->kind, FailureKind::platformMessage);
    EXPECT_EQ(own->ownText, QStringLiteral("Try later"));
    // Takes the place of the override set above. With neither an error nor a message there is
    // nothing of the platform's to tell, so the reader gives no value and the screen keeps its
    // general text.
    server().overrideRoute("POST", call.path, Override::reply(200, Json{{"success", false}}));
    EXPECT_EQ(call.run(*actions_), std::nullopt);
    server().clearOverrides();
  }
}

}  // namespace
}  // namespace ravureda
