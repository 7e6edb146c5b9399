/*
 * Checks how object paths are grouped into folder entries, then drives a media browser controller
 * against the fixture's test server through listing, paging, navigation, selection, deletion and
 * upload. The controller starts its first listing as soon as it is built, so the tests wait for
 * its state before they act on it. Most checks pair what the state shows with the requests the
 * server recorded, because a right-looking list can still come from a wrong or needless request. A
 * route override has to be in place before the call that sends the request. Deletions wait on a
 * clock that the test itself moves, so their tasks are started first and finished afterwards.
 */
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"

#include "quelva/files/file_service.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "tests/quelva_ravureda/media/media_test_fixture.h"
#include "tests/support/png_bytes.h"
#include "timing/test_clock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace ravureda {
namespace {

using quelva::FileObject;
using quelva::qv;
using test_support::runTask;
using test_support::waitUntil;
using namespace std::chrono_literals;

// The whole path serves as the name too, and the type stays unset, which makes the entry a file. A
// test that needs a folder sets the type itself.
FileObject mediaTestObject(const QString& path) {
  FileObject object;
  object.name = path;
  object.path = path;
  return object;
}

// Folds kind, path and order into one list of strings, so a single comparison catches a wrong
// order as well as a folder taken for a file.
QStringList mediaTestPaths(const QList<FileObject>& entries) {
  QStringList paths;
  for (const FileObject& entry : entries) paths.append((entry.isDirectory() ? "dir:" : "") + entry.path);
  return paths;
}

struct MediaGroupingCase {
  const char* name;
  QString currentPath;
  QList<QStringList> pages;  // object paths, page by page
  QStringList entries;       // "dir:" marks a folder entry
};

class MediaGroupingTest : public ::testing::TestWithParam<MediaGroupingCase> {};

TEST_P(MediaGroupingTest, GroupsOneFolderLevel) {
  const MediaGroupingCase& c = GetParam();
  // One set serves all pages of a case. It carries the folders already listed from page to page,
  // so p/2.png on the second page adds no second "p/" entry.
  QSet<QString> seen;
  QList<FileObject> entries;
  for (const QStringList& page : c.pages) {
    QList<FileObject> objects;
    for (const QString& path : page) objects.append(mediaTestObject(path));
    entries.append(groupMediaByPrefix(objects, c.currentPath, seen));
  }
  EXPECT_EQ(mediaTestPaths(entries), c.entries);
  // A folder's name is its last path segment with the slash. The path ends in a slash, so the last
  // section is empty and the segment is the one before it: "products/shoes/" gives "shoes/".
  for (const FileObject& entry : entries)
    if (entry.isDirectory()) { EXPECT_EQ(entry.name, entry.path.section(u'/', -2, -2) + u'/'); }
}

// Subfolder includes an object whose path is the open folder itself, which must give no entry. In
// DoubleSlashes the rest after "products/" is "/x.png", which must stay a file and not become a
// folder without a name. A folder stands where its first object came, so b/3.png adds nothing
// after "c/".
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaGroupingTest,
    ::testing::Values(
        MediaGroupingCase{"Root", "", {{"a.png", "products/x.png", "products/y.png", "products/shoes/z.png"}},
                          {"a.png", "dir:products/"}},
        MediaGroupingCase{"Subfolder", "products/", {{"products/x.png", "products/shoes/z.png", "products/"}},
                          {"products/x.png", "dir:products/shoes/"}},
        MediaGroupingCase{"DoubleSlashes", "products/", {{"products//x.png"}}, {"products//x.png"}},
        MediaGroupingCase{"InterleavedInReplyOrder", "", {{"b/1.png", "a.png", "c/2.png", "b/3.png"}},
                          {"dir:b/", "a.png", "dir:c/"}},
        MediaGroupingCase{"FolderSpanningPagesOnce", "", {{"p/1.png", "a.png"}, {"p/2.png", "q/3.png"}},
                          {"dir:p/", "a.png", "dir:q/"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A lone slash means the root and becomes empty, but a leading slash before a name is kept, so
// "/ai" and "ai" remain different folders.
TEST(MediaFolderPathTest, KeepsOneSlashAtTheEndAndTheRootEmpty) {
  EXPECT_EQ(mediaFolderPath(""), "");
  EXPECT_EQ(mediaFolderPath("/"), "");
  EXPECT_EQ(mediaFolderPath("uploads"), "uploads/");
  EXPECT_EQ(mediaFolderPath("products/shoes/"), "products/shoes/");
  EXPECT_EQ(mediaFolderPath("/ai"), "/ai/");
}

class MediaBrowserControllerTest : public media_test::MediaTest {
 protected:
  // The controller works on the file service it was given, so it is destroyed before the base
  // fixture tears down.
  void TearDown() override {
    controller.reset();
    MediaTest::TearDown();
  }
  // Building the controller already sends the first listing. A second call would destroy the
  // earlier controller, so the returned reference holds until then or until TearDown.
  MediaBrowserController& open(QString path = {}, QList<FileObject> selection = {}) {
    controller = std::make_unique<MediaBrowserController>(qv().files(), std::move(path), std::move(selection));
    return *controller;
  }
  // Waits for the end of both the listing and any other work, since either flag alone can be clear
  // while the other is still set.
  bool settled() { return waitUntil([&] { return !controller->state().isLoading && !controller->isBusy(); }); }
  // Returns the queries undecoded and in the order received, so the tests also pin the escaping,
  // the parameter order and the number of requests.
  [[nodiscard]] QList<QByteArray> listingQueries(const QString& route) {
    QList<QByteArray> queries;
    for (const auto& request : server().requests("GET", route)) queries.append(request.rawQuery);
    return queries;
  }

  std::unique_ptr<MediaBrowserController> controller;
};

// The flat listing a controller starts with asks the first route; after toggleMode the listing
// with folders asks the second. Uploads and single deletions use the second path too, with other
// HTTP methods.
const QString kMediaObjectsRoute = QStringLiteral("/v1/services/files/objects");
const QString kMediaListRoute = QStringLiteral("/v1/services/files");

TEST_F(MediaBrowserControllerTest, ListsTheRootWithoutPathAndAFolderWithItsPath) {
  storeObjects({"a.png", "products/x.png", "products/shoes/z.png"});
  MediaBrowserController& browser = open();
  ASSERT_TRUE(waitUntil([&] { return browser.state().files.size() == 3; }));
  EXPECT_EQ(listingQueries(kMediaObjectsRoute), QList<QByteArray>{"limit=50"});
  EXPECT_FALSE(browser.state().files[1].isDirectory());  // flat listing: every object a file

  // Switching the mode lists again without a separate load call. The three flat objects become two
  // entries, as both paths under products/ fold into one folder.
  browser.toggleMode();
  ASSERT_TRUE(waitUntil([&] { return mediaTestPaths(browser.state().files) == QStringList{"a.png", "dir:products/"}; }));
  browser.navigateToFolder(browser.state().files[1]);
  ASSERT_TRUE(waitUntil([&] {
    return mediaTestPaths(browser.state().files) == QStringList{"products/x.png", "dir:products/shoes/"};
  }));
  EXPECT_EQ(listingQueries(kMediaListRoute), (QList<QByteArray>{"limit=50", "path=products%2F&limit=50"}));
  EXPECT_EQ(browser.state().currentPath, "products/");

  browser.navigateUp();
  ASSERT_TRUE(waitUntil([&] { return browser.state().currentPath.isEmpty() && browser.state().files.size() == 2; }));
  browser.navigateUp();  // at the root: nothing
  ASSERT_TRUE(settled());
  // The three requests come from the mode switch, the folder and the step back up. A fourth would
  // mean that going up from the root had listed again.
  EXPECT_EQ(server().requests("GET", kMediaListRoute).size(), 3);
}

// Asked for as the bare prefix "uploads", the listing could match uploadsX/b.png as well. The
// slash added to the path, sent as %2F, keeps that neighbour out.
TEST_F(MediaBrowserControllerTest, AnInitialPathWithoutSlashListsOnlyItsOwnFolder) {
  storeObjects({"uploads/a.png", "uploadsX/b.png"});
  MediaBrowserController& browser = open(QStringLiteral("uploads"));
  ASSERT_TRUE(waitUntil([&] { return !browser.state().files.isEmpty(); }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(mediaTestPaths(browser.state().files), QStringList{"uploads/a.png"});
  EXPECT_EQ(listingQueries(kMediaObjectsRoute), QList<QByteArray>{"path=uploads%2F&limit=50"});
}

TEST_F(MediaBrowserControllerTest, ANavigationDuringAListingDropsTheOldReplyAndLoadsTheNewPath) {
  storeObjects({"a.png", "products/x.png"});
  server().overrideRoute("GET", kMediaObjectsRoute, fake_platform::Override::delayed(300ms, 1));
  MediaBrowserController& browser = open();
  // The first request must have reached the server before the next override is set. It has then
  // used up the 300 ms delay, and the navigation truly happens while a listing is running.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", kMediaObjectsRoute).size() == 1; }));
  // The new path's answer comes after the old one, which must not fill the list.
  server().overrideRoute("GET", kMediaObjectsRoute, fake_platform::Override::delayed(900ms, 1));
  // Records the list at each state change, because a stale reply that filled it briefly would be
  // gone again by the final check.
  QList<QStringList> shown;
  QObject::connect(&browser, &MediaBrowserController::stateChanged,
                   [&] { shown.append(mediaTestPaths(browser.state().files)); });
  browser.navigateToPath(QStringLiteral("products"));
  // The new path's reply is held back for 900 ms, so this wait gets a longer limit.
  ASSERT_TRUE(waitUntil([&] { return !browser.state().files.isEmpty(); }, 5s));
  EXPECT_EQ(mediaTestPaths(browser.state().files), QStringList{"products/x.png"});
  for (const QStringList& paths : shown) EXPECT_FALSE(paths.contains("a.png"));
  EXPECT_EQ(listingQueries(kMediaObjectsRoute), (QList<QByteArray>{"limit=50", "path=products%2F&limit=50"}));
}

// With 50 entries a page, 70 objects make pages of 50 and 20. The token in the state tells whether
// more is to come: set after the first page, empty after the second. That p69 ends the list shows
// the pages keep the stored order, as sorting by name would put p9 last.
TEST_F(MediaBrowserControllerTest, FurtherPagesAppendUntilTheLastOne) {
  QStringList paths;
  for (int i = 0; i < 70; ++i) paths.append(QStringLiteral("products/p%1.png").arg(i));
  storeObjects(paths);
  MediaBrowserController& browser = open();
  ASSERT_TRUE(waitUntil([&] { return browser.state().files.size() == 50; }));
  EXPECT_TRUE(browser.state().paginationToken);
  runTask(browser.loadMoreFiles());
  EXPECT_EQ(browser.state().files.size(), 70);
  EXPECT_EQ(browser.state().files.last().path, "products/p69.png");
  EXPECT_FALSE(browser.state().paginationToken);
  runTask(browser.loadMoreFiles());  // the last page is in: nothing is asked
  EXPECT_EQ(listingQueries(kMediaObjectsRoute), (QList<QByteArray>{"limit=50", "paginationToken=50&limit=50"}));
}

TEST_F(MediaBrowserControllerTest, AFailedListingKeepsTheEntriesAndShowsTheError) {
  storeObjects({"a.png"});
  MediaBrowserController& browser = open();
  ASSERT_TRUE(waitUntil([&] { return browser.state().files.size() == 1; }));
  // The final 1 limits the override to one request, so the second loadFiles below gets a normal
  // reply and can show that a success clears the error.
  server().overrideRoute("GET", kMediaObjectsRoute, fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  runTask(browser.loadFiles());
  EXPECT_TRUE(browser.state().error);
  EXPECT_EQ(browser.state().files.size(), 1);
  EXPECT_FALSE(browser.state().isLoading);
  runTask(browser.loadFiles());
  EXPECT_FALSE(browser.state().error);
}

// With true, toggleSelection adds to the selection; with false, the entry replaces it, or clears
// it when it was the sole one selected.
TEST_F(MediaBrowserControllerTest, SelectionReplacesTogglesSkipsFoldersAndKeepsAtMost99999) {
  storeObjects({});
  QList<FileObject> many;
  for (int i = 0; i < kMediaSelectionLimit; ++i) many.append(mediaTestObject(QStringLiteral("f%1.png").arg(i)));
  // The selection starts exactly full, from f0.png up. Adding one more drops the oldest, f0.png,
  // so the size holds and f1.png comes first.
  MediaBrowserController& browser = open({}, many);
  const FileObject extra = mediaTestObject(QStringLiteral("extra.png"));
  browser.toggleSelection(extra, true);
  EXPECT_EQ(browser.state().selectedFiles.size(), kMediaSelectionLimit);
  EXPECT_EQ(browser.state().selectedFiles.first().path, "f1.png");
  EXPECT_EQ(browser.state().selectedFiles.last().path, "extra.png");

  const FileObject a = mediaTestObject(QStringLiteral("a.png"));
  browser.toggleSelection(a, false);
  EXPECT_EQ(mediaTestPaths(browser.state().selectedFiles), QStringList{"a.png"});
  browser.toggleSelection(a, false);
  EXPECT_TRUE(browser.state().selectedFiles.isEmpty());
  FileObject folder = mediaTestObject(QStringLiteral("products/"));
  // The type is what makes this entry a folder. The selection is empty by now, so anything found
  // in it afterwards could only be this folder.
  folder.type = QString::fromLatin1(FileObject::kDirectory);
  browser.toggleSelection(folder, true);
  EXPECT_TRUE(browser.state().selectedFiles.isEmpty());
}

class MediaBrowserDeleteTest : public MediaBrowserControllerTest {
 protected:
  // The realtime connection's timers share the clock, so it is moved past
  // the deletion's wait in one step rather than timer by timer.
  bool finish(const QCoro::Task<void>& deletion) {
    // Moves time only for a wait that has already begun, so the deletion must be started before
    // this call. The request's reply still needs real event processing, hence the waitUntil after
    // the step.
    clock.advance(300ms);
    return waitUntil([&] { return deletion.isReady(); });
  }
  // Handed to nobody: it takes effect by existing, and as a fixture member it is there before a
  // test opens its controller and outlives that controller, which TearDown destroys.
  timing::TestClock clock;
};

TEST_F(MediaBrowserDeleteTest, EntriesAreMarkedThenRemovedWithTheirSelection) {
  storeObjects({"a.png", "b.png", "c.png"});
  MediaBrowserController& browser = open();
  ASSERT_TRUE(waitUntil([&] { return browser.state().files.size() == 3; }));
  // The first and third entries are taken so that an untouched one lies between them, which would
  // expose marking or removing by range.
  const QList<FileObject> two{browser.state().files[0], browser.state().files[2]};
  for (const FileObject& file : two) browser.toggleSelection(file, true);

  // The task runs at once up to its wait. The marks are therefore visible on the next line, while
  // no request has gone out until finish moves the clock.
  auto removal = browser.deleteFiles(browser.state().selectedFiles);
  EXPECT_TRUE(browser.state().files[0].isBeingDeleted);
  EXPECT_FALSE(browser.state().files[1].isBeingDeleted);
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/services/files/many")).isEmpty());
  ASSERT_TRUE(finish(removal));
  // Several files go in one request with the paths parameter repeated, whereas the single deletion
  // below uses another route and one path parameter.
  EXPECT_EQ(server().lastRequest("DELETE", QStringLiteral("/v1/services/files/many"))->rawQuery,
            "paths=a.png&paths=c.png");
  EXPECT_EQ(mediaTestPaths(browser.state().files), QStringList{"b.png"});
  EXPECT_TRUE(browser.state().selectedFiles.isEmpty());

  auto one = browser.deleteFile(browser.state().files[0]);
  ASSERT_TRUE(finish(one));
  EXPECT_EQ(server().lastRequest("DELETE", QStringLiteral("/v1/services/files"))->rawQuery, "path=b.png");
  EXPECT_TRUE(browser.state().files.isEmpty());
}

TEST_F(MediaBrowserDeleteTest, AFailedDeletionUnmarksKeepsTheSelectionAndThrows) {
  storeObjects({"a.png", "b.png"});
  MediaBrowserController& browser = open();
  ASSERT_TRUE(waitUntil([&] { return browser.state().files.size() == 2; }));
  for (const FileObject& file : browser.state().files) browser.toggleSelection(file, true);
  server().overrideRoute("DELETE", QStringLiteral("/v1/services/files/many"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}));
  bool threw = false;
  // The exception is caught inside the coroutine, as isReady would only tell that the task ended,
  // not how. The lambda captures nothing and takes pointers as arguments: arguments are copied
  // into the coroutine's frame, while captures would vanish with the temporary lambda.
  auto removal = [](MediaBrowserController* b, bool* failed) -> QCoro::Task<void> {
    try {
      co_await b->deleteFiles(b->state().selectedFiles);
    } catch (const std::exception&) {
      *failed = true;
    }
  }(&browser, &threw);
  ASSERT_TRUE(finish(removal));
  EXPECT_TRUE(threw);
  // After a failure both entries are back as they were, unmarked and still selected, so the same
  // deletion can be tried again.
  EXPECT_EQ(browser.state().files.size(), 2);
  for (const FileObject& file : browser.state().files) EXPECT_FALSE(file.isBeingDeleted);
  EXPECT_EQ(browser.state().selectedFiles.size(), 2);
  EXPECT_TRUE(browser.state().error);
}

TEST_F(MediaBrowserControllerTest, UploadsOneAfterAnotherIntoTheCurrentPathThenReloads) {
  storeObjects({});
  MediaBrowserController& browser = open(QStringLiteral("products"));
  ASSERT_TRUE(settled());
  QList<std::pair<QString, double>> firstRows;
  browser.setFilePicker([]() -> QCoro::Task<QList<quelva::QuelvaUploadFile>> {
    const QByteArray red = test_support::pngBytes(Qt::red);
    const QByteArray blue = test_support::pngBytes(Qt::blue);
    // Two different pictures share one name, and the third file has no content, so the rows, the
    // requests and the final listing each come to a different result.
    QList<quelva::QuelvaUploadFile> picked{{"a.png", red.size(), red}, {"a.png", blue.size(), blue}, {"b.png", 0, {}}};
    co_return picked;
  });
  // Keeps only the first progress rows that appear, since they are gone again once the upload has
  // finished.
  QObject::connect(&browser, &MediaBrowserController::stateChanged, [&] {
    if (firstRows.isEmpty()) firstRows = browser.state().uploadProgress;
  });
  runTask(browser.uploadFiles());
  // Rows go by name: both a.png files share one, and the empty b.png has a row although it is not
  // sent.
  EXPECT_EQ(firstRows, (QList<std::pair<QString, double>>{{"a.png", 0.0}, {"b.png", 0.0}}));
  const auto uploads = server().requests("POST", QStringLiteral("/v1/services/files"));
  EXPECT_EQ(uploads.size(), 2);  // the empty file is skipped
  EXPECT_TRUE(uploads[0].body.contains("products/"));
  EXPECT_TRUE(browser.state().uploadProgress.isEmpty());
  // Both uploads went to the same path, so one object remains. Its presence also proves the
  // reload, as the list was empty before.
  EXPECT_EQ(mediaTestPaths(browser.state().files), QStringList{"products/a.png"});
}

TEST_F(MediaBrowserControllerTest, AFailedUploadStopsTheBatchAndDropsItsRows) {
  storeObjects({});
  MediaBrowserController& browser = open();
  ASSERT_TRUE(settled());
  browser.setFilePicker([]() -> QCoro::Task<QList<quelva::QuelvaUploadFile>> {
    const QByteArray red = test_support::pngBytes(Qt::red);
    const QByteArray blue = test_support::pngBytes(Qt::blue);
    QList<quelva::QuelvaUploadFile> picked{{"a.png", red.size(), red}, {"b.png", blue.size(), blue}};
    co_return picked;
  });
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}));
  runTask(browser.uploadFiles());
  // A single request means b.png was never tried after a.png failed.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/services/files")).size(), 1);
  EXPECT_TRUE(browser.state().uploadProgress.isEmpty());
  ASSERT_TRUE(browser.state().error);
  EXPECT_TRUE(mediaBrowserFailureText(*browser.state().error).startsWith("Failed to upload a.png: "))
      << mediaBrowserFailureText(*browser.state().error).toStdString();
  // The one listing is the one from opening the browser; a batch that fails does not list again.
  EXPECT_EQ(server().requests("GET", kMediaObjectsRoute).size(), 1);  // not reloaded
}

}  // namespace
// The library takes other files than pictures, but a file offered as a
// picture that is none is refused before it is sent, with the refusal's text.
TEST_F(MediaBrowserControllerTest, AFileNamedAsAPictureThatIsNoneIsRefusedUnsent) {
  storeObjects({});
  MediaBrowserController& browser = open();
  ASSERT_TRUE(settled());
  browser.setFilePicker([]() -> QCoro::Task<QList<quelva::QuelvaUploadFile>> {
    const QByteArray pdf("%PDF-1.4\n% a price list\n");
    const QByteArray png = test_support::pngBytes(Qt::red);
    const QByteArray text("This is a note, not a picture.\n");
    // The file to be refused comes last, so the two before it show what is let through: the PDF is
    // no picture either, but its name does not claim to be one.
    QList<quelva::QuelvaUploadFile> picked{
        {"prices.pdf", pdf.size(), pdf}, {"shoe.png", png.size(), png}, {"fake.png", text.size(), text}};
    co_return picked;
  });
  runTask(browser.uploadFiles());
  const auto uploads = server().requests("POST", QStringLiteral("/v1/services/files"));
  // The refused file leaves no request behind, yet its error has the same "Failed to upload" form
  // as one the server turned down.
  ASSERT_EQ(uploads.size(), 2);
  EXPECT_FALSE(uploads[1].body.contains("fake.png"));
  ASSERT_TRUE(browser.state().error);
  EXPECT_EQ(mediaBrowserFailureText(*browser.state().error),
            QStringLiteral("Failed to upload fake.png: This file is not a picture we can read"));
}

}  // namespace ravureda
