/*
 * Tests choosing files for a field at three levels: the free functions for layout, texts and file
 * types, the MediaPickerController on its own, and the whole dialog worked through its window.
 * Picked, dropped, gallery and edited pictures pass through the controller, which uploads them and
 * keeps the uploaded and selected lists; the tests compare those lists with the requests the fake
 * server received and with the notices given. In the dialog tests, the picked files, the editor
 * and the choice of storage must be set before show(), which copies them into the picker's
 * services.
 */
#include "quelva_ravureda/src/media/utils/show_media_picker.h"

#include "quelva/core/http_client.h"
#include "quelva/files/file_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/media/controllers/media_picker_controller.h"
#include "quelva_ravureda/src/media/views/media_browser_view.h"
#include "quelva_ravureda/src/media/widgets/media_picker_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/quelva_ravureda/media/media_test_fixture.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"
#include "tests/support/clock_steps.h"
#include "tests/support/window_click.h"
#include "timing/test_clock.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QImage>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace ravureda {
namespace {

using quelva::FileObject;
using quelva::qv;
using test_support::runTask;
using test_support::waitUntil;
using namespace std::chrono_literals;

// The shorter side decides, whichever way the window is turned, and exactly 600 is no longer
// compact. A height of 500 is used in full, while larger ones give four fifths: 700 x 0.8 = 560
// and 1000 x 0.8 = 800.
TEST(MediaPickerLayoutTest, SheetBelow600OfTheShorterSideAndItsHeight) {
  EXPECT_TRUE(mediaPickerIsCompact({599, 1000}));
  EXPECT_TRUE(mediaPickerIsCompact({1000, 599.9}));
  EXPECT_FALSE(mediaPickerIsCompact({600, 600}));
  EXPECT_EQ(mediaPickerSheetHeight(500), 500);
  EXPECT_EQ(mediaPickerSheetHeight(700), 560);
  EXPECT_EQ(mediaPickerSheetHeight(1000), 800);
}

// These texts differ from those of mediaSizeText: plain bytes have no decimal, and GB is the last
// unit, so 1024 to the fourth power reads 1024.0 GB and not 1.0 TB.
TEST(MediaPickerTextsTest, SizesOfTheUploadTab) {
  common_views_test::CommonViewsWindow english(AppLocale::en);
  EXPECT_EQ(mediaPickerSizeText(0), "0 B");
  EXPECT_EQ(mediaPickerSizeText(1023), "1023 B");
  EXPECT_EQ(mediaPickerSizeText(1024), "1.0 KB");
  EXPECT_EQ(mediaPickerSizeText(1536), "1.5 KB");
  EXPECT_EQ(mediaPickerSizeText(1099511627776LL), "1024.0 GB");
  EXPECT_EQ(mediaPickerSizeText(std::nullopt), "Unknown size");
}

// The allowed extensions, where no value admits every type, with the kind of file dialog and the
// drop formats that must follow from them, in order.
struct MediaTypeCase {
  const char* name;
  std::optional<QStringList> allowed;
  MediaPickerFileKind kind;
  QStringList dropTypes;
};

class MediaPickerTypesTest : public ::testing::TestWithParam<MediaTypeCase> {};

// Extensions, not substrings: "webm" no longer admits WebP, and "jpg" takes JPEG.
TEST_P(MediaPickerTypesTest, TheDialogKindAndTheDropFormats) {
  EXPECT_EQ(mediaPickerFileKind(GetParam().allowed), GetParam().kind);
  EXPECT_EQ(mediaPickerDropTypes(GetParam().allowed), GetParam().dropTypes);
}

// A PDF among picture types leaves the dialog kind at image, and "JPG" matches whatever its case.
// Drops know only the five formats of the first case, so mp4 and mov yield none, and of the audio
// list only webm has a counterpart.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaPickerTypesTest,
    ::testing::Values(
        MediaTypeCase{"Any", std::nullopt, MediaPickerFileKind::any,
                      {"image/png", "image/jpeg", "image/gif", "image/webp", "video/webm"}},
        MediaTypeCase{"PicturesAndPdf", QStringList{"jpg", "jpeg", "png", "gif", "webp", "pdf"}, MediaPickerFileKind::image,
                      {"image/png", "image/jpeg", "image/gif", "image/webp"}},
        MediaTypeCase{"JpgAlone", QStringList{"JPG"}, MediaPickerFileKind::image, {"image/jpeg"}},
        MediaTypeCase{"Audio", QStringList{"mp3", "wav", "m4a", "ogg", "webm", "aac"}, MediaPickerFileKind::custom,
                      {"video/webm"}},
        MediaTypeCase{"Videos", QStringList{"mp4", "mov"}, MediaPickerFileKind::video, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A name without a dot counts as its own extension, so README passes where "readme" is allowed.
// Case is ignored and jpg and jpeg stand for each other, but webp does not pass for webm although
// the two look alike.
TEST(MediaPickerTypesTest, ExtensionsUseTheLastDotAndTheDropIsCheckedByExtension) {
  EXPECT_TRUE(mediaExtensionAllowed(mediaFileExtension("Photo.Final.JPG"), QStringList{"jpg"}));
  EXPECT_TRUE(mediaExtensionAllowed(mediaFileExtension("README"), QStringList{"readme"}));
  EXPECT_TRUE(mediaExtensionAllowed(mediaFileExtension("a.jpeg"), QStringList{"jpg"}));
  EXPECT_FALSE(mediaExtensionAllowed(mediaFileExtension("a.webp"), QStringList{"webm"}));
  QMimeData webp;
  webp.setData("image/webp", "RIFF");
  EXPECT_FALSE(mediaPickerAcceptsDrag(webp, QStringList{"mp3", "webm"}));
  QMimeData png;
  png.setData("image/png", "png");
  EXPECT_TRUE(mediaPickerAcceptsDrag(png, QStringList{"jpg", "png"}));
  QMimeData link;
  // A dragged text is let in without looking at its extension: the address ends in .png while only
  // jpg is allowed.
  link.setText("https://example.dz/a.png");
  EXPECT_TRUE(mediaPickerAcceptsDrag(link, QStringList{"jpg"}));

  FileObject file;
  file.name = "a.png";
  file.path = "uploads/a.png";
  // The caller owns the returned data, hence the unique_ptr. The file's address is offered both as
  // text and as a URL, so a target that reads either one gets it.
  std::unique_ptr<QMimeData> out(mediaPickerDragData(file));
  EXPECT_EQ(out->text(), file.url());
  EXPECT_EQ(out->urls(), QList<QUrl>{QUrl(file.url())});
}

// The icon follows the extension whatever its case. Extensions outside the known groups, such as
// xlsx, and names without a dot fall back to the plain file icon.
TEST(MediaPickerTypesTest, AnUploadedFileIsDrawnWithTheIconOfItsExtension) {
  const struct {
    const char* name;
    LineIcon icon;
  } cases[] = {{"Photo.HEIC", LineIcon::image},    {"clip.mov", LineIcon::video},     {"voice.m4a", LineIcon::audio},
               {"Invoice.PDF", LineIcon::document}, {"notes.txt", LineIcon::document}, {"sheet.xlsx", LineIcon::file},
               {"README", LineIcon::file}};
  for (const auto& c : cases) {
    FileObject file;
    file.name = QString::fromUtf8(c.name);
    EXPECT_EQ(mediaPickerTypeIcon(file), c.icon) << c.name;
  }
}

// Runs the controller without a window. Notices are gathered as text marked "ok: " or "error: ",
// so a single comparison covers both the outcome and the wording.
class MediaPickerTest : public media_test::MediaTest {
 protected:
  void TearDown() override {
    // The controller was built on the file service, so it goes before the base class takes down
    // what it set up.
    picker.reset();
    MediaTest::TearDown();
  }
  // Makes a new controller in place of the last one. A reference returned by an earlier call is
  // dead after this, whereas the notices gathered so far are kept.
  MediaPickerController& open(MediaPickerOptions options, QString folder = QStringLiteral("uploads")) {
    picker = std::make_unique<MediaPickerController>(qv().files(), std::move(folder), std::move(options));
    // No context object is given, so the connection lasts as long as the controller that sends the
    // signal, and that one is destroyed before the fixture.
    QObject::connect(picker.get(), &MediaPickerController::notice, [this](const MediaPickerNotice& n) {
      notices.append((n.failure ? "error: " : "ok: ") + n.text);
    });
    return *picker;
  }
  // A file known only by its path: the name is what follows the last slash, and size, date and
  // type keep their defaults.
  static FileObject named(const QString& path) {
    FileObject file;
    file.name = path.section(u'/', -1);
    file.path = path;
    return file;
  }
  QStringList paths(const QList<FileObject>& files) const {
    QStringList out;
    for (const FileObject& f : files) out.append(f.path);
    return out;
  }
  std::unique_ptr<MediaPickerController> picker;
  QStringList notices;
};

TEST_F(MediaPickerTest, BrowseReportsAreFilteredAndSingleSelectionKeepsTheLast) {
  MediaPickerOptions single;
  single.allowedFileTypes = QStringList{"jpg", "png"};
  MediaPickerController& one = open(single);
  // c.pdf is filtered out first and the last of the rest is kept, so b.jpeg is selected, jpeg
  // being admitted by "jpg". Were the last file taken before filtering, nothing would be left.
  one.handleFilesSelected({named("a.png"), named("b.jpeg"), named("c.pdf")});
  EXPECT_EQ(paths(one.state().selectedFiles), QStringList{"b.jpeg"});
  // In single selection a report with no allowed file in it clears the earlier choice.
  one.handleFilesSelected({named("c.pdf")});
  EXPECT_TRUE(one.state().selectedFiles.isEmpty());

  MediaPickerOptions multiple = single;
  multiple.allowMultiSelect = true;
  MediaPickerController& many = open(multiple);
  many.handleFilesSelected({named("a.png"), named("b.pdf")});
  EXPECT_EQ(paths(many.state().selectedFiles), QStringList{"a.png"});
  // With multiple selection an empty report changes nothing: a.png stays chosen.
  many.handleFilesSelected({});
  EXPECT_EQ(paths(many.state().selectedFiles), QStringList{"a.png"});
}

// With the clock frozen both drops happen at the same instant. A name made from the time alone
// would come out twice, and the second upload would take the place of the first, since a file
// stored under the same path replaces the old one.
TEST_F(MediaPickerTest, TwoDropsInOneMillisecondKeepTwoFiles) {
  timing::TestClock frozen;
  MediaPickerOptions options;
  options.allowMultiSelect = true;
  MediaPickerController& holder = open(options);
  auto first = holder.uploadDropped(test_support::pngBytes(Qt::red), QStringLiteral("png"));
  auto second = holder.uploadDropped(test_support::pngBytes(Qt::blue), QStringLiteral("png"));
  // Both uploads count as running before either is awaited, which shows that a drop does not wait
  // for the one before it.
  EXPECT_EQ(holder.state().uploadsRunning, 2);
  ASSERT_TRUE(waitUntil([&] { return first.isReady() && second.isReady(); }));
  ASSERT_EQ(holder.state().uploadedFiles.size(), 2);
  EXPECT_NE(holder.state().uploadedFiles[0].path, holder.state().uploadedFiles[1].path);
  EXPECT_EQ(holder.state().selectedFiles.size(), 2);
  EXPECT_FALSE(holder.state().isUploading());
  // Counted on the server as well, because two entries in the controller's list would not prove
  // that two separate objects were stored.
  int stored = 0;
  for (const auto& object : server().collection(QStringLiteral("storage_objects")))
    if (QString::fromStdString(object.value("path", "")).startsWith("uploads/dropped_image_")) ++stored;
  EXPECT_EQ(stored, 2);
}

TEST_F(MediaPickerTest, ReplacingTheOriginalUploadsFirstAndAFailureKeepsIt) {
  MediaPickerController& holder = open({});
  const QByteArray old = test_support::pngBytes(Qt::red);
  const QByteArray edited = test_support::pngBytes(Qt::green, {6, 6});
  runTask(holder.uploadPicked({{"shoe.png", old.size(), old}}));
  ASSERT_EQ(holder.state().uploadedFiles.size(), 1);
  const FileObject original = holder.state().uploadedFiles[0];
  // The trailing 1 limits the failure to a single request, so the first saveEdited below fails and
  // the same call made again goes through.
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  // The last argument asks for the original to be replaced. The new picture is uploaded before
  // anything is deleted, so when the upload fails the original is still stored and still listed.
  runTask(holder.saveEdited(original, edited, true));
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/services/files")).isEmpty());
  EXPECT_EQ(holder.state().uploadedFiles, QList<FileObject>{original});
  EXPECT_TRUE(notices.last().startsWith("error: Failed to save edited image: ")) << notices.last().toStdString();
  EXPECT_EQ(server().collection(QStringLiteral("storage_objects")).size(), 23u);  // 22 samples and the shoe

  // Stored under the same path, the new file has taken the old one's place.
  runTask(holder.saveEdited(original, edited, true));
  // A DELETE here would remove the new picture, which now lives under the very path the old one
  // had. The changed size is what proves the replacement.
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/services/files")).isEmpty());
  EXPECT_EQ(holder.state().uploadedFiles.size(), 1);
  EXPECT_EQ(holder.state().uploadedFiles[0].size, edited.size());
  EXPECT_EQ(paths(holder.state().selectedFiles), QStringList{"uploads/shoe.png"});
  EXPECT_EQ(notices.last(), "ok: Image replaced successfully");

  // From another folder, the old file goes once the new one is stored.
  runTask(holder.uploadPicked({{"b.png", old.size(), old}}));
  FileObject elsewhere = named("avatars/b.png");
  // Gives the delete an object to remove. The edited picture is stored in the picker's own folder,
  // uploads/, so the old file under avatars/ is not overwritten and has to be deleted by its path,
  // whose slash is sent as %2F.
  server().putRecord(QStringLiteral("storage_objects"), {{"id", "avatars/b.png"}, {"path", "avatars/b.png"}, {"contentType", "image/png"}});
  runTask(holder.saveEdited(elsewhere, edited, true));
  EXPECT_EQ(server().lastRequest("DELETE", QStringLiteral("/v1/services/files"))->rawQuery, "path=avatars%2Fb.png");
}

// Three files and three outcomes: a.png meets the one failing answer and is told, the empty file
// is passed over without a notice, and b.png is uploaded and selected. Only the failure is told,
// hence the single notice.
TEST_F(MediaPickerTest, PickedFilesGoOneAfterAnotherAndAFailureTellsAndGoesOn) {
  MediaPickerOptions options;
  options.allowMultiSelect = true;
  // A bound with a fraction shows how it is sent: the width field in the request reads 800, cut
  // off and not rounded to 801. The quality of 80 goes along although this test sets none.
  options.maxWidth = 800.7;
  MediaPickerController& holder = open(options);
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  const QByteArray a = test_support::pngBytes(Qt::red);
  const QByteArray b = test_support::pngBytes(Qt::blue);
  runTask(holder.uploadPicked({{"a.png", a.size(), a}, {"empty.png", 0, {}}, {"b.png", b.size(), b}}));
  EXPECT_EQ(paths(holder.state().uploadedFiles), QStringList{"uploads/b.png"});
  EXPECT_EQ(paths(holder.state().selectedFiles), QStringList{"uploads/b.png"});
  EXPECT_TRUE(holder.state().uploadProgress.isEmpty());
  EXPECT_FALSE(holder.state().isUploading());
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].startsWith("error: Failed to upload a.png: "));
  const QByteArray body = server().lastRequest("POST", QStringLiteral("/v1/services/files"))->body;
  EXPECT_TRUE(body.contains("name=\"width\"\r\n\r\n800\r\n"));
  EXPECT_TRUE(body.contains("name=\"quality\"\r\n\r\n80\r\n"));
}

// Files as phones, cameras and mistakes make them, picked for an image field:
// a picture is stored and shown upright at its size from its address; the
// rest is told with the refusal's text and nothing reaches the upload route.
TEST_F(MediaPickerTest, PickedFilesThatAreNoReadablePictureAreRefusedUnsentAndPicturesShowUpright) {
  // The base address is shared by the whole process. The guard puts it back on every way out,
  // including the early return of a failed ASSERT, so that later tests do not load from this
  // server.
  const QString storageBefore = quelva::storagePublicBaseUrl();
  quelva::setStoragePublicBaseUrl(hostUrl() + QStringLiteral("/storage/"));
  const auto restore = qScopeGuard([&] { quelva::setStoragePublicBaseUrl(storageBefore); });
  MediaPickerOptions options;
  options.allowedFileTypes = QStringList{"jpg", "jpeg", "png", "gif", "webp"};
  MediaPickerController& holder = open(options);
  for (const test_support::PictureFileCase& c : test_support::pictureFileCases()) {
    const QString name = QString::fromLatin1(c.name);
    // The server's requests add up over the loop, so each case is measured against the count taken
    // just before it.
    const qsizetype sent = server().requests("POST", QStringLiteral("/v1/services/files")).size();
    notices.clear();
    runTask(holder.uploadPicked({{name, c.bytes.size(), c.bytes}}));
    const qsizetype after = server().requests("POST", QStringLiteral("/v1/services/files")).size();
    // An invalid size marks a case that is no readable picture. It must bring exactly one error
    // with the refusal text and no upload request; each other case must bring one request and no
    // notice.
    if (!c.shown.isValid()) {
      EXPECT_EQ(after, sent) << c.name;
      ASSERT_EQ(notices.size(), 1) << c.name;
      EXPECT_TRUE(notices[0].startsWith("error: ")) << c.name;
      EXPECT_TRUE(notices[0].contains(pictureUnreadableText())) << notices[0].toStdString();
      continue;
    }
    EXPECT_EQ(after, sent + 1) << c.name;
    EXPECT_TRUE(notices.isEmpty()) << c.name;
    ASSERT_FALSE(holder.state().selectedFiles.isEmpty()) << c.name;
    const FileObject record = holder.state().selectedFiles.last();
    ASSERT_EQ(record.name, name);
    // What the picker's tile and the field show: the stored file by its address.
    const QImage shown = runTask(NetworkImageCache::instance().load(QUrl(record.url())));
    ASSERT_EQ(shown.size(), c.shown) << c.name;
    EXPECT_EQ(test_support::quartersMismatch(shown, c.quarters), QString()) << c.name;
  }
}

// The picture inside the first upload request's body of these bytes' kind.
QImage mediaUploadedImage(const QByteArray& body, const QByteArray& start, const QByteArray& end) {
  // The picture lies among the other fields of a multipart body, so it is cut out between its
  // markers: the first start marker and the last end marker. The cut includes the end marker: from
  // 100 to 500 with a marker of two bytes takes 402 bytes. If a marker is not found the result is
  // a null image, whose size matches no expected one.
  const qsizetype from = body.indexOf(start);
  const qsizetype to = body.lastIndexOf(end);
  if (from < 0 || to < from) return {};
  return QImage::fromData(body.mid(from, to + end.size() - from));
}

// A plain picture of the given size encoded as JPEG, for the cases where the bytes have to be of
// that format.
QByteArray mediaJpegBytes(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 95);
  return bytes;
}

