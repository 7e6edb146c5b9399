/*
 * Drives the media browser as a user would, with mouse events on a shown view, and checks the
 * outcome in the controller's state, in the requests that reached the fake server and in the snack
 * bars shown. The fixture's open() must run before its helpers press entries or read the
 * selection, since it makes the view and controller they use. Loading, deleting and uploading
 * finish asynchronously, so tests poll with waitUntil, while long presses and menu motion wait for
 * the test clock to be advanced by hand.
 */
#include "quelva_ravureda/src/media/views/media_browser_view.h"

#include "quelva/files/file_service.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/media/controllers/media_browser_controller.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/quelva_ravureda/media/media_test_fixture.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_click.h"
#include "timing/test_clock.h"

#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using quelva::FileObject;
using quelva::qv;
using test_support::runTask;
using test_support::waitUntil;
using namespace std::chrono_literals;

// The cases sit on both sides of each step, so a comparison that is off by one shows: 599 still
// gives three columns and 600 gives four, 899 four and 900 five, 1199 five and 1200 six.
TEST(MediaGridColumnsTest, FollowTheWindowWidth) {
  const std::pair<double, int> cases[] = {{599, 3}, {600, 4}, {899, 4}, {900, 5}, {1199, 5}, {1200, 6}};
  for (const auto& [width, columns] : cases) EXPECT_EQ(mediaGridColumns(width), columns) << width;
}

// Keeps the copied text in memory, so a test can read what the view copied without involving the
// desktop's clipboard.
class MediaRecordingClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { copied = text; }
  [[nodiscard]] QString text() const override { return copied; }
  QString copied;
};

// Holds the window, controller and view of one test. The view is built on the controller, is given
// a pointer to the clipboard and is a child of the window, and these ties set the order in
// TearDown.
class MediaBrowserViewTest : public media_test::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    screen = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1000, 700));
    // The snack bar queue is a single shared instance, while the window lives for one test. Naming
    // the window as the connection's context ends the connection with it, so a later snack bar
    // does not call into a fixture that is gone.
    QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &screen->window, [this](SnackBarView* view) {
      const auto labels = view->findChildren<QLabel*>(QStringLiteral("snackBarText"));
      snacks << (labels.isEmpty() ? QString() : labels.first()->text());
    });
  }
  void TearDown() override {
    // The view goes first: it was built on the controller, and deleting it takes it out of the
    // window's children, so the window does not delete it a second time. In a test that never
    // calls open() it is null and the delete does nothing.
    delete view;
    controller.reset();
    screen.reset();
    MediaTest::TearDown();
  }
  // Within this class the name hides the base's version with a content type, so tests here give
  // only paths and each object is stored as a PDF.
  void storeObjects(const QStringList& paths) { MediaTest::storeObjects(paths, "application/pdf"); }
  // Builds the controller and view, then waits until the listing has settled at the expected
  // number of entries. An empty path lists the root. The count covers the entries the controller
  // lists, so an object that cannot be read is left out of it.
  MediaBrowserView& open(bool multiple, int expected, QString path = {}) {
    controller = std::make_unique<MediaBrowserController>(qv().files(), std::move(path));
    MediaBrowserViewOptions options;
    options.allowMultiSelect = multiple;
    options.clipboard = &clipboard;
    options.onSelectionChanged = [this](const QList<FileObject>& files) { reports.append(files.size()); };
    view = new MediaBrowserView(*controller, options, &screen->window);
    view->setGeometry(screen->window.rect());
    view->show();
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void, and this one returns the view.
    EXPECT_TRUE(waitUntil([&] { return controller->state().files.size() == expected && !controller->state().isLoading; }));
    QApplication::processEvents();
    return *view;
  }
  // An item view takes its mouse events on the viewport, not on itself. The centres of entryRect
  // are used as viewport positions, so the path given to press, release or tap must be one that is
  // listed.
  QWidget* viewport() const { return view->entriesView()->viewport(); }
  void press(const QString& path) { QTest::mousePress(viewport(), Qt::LeftButton, {}, view->entryRect(path).center()); }
  void release(const QString& path) { QTest::mouseRelease(viewport(), Qt::LeftButton, {}, view->entryRect(path).center()); }
  void tap(const QString& path) {
    press(path);
    release(path);
  }
  QStringList selected() const {
    QStringList paths;
    for (const FileObject& file : controller->state().selectedFiles) paths.append(file.path);
    return paths;
  }
  QPushButton* button(const QString& name) const { return screen->window.findChild<QPushButton*>(name); }
  // Presses the confirmation's answer once the dialog shows.
  void answer(bool yes) {
    // The button is looked up again on each poll, because the dialog appears some time after the
    // click that asks for it. A failed ASSERT here leaves only this helper; the calling test runs
    // on.
    QPushButton* choice = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (choice = button(yes ? QStringLiteral("confirmDialogConfirm") : QStringLiteral("confirmDialogCancel")));
    }));
    QTest::mouseClick(choice, Qt::LeftButton);
  }

  // As the first member of this class it is built before SetUp runs and destroyed after the
  // members below, so the window and view live under the test clock from start to end.
  timing::TestClock clock;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  std::unique_ptr<MediaBrowserController> controller;
  MediaBrowserView* view = nullptr;
  MediaRecordingClipboard clipboard;
  // The size of the selection at each report, in order, which shows both how often the view
  // reported and what it reported.
  QList<qsizetype> reports;
  QStringList snacks;
};

