/*
 * Runs the template fetch against the platform double and checks the requests it makes, the result
 * and the text of its failures. A fetch asks for the schema first and the defaults second, so a
 * schema that fails ends it after one request. The tests replace a route's reply with an override
 * and read the outcome through fetchFailure, which turns the thrown error into its text. That text
 * follows the interface language, which the whole program shares, so SetUp sets English before
 * each test.
 */
#include "quelva_ravureda/src/template/services/template_service.h"

#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;

class TemplateServiceFetch : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  }

  // The paths the double was asked for, in order.
  [[nodiscard]] QStringList askedPaths() const {
    QStringList paths;
    // The cast is there because server() cannot be called on a const fixture; the loop just reads
    // the requests.
    for (const fake_platform::Request& request : const_cast<TemplateServiceFetch*>(this)->server().requests())
      paths.append(request.path);
    return paths;
  }

  // The fetch's failure text; empty when it succeeded.
  QString fetchFailure(TemplateService service) {
    // Just TemplateFetchError is caught: an exception of another type leaves this function and
    // fails the test, which is how the tests hold the service to one error type.
    try {
      (void)runTask(service.fetchTemplateData());
    } catch (const TemplateFetchError& error) {
      return error.text();
    }
    return {};
  }

  [[nodiscard]] TemplateService service(std::chrono::milliseconds timeout = TemplateService::kTimeout) {
    return TemplateService(QUrl(hostUrl()), timeout);
  }
};

TEST_F(TemplateServiceFetch, ReadsTheSchemaThenTheDefaultsWithoutThePlatformsHeaders) {
  const TemplateFetchResult result = runTask(service().fetchTemplateData());
  EXPECT_EQ(result.schema.pages.keys(), (QStringList{"home", "landing_page", "Product-Details"}));
  EXPECT_EQ(result.schema.name, u"souk-storefront");
  // The raw reply keeps what the records do not read.
  EXPECT_TRUE(result.rawSchema.value("propsSchema").value("theme").contains("propsSchema"));
  EXPECT_EQ(result.defaults.value("pages").keys(), (QStringList{"home", "landing_page", "Product-Details"}));
  EXPECT_EQ(askedPaths(), (QStringList{"/api/template/schema", "/api/template/defaults"}));
  // The list of paths above proves that there are two requests, so this loop cannot pass by having
  // nothing to check.
  for (const fake_platform::Request& request : server().requests()) {
    EXPECT_TRUE(request.header("Authorization").isEmpty());
    EXPECT_TRUE(request.header("X-Store-Id").isEmpty());
  }
}

TEST_F(TemplateServiceFetch, EveryFailureIsOneErrorNamingItsCause) {
  struct Case {
    const char* name;
    const char* path;
    Override reply;
    QStringList asked;
  };
  // A well-formed object of kMaxResponseBytes + 24 bytes: 16 extra letters and 8 bytes around
  // them. Its size is thus what gets it refused, not its syntax.
  const QByteArray oversized = QByteArray("{\"a\":\"") + QByteArray(TemplateService::kMaxResponseBytes + 16, 'x') + "\"}";
  // The last column holds the paths expected: a bad schema stops the fetch before the defaults,
  // while a bad defaults reply comes after both were asked for.
  const std::vector<Case> cases = {
      {"SchemaAsAList", "/api/template/schema", Override::reply(200, QByteArray("[1,2]")), {"/api/template/schema"}},
      {"SchemaUnreadable", "/api/template/schema", Override::reply(200, QByteArray(R"({"pages":[]})")),
       {"/api/template/schema"}},
      {"SchemaServerError", "/api/template/schema", Override::reply(500, QByteArray("{}")), {"/api/template/schema"}},
      {"SchemaTooLarge", "/api/template/schema", Override::reply(200, oversized), {"/api/template/schema"}},
      {"DefaultsNotAnObject", "/api/template/defaults", Override::reply(200, QByteArray("\"x\"")),
       {"/api/template/schema", "/api/template/defaults"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are cleared for each case. A schema override left standing would fail the defaults case
    // too early, and old requests would add to the paths compared.
    server().clearOverrides();
    server().clearRequests();
    server().overrideRoute("GET", QString::fromLatin1(c.path), c.reply);
    const QString text = fetchFailure(service());
    EXPECT_TRUE(text.startsWith(u"Failed to fetch template data: ")) << text.toStdString();
    // The prefix alone is not enough: some cause has to follow it.
    EXPECT_GT(text.size(), QStringLiteral("Failed to fetch template data: ").size());
    EXPECT_EQ(askedPaths(), c.asked);
  }
}

TEST_F(TemplateServiceFetch, AServiceThatDoesNotAnswerInTimeFailsWithTheTimeOutsText) {
  // The reply is held for 5 seconds and the service given 200 milliseconds, so the time-out comes
  // first by a wide margin.
  server().overrideRoute("GET", QStringLiteral("/api/template/schema"), Override::delayed(std::chrono::seconds(5)));
  const QString timedOut = fetchFailure(service(std::chrono::milliseconds(200)));
  EXPECT_TRUE(timedOut.startsWith(u"Failed to fetch template data: "));

  server().clearOverrides();
  server().stop();
  const QString unreachable = fetchFailure(service());
  EXPECT_TRUE(unreachable.startsWith(u"Failed to fetch template data: "));
  // Each names its own cause.
  EXPECT_NE(timedOut, unreachable);
}

TEST_F(TemplateServiceFetch, TheFailureFollowsTheInterfaceLanguage) {
  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  server().overrideRoute("GET", QStringLiteral("/api/template/schema"), Override::reply(500, QByteArray("{}")));
  EXPECT_TRUE(fetchFailure(service()).startsWith(u"تعذّر جلب بيانات القالب: "));
  // Puts English back. The check above is an EXPECT, so this still runs when the text differs.
  runTask(LocaleSettings::instance().setLocale(AppLocale::en));
}

}  // namespace
}  // namespace ravureda
