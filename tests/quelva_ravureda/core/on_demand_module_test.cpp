/*
 * Asks onDemandModule for real modules and for interfaces it must refuse, and compares the
 * pointers it returns. The real ones are then called through their interfaces; the refusals are
 * judged by null pointers and captured log lines.
 */
#include "quelva_ravureda/src/core/on_demand_module.h"

#include "modules/passkey_keys/passkey_keys_module.h"
#include "modules/qr_codes/qr_codes_module.h"
#include "tests/support/log_capture.h"

#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// Interfaces the build has no module for, or not of this version.
struct OnDemandMissingModule {
  static constexpr const char* kModuleName = "quelva_no_such_module";
  static constexpr int kVersion = 1;
};
// Keeps the real module's name and raises only the version, so the refusal comes from the version
// and not from the name.
struct OnDemandPasskeyKeysOfAnotherVersion {
  static constexpr const char* kModuleName = quelva_modules::PasskeyKeys::kModuleName;
  static constexpr int kVersion = quelva_modules::PasskeyKeys::kVersion + 1;
};

TEST(OnDemandModules, EachLoadsOnceForAnyThreadAndAMissingOrOtherVersionIsRefusedWithOneLine) {
  auto* keys = onDemandModule<quelva_modules::PasskeyKeys>();
  auto* codes = onDemandModule<quelva_modules::QrCodes>();
  ASSERT_NE(keys, nullptr);
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(onDemandModule<quelva_modules::PasskeyKeys>(), keys);
  // result() waits for the pool thread, which must get the same pointer as this one.
  EXPECT_EQ(QtConcurrent::run([] { return onDemandModule<quelva_modules::QrCodes>(); }).result(), codes);
  // What the module does comes through its interface.
  QString failedStep;
  const auto pair = keys->newP256Key(failedStep);
  ASSERT_TRUE(pair.has_value()) << failedStep.toStdString();
  // An uncompressed P-256 point is one prefix byte and two 32-byte coordinates: 1 + 32 + 32 = 65.
  EXPECT_EQ(pair->publicPoint.size(), 65);
  EXPECT_TRUE(keys->signSha256(pair->privateKeyPem, "data", failedStep).has_value());
  EXPECT_FALSE(keys->signSha256("not a key", "data", failedStep).has_value());
  EXPECT_EQ(failedStep, QStringLiteral("key import"));
  EXPECT_GT(codes->encode("x").width, 0);

  test_support::LogCapture log;
  EXPECT_EQ(onDemandModule<OnDemandMissingModule>(), nullptr);
  EXPECT_EQ(onDemandModule<OnDemandMissingModule>(), nullptr);
  EXPECT_EQ(onDemandModule<OnDemandPasskeyKeysOfAnotherVersion>(), nullptr);
  const QStringList lines = log.texts(QStringLiteral("quelva_ravureda"));
  // Three refused requests give two lines: the repeated missing module adds none, so lines[1]
  // belongs to the other version.
  ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
  EXPECT_TRUE(lines[0].contains(QStringLiteral("quelva_no_such_module does not load")));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("another version")));
}

}  // namespace
}  // namespace ravureda