// Tapping a and then b leaves only b, since a tap replaces the selection. Holding a for 500 ms
// adds it to b even though multiple selection is off. The reports are therefore 1, 1 and 2, and
// letting go after the long press brings no fourth one.
TEST_F(MediaBrowserViewTest, TapsReplaceInSingleSelectionLongPressesAddAndFoldersOpen) {
  storeObjects({"a.pdf", "b.pdf", "products/x.pdf"});
  open(false, 3);
  tap("a.pdf");
  tap("b.pdf");
  EXPECT_EQ(selected(), QStringList{"b.pdf"});
  press("a.pdf");
  clock.advance(500ms);
  release("a.pdf");
  EXPECT_EQ(selected(), (QStringList{"b.pdf", "a.pdf"}));
  EXPECT_EQ(reports, (QList<qsizetype>{1, 1, 2}));

  // Three entries are expected before and after the switch, so the count alone cannot tell that
  // the new listing has come; isLoading is checked with it. Afterwards products/x.pdf is reached
  // through the entry products/.
  controller->toggleMode();
  ASSERT_TRUE(waitUntil([&] { return controller->state().files.size() == 3 && !controller->state().isLoading; }));
  QApplication::processEvents();
  tap("products/");
  ASSERT_TRUE(waitUntil([&] { return controller->state().currentPath == "products/" && controller->state().files.size() == 1; }));
  QApplication::processEvents();
  // The breadcrumb: All and the open folder, which is the last and disabled.
  ASSERT_NE(button("mediaCrumbAll"), nullptr);
  EXPECT_TRUE(button("mediaCrumbAll")->isEnabled());
  EXPECT_FALSE(button("mediaCrumb1")->isEnabled());
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("media_browser_folder_en"));
  QTest::mouseClick(button("mediaCrumbAll"), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return controller->state().currentPath.isEmpty() && controller->state().files.size() == 3; }));
}