// The co_return is never reached, but it makes this function a coroutine. The exception is thereby
// kept in the task and thrown where the task is awaited, as with a dialog that fails while
// opening, and not at the call itself.
QCoro::Task<QList<quelva::QuelvaUploadFile>> mediaDialogUnavailable() {
  throw std::runtime_error("no file dialog");
  QList<quelva::QuelvaUploadFile> none;
  co_return none;
}

// The file dialog cannot open: the gallery's pictures go instead, scaled down
// to the bounds (a smaller one as it is), selected and told as one batch.
TEST_F(MediaPickerTest, WithoutTheFileDialogTheGalleryUploadsScaledPicturesAsOneBatch) {
  MediaPickerOptions options;
  options.allowMultiSelect = true;
  options.maxWidth = 100;
  MediaPickerController& holder = open(options);
  // One picture beyond the width limit of 100 and one within it. The first must be scaled from 400
  // x 200 to 100 x 50, keeping its proportions, and the second must go up with its bytes
  // unchanged. Its folder, Pictures/, is dropped from the stored path.
  const QByteArray wide = mediaJpegBytes({400, 200});
  const QByteArray small = test_support::pngBytes(Qt::red, {60, 40});
  MediaPickerController::FilePick gallery = [wide, small]() -> QCoro::Task<QList<quelva::QuelvaUploadFile>> {
    QList<quelva::QuelvaUploadFile> images{{"a.jpg", wide.size(), wide}, {"Pictures/b.png", small.size(), small}};
    co_return images;
  };
  runTask(holder.pickAndUpload(mediaDialogUnavailable, gallery));
  EXPECT_EQ(paths(holder.state().uploadedFiles), (QStringList{"uploads/a.jpg", "uploads/b.png"}));
  EXPECT_EQ(paths(holder.state().selectedFiles), (QStringList{"uploads/a.jpg", "uploads/b.png"}));
  EXPECT_EQ(notices, QStringList{"ok: 2 images uploaded successfully"});
  EXPECT_TRUE(holder.state().uploadProgress.isEmpty());
  EXPECT_FALSE(holder.state().isUploading());
  const QList<fake_platform::Request> uploads = server().requests("POST", QStringLiteral("/v1/services/files"));
  ASSERT_EQ(uploads.size(), 2);
  EXPECT_EQ(mediaUploadedImage(uploads[0].body, "\xFF\xD8\xFF", "\xFF\xD9").size(), QSize(100, 50));
  EXPECT_TRUE(uploads[0].body.contains("name=\"quality\"\r\n\r\n80\r\n"));
  EXPECT_TRUE(uploads[1].body.contains(small));

  // One picture in single selection: alone selected, told by its name, and
  // a picture without a name gets one of its own.
  timing::TestClock frozen;
  // From here on the first controller is destroyed and holder must not be used. The notices of
  // both controllers share one list, so the check below looks only at the last one.
  MediaPickerController& single = open({});
  MediaPickerController::FilePick unnamed = [small]() -> QCoro::Task<QList<quelva::QuelvaUploadFile>> {
    QList<quelva::QuelvaUploadFile> images{{"", small.size(), small}};
    co_return images;
  };
  runTask(single.pickAndUpload(mediaDialogUnavailable, unnamed));
  // Dividing by one millisecond gives the plain count that goes into the name. Because the clock
  // stands still, the time read after the upload is the one the controller saw during it.
  const qint64 now = frozen.wallNow().time_since_epoch() / std::chrono::milliseconds(1);
  const QString name = QStringLiteral("gallery_%1.jpg").arg(now);
  EXPECT_EQ(paths(single.state().selectedFiles), QStringList{"uploads/" + name});
  EXPECT_EQ(notices.last(), "ok: " + name + " uploaded successfully");
}

