/*
 * Sends made-up drag events to an upload zone and checks what comes out: the files handed to its
 * callbacks, its signals, the requests a fake server recorded and the snack bar a failure shows.
 * The fixture signs in, then makes the window and the upload holder that the zones work with. A
 * test fills in the options, makes its zone, drops files written to a temporary folder and then
 * lets the event loop run, since an upload finishes after the drop has returned.
 */
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/png_bytes.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::qv;
using test_support::pngBytes;

// A drag from the desktop over `zone` that ends with a drop, as Qt delivers
// it: nothing more after a refused enter.
bool dragAndDrop(QWidget* zone, const QMimeData& data) {
  const QPoint at = zone->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &move);
  if (!move.isAccepted()) return false;
  // True says that the drop was delivered, not that the zone accepted it or that an upload has
  // finished.
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &drop);
  return true;
}

class UploadZoneTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    quelva::setStoragePublicBaseUrl(QStringLiteral("https://cdn.example.dz/storage/"));
    screen = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en);
    holder = std::make_unique<UploadBloc>(qv().files());
    ASSERT_TRUE(files.isValid());
  }
  void TearDown() override {
    // The window goes first: it owns the zones as its children, and a zone was given a bare
    // pointer to the upload holder.
    screen.reset();
    holder.reset();
    FreshQuelvaTest::TearDown();
  }
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = files.filePath(name);
    // The file closes as the function returns, so its bytes are written out before a drag names
    // it.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }
  // Makes a zone that the window owns, so the tests do not delete it. Any `uploads` a test had set
  // is replaced with the fixture's holder.
  UploadZone* zone(UploadZone::Options options) {
    options.uploads = holder.get();
    auto* made = new UploadZone(new QLabel(QStringLiteral("Product media")),
                                [](bool) { return new QLabel(QStringLiteral("Drop here")); }, std::move(options),
                                &screen->window);
    // Placed by hand, as the window gets no layout here. dragAndDrop aims at the centre of this
    // rectangle, 199,149.
    made->setGeometry(0, 0, 400, 300);
    made->show();
    return made;
  }
  // The caller owns the result and keeps it until the drop is over, since the drag events hold a
  // bare pointer to it.
  static QMimeData* filesDrag(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
  }
  [[nodiscard]] QList<fake_platform::Request> uploads() const {
    // The cast lets this const method reach server(). Requests to other routes are left out of the
    // count.
    return const_cast<UploadZoneTest*>(this)->server().requests("POST", QStringLiteral("/v1/services/files"));
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  std::unique_ptr<UploadBloc> holder;
  QTemporaryDir files;
};

TEST_F(UploadZoneTest, DroppedFilesAreUploadedInOrderAndTheirUrlsReturned) {
  UploadZone::Options options;
  options.folder = QStringLiteral("uploads");
  options.compress = true;
  options.maxWidth = 800;
  QList<DroppedFile> handed;
  QStringList told;
  options.onFilesDropped = [&](QList<DroppedFile> dropped) -> QCoro::Task<void> {
    handed = dropped;
    co_return;
  };
  options.onUploaded = [&](QStringList urls) -> QCoro::Task<void> {
    told = urls;
    co_return;
  };
  UploadZone* target = zone(std::move(options));
  // Attached before the drop. wait() ends on a signal that arrives while it runs, so it counts on
  // the upload still being under way when the drop returns.
  QSignalSpy done(target, &UploadZone::uploaded);
  const std::unique_ptr<QMimeData> drag(filesDrag({writeFile(QStringLiteral("red.png"), pngBytes(Qt::red)),
                                                   writeFile(QStringLiteral("notes.txt"), "plain words"),
                                                   writeFile(QStringLiteral("blue.png"), pngBytes(Qt::blue))}));
  ASSERT_TRUE(dragAndDrop(target, *drag));
  ASSERT_TRUE(done.wait(10000));

  // Three files were dropped; notes.txt is left out before the callback hears of them.
  ASSERT_EQ(handed.size(), 2);
  // The lists compare in order, and onUploaded must have filled `told` by the time the signal has
  // ended the wait.
  EXPECT_EQ(told, (QStringList{QStringLiteral("https://cdn.example.dz/storage/uploads/red.png"),
                               QStringLiteral("https://cdn.example.dz/storage/uploads/blue.png")}));
  EXPECT_EQ(done.first().first().toStringList(), told);
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 2);
  // The line break after the number closes the match: a part holding 800 would not pass for 80.
  // The test sets no quality, so 80 comes from the defaults.
  EXPECT_TRUE(sent[0].body.contains("name=\"quality\"\r\n\r\n80\r\n"));
  EXPECT_TRUE(sent[0].body.contains("name=\"width\"\r\n\r\n800\r\n"));
  EXPECT_FALSE(sent[0].body.contains("name=\"height\""));
  EXPECT_TRUE(sent[0].body.contains(pngBytes(Qt::red)));
  EXPECT_FALSE(target->isUploading());
}