// Square tiles filling their cells, 2 px apart across and down.
// An object the reader refuses (a size that is no number) gets its row over
// the entries, and every other object is listed.
TEST_F(MediaBrowserViewTest, AnObjectThatDoesNotReadGetsARowAndHidesNoOther) {
  storeObjects({QStringLiteral("a.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")});
  fake_platform::Json objects = server().collection(QStringLiteral("storage_objects"));
  // Index 1 is b.pdf, as the objects were stored in the order a, b, c. The edited list has to be
  // put back with setCollection for the server to answer with it.
  objects[1]["size"] = "big";
  server().setCollection(QStringLiteral("storage_objects"), objects);
  // Two and not three: b.pdf does not count among the listed files, and its name turns up in the
  // unreadable rows instead.
  MediaBrowserView& shown = open(false, 2);
  ASSERT_TRUE(shown.unreadableRows()->isVisible());
  ASSERT_EQ(shown.unreadableRows()->records().size(), 1);
  EXPECT_EQ(shown.unreadableRows()->records()[0].name, QStringLiteral("b.pdf"));
}

// Six files fill more than one row: at a width of 1000 there are five columns, so f.pdf starts the
// second row, directly below a.pdf.
TEST_F(MediaBrowserViewTest, TilesAreSquareAndTwoPixelsApart) {
  storeObjects({"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf", "f.pdf"});
  open(true, 6);
  const QRect a = view->entryRect("a.pdf");
  const QRect b = view->entryRect("b.pdf");
  const QRect below = view->entryRect("f.pdf");
  EXPECT_EQ(a.width(), a.height());
  EXPECT_EQ(a.top(), b.top());
  // Two tiles of equal width lie as far apart from centre to centre as one width and the gap. With
  // tiles 198 wide and centres 200 apart, the gap is 2. Taking the absolute value leaves out which
  // tile is on the left.
  EXPECT_EQ(std::abs(b.center().x() - a.center().x()) - a.width(), 2);
  // QRect::bottom() is the last row of pixels inside the rectangle, top + height - 1, so one more
  // is taken off to get the empty pixels between the tiles.
  EXPECT_EQ(below.top() - a.bottom() - 1, 2);
}

TEST_F(MediaBrowserViewTest, TheMenusDeleteAsksFirstAndCopyLinkTells) {
  storeObjects({"a.pdf", "b.pdf"});
  open(true, 2);
  // Opens the menu of a.pdf afresh for each action. The entry must still be listed, as the click
  // goes to the centre of its rectangle.
  const auto openMenu = [&] {
    QTest::mouseClick(viewport(), Qt::RightButton, {}, view->entryRect("a.pdf").center());
    EXPECT_NE(view->itemMenu(), nullptr);
    // The card grows in on the clock.
    clock.advance(250ms);
    QApplication::processEvents();
  };
  openMenu();
  const bool shown = waitUntil([&] { return button("mediaCopyLink") && button("mediaCopyLink")->isVisible(); });
  ASSERT_TRUE(shown) << (button("mediaCopyLink") != nullptr) << " " << (view->itemMenu() != nullptr);
  QTest::mouseClick(button("mediaCopyLink"), Qt::LeftButton);
  EXPECT_EQ(clipboard.copied, controller->state().files[0].url());
  EXPECT_EQ(snacks, QStringList{"URL copied to clipboard"});

  openMenu();
  ASSERT_TRUE(waitUntil([&] { return button("mediaDelete") && button("mediaDelete")->isVisible(); }));
  QTest::mouseClick(button("mediaDelete"), Qt::LeftButton);
  answer(false);
  // Time is moved on and events are run before the check, so that a request which is merely late
  // would still be found by it.
  clock.advance(300ms);
  QApplication::processEvents();
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/services/files")).isEmpty());
  EXPECT_FALSE(controller->state().files[0].isBeingDeleted);

  openMenu();
  ASSERT_TRUE(waitUntil([&] { return button("mediaDelete") && button("mediaDelete")->isVisible(); }));
  QTest::mouseClick(button("mediaDelete"), Qt::LeftButton);
  answer(true);
  // Deletion has two visible steps: the file is marked while the request runs, and then it leaves
  // the list. value(0) gives a default object for an empty list, so polling does not index past
  // the end if the file is already gone.
  ASSERT_TRUE(waitUntil([&] { return controller->state().files.value(0).isBeingDeleted; }));
  clock.advance(300ms);
  ASSERT_TRUE(waitUntil([&] { return controller->state().files.size() == 1; }));
  EXPECT_EQ(server().lastRequest("DELETE", QStringLiteral("/v1/services/files"))->rawQuery, "path=a.pdf");
}