// A failed gallery upload ends the batch: nothing more is sent and what was
// uploaded before it stays listed but unselected.
TEST_F(MediaPickerTest, AFailedGalleryUploadEndsTheBatchUnselected) {
  MediaPickerOptions options;
  options.allowMultiSelect = true;
  MediaPickerController& holder = open(options);
  const QByteArray picture = test_support::pngBytes(Qt::blue, {8, 8});
  MediaPickerController::FilePick gallery = [picture]() -> QCoro::Task<QList<quelva::QuelvaUploadFile>> {
    QList<quelva::QuelvaUploadFile> images{
        {"a.png", picture.size(), picture}, {"b.png", picture.size(), picture}, {"c.png", picture.size(), picture}};
    co_return images;
  };
  runTask(holder.uploadGallery({{"first.png", picture.size(), picture}}));
  // An uploaded picture is selected at once, so this toggle takes it out again. With an empty
  // selection at the start, anything selected at the end must have come from the failed batch.
  holder.toggleFileSelection(holder.state().uploadedFiles[0]);
  ASSERT_TRUE(holder.state().selectedFiles.isEmpty());
  // Only the next request fails; b.png and c.png would succeed if they were sent. A total of two
  // requests, first.png and a.png, therefore proves that the batch stopped and not that the rest
  // failed as well.
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  runTask(holder.pickAndUpload(mediaDialogUnavailable, gallery));
  EXPECT_TRUE(notices.last().startsWith("error: Failed to upload image: ")) << notices.last().toStdString();
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/services/files")).size(), 2);
  EXPECT_EQ(paths(holder.state().uploadedFiles), QStringList{"uploads/first.png"});
  EXPECT_TRUE(holder.state().selectedFiles.isEmpty());
  EXPECT_FALSE(holder.state().isUploading());
}

