/*
 * Loads a configuration over HTTP from the fake platform and checks what a provider hands to the
 * views below it, and what it logs on the way. Each test builds a repository on the fixture's
 * client, wraps a label in the provider widget, and waits for the outcome, as the load finishes
 * later. One test takes the good answer, the other a server error.
 */
#include "quelva_ravureda/src/remote_config/config_provider.h"

#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/log_capture.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

class ConfigProviderTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
  }

  [[nodiscard]] QString log() const { return logs_.texts(QStringLiteral("quelva_ravureda")).join(u'\n'); }

  std::unique_ptr<quelva::HttpClient> http_;
  test_support::LogCapture logs_;
};

TEST_F(ConfigProviderTest, ViewsBelowGetTheLoadedConfigurationAndTheLogKeepsCredentialsOut) {
  quelva::ConfigRepository repository(*http_);
  auto* view = new QLabel;
  ConfigProviderWidget root(repository, view);
  ConfigProvider* provider = ConfigProvider::of(view);
  ASSERT_EQ(provider, &root.provider());
  // The assertion ends the test on a timeout, so the next line never reads through a null
  // configuration.
  ASSERT_TRUE(test_support::waitUntil([&] { return provider->config() != nullptr; }));
  EXPECT_EQ(provider->config()->popups.size(), 1);
  EXPECT_EQ(ConfigProvider::of(nullptr), nullptr);

  const QString text = log();
  EXPECT_TRUE(text.contains(u"ConfigProvider: Config loaded successfully: {")) << text.toStdString();
  EXPECT_TRUE(text.contains(u"ConfigProvider: State updated with config"));
  // The sample configuration holds the manual payment method's account.
  EXPECT_FALSE(text.contains(u"0000000000 00")) << text.toStdString();
}

TEST_F(ConfigProviderTest, AFailedLoadLeavesNoConfiguration) {
  // The 500 is set before the widget exists, so its load cannot get the ordinary answer.
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), fake_platform::Override::reply(500, QByteArray("{}")));
  quelva::ConfigRepository repository(*http_);
  ConfigProviderWidget root(repository, new QLabel);
  // The wait is on the log because a null configuration alone would also describe a load still
  // under way.
  ASSERT_TRUE(test_support::waitUntil([&] { return log().contains(u"ConfigProvider: Error loading config: "); }));
  EXPECT_EQ(root.provider().config(), nullptr);
}

}  // namespace
}  // namespace ravureda