TEST_F(MediaBrowserViewTest, BulkDeleteTellsTheCountAndAFailureKeepsRowsAndSelection) {
  storeObjects({"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"});
  open(true, 5);
  // Taps each path, presses the bulk delete button and confirms. It relies on an empty selection
  // at the start, which a successful deletion leaves behind; the query then names the paths in the
  // order they were tapped.
  const auto deleteSelected = [&](QStringList paths) {
    for (const QString& path : paths) tap(path);
    QTest::mouseClick(button("mediaDeleteSelection"), Qt::LeftButton);
    answer(true);
    clock.advance(300ms);
  };
  deleteSelected({"a.pdf", "b.pdf", "c.pdf"});
  ASSERT_TRUE(waitUntil([&] { return !snacks.isEmpty(); }));
  EXPECT_EQ(snacks.last(), "3 files deleted successfully");
  EXPECT_EQ(server().lastRequest("DELETE", QStringLiteral("/v1/services/files/many"))->rawQuery,
            "paths=a.pdf&paths=b.pdf&paths=c.pdf");
  // Clears the bar on show so the next one can appear. The recorded snacks are not cleared, which
  // is why the waits below count to 2 and then to 3.
  SnackBarQueue::instance().clear();
  QApplication::processEvents();

  // One selected file goes through the same bulk request.
  deleteSelected({"d.pdf"});
  ASSERT_TRUE(waitUntil([&] { return snacks.size() == 2; }));
  EXPECT_EQ(snacks.last(), "File deleted successfully");
  EXPECT_EQ(server().lastRequest("DELETE", QStringLiteral("/v1/services/files/many"))->rawQuery, "paths=d.pdf");
  EXPECT_EQ(server().requests("DELETE", QStringLiteral("/v1/services/files")).size(), 0);
  SnackBarQueue::instance().clear();

  // Each bulk delete from here on is answered with 500. The file must stay listed and selected so
  // that the user can try again, while the stack turns to its error page.
  server().overrideRoute("DELETE", QStringLiteral("/v1/services/files/many"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}));
  deleteSelected({"e.pdf"});
  ASSERT_TRUE(waitUntil([&] { return snacks.size() == 3; }));
  EXPECT_EQ(snacks.last(), "operation failed");
  EXPECT_EQ(selected(), QStringList{"e.pdf"});
  EXPECT_EQ(controller->state().files.size(), 1);
  EXPECT_TRUE(controller->state().error);
  EXPECT_EQ(view->findChild<QStackedWidget*>()->currentWidget()->objectName(), "mediaError");
}

