/*
 * Runs LocalUnlock::handleLocalAuth() against a scripted service and checks what it leaves behind:
 * the flags sent by unlockedChanged, the lines that reach the log sink and the final isUnlocked().
 * One parameterized body takes its inputs and expectations from a table of cases. A last test
 * makes the same call on the service from localAuthService(), where no change may be emitted.
 */
#include "quelva_ravureda/src/app/local_unlock.h"

#include "quelva_ravureda/src/app/local_auth_service.h"
#include "quelva_ravureda/src/app/main_log.h"
#include "tests/support/async_helpers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <stdexcept>

namespace ravureda {
namespace {

// Answers as told and records the request.
class ScriptedLocalAuth final : public LocalAuthService {
 public:
  bool biometrics = false;
  bool device = false;
  bool passes = false;
  bool fails = false;
  QStringList reasons;
  std::optional<LocalAuthOptions> options;

  QCoro::Task<bool> canCheckBiometrics() override { co_return biometrics; }
  QCoro::Task<bool> isDeviceSupported() override { co_return device; }
  QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions given) override {
    // The request is recorded before the throw, so the checks on reason and options also cover the
    // failing case.
    reasons << reason;
    options = given;
    if (fails) throw std::runtime_error("sensor busy");
    co_return passes;
  }
};

struct UnlockCase {
  const char* name;
  bool biometrics, device, passes, fails;
  // {false, true} means locked while asking, then unlocked by the outcome; {false, false} means a
  // refusal emits again although the flag did not change.
  QList<bool> states;  // unlocked flags emitted, in order
  QStringList printed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnlockCase.
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class LocalUnlockTest : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(LocalUnlockTest, LocksWhileAskingAndEndsAsTheAnswerSays) {
  const UnlockCase& c = GetParam();
  QStringList printed;
  setLogSink([&](const QString& line) { printed << line; });
  ScriptedLocalAuth service;
  service.biometrics = c.biometrics;
  service.device = c.device;
  service.passes = c.passes;
  service.fails = c.fails;
  LocalUnlock unlock(service);
  QSignalSpy changes(&unlock, &LocalUnlock::unlockedChanged);
  EXPECT_TRUE(unlock.isUnlocked());

  test_support::runTask(unlock.handleLocalAuth());
  setLogSink({});
  QList<bool> states;
  for (const auto& change : changes) states << change[0].toBool();
  EXPECT_EQ(states, c.states);
  EXPECT_EQ(printed, c.printed);
  // With no emission the initial unlocked state must still hold; otherwise the last flag decides,
  // so device_only_refused ends locked.
  EXPECT_EQ(unlock.isUnlocked(), c.states.isEmpty() || c.states.last());
  // options is set together with reasons, so a recorded reason makes the dereferences below valid.
  if (!service.reasons.isEmpty()) {
    EXPECT_FALSE(service.reasons[0].isEmpty());
    EXPECT_FALSE(service.options->biometricOnly);
    EXPECT_FALSE(service.options->stickyAuth);
    EXPECT_TRUE(service.options->sensitiveTransaction);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Unlock, LocalUnlockTest,
    ::testing::Values(UnlockCase{"nothing_available", false, false, false, false, {}, {}},
                      UnlockCase{"biometrics_pass", true, false, true, false, {false, true}, {}},
                      UnlockCase{"device_only_refused", false, true, false, false, {false, false}, {}},
                      UnlockCase{"request_fails",
                                 true,
                                 true,
                                 false,
                                 true,
                                 {false, true},
                                 {"Authentication error: sensor busy"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalAuthStandIn, ThisDesktopNeverLocks) {
  LocalUnlock unlock(localAuthService());
  QSignalSpy changes(&unlock, &LocalUnlock::unlockedChanged);
  test_support::runTask(unlock.handleLocalAuth());
  EXPECT_TRUE(unlock.isUnlocked());
  EXPECT_EQ(changes.size(), 0);
  // This relies on runTask passing on the exception held by the task.
  EXPECT_THROW(test_support::runTask(localAuthService().authenticate(QStringLiteral("x"), {})), std::runtime_error);
}

}  // namespace
}  // namespace ravureda
