/*
 * Nests two captures to check that the inner one receives what is logged on the main thread and on
 * a worker, and that the outer one receives again once the inner is destroyed.
 */
#include "tests/support/log_capture.h"

#include <QLoggingCategory>
#include <QThread>
#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(lcCaptureProbe, "capture_probe")

using test_support::LogCapture;

TEST(LogCapture, KeepsCategoryLevelAndTextOfEveryThreadWhileItLives) {
  LogCapture outer;
  {
    LogCapture inner;
    qCWarning(lcCaptureProbe).noquote() << "first" << 1;
    qInfo("second");
    QThread* worker = QThread::create([] { qCDebug(lcCaptureProbe, "from a worker"); });
    worker->start();
    // The line must have been logged before lines() is read; without this wait the count could
    // still be two.
    worker->wait();
    delete worker;

    const auto lines = inner.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].category, u"capture_probe");
    EXPECT_EQ(lines[0].type, QtWarningMsg);
    // QDebug puts a space between streamed items, hence "first 1".
    EXPECT_EQ(lines[0].text, u"first 1");
    EXPECT_EQ(lines[1].category, u"default");
    EXPECT_EQ(lines[1].type, QtInfoMsg);
    EXPECT_EQ(inner.texts(QStringLiteral("capture_probe")), (QStringList{"first 1", "from a worker"}));
    EXPECT_TRUE(inner.contains(QStringLiteral("worker")));
    inner.clear();
    EXPECT_TRUE(inner.lines().isEmpty());
  }
  // The inner capture took its lines with it and gave the handler back.
  EXPECT_TRUE(outer.lines().isEmpty());
  qInfo("after");
  EXPECT_EQ(outer.texts(), QStringList{"after"});
}

}  // namespace
