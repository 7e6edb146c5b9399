#include "quelva_ravureda/src/app/startup.h"

#include "quelva_ravureda/src/app/main_log.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

struct StartupFixture : ::testing::Test {
  QStringList lines;
  QStringList calls;
  bool clientFails = false;
  bool preferencesFail = false;

  void SetUp() override {
    ravureda::setLogSink([this](const QString& line) { lines << line; });
  }
  // The sink holds a pointer to this fixture, so it is replaced before the fixture's lists are
  // destroyed.
  void TearDown() override { ravureda::setLogSink({}); }

  // The steps read the failure flags when they run, not here, so a flag may be set until then.
  ravureda::StartupSteps steps() {
    ravureda::StartupSteps s;
    s.initPushMessaging = [] { return ravureda::initFirebaseServices(); };
    s.switchLocale = [this] { calls << "locale"; };
    s.openPreferences = [this]() -> QCoro::Task<void> {
      calls << "preferences";
      if (preferencesFail) throw std::runtime_error("disk full");
      // Makes the lambda a coroutine, so the throw above surfaces when the task is awaited, not
      // when the step is called.
      co_return;
    };
    s.initClient = [this]() -> QCoro::Task<void> {
      calls << "client";
      if (clientFails) throw std::runtime_error("Connection refused");
      co_return;
    };
    s.initMetaSdk = []() -> QCoro::Task<void> { co_return; };
    s.loadDateFormatting = [this] { calls << "dates"; };
    s.startViewTree = [this] { calls << "view tree"; };
    return s;
  }

  QStringList traceSteps() const {
    QStringList out;
    for (const QString& line : lines) {
      // "[M-007] before ..." has its bracket at index 6, so three characters from index 3 give
      // "007"; other lines give their first word, such as "Push".
      if (line.startsWith("[M-")) out << line.mid(3, line.indexOf(']') - 3);
      else out << line.section(' ', 0, 0);
    }
    return out;
  }
};

TEST_F(StartupFixture, PrintsEveryStepInOrderAndStartsTheViewTree) {
  test_support::runTask(ravureda::runStartup(steps()));
  EXPECT_EQ(traceSteps(), (QStringList{"001", "002", "003", "004", "005", "006", "007", "Push", "008", "009", "010",
                                       "011", "012", "013", "014", "021", "022", "015", "016", "020"}));
  // The desktop's push messaging starts without fault: one line of
  // information, no error.
  EXPECT_EQ(lines[7], "Push messaging: push messages are not received on this platform");
  EXPECT_FALSE(lines.join(u'\n').contains("Error"));
  EXPECT_EQ(lines.last(), "[M-020] before runApp()");
  EXPECT_EQ(calls, (QStringList{"locale", "preferences", "client", "dates", "view tree"}));
}

TEST_F(StartupFixture, APushServiceThatFailsToStartIsPrintedAndTheStartGoesOn) {
  ravureda::StartupSteps failing = steps();
  failing.initPushMessaging = [] {
    return ravureda::initFirebaseServices([]() -> QCoro::Task<void> {
      throw std::runtime_error("no project options");
      co_return;
    });
  };
  test_support::runTask(ravureda::runStartup(failing));
  // A missing line gives -1, which the assertion stops before it is used as an index.
  const int before = lines.indexOf("[M-007] before initFirebaseServices()");
  ASSERT_GE(before, 0);
  EXPECT_EQ(lines[before + 1], "Error initializing Firebase services: no project options");
  EXPECT_EQ(lines[before + 2], "[M-008] after initFirebaseServices()");
  EXPECT_TRUE(calls.contains("view tree"));
}

TEST_F(StartupFixture, AFailedClientStartIsPrintedAndTheWindowStillComesUp) {
  clientFails = true;
  test_support::runTask(ravureda::runStartup(steps()));
  const int before = lines.indexOf("[M-013] before qv.init()");
  ASSERT_GE(before, 0);
  EXPECT_EQ(lines[before + 1], "[ERROR] Connection refused");
  EXPECT_TRUE(lines[before + 2].startsWith("[ERROR] at: "));
  EXPECT_TRUE(calls.contains("view tree"));
}

TEST_F(StartupFixture, TheGuardPrintsWhatLeavesTheSequence) {
  preferencesFail = true;
  ravureda::runGuarded([this] { return ravureda::runStartup(steps()); });
  // Polls for the line, so the test does not depend on the guarded task having ended when
  // runGuarded() returns.
  ASSERT_TRUE(test_support::waitUntil([&] { return lines.contains("[ERROR] disk full"); }, 2s));
  EXPECT_FALSE(calls.contains("client"));
  EXPECT_FALSE(calls.contains("view tree"));
}

}  // namespace