// The library's own uploads, as the merchant sees them in the upload panel:
// each file has its cancel button; one cancelled before its turn is never
// sent, one cancelled while it goes up ends alone, and the rest goes on,
// is stored and listed, with no failure told.
TEST_F(MediaBrowserViewTest, EachUploadInThePanelCancelsAloneAndTheOthersGoOn) {
  storeObjects({});
  open(true, 0);
  // The first upload is held by the platform; the later ones are answered.
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"), fake_platform::Override::hold(1));
  // Stands in for the file dialog and hands over three small pictures at once, in the order in
  // which they are expected to go up.
  controller->setFilePicker([]() -> QCoro::Task<QList<quelva::QuelvaUploadFile>> {
    QList<quelva::QuelvaUploadFile> picked;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
      const QByteArray bytes = test_support::pngBytes(Qt::red);
      picked.append({QString::fromLatin1(name), bytes.size(), bytes});
    }
    co_return picked;
  });
  const auto posts = [&] { return server().requests("POST", QStringLiteral("/v1/services/files")).size(); };
  const auto rowNames = [&] {
    QStringList names;
    for (const auto& row : controller->state().uploadProgress) names.append(row.first);
    return names;
  };
  // The cancel button of the row of `name` as drawn now, once it shows.
  const auto cancelOf = [&](const QString& name) -> QToolButton* {
    // Rows are redrawn as uploads change, so a hidden older row may still be among the children;
    // only a visible one counts. Callers therefore look the button up again each time and do not
    // keep the pointer.
    for (QWidget* row : view->findChildren<QWidget*>(QStringLiteral("mediaUploadRow")))
      if (row->isVisible() && row->property("fileName").toString() == name)
        return row->findChild<QToolButton*>(QStringLiteral("mediaCancelUpload"));
    return nullptr;
  };
  test_support::clickThroughWindow(view->findChild<QToolButton*>(QStringLiteral("mediaUpload")));
  // One request but three rows: the files go up one after another, and those still waiting are
  // already shown and can be cancelled.
  ASSERT_TRUE(waitUntil([&] { return posts() == 1 && cancelOf("c.png") != nullptr; }));
  EXPECT_EQ(rowNames(), (QStringList{"a.png", "b.png", "c.png"}));
  // The panel holds its rows whole: each cancel button lies inside it.
  QWidget* panel = view->findChild<QWidget*>(QStringLiteral("mediaUploadPanel"));
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    QToolButton* cancel = cancelOf(QString::fromLatin1(name));
    // mapTo turns the button's top left corner into the panel's coordinates, so its whole
    // rectangle can be compared with the panel's.
    EXPECT_TRUE(panel->rect().contains(QRect(cancel->mapTo(panel, QPoint()), cancel->size()))) << name;
  }
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("media_library_uploading_en"));

  // b.png has not been sent yet, so cancelling it only takes it out of the queue. a.png is
  // cancelled next, while its request is being held.
  test_support::clickThroughWindow(cancelOf("b.png"));
  ASSERT_TRUE(waitUntil([&] { return rowNames() == QStringList{"a.png", "c.png"} && cancelOf("b.png") == nullptr; }));
  test_support::clickThroughWindow(cancelOf("a.png"));
  // The next one goes up at once; b's turn is skipped.
  ASSERT_TRUE(waitUntil([&] { return posts() == 2; }));
  EXPECT_TRUE(server().lastRequest("POST", QStringLiteral("/v1/services/files"))->body.contains("filename=\"c.png\""));
  ASSERT_TRUE(waitUntil([&] {
    return controller->state().uploadProgress.isEmpty() && !controller->state().isLoading &&
           controller->state().files.size() == 1;
  }));
  EXPECT_EQ(controller->state().files.first().name, "c.png");
  // The text after << is built only when the expectation fails, which means only when there is an
  // error, so the dereference does not touch an empty value.
  EXPECT_FALSE(controller->state().error) << mediaBrowserFailureText(*controller->state().error).toStdString();
  // The two requests are those of a.png and c.png; a third would mean that b.png was sent in spite
  // of being cancelled.
  EXPECT_EQ(posts(), 2);
  EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("mediaUploadPanel"))->isVisible());
}

// Goes through the page registry and not through open(), so the fixture's view stays null and the
// page uses the controller it came with.
TEST_F(MediaBrowserViewTest, TheRoutesPageListsTheRootWithMultipleSelection) {
  storeObjects({"a.pdf"});
  PageRegistry pages;
  registerMediaLibraryPage(pages);
  PageRequest request;
  request.page = QStringLiteral("MediaBrowserView");
  std::unique_ptr<QWidget> page(pages.buildPage(request));
  auto* library = qobject_cast<MediaBrowserView*>(page.get());
  ASSERT_NE(library, nullptr);
  ASSERT_TRUE(waitUntil([&] { return library->controller().state().files.size() == 1; }));
  // The query holds only the page size and no path, which is how the root is asked for.
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/services/files/objects"))->rawQuery, "limit=50");
}

}  // namespace
}  // namespace ravureda
