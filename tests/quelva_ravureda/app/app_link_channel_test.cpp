/*
 * Checks how one start of the program passes its link to another already running, over a local
 * socket named by a path. linkFromArguments picks the link out of the command line; handOver acts
 * as the later start, and its bool tells whether a listening AppLinkChannel took the message. The
 * running side must have listened first; it then emits activationRequested for each hand-over, and
 * linkReceived as well when there is a link. Tests of the time-out move a TestClock by hand, while
 * the others let the event loop run until the expected signal or state is seen.
 */
#include "quelva_ravureda/src/app/app_link_channel.h"

#include "quelva_ravureda/services/app_links_service.h"
#include "tests/support/async_helpers.h"
#include "tests/support/local_socket_leftover.h"
#include "timing/test_clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::runTask;

TEST(LinkFromArguments, TakesTheFirstLinkOfTheAppScheme) {
  struct Row {
    const char* name;
    QStringList arguments;
    std::optional<QUrl> expected;
  };
  const Row rows[] = {
      {"none", {"quelva_ravureda"}, std::nullopt},
      {"options only", {"quelva_ravureda", "--api-host", "http://127.0.0.1:8787"}, std::nullopt},
      {"after options",
       {"quelva_ravureda", "--api-host", "http://127.0.0.1:8787", "quelva://app.quelva.test/stores/s1"},
       QUrl("quelva://app.quelva.test/stores/s1")},
      {"scheme in capitals", {"quelva_ravureda", "QUELVA://app.quelva.test/x"}, QUrl("quelva://app.quelva.test/x")},
      {"program name is no link", {"quelva://app.quelva.test/x"}, std::nullopt},
      {"file name", {"quelva_ravureda", "/tmp/quelva:x"}, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(linkFromArguments(row.arguments, QStringLiteral("quelva")), row.expected) << row.name;
  }
}

class AppLinkChannelTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  // Built from dir_, so it must stay declared after it. filePath only composes the path; nothing
  // exists there until a test listens or creates a file.
  const QString name_ = dir_.filePath(QStringLiteral("links"));
};

TEST_F(AppLinkChannelTest, WithNoProgramRunningTheHandOverFailsAtOnce) {
  timing::TestClock clock;
  const QString stale = dir_.filePath(QStringLiteral("stale"));
  ASSERT_TRUE(test_support::leaveDeadLocalSocket(stale));
  const struct {
    const char* name;
    QString path;
  } rows[] = {{"no socket file", name_}, {"the socket file of a killed program", stale}};
  for (const auto& row : rows) {
    // Shared: a hand-over still waiting must not outlive what it writes to.
    auto handedOver = std::make_shared<std::optional<bool>>();
    // The coroutine starts at once and runs to its first suspension. It takes its values as
    // parameters, which live in its frame; captures would die with this temporary lambda.
    [](QString name, std::shared_ptr<std::optional<bool>> result) -> QCoro::Task<void> {
      const QUrl link(QStringLiteral("quelva://app.quelva.test/x"));
      *result = co_await AppLinkChannel::handOver(std::move(name), link);
    }(row.path, handedOver);
    // Only work already posted runs: no time passes, real or on the clock.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(handedOver->has_value()) << row.name << ": still waiting for its time-out";
    // value_or(false) is also false for an unfinished hand-over, so only the check above tells a
    // refusal from a wait.
    EXPECT_FALSE(handedOver->value_or(false)) << row.name;
    // A hand-over that has failed must not leave its time-out running.
    EXPECT_EQ(clock.pendingTimers(), 0u) << row.name;
  }
}

TEST_F(AppLinkChannelTest, AProgramThatDoesNotAnswerHasUntilTheTimeOutOnTheClock) {
  timing::TestClock clock;
  QLocalServer silent;
  // The connection succeeds but nothing ever replies, so only the time-out can end this hand-over.
  ASSERT_TRUE(silent.listen(name_));
  auto handedOver = std::make_shared<std::optional<bool>>();
  [](QString name, std::shared_ptr<std::optional<bool>> result) -> QCoro::Task<void> {
    *result = co_await AppLinkChannel::handOver(std::move(name), std::nullopt, 2s);
  }(name_, handedOver);
  // Stops at 1999 ms of the 2000, where the hand-over must still be waiting; the next 1 ms reaches
  // the limit.
  clock.advance(2s - 1ms);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(handedOver->has_value());
  clock.advance(1ms);
  ASSERT_TRUE(test_support::waitUntil([&] { return handedOver->has_value(); }));
  EXPECT_FALSE(**handedOver);
}

TEST_F(AppLinkChannelTest, ALaterStartHandsItsLinkToTheRunningProgram) {
  AppLinkChannel running;
  ASSERT_TRUE(running.listen(name_)) << running.errorString().toStdString();
  AppLinksService service;
  QObject::connect(&running, &AppLinkChannel::linkReceived, &service, &AppLinksService::deliver);
  QSignalSpy links(&service, &AppLinksService::linkReceived);
  QSignalSpy activations(&running, &AppLinkChannel::activationRequested);

  // The encoded slash in the token shows whether the link crosses the socket with its escaping
  // intact.
  const QUrl link(QStringLiteral("quelva://app.quelva.test/stores/s1/invites/i1?token=a%2Fb"));
  EXPECT_TRUE(runTask(AppLinkChannel::handOver(name_, link)));
  ASSERT_TRUE(test_support::waitUntil([&] { return links.size() == 1; }));
  EXPECT_EQ(links[0][0].toUrl(), link);

  // A start without a link only asks for the window.
  EXPECT_TRUE(runTask(AppLinkChannel::handOver(name_, std::nullopt)));
  // Two activations: one came with the link above, one from this start. The link count stays at 1.
  ASSERT_TRUE(test_support::waitUntil([&] { return activations.size() == 2; }));
  EXPECT_EQ(links.size(), 1);
}

TEST_F(AppLinkChannelTest, NobodyListeningMeansThisStartRuns) {
  EXPECT_FALSE(runTask(AppLinkChannel::handOver(name_, QUrl("quelva://app.quelva.test/x"), 500ms)));
}

TEST_F(AppLinkChannelTest, AStaleSocketFileIsReplaced) {
  // An ordinary file takes the name, so listen has to clear it before it can bind.
  QFile stale(name_);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  AppLinkChannel running;
  EXPECT_TRUE(running.listen(name_)) << running.errorString().toStdString();
  EXPECT_TRUE(runTask(AppLinkChannel::handOver(name_, std::nullopt)));
}

TEST_F(AppLinkChannelTest, ALiveProgramKeepsItsSocket) {
  AppLinkChannel running;
  ASSERT_TRUE(running.listen(name_));
  AppLinkChannel second;
  EXPECT_FALSE(second.listen(name_));
  // The refused second listen must also leave the first socket reachable, which this hand-over
  // proves.
  EXPECT_TRUE(runTask(AppLinkChannel::handOver(name_, std::nullopt)));
}

TEST_F(AppLinkChannelTest, AnOverlongHandOverIsDropped) {
  AppLinkChannel running;
  ASSERT_TRUE(running.listen(name_));
  QSignalSpy activations(&running, &AppLinkChannel::activationRequested);
  QLocalSocket socket;
  socket.connectToServer(name_);
  ASSERT_TRUE(socket.waitForConnected(2000));
  // Ten bytes over the limit and no newline, so no complete line ever arrives; the channel has to
  // hang up by itself.
  socket.write(QByteArray(AppLinkChannel::kMaxLineBytes + 10, 'a'));
  ASSERT_TRUE(test_support::waitUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(activations.size(), 0);
}

}  // namespace
}  // namespace ravureda
