/*
 * Runs the capture program as a process of its own and judges it from outside, by its exit code,
 * its standard error and the picture it leaves. The tests expect 0 for a picture written, 1 for a
 * capture that failed with a reason, and 2 for an argument refused. Each test writes into its own
 * temporary directory, so a picture found there comes from that test's runs.
 */
#include <QDir>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a test can see of a finished run; the error text is also printed when a check on the exit
// code or the message fails.
struct CaptureRun {
  int exitCode = -1;
  QString errors;
};

// Blocks until the program ends. The data directory is added here, so the callers pass just what
// their case is about.
CaptureRun runCapture(const QStringList& arguments) {
  QProcess process;
  process.setProgram(QStringLiteral(QUELVA_CAPTURE_SCREEN));
  process.setArguments(arguments + QStringList{QStringLiteral("--data"), QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data")});
  process.start();
  // The program bounds its own waits (--timeout); this only stops a hang.
  if (!process.waitForFinished(120000)) {
    process.kill();
    // kill() does not wait for the end, so this second wait lets the process go before its status
    // is read.
    process.waitForFinished();
  }
  // A crashed or killed process may still carry some exit code; -1 keeps it apart from the 0, 1
  // and 2 the tests expect.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardError())};
}

TEST(CaptureScreen, WritesAPictureOfARouteThatIsNotOneColour) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("store.png"));
  const CaptureRun run = runCapture({QStringLiteral("--route"), QStringLiteral("/stores/sto_atlas01"), QStringLiteral("--size"),
                                     QStringLiteral("640x400"), QStringLiteral("--locale"), QStringLiteral("en"),
                                     QStringLiteral("--out"), out, QStringLiteral("--timeout"), QStringLiteral("60")});
  ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
  const QImage shot(out);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), QSize(640, 400));
  QSet<QRgb> colours;
  // Every fourth pixel each way is enough: 160 by 100 samples of the 640x400 picture. A blank one
  // would give a single colour, and more than two are asked for.
  for (int y = 0; y < shot.height(); y += 4) {
    for (int x = 0; x < shot.width(); x += 4) colours.insert(shot.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 2);
}

TEST(CaptureScreen, ARouteThatDoesNotExistOrDoesNotLoadFailsWithTheReason) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("none.png"));
  const CaptureRun missing = runCapture({QStringLiteral("--route"), QStringLiteral("/no/such/screen"), QStringLiteral("--out"), out});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.errors.contains(QStringLiteral("no such route"))) << missing.errors.toStdString();
  const CaptureRun unknownStore =
      runCapture({QStringLiteral("--route"), QStringLiteral("/stores/sto_nowhere"), QStringLiteral("--out"), out});
  EXPECT_EQ(unknownStore.exitCode, 1);
  EXPECT_TRUE(unknownStore.errors.contains(QStringLiteral("loading the store"))) << unknownStore.errors.toStdString();
  // Both runs were given this path, so one check shows that neither failure left a picture behind.
  EXPECT_FALSE(QFile::exists(out));
}

TEST(CaptureScreen, PressesARowMenuAndItsEntryAndOpensTheStoreAsked) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("menu.png"));
  const QStringList orders{QStringLiteral("--route"), QStringLiteral("/stores/sto_sahel02/orders"), QStringLiteral("--out"), out};
  // The row stands before the colon and the menu entry after it; the run with 999 below names a
  // row alone.
  const CaptureRun entry = runCapture(orders + QStringList{QStringLiteral("--row-menu"), QStringLiteral("1:sendToYalidine")});
  EXPECT_EQ(entry.exitCode, 0) << entry.errors.toStdString();
  // Checked before the failing runs, which are given the same path. The picture stays there from
  // this run, so those are judged by exit code and message alone.
  EXPECT_TRUE(QFile::exists(out));
  const CaptureRun noEntry = runCapture(orders + QStringList{QStringLiteral("--row-menu"), QStringLiteral("1:noSuchEntry")});
  EXPECT_EQ(noEntry.exitCode, 1);
  EXPECT_TRUE(noEntry.errors.contains(QStringLiteral("the row menu has no entry noSuchEntry"))) << noEntry.errors.toStdString();
  const CaptureRun noRow = runCapture(orders + QStringList{QStringLiteral("--row-menu"), QStringLiteral("999")});
  EXPECT_EQ(noRow.exitCode, 1);
  EXPECT_TRUE(noRow.errors.contains(QStringLiteral("no row menu 999 on the screen"))) << noRow.errors.toStdString();
  // The route names no store, so the id in the error can only have come from --store.
  const CaptureRun store = runCapture({QStringLiteral("--store"), QStringLiteral("sto_nowhere"), QStringLiteral("--route"),
                                       QStringLiteral("/profile"), QStringLiteral("--out"), out});
  EXPECT_EQ(store.exitCode, 1);
  EXPECT_TRUE(store.errors.contains(QStringLiteral("loading the store sto_nowhere"))) << store.errors.toStdString();
}

