/*
 * Checks that the configuration is fetched once and then kept, that feature questions are answered
 * from the kept copy, and that a failed fetch leaves nothing behind. The fixture loads a sample
 * configuration into the fake server, whose recorded requests show how often the client asked.
 */
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using quelva::ConfigRepository;
using test_support::runTask;

// The features differ in their rules so that each takes another route to its answer: a true rule,
// a false one, an unknown name, a blank rule, and an inactive feature whose rule would match.
nlohmann::ordered_json sampleConfig() {
  return nlohmann::ordered_json::parse(R"({
    "update": {"min": 1, "force": 5, "whatsnew": ""},
    "popups": [],
    "features": {
      "wallet": {"active": true, "rules": "!ios*!web"},
      "aitools": {"active": true, "rules": "android + ios * macos"},
      "partnersProgram": {"active": true, "rules": "macOS"},
      "referralProgram": {"active": true, "rules": "  "},
      "off": {"active": false, "rules": "macos"}
    },
    "currencies": [],
    "languages": []
  })");
}

class ConfigRepositoryTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    server().setConfigs(sampleConfig());
  }
  std::unique_ptr<quelva::HttpClient> http_;
};

TEST_F(ConfigRepositoryTest, FetchesOnceAndAnswersFeatureQuestions) {
  ConfigRepository configs(*http_);
  // Before anything is loaded the answer is false, even for a feature that turns out to be on.
  EXPECT_FALSE(configs.isFeatureActive("wallet"));
  runTask(configs.init());
  const auto again = runTask(configs.fetch());
  EXPECT_EQ(again.update.force, 5);
  // init() and fetch() together make one request; the second call is served from what the first
  // one loaded.
  EXPECT_EQ(server().requests("GET", "/v1/configs").size(), 1);

  struct Row { const char* feature; bool on; };
  // On macOS "!ios*!web" is true. In "android + ios * macos" neither side of the or holds. "macOS"
  // is not a known name because case counts, and a blank rule is on. "off" stays off although its
  // rule matches, and an unlisted feature is off.
  for (const Row& row : {Row{"wallet", true}, Row{"aitools", false}, Row{"partnersProgram", false},
                         Row{"referralProgram", true}, Row{"off", false}, Row{"unlisted", false}})
    EXPECT_EQ(configs.isFeatureActive(row.feature), row.on) << row.feature;
}

TEST_F(ConfigRepositoryTest, FailedFetchKeepsNothingAndTheNextOneTriesAgain) {
  ConfigRepository configs(*http_);
  server().overrideRoute("GET", "/v1/configs", fake_platform::Override::reply(500, nlohmann::ordered_json::object(), 1));
  EXPECT_THROW(runTask(configs.fetch()), quelva::HttpError);
  EXPECT_FALSE(configs.config().has_value());

  // The status is a success but the body is an array, so this fails while reading. It must leave
  // the repository as empty as the server error did.
  server().overrideRoute("GET", "/v1/configs", fake_platform::Override::reply(200, nlohmann::ordered_json::array(), 1));
  EXPECT_THROW(runTask(configs.fetch()), quelva::FormatException);
  EXPECT_FALSE(configs.config().has_value());

  // No new override is installed, so the server's own configuration answers; the earlier failures
  // must not have been remembered as a result.
  runTask(configs.fetch());
  EXPECT_TRUE(configs.config().has_value());
}

}  // namespace