TEST_F(UploadZoneTest, OneFilePerDropKeepsTheFirstAndWithoutAutoUploadNothingIsSent) {
  UploadZone::Options options;
  options.allowMultiple = false;
  options.autoUpload = false;
  QList<DroppedFile> handed;
  options.onFilesDropped = [&](QList<DroppedFile> dropped) -> QCoro::Task<void> {
    handed = dropped;
    co_return;
  };
  UploadZone* target = zone(std::move(options));
  const std::unique_ptr<QMimeData> drag(filesDrag({writeFile(QStringLiteral("a.png"), pngBytes(Qt::red)),
                                                   writeFile(QStringLiteral("b.png"), pngBytes(Qt::green))}));
  ASSERT_TRUE(dragAndDrop(target, *drag));
  // With no upload there is no signal to wait for; one pass of the event loop lets a callback that
  // was put off run.
  QApplication::processEvents();
  ASSERT_EQ(handed.size(), 1);
  EXPECT_TRUE(handed[0].path.endsWith(QStringLiteral("a.png")));
  EXPECT_TRUE(uploads().isEmpty());
}

TEST_F(UploadZoneTest, ADisallowedDragIsRefused) {
  UploadZone::Options options;
  options.allowedMimeTypes = {QStringLiteral("image/jpeg")};
  UploadZone* target = zone(std::move(options));
  const std::unique_ptr<QMimeData> drag(filesDrag({writeFile(QStringLiteral("a.png"), pngBytes(Qt::red))}));
  // The PNG is refused before any drop is sent, and the zone must not be left in its dragging
  // state.
  EXPECT_FALSE(dragAndDrop(target, *drag));
  EXPECT_FALSE(target->isDragging());
}

TEST_F(UploadZoneTest, AFailedUploadStopsTheRestAndTellsTheMerchant) {
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"disk full"})")));
  bool told = false;
  UploadZone::Options options;
  options.onUploaded = [&](QStringList) -> QCoro::Task<void> {
    told = true;
    co_return;
  };
  UploadZone* target = zone(std::move(options));
  QSignalSpy failed(target, &UploadZone::uploadFailed);
  // Two files, so that stopping shows: one request is recorded instead of two.
  const std::unique_ptr<QMimeData> drag(filesDrag({writeFile(QStringLiteral("a.png"), pngBytes(Qt::red)),
                                                   writeFile(QStringLiteral("b.png"), pngBytes(Qt::green))}));
  ASSERT_TRUE(dragAndDrop(target, *drag));
  ASSERT_TRUE(failed.wait(10000));
  EXPECT_FALSE(told);
  EXPECT_EQ(uploads().size(), 1);
  SnackBarView* shown = SnackBarQueue::instance().current();
  ASSERT_NE(shown, nullptr);
  // The merchant reads a fixed sentence, not the server's "disk full".
  EXPECT_EQ(shown->findChild<QLabel*>(QStringLiteral("snackBarText"))->text(),
            QStringLiteral("The file could not be uploaded. Please try again."));
}

TEST_F(UploadZoneTest, ACancelledUploadEndsQuietly) {
  // Holds the reply back for five seconds, which leaves time to cancel while the request is open.
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::delayed(std::chrono::seconds(5)));
  UploadZone* target = zone({});
  QSignalSpy failed(target, &UploadZone::uploadFailed);
  QSignalSpy done(target, &UploadZone::uploaded);
  const std::unique_ptr<QMimeData> drag(filesDrag({writeFile(QStringLiteral("a.png"), pngBytes(Qt::red))}));
  ASSERT_TRUE(dragAndDrop(target, *drag));
  ASSERT_TRUE(QTest::qWaitFor([&] { return target->isUploading() && server().requests().size() > 0; }, 5000));
  target->cancelUpload();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !target->isUploading(); }, 5000));
  // A cancel counts as neither failure nor success: both spies, attached before the drop, stay
  // empty and no snack bar comes up.
  EXPECT_EQ(failed.count(), 0);
  EXPECT_EQ(done.count(), 0);
  EXPECT_EQ(SnackBarQueue::instance().current(), nullptr);
}

}  // namespace
}  // namespace ravureda
