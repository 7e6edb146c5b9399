#pragma once
// A GoogleTest fixture that starts its own platform test double on a free
// 127.0.0.1 port for every test, loaded with the sample data, and stops it
// afterwards, so no test sees another's requests, overrides or records; the
// language, direction and look a test sets are put back once its fixture is
// gone (KeptGlobalStates).

#include "testing/fake_platform/fake_platform.h"
#include "tests/support/global_state_guard.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace test_support {

class FakePlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<fake_platform::FakePlatform>();
    ASSERT_TRUE(server_->start(0)) << server_->errorString().toStdString();
  }

  void TearDown() override { server_.reset(); }

  [[nodiscard]] fake_platform::FakePlatform& server() { return *server_; }
  // The merchant of the sample data, signed in: "Bearer <token>" with a
  // token the double issued for that account. Set as a client's
  // "Authorization", its requests pass the session check as the app's do.
  static inline const QString kSampleMerchantId = QStringLiteral("usr_merchant01");
  [[nodiscard]] QString sampleMerchantToken() { return server_->issueToken(kSampleMerchantId); }
  [[nodiscard]] QByteArray sampleMerchantBearer() { return "Bearer " + sampleMerchantToken().toUtf8(); }
  [[nodiscard]] QString apiBaseUrl() const { return server_->apiBaseUrl(); }
  [[nodiscard]] QString hostUrl() const { return server_->hostUrl(); }

 private:
  // First: it reads the application before the fixture sets anything.
  KeptGlobalStates kept_;
  std::unique_ptr<fake_platform::FakePlatform> server_;
};

}  // namespace test_support
