// Test entry point: every test program runs inside one offscreen Qt
// application, so widgets, timers, sockets and coroutines behave as in the app.
#include "tests/support/global_state_guard.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("quelva-tests"));
  QCoreApplication::setApplicationName(QStringLiteral("quelva-tests"));
  ::testing::InitGoogleMock(&argc, argv);
  // Each test leaves the application as it found it (global_state_guard.h).
  test_support::installGlobalStateGuard();
  const int result = RUN_ALL_TESTS();
  // CTest runs a whole suite in one process: it counts the suite as skipped
  // only from the exit code, since the output of a suite with one skipped
  // case among passed or failed ones says "SKIPPED" too.
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  bool codeGiven = false;
  const int skippedCode = qEnvironmentVariableIntValue("QUELVA_ALL_SKIPPED_EXIT_CODE", &codeGiven);
  if (codeGiven && result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) {
    return skippedCode;
  }
  return result;
}