// Opens the real picker over a window and keeps its answer, while the file dialog and, where a
// test sets one, the picture editor are replaced by functions that answer at once. Three PDFs lie
// in uploads/ for the browse tab.
class MediaPickerDialogTest : public MediaPickerTest {
 protected:
  void SetUp() override {
    MediaPickerTest::SetUp();
    storeObjects({"uploads/a.pdf", "uploads/b.pdf", "uploads/c.pdf"}, "application/pdf");
  }
  // Starts the picker and returns once its dialog exists; it does not wait for an answer. Set
  // pickedFiles, editImage and handFiles before the call, as later changes do not reach a picker
  // that is already open.
  void show(QSize size, MediaPickerOptions options) {
    screen = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, size);
    MediaPickerServices services = defaultMediaPickerServices();
    if (handFiles) services.files = &qv().files();
    if (editImage) services.editImage = editImage;
    // The counter is shared, so copies of this function go on with the same numbering. Without
    // files set by the test, each pick makes one small picture: dot.png first, then dot_2.png,
    // dot_3.png and so on.
    services.pickFiles = [picks = std::make_shared<int>(0), chosen = pickedFiles](
                             QWidget*, MediaPickerFileKind kind, QStringList,
                             bool) -> QCoro::Task<QList<quelva::QuelvaUploadFile>> {
      if (chosen) co_return *chosen;
      // Each pick after the first names its file apart: "dot_2.png", ...
      const int pick = ++*picks;
      QImage dot(8, 8, QImage::Format_RGB32);
      dot.fill(Qt::darkCyan);
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      dot.save(&buffer, "PNG");
      // The name tells which kind of dialog the picker asked for: "dot" only if it asked for
      // pictures, and "any" otherwise.
      const QString stem = kind == MediaPickerFileKind::image ? QStringLiteral("dot") : QStringLiteral("any");
      const QString name = pick == 1 ? stem + ".png" : QStringLiteral("%1_%2.png").arg(stem).arg(pick);
      QList<quelva::QuelvaUploadFile> picked{{name, png.size(), png}};
      co_return picked;
    };
    // Two levels of optional: the outer one is filled when the picker has closed, and the inner
    // one holds the chosen files or nothing if it was cancelled.
    result = std::make_shared<std::optional<std::optional<QList<FileObject>>>>();
    // The lambda captures nothing and takes what it needs as parameters. Parameters are kept in
    // the coroutine's own frame, whereas captures would stay in this temporary lambda, which is
    // gone after the statement while the coroutine still waits for the picker.
    run = std::make_unique<QCoro::Task<void>>(
        [](QWidget* context, MediaPickerOptions o, MediaPickerServices s,
           std::shared_ptr<std::optional<std::optional<QList<FileObject>>>> out) -> QCoro::Task<void> {
          auto chosen = co_await showMediaPicker(context, QStringLiteral("uploads"), o, s);
          *out = chosen;
        }(&screen->window, std::move(options), std::move(services), result));
    // The picker opens asynchronously, so the dialog is looked up until it is there. The pointer
    // is not owned by the fixture; the dialog belongs to the window.
    ASSERT_TRUE(waitUntil([&] { return (dialog = screen->window.findChild<MediaPickerDialog*>()) != nullptr; }));
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window, and the dialog in it, go while the task that waits for the dialog still exists.
    // Then the task goes, and the base class comes last, as it takes down the file service behind
    // both.
    screen.reset();
    run.reset();
    MediaPickerTest::TearDown();
  }
  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  std::unique_ptr<QCoro::Task<void>> run;
  std::shared_ptr<std::optional<std::optional<QList<FileObject>>>> result;
  MediaPickerDialog* dialog = nullptr;
  // Gets the picture's bytes and gives back the edited bytes, or nothing if no edit was made. When
  // left empty, the default editor stays in the services.
  std::function<QCoro::Task<std::optional<QByteArray>>(QWidget*, QByteArray)> editImage;
  // Whether the picker is handed the file service directly. When false, it has to find the storage
  // installed in the native facilities.
  bool handFiles = true;
  // What the file dialog gives; none: a small picture of its own each time.
  std::optional<QList<quelva::QuelvaUploadFile>> pickedFiles;
};

