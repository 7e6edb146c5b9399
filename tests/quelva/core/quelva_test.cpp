/*
 * Runs the start-up of the shared qv() object against a fake server and checks what init leaves
 * behind. A successful init sets the base URL, fetches the configuration once and keeps it for
 * later readers, and the repositories then send their requests through the same client. Init is
 * accepted once only: a further call throws std::logic_error, even when the first one failed while
 * reading the configuration.
 */
#include "quelva/core/quelva.h"

#include "quelva/core/json_raw.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/orders/order_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

using fake_platform::Override;
using quelva::Json;
using Wire = nlohmann::ordered_json;
using quelva::qv;
using test_support::runTask;

namespace {

class QuelvaTest : public test_support::FreshQuelvaTest {
 protected:
  QCoro::Task<void> init(std::shared_ptr<quelva::QuelvaStorage> storage = nullptr) {
    return qv().init(apiBaseUrl(), nullptr, nullptr, std::move(storage));
  }
};

TEST_F(QuelvaTest, InitBindsTheClientOnceAndKeepsTheConfiguration) {
  const Json configs = Json::parse(QByteArray(R"({"update":{"min":120,"whatsnew":"Fixes"},"popups":[],"features":{},"currencies":[],"languages":[]})"));
  server().setConfigs(configs.raw());
  // The client can be read before init and then points at the development URL, so the later check
  // against apiBaseUrl() proves a real change.
  EXPECT_EQ(qv().client().baseUrl(), QUrl(QString::fromLatin1(quelva::Quelva::kDevelopmentBaseUrl)));

  runTask(init(signedInStorage()));
  ASSERT_TRUE(qv().configs().config());
  EXPECT_EQ(*qv().configs().config(), quelva::AppConfig::fromJson(configs));
  EXPECT_EQ(qv().configs().config()->update.min, 120);
  EXPECT_EQ(qv().clientId().size(), 24);
  EXPECT_TRUE(qv().clientId().front().isLetter());

  // A second call fails at once and changes nothing.
  const QString clientId = qv().clientId();
  try {
    // The base URL differs from the first one on purpose: had this call rebound the client before
    // failing, the baseUrl() check below would show it.
    runTask(qv().init(QStringLiteral("http://127.0.0.1:1/v1"), nullptr, nullptr, nullptr));
    FAIL() << "init ran twice";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Already initialized");
  }
  EXPECT_EQ(qv().client().baseUrl(), QUrl(apiBaseUrl()));
  EXPECT_EQ(qv().clientId(), clientId);
  // The count is taken after both calls, so it also proves that the refused one sent no request.
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/configs")).size(), 1);

  // Later readers get the kept configuration without a request.
  EXPECT_EQ(runTask(qv().configs().fetch()), quelva::AppConfig::fromJson(configs));
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/configs")).size(), 1);

  // Repositories go to the given base URL with the default headers.
  server().setCollection(QStringLiteral("orders"), nlohmann::ordered_json::array());
  runTask(qv().orders().list());
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/orders"));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->header("Accept"), "application/json");
  EXPECT_EQ(request->header("X-Requested-With"), "XMLHttpRequest");
  EXPECT_EQ(&qv().ai(), &qv().imageGenerations());
}

TEST_F(QuelvaTest, FailedConfigurationFetchFailsInitAndLeavesItInitialised) {
  // The reply succeeds as HTTP and parses as JSON, but its root is a list, so the failure comes
  // from reading the configuration and not from the transport.
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), Override::reply(200, QByteArray("[1, 2]")));
  EXPECT_THROW(runTask(init()), quelva::FormatException);
  EXPECT_TRUE(qv().isInitialized());
  EXPECT_EQ(qv().client().baseUrl(), QUrl(apiBaseUrl()));
  EXPECT_FALSE(qv().configs().config());
  // A failed fetch can't be retried through init, because the object already counts as
  // initialised.
  EXPECT_THROW(runTask(init()), std::logic_error);
}

}  // namespace
