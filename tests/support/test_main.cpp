// Test entry point: every test program runs inside one offscreen Qt
// application, so widgets, timers, sockets and coroutines behave as in the app.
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
  return RUN_ALL_TESTS();
}