// Files as phones, cameras and mistakes make them, chosen at once in the
// picker's window: what is no readable picture is refused with the text, the
// rest is listed, and each one's Edit hands the editor the picture upright
// at its size.
TEST_F(MediaPickerDialogTest, PictureFilesAreRefusedOrEditedUprightThroughTheWindow) {
  const QString storageBefore = quelva::storagePublicBaseUrl();
  quelva::setStoragePublicBaseUrl(hostUrl() + QStringLiteral("/storage/"));
  const auto restore = qScopeGuard([storageBefore] { quelva::setStoragePublicBaseUrl(storageBefore); });
  const std::vector<test_support::PictureFileCase> cases = test_support::pictureFileCases();
  QList<quelva::QuelvaUploadFile> picked;
  for (const test_support::PictureFileCase& c : cases) picked.append({QString::fromLatin1(c.name), c.bytes.size(), c.bytes});
  // Must be set before show(), which copies it into the function that plays the file dialog.
  pickedFiles = picked;
  QImage handed;
  // Notes the picture it was handed and returns nothing, so that no edit is made and no further
  // upload follows from opening it.
  editImage = [&handed](QWidget*, QByteArray bytes) -> QCoro::Task<std::optional<QByteArray>> {
    handed = QImage::fromData(bytes);
    co_return std::nullopt;
  };
  MediaPickerOptions options;
  options.allowMultiSelect = true;
  options.allowedFileTypes = QStringList{"jpg", "jpeg", "png", "gif", "webp"};
  show({1000, 700}, options);
  auto* holder = screen->window.findChild<MediaPickerController*>();
  ASSERT_NE(holder, nullptr);
  QObject::connect(holder, &MediaPickerController::notice, &screen->window,
                   [this](const MediaPickerNotice& n) { notices.append((n.failure ? "error: " : "ok: ") + n.text); });
  test_support::clickThroughWindow(screen->window.findChild<QPushButton*>("mediaPickerUpload"));
  // All the files go up in this one wait, so it is given a full minute.
  ASSERT_TRUE(waitUntil([&] { return !holder->state().isUploading() && holder->state().uploadProgress.isEmpty(); }, 60s));
  for (const test_support::PictureFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name);
    const auto listed = std::find_if(holder->state().uploadedFiles.cbegin(), holder->state().uploadedFiles.cend(),
                                     [&](const FileObject& file) { return file.name == name; });
    if (!c.shown.isValid()) {
      EXPECT_EQ(listed, holder->state().uploadedFiles.cend());
      // Several files were picked together and their notices are mixed, so the refusal is found by
      // the file's name along with the text and not by its place in the list.
      EXPECT_TRUE(std::any_of(notices.cbegin(), notices.cend(), [&](const QString& notice) {
        return notice.startsWith("error: ") && notice.contains(name) && notice.contains(pictureUnreadableText());
      })) << notices.join(u'\n').toStdString();
      continue;
    }
    ASSERT_NE(listed, holder->state().uploadedFiles.cend());
    // The file's row as drawn now (rows are drawn again on every change).
    QToolButton* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      for (QWidget* row : screen->window.findChildren<QWidget*>(QStringLiteral("mediaPickerFile")))
        if (row->isVisible() && row->property("path").toString() == listed->path)
          edit = row->findChild<QToolButton*>(QStringLiteral("mediaPickerEdit"));
      return edit != nullptr;
    }));
    // Emptied before each click, or the picture of the previous file would end the wait at once
    // and be checked in place of this one.
    handed = QImage();
    ASSERT_TRUE(test_support::clickReaches(edit));
    ASSERT_TRUE(waitUntil([&] { return !handed.isNull(); }, 30s));
    EXPECT_EQ(handed.size(), c.shown);
    EXPECT_EQ(test_support::quartersMismatch(handed, c.quarters), QString());
  }
  const auto sent = server().requests("POST", QStringLiteral("/v1/services/files"));
  // One request for each listed file: the refused ones were never sent, and opening the editor
  // without an edit sent nothing more.
  EXPECT_EQ(sent.size(), holder->state().uploadedFiles.size());
}