// A button that pops up its own menu runs the menu's loop inside its click:
// the capture held there until its time ran out. Its menu and a submenu of
// it (the wilayas of the orders' filters) are pressed and drawn.
TEST(CaptureScreen, PressesAButtonsOwnMenuAndASubmenuOfItAndDrawsThem) {
  QTemporaryDir dir;
  // Both runs share the screen and the size, so their pictures should differ by the extra press
  // alone.
  const QStringList orders{QStringLiteral("--route"), QStringLiteral("/stores/sto_sahel02/orders"), QStringLiteral("--size"),
                           QStringLiteral("1024x700"), QStringLiteral("--timeout"), QStringLiteral("60")};
  const QString menuOnly = dir.filePath(QStringLiteral("menu.png"));
  const QString submenu = dir.filePath(QStringLiteral("submenu.png"));
  const CaptureRun menu = runCapture(orders + QStringList{QStringLiteral("--press"), QStringLiteral("smartFilterMenuButton"),
                                                          QStringLiteral("--out"), menuOnly});
  ASSERT_EQ(menu.exitCode, 0) << menu.errors.toStdString();
  // The names are parted by a comma: the button first, then the submenu's entry in the menu that
  // button opens.
  const CaptureRun both = runCapture(orders + QStringList{QStringLiteral("--press"),
                                                          QStringLiteral("smartFilterMenuButton,submenu_shippingState"),
                                                          QStringLiteral("--out"), submenu});
  ASSERT_EQ(both.exitCode, 0) << both.errors.toStdString();
  const QImage first(menuOnly);
  const QImage second(submenu);
  // Both pictures must have loaded before they are compared: a null image differs from a real one
  // and would pass for a drawn submenu.
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(first, second) << "the submenu is not drawn";
}

TEST(CaptureScreen, StartsTheDoubleOnThePortAsked) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("port.png"));
  // A port that another program holds: the double cannot listen there.
  QTcpServer holder;
  // Without a port given, the system picks a free one, which serverPort() then tells. The holder
  // has to keep listening until the run is over.
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost));
  const QStringList route{QStringLiteral("--route"), QStringLiteral("/stores/sto_atlas01"), QStringLiteral("--out"), out};
  const CaptureRun taken = runCapture(route + QStringList{QStringLiteral("--port"), QString::number(holder.serverPort())});
  EXPECT_EQ(taken.exitCode, 1);
  EXPECT_TRUE(taken.errors.contains(QStringLiteral("the test double did not start"))) << taken.errors.toStdString();
  EXPECT_FALSE(QFile::exists(out));
  // 0 and 65536 lie just outside the range at either end, and "eighty" is no number. They are
  // refused as arguments, with 2, where the taken port above is valid and fails later, with 1.
  for (const char* bad : {"0", "65536", "eighty"}) {
    const CaptureRun refused = runCapture(route + QStringList{QStringLiteral("--port"), QString::fromLatin1(bad)});
    EXPECT_EQ(refused.exitCode, 2) << bad;
    EXPECT_TRUE(refused.errors.contains(QStringLiteral("--port must be a port from 1 to 65535"))) << bad;
  }
}

}  // namespace