// A picker handed no files lists the installed file storage; with none
// installed either it does not open and nothing is chosen.
TEST_F(MediaPickerDialogTest, UnhandedItListsTheInstalledStorageAndWithoutOneDoesNotOpen) {
  // The facilities are shared by the whole process, so the earlier ones are put back when the test
  // ends, however it ends.
  const NativeFacilities before = nativeFacilities();
  const auto restore = qScopeGuard([&] { setNativeFacilities(before); });
  NativeFacilities without = before;
  without.files = nullptr;
  setNativeFacilities(without);
  {
    // This window lives only inside the block, so it is gone before show() opens a picker in a
    // window of its own.
    common_views_test::CommonViewsWindow bare(AppLocale::en, QSize(1000, 700));
    const std::optional<QList<FileObject>> nothing =
        runTask(showMediaPicker(&bare.window, QStringLiteral("uploads"), {}, defaultMediaPickerServices()));
    EXPECT_FALSE(nothing.has_value());
    EXPECT_EQ(bare.window.findChild<MediaPickerDialog*>(), nullptr);
  }
  NativeFacilities installed = before;
  installed.files = &qv().files();
  setNativeFacilities(installed);
  // Now the services come without files, and the three entries below can only have been listed
  // through the facilities just installed.
  handFiles = false;
  show({1000, 700}, {});
  // Tab 0 browses the stored files and tab 1 uploads. The browse view is asked for after the
  // switch.
  dialog->tabs()->setCurrentIndex(0);
  MediaBrowserView* browse = dialog->browseView();
  ASSERT_NE(browse, nullptr);
  ASSERT_TRUE(waitUntil([&] { return browse->controller().state().files.size() == 3; }));
  EXPECT_FALSE(server().requests("GET", QStringLiteral("/v1/services/files/objects")).isEmpty());
}

TEST_F(MediaPickerDialogTest, TwoChosenInBrowseAreSavedAfterASwitchOfTab) {
  MediaPickerOptions options;
  options.allowMultiSelect = true;
  show({1000, 700}, options);
  EXPECT_EQ(dialog->tabs()->currentIndex(), 1);
  // The picker opens on the upload tab, and the stored files are not listed until the browse tab
  // is first shown.
  EXPECT_TRUE(server().requests("GET", QStringLiteral("/v1/services/files/objects")).isEmpty());
  EXPECT_FALSE(screen->window.findChild<QPushButton*>("mediaPickerSave")->isEnabled());
  EXPECT_EQ(screen->window.findChildren<PanelRoute*>().size(), 0);  // a dialog, not a sheet

  dialog->tabs()->setCurrentIndex(0);
  MediaBrowserView* browse = dialog->browseView();
  ASSERT_NE(browse, nullptr);
  ASSERT_TRUE(waitUntil([&] { return browse->controller().state().files.size() == 3; }));
  QApplication::processEvents();
  for (const char* path : {"uploads/a.pdf", "uploads/c.pdf"}) {
    QTest::mouseClick(browse->entriesView()->viewport(), Qt::LeftButton, {}, browse->entryRect(path).center());
  }
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("media_picker_browse_en"));
  // The switch back is the point of the test: the choice made in the browse view must outlive
  // leaving its tab, and the footer counts it from either one.
  dialog->tabs()->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(screen->window.findChild<QLabel*>("mediaPickerCount")->text(), "2 files selected");
  QTest::mouseClick(screen->window.findChild<QPushButton*>("mediaPickerSave"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
  // The first check was that the picker has closed; this one is that it closed with files and was
  // not cancelled.
  ASSERT_TRUE(result->value());
  EXPECT_EQ(paths(*result->value()), (QStringList{"uploads/a.pdf", "uploads/c.pdf"}));
}

// The dialog keeps to the room its overlay leaves (40 on every side), up to
// 800 x 600, as the window is resized.
TEST_F(MediaPickerDialogTest, TheDialogFollowsTheWindowsSize) {
  show({1400, 900}, {});
  EXPECT_EQ(dialog->size(), QSize(800, 600));
  // Taking off 40 on both sides, 760 x 700 leaves 680 x 600, where the height is held at its
  // limit, and 640 x 620 leaves 560 x 540. The last window is large again, so the dialog must also
  // grow back to 800 x 600.
  for (const QSize window : {QSize(760, 700), QSize(640, 620), QSize(1000, 900)}) {
    screen->window.resize(window);
    ASSERT_TRUE(waitUntil([&] { return dialog->width() == std::min(800, window.width() - 80); })) << window.width();
    EXPECT_EQ(dialog->height(), std::min(600, window.height() - 80));
    // Centred again once the overlay's layout has run.
    EXPECT_TRUE(waitUntil([&] {
      const QRect shown(dialog->mapTo(&screen->window, QPoint()), dialog->size());
      // One pixel of difference is allowed, because a centre falls between two pixels when a width
      // is even and is then rounded.
      return screen->window.rect().contains(shown) && std::abs(shown.center().x() - screen->window.rect().center().x()) <= 1;
    })) << window.width();
  }
}

// The shorter side, 420, is below 600, so the picker comes as a side panel. Cancelling gives no
// files back even though one was already uploaded and selected.
TEST_F(MediaPickerDialogTest, ANarrowWindowGetsTheSheetAndCancelGivesNothing) {
  MediaPickerOptions options;
  options.allowedFileTypes = QStringList{"jpg", "png"};
  show({420, 800}, options);
  EXPECT_EQ(screen->window.findChildren<PanelRoute*>().size(), 1);
  QTest::mouseClick(screen->window.findChild<QPushButton*>("mediaPickerUpload"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return screen->window.findChild<QWidget*>("mediaPickerFile") != nullptr; }));
  QApplication::processEvents();
  EXPECT_EQ(screen->window.findChild<QLabel*>("mediaPickerCount")->text(), "1 file selected");
  // The name begins with "dot", so the picker asked for the picture dialog, as it should with only
  // jpg and png allowed.
  EXPECT_TRUE(server().lastRequest("POST", QStringLiteral("/v1/services/files"))->body.contains("filename=\"dot.png\""));
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("media_picker_sheet_en"));
  QTest::mouseClick(screen->window.findChild<QPushButton*>("mediaPickerCancel"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
  EXPECT_FALSE(result->value());
}

// Uploads that stall end: while one is held by the platform the picker takes
// another, each row has its cancel button, a cancelled row goes without a
// failure, and the held one ends with the time-out text once the stall
// time-out has passed on the clock; the picker closes meanwhile as ever.
TEST_F(MediaPickerDialogTest, AStalledUploadEndsWithTheTimeOutAndEachRowCancels) {
  // Made before the picker opens, so that the upload's time-out is counted on this clock and
  // passes only when the test moves it.
  timing::TestClock clock;
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"), fake_platform::Override::hold());
  MediaPickerOptions options;
  options.allowMultiSelect = true;
  options.allowedFileTypes = QStringList{"jpg", "png"};
  show({1000, 700}, options);
  auto* holder = screen->window.findChild<MediaPickerController*>();
  ASSERT_NE(holder, nullptr);
  QObject::connect(holder, &MediaPickerController::notice, &screen->window,
                   [this](const MediaPickerNotice& n) { notices.append((n.failure ? "error: " : "ok: ") + n.text); });
  const auto posts = [&] { return server().requests("POST", QStringLiteral("/v1/services/files")).size(); };
  // Looked up afresh on each call, because the rows change as uploads start and end; a kept
  // pointer could belong to a row that is gone.
  const auto cancelButtons = [&] { return screen->window.findChildren<QToolButton*>("mediaCancelUpload"); };
  auto* upload = screen->window.findChild<QPushButton*>("mediaPickerUpload");
  test_support::clickThroughWindow(upload);
  ASSERT_TRUE(waitUntil([&] { return posts() == 1 && cancelButtons().size() == 1; }));
  // Usable meanwhile: another file goes up beside the held one.
  EXPECT_TRUE(upload->isEnabled());
  test_support::clickThroughWindow(upload);
  ASSERT_TRUE(waitUntil([&] { return posts() == 2 && cancelButtons().size() == 2; }));
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("media_picker_uploading_en"));

  // The first button belongs to the first upload, dot.png, so dot_2.png must be the one that
  // remains.
  test_support::clickThroughWindow(cancelButtons().first());
  ASSERT_TRUE(waitUntil([&] { return holder->state().uploadProgress.size() == 1; }));
  EXPECT_EQ(holder->state().uploadProgress.first().first, "dot_2.png");
  // The count runs from the last bytes sent.
  ASSERT_TRUE(waitUntil([&] {
    // A progress of 1.0 says that all bytes are sent and only the answer is missing. Moving the
    // clock before that would let time pass that the stall count does not include, and the exact
    // step below would then not fit.
    return !holder->state().uploadProgress.isEmpty() && holder->state().uploadProgress.first().second == 1.0;
  }));
  test_support::drainEvents();
  EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();

  // The held upload's count began with its last bytes, already sent.
  clock.advance(quelva::kUploadStallTimeout - 1ms);
  test_support::drainEvents();
  EXPECT_TRUE(notices.isEmpty());
  clock.advance(1ms);
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty() && !holder->state().isUploading(); }));
  EXPECT_EQ(notices, QStringList{"error: Failed to upload dot_2.png: Connection timeout. Please check your internet "
                                 "connection."});
  EXPECT_TRUE(holder->state().uploadProgress.isEmpty());
  // An upload that timed out is neither listed as uploaded nor left behind as a row with progress.
  EXPECT_TRUE(holder->state().uploadedFiles.isEmpty());
  ASSERT_TRUE(waitUntil([&] { return cancelButtons().isEmpty(); }));

  // Another upload held, and the picker closed under it: the upload ends with it.
  test_support::clickThroughWindow(upload);
  ASSERT_TRUE(waitUntil([&] { return posts() == 3; }));
  test_support::clickThroughWindow(screen->window.findChild<QPushButton*>("mediaPickerCancel"));
  ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
  EXPECT_FALSE(result->value());
}

// Edit: the uploaded picture goes to the editor and comes back edited; Save as
// Copy lists and selects "edited_" and the name, Replace Original puts the new
// file in the original's place (same path: nothing deleted), Discard keeps all.
TEST_F(MediaPickerDialogTest, AnEditedPictureIsSavedAsACopyInPlaceOrDiscarded) {
  // At 16 x 16 it differs in size from the 8 x 8 picture that is uploaded first, so the two files
  // can be told apart by their byte counts.
  const QByteArray edited = test_support::pngBytes(Qt::red, {16, 16});
  int edits = 0;
  // Checks that the editor is handed a picture that can be read, counts the call and always
  // returns the same edited bytes.
  editImage = [&edits, edited](QWidget*, QByteArray bytes) -> QCoro::Task<std::optional<QByteArray>> {
    ++edits;
    EXPECT_FALSE(QImage::fromData(bytes).isNull());
    std::optional<QByteArray> out = edited;
    co_return out;
  };
  // The uploaded picture is read back from the double's storage.
  const QString storageBefore = quelva::storagePublicBaseUrl();
  quelva::setStoragePublicBaseUrl(hostUrl() + QStringLiteral("/storage/"));
  const auto restore = qScopeGuard([storageBefore] { quelva::setStoragePublicBaseUrl(storageBefore); });
  MediaPickerOptions options;
  options.allowMultiSelect = true;
  options.allowedFileTypes = QStringList{"jpg", "png"};
  show({1000, 700}, options);
  QTest::mouseClick(screen->window.findChild<QPushButton*>("mediaPickerUpload"), Qt::LeftButton);
  auto* holder = screen->window.findChild<MediaPickerController*>();
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(waitUntil([&] { return holder->state().uploadedFiles.size() == 1 && !holder->state().isUploading(); }));
  // Connected only after the first upload is done, so the list holds just the notices of the edits
  // and the counts of 1 and 2 below are theirs.
  QObject::connect(holder, &MediaPickerController::notice, &screen->window,
                   [this](const MediaPickerNotice& n) { notices.append((n.failure ? "error: " : "ok: ") + n.text); });
  const FileObject original = holder->state().uploadedFiles[0];
  // Waits for the question that follows the edit, answers it and then waits until the button is
  // gone. Without the second wait the next edit could find the closing question's button and click
  // that.
  const auto choose = [&](const char* name) {
    QPushButton* button = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (button = screen->window.findChild<QPushButton*>(name)) != nullptr; }));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->window.findChild<QPushButton*>(name) == nullptr; }));
  };

  dialog->editUploaded(original);
  choose("mediaPickerSaveCopy");
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  EXPECT_EQ(notices.last(), "ok: Edited copy uploaded successfully");
  EXPECT_EQ(paths(holder->state().uploadedFiles), (QStringList{"uploads/dot.png", "uploads/edited_dot.png"}));
  EXPECT_EQ(paths(holder->state().selectedFiles), (QStringList{"uploads/dot.png", "uploads/edited_dot.png"}));

  // Edits the same original again. The replacement keeps its path and its place in the list, so
  // the paths alone would look as if nothing had happened; the sizes show that both lists now hold
  // the new file.
  dialog->editUploaded(original);
  choose("mediaPickerReplace");
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
  EXPECT_EQ(notices.last(), "ok: Image replaced successfully");
  EXPECT_EQ(paths(holder->state().uploadedFiles), (QStringList{"uploads/dot.png", "uploads/edited_dot.png"}));
  EXPECT_EQ(holder->state().uploadedFiles[0].size, edited.size());
  EXPECT_EQ(holder->state().selectedFiles[0].size, edited.size());
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/services/files")).isEmpty());

  const qsizetype sent = server().requests("POST", QStringLiteral("/v1/services/files")).size();
  dialog->editUploaded(holder->state().uploadedFiles[0]);
  choose("mediaPickerDiscard");
  QApplication::processEvents();
  // The count from before the edit is compared, as earlier uploads have already added to it.
  // Discarding sends nothing and tells nothing.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/services/files")).size(), sent);
  EXPECT_EQ(notices.size(), 2);
  // The editor ran for the discarded edit too: the question about saving comes after the picture
  // has been edited.
  EXPECT_EQ(edits, 3);
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

TEST_F(MediaPickerDialogTest, DropsAreCheckedByExtensionAndAWebAddressIsNotUploaded) {
  QStringList snacks;
  MediaPickerOptions options;
  options.allowedFileTypes = QStringList{"jpg", "png"};
  show({1000, 700}, options);
  QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &screen->window, [&](SnackBarView* view) {
    const auto labels = view->findChildren<QLabel*>(QStringLiteral("snackBarText"));
    snacks << (labels.isEmpty() ? QString() : labels.first()->text());
  });
  // GIF is not among the allowed types, so the drag is turned away on entering and no drop is
  // tried.
  QMimeData gif;
  gif.setData("image/gif", "GIF89a");
  EXPECT_FALSE(dialog->dragEntered(gif));
  QMimeData jpeg;
  // Real JPEG bytes are needed here: the drag is judged by its format alone, but the drop also has
  // to be a readable picture before it is sent.
  jpeg.setData("image/jpeg", test_support::pictureBytes(test_support::quarteredPicture(QSize(8, 8)), "JPEG"));
  EXPECT_TRUE(dialog->dragEntered(jpeg));
  EXPECT_TRUE(dialog->isDragOver());
  dialog->dropped(jpeg);
  // The drop itself ends the highlighted state, without waiting for the upload to finish.
  EXPECT_FALSE(dialog->isDragOver());
  ASSERT_TRUE(waitUntil([&] { return !snacks.isEmpty(); }));
  const auto upload = server().lastRequest("POST", QStringLiteral("/v1/services/files"));
  ASSERT_TRUE(upload);
  EXPECT_TRUE(upload->body.contains("filename=\"dropped_image_")) << upload->body.left(300).toStdString();
  // The name in the notice is made by the picker, since dropped bytes bring none. Only its
  // beginning and ending are compared, as the middle varies from one drop to the next.
  EXPECT_TRUE(snacks.last().startsWith("dropped_image_") && snacks.last().endsWith(".jpg uploaded successfully"))
      << snacks.last().toStdString();
  SnackBarQueue::instance().clear();

  QMimeData link;
  link.setText(QStringLiteral("https://example.dz/a.png"));
  // A drop of plain text is answered with a notice and no request. The count stays at 1, which is
  // the JPEG from before.
  dialog->dropped(link);
  ASSERT_TRUE(waitUntil([&] { return snacks.size() == 2; }));
  EXPECT_EQ(snacks.last(), "URL upload not implemented yet");
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/services/files")).size(), 1);
  SnackBarQueue::instance().clear();

  // Bytes that call themselves a JPEG but are none: told, and not sent.
  QMimeData fake;
  // Passes the check by format, as the type says JPEG, and is refused only when the bytes are read
  // as a picture.
  fake.setData("image/jpeg", "jpeg-bytes");
  dialog->dropped(fake);
  ASSERT_TRUE(waitUntil([&] { return snacks.size() == 3; }));
  EXPECT_TRUE(snacks.last().endsWith(pictureUnreadableText())) << snacks.last().toStdString();
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/services/files")).size(), 1);
}

}  // namespace
}  // namespace ravureda
