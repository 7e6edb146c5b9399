/*
 * Opens the gallery view in a real window against a fake server and checks both what the view
 * shows and which GET requests reached that server. A test seeds the posts with galleryOf, builds
 * the view with open, and waits on settled before it reads anything, because the first page
 * arrives asynchronously. The view reports back through the fixture: locations it wants to go to
 * land in went_ and copied text in clipboard_. Paging, search, the post sheet and the pull to
 * refresh are driven by real key, mouse, wheel and scroll bar input where they can be.
 */
#include "quelva_ravureda/src/tools/ai/image_generations_gallery_view.h"

#include "quelva/core/http_client.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/tools/ai/gallery/gallery_post.h"
#include "quelva_ravureda/src/tools/ai/gallery/image_generations_gallery_bloc.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;

// Used both to look up recorded requests and to override the route, so it has to equal the path
// the repository asks for.
const QString kGalleryViewPath = QStringLiteral("/v1/image_generations/gallery");

// Keeps the copied text in memory, so a test can read it without touching the desktop's clipboard.
class GalleryClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { copied = text; }
  [[nodiscard]] QString text() const override { return copied; }
  QString copied;
};

class ImageGenerationsGalleryViewTest : public test_support::FakePlatformTest {
 protected:
  // The base fixture goes first because the client needs the fake server's address. The locale is
  // fixed to English so that an earlier test's language does not carry over.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*http_);
    (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  }
  void TearDown() override {
    // The view is a child of the window and dies with it, while the repository, the clipboard and
    // went_ that it points to still exist. A test that never called open deletes a null pointer,
    // which does nothing.
    delete window_;
    // The queue is a singleton that outlives the test, so its messages would otherwise reach the
    // next one.
    SnackBarQueue::instance().clear();
    generations_.reset();
    FakePlatformTest::TearDown();
  }
  // Call it once per test: a second call would overwrite window_ and leak the first window. The
  // width matters to callers, as it decides the columns: 1400 gives 6 and 480 gives 3.
  ImageGenerationsGalleryView* open(QSize size) {
    window_ = new QWidget;
    ImageGenerationsGalleryViewServices services;
    services.generations = generations_.get();
    services.go = [this](QString location) { went_.append(location); };
    services.clipboard = &clipboard_;
    auto* view = new ImageGenerationsGalleryView(std::move(services), window_);
    window_->resize(size);
    // The window has no layout, so the view does not follow its size and must be given it too.
    view->resize(size);
    window_->show();
    return view;
  }
  // Waits until the bloc has no work under way and the first load is over. Assert the result,
  // since a false means the posts are not there to be read.
  bool settled(ImageGenerationsGalleryView* view) {
    return waitUntil([&] { return !view->bloc().isBusy() && !view->bloc().state().isFirstLoading; });
  }
  // Only these published posts in the gallery.
  void galleryOf(fake_platform::Json posts) {
    // The parameter is a copy, so the caller's array is left without the added status.
    for (auto& post : posts) post["status"] = "published";
    server().setCollection(QStringLiteral("image_generations"), posts);
  }

  // Declared before the repository that is built on it, so that it is destroyed after it.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  // Owned by the fixture through a raw pointer: set in open, deleted in TearDown.
  QWidget* window_ = nullptr;
  QStringList went_;
  GalleryClipboard clipboard_;
};

TEST_F(ImageGenerationsGalleryViewTest, TheFirstPageIsOfTwentyFourAndTheSearchNarrowsTheLoadedPosts) {
  // Three posts are fewer than the limit of 24, so the first page is also the last. The third has
  // no user, which the search has to cope with.
  galleryOf(fake_platform::Json::array(
      {{{"id", "p1"}, {"generatedImageUrl", "https://cdn.example/1.png"}, {"configs", {{"prompt", "Sunset"}}},
        {"user", {{"name", "Amel"}}}},
       {{"id", "p2"}, {"generatedImageUrl", "https://cdn.example/2.png"}, {"configs", {{"prompt", "Caftan"}}},
        {"user", {{"name", "sunny"}}}},
       {{"id", "p3"}, {"generatedImageUrl", "https://cdn.example/3.png"}, {"configs", {{"prompt", "Shoes"}}}}}));
  ImageGenerationsGalleryView* view = open(QSize(1400, 900));
  ASSERT_TRUE(settled(view));
  const auto request = server().lastRequest("GET", kGalleryViewPath);
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->queryValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(request->queryValue(QStringLiteral("limit")), QStringLiteral("24"));
  EXPECT_EQ(view->bloc().state().posts.size(), 3);
  // One page only: the end mark shows.
  EXPECT_TRUE(view->endMark()->isVisibleTo(window_));
  EXPECT_EQ(view->columnCount(), 6);

  // The query is trimmed and its case ignored, and it is looked for in the prompt and in the
  // user's name: "sun" finds p1 by "Sunset" and p2 by "sunny", while p3 with "Shoes" drops out.
  view->searchField()->setText(QStringLiteral(" SUN "));
  QStringList ids;
  for (const auto& post : view->filteredPosts()) ids << galleryPostId(post);
  EXPECT_EQ(ids.join(u','), "p1,p2");
  // Still the single request of the opening: the search works on loaded posts and does not ask the
  // server.
  EXPECT_EQ(server().requests("GET", kGalleryViewPath).size(), 1);
}

// Keys that leave the shown posts as they were (a space around the query)
// paint nothing again; a key that narrows them does. (Posts without
// pictures: no picture arrives to paint meanwhile.)
TEST_F(ImageGenerationsGalleryViewTest, OnlyAKeyThatChangesTheShownPostsRepaintsThem) {
  galleryOf(fake_platform::Json::array(
      {{{"id", "p1"}, {"configs", {{"prompt", "Sunset"}}}}, {{"id", "p2"}, {"configs", {{"prompt", "Caftan"}}}}}));
  ImageGenerationsGalleryView* view = open(QSize(1400, 900));
  ASSERT_TRUE(settled(view));
  QWidget* posts = view->findChild<QWidget*>(QStringLiteral("galleryPosts"));
  ASSERT_NE(posts, nullptr);
  // Counts paint events and returns false, so that the widget still receives them and paints as
  // usual.
  struct PaintCount final : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counted;
  posts->installEventFilter(&counted);
  // Paints left over from the opening are let through before the baseline is taken, or they would
  // be counted against the keys.
  test_support::drainEvents();
  view->searchField()->setFocus();
  const int before = counted.paints;
  QTest::keyClick(view->searchField(), Qt::Key_Space);
  QTest::keyClick(view->searchField(), Qt::Key_Space);
  // Paints are delivered by the event loop, so without this the count could not have moved yet and
  // the check would prove nothing.
  test_support::drainEvents();
  EXPECT_EQ(counted.paints, before);
  // The field now holds two spaces and "caf", which leaves only "Caftan" of the two posts.
  QTest::keyClicks(view->searchField(), QStringLiteral("caf"));
  ASSERT_TRUE(waitUntil([&] { return counted.paints > before; }));
  EXPECT_EQ(view->filteredPosts().size(), 1);
  // The counter lives on the test's stack and ends before TearDown deletes the window, so it is
  // taken off the widget first.
  posts->removeEventFilter(&counted);
}

TEST_F(ImageGenerationsGalleryViewTest, APostWithoutPictureOpensNothingAndWithoutIdRemixesNothing) {
  galleryOf(fake_platform::Json::array(
      {{{"id", "a&b#c"}, {"generatedImageUrl", "https://cdn.example/1.png"}, {"configs", {{"prompt", "Sunset"}}}},
       {{"id", "no_picture"}, {"configs", {{"prompt", "Nothing to see"}}}}}));
  ImageGenerationsGalleryView* view = open(QSize(480, 900));
  ASSERT_TRUE(settled(view));
  EXPECT_EQ(view->columnCount(), 3);
  // A list of its own, so the posts used below stay the same whatever the state does after.
  const QList<quelva::JsonObject> posts = view->bloc().state().posts;
  ASSERT_EQ(posts.size(), 2);

  EXPECT_FALSE(view->openPost(posts[1]));
  EXPECT_EQ(view->postSheet(), nullptr);
  // Has a picture but no id, so there is nothing a remix location could name and go is not called.
  quelva::JsonObject withoutId(quelva::Json::parse(QByteArray(R"({"generatedImageUrl": "https://cdn.example/x.png"})")));
  view->openInEditor(withoutId);
  EXPECT_TRUE(went_.isEmpty());
  // A post without id can still be liked.
  view->toggleLike(QString());
  EXPECT_TRUE(view->likedIds().contains(QString()));

  // The sheet: like, copy with "Copied", and Remix with the id encoded.
  ASSERT_TRUE(view->openPost(posts[0]));
  ModalOverlay* sheet = view->postSheet();
  ASSERT_NE(sheet, nullptr);
  // Lets the sheet be laid out and painted before the picture of the window is taken.
  test_support::drainEvents();
  test_support::keepScreenshot(window_->grab().toImage(), QStringLiteral("gallery_post_sheet_480"));
  QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("galleryPostLike")), Qt::LeftButton);
  // The button in the sheet and toggleLike above fill the same set of liked ids.
  EXPECT_TRUE(view->likedIds().contains(QStringLiteral("a&b#c")));
  QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("galleryPostCopy")), Qt::LeftButton);
  EXPECT_EQ(clipboard_.copied, "Sunset");
  QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("galleryPostRemix")), Qt::LeftButton);
  ASSERT_EQ(went_.size(), 1);
  // In a raw location the "&" of this id would begin another query parameter and the "#" a
  // fragment. Both sides here come from the same function, so the check for "#" below is the one
  // that notices an id left unencoded.
  EXPECT_EQ(went_.first(), galleryRemixLocation(QStringLiteral("a&b#c")));
  EXPECT_FALSE(went_.first().contains(u'#'));
}

TEST_F(ImageGenerationsGalleryViewTest, ScrollingNearTheEndReadsTheNextPageAndAFailedPageKeepsThePosts) {
  // Thirty posts make two pages: 24 on the first and 6 on the second.
  fake_platform::Json posts = fake_platform::Json::array();
  for (int i = 0; i < 30; ++i)
    posts.push_back({{"id", "g" + std::to_string(i)}, {"generatedImageUrl", "https://cdn.example/g.png"}});
  galleryOf(posts);
  ImageGenerationsGalleryView* view = open(QSize(480, 700));
  ASSERT_TRUE(settled(view));
  ASSERT_EQ(view->bloc().state().posts.size(), 24);
  EXPECT_FALSE(view->endMark()->isVisibleTo(window_));

  // The last argument limits the failure to one reply, so the retry further down gets the real
  // page.
  server().overrideRoute("GET", kGalleryViewPath, fake_platform::Override::reply(500, fake_platform::Json{{"error", "down"}}, 1));
  QScrollBar* bar = view->scrollArea()->verticalScrollBar();
  // Until the posts are laid out the maximum is 0, and setting the bar to it would move nothing
  // and load nothing.
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
  bar->setValue(bar->maximum());
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", kGalleryViewPath).size() == 2; }));
  // The request being recorded does not mean its reply has been handled, so the state is read only
  // after this.
  ASSERT_TRUE(waitUntil([&] { return !view->bloc().isBusy() && !view->bloc().state().isLoadingMore; }));
  EXPECT_EQ(view->bloc().state().posts.size(), 24);
  // The page number and hasMore survive the failure, which is what lets a later scroll ask for
  // page 2 again.
  EXPECT_EQ(view->bloc().state().page, 2);
  EXPECT_TRUE(view->bloc().state().hasMore);

  // The next scroll asks for the same page again.
  bar->setValue(bar->maximum() - 1);
  // Setting a scroll bar to the value it already has emits no signal, hence the single step up,
  // which still counts as near the end. The 6 remaining posts then join the 24.
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().posts.size() == 30; }));
  EXPECT_EQ(server().lastRequest("GET", kGalleryViewPath)->queryValue(QStringLiteral("page")), QStringLiteral("2"));
  ASSERT_TRUE(waitUntil([&] { return view->endMark()->isVisibleTo(window_); }));
}

// The search keeps its last finds and looks for the next key among them:
// typed, taken back and typed again, and after a page has arrived, it finds
// what a search of every loaded post finds (a find kept from before the page
// would miss the page's posts).
TEST_F(ImageGenerationsGalleryViewTest, TheSearchTypedAndTakenBackFindsWhatTheWholeListHoldsAsPagesArrive) {
  // Prompts repeat by fours and names by threes, so "sun" matches by either field, "caf" by the
  // prompt alone and "sunny" by the name alone.
  fake_platform::Json posts = fake_platform::Json::array();
  for (int i = 0; i < 30; ++i)
    posts.push_back({{"id", "g" + std::to_string(i)},
                     {"generatedImageUrl", "https://cdn.example/g.png"},
                     {"configs", {{"prompt", i % 4 == 0 ? "Sunset over Oran" : "A caftan"}}},
                     {"user", {{"name", i % 3 == 0 ? "Sunny" : "Amel"}}}});
  galleryOf(posts);
  ImageGenerationsGalleryView* view = open(QSize(480, 700));
  ASSERT_TRUE(settled(view));
  ASSERT_EQ(view->bloc().state().posts.size(), 24);
  QLineEdit* field = view->searchField();
  field->setFocus();
  // Joined ids compare the order of the posts as well as which ones they are.
  const auto ids = [](const QList<quelva::JsonObject>& list) {
    QStringList out;
    for (const auto& post : list) out << galleryPostId(post);
    return out.join(u',');
  };
  // The reference is a fresh filter over the loaded posts with the field's present text, which
  // owes nothing to earlier finds.
  const auto findsAsTheWholeList = [&] {
    return ids(view->filteredPosts()) == ids(filterGalleryPosts(view->bloc().state().posts, field->text()));
  };
  // Checks after each key, forwards and back. It starts from an empty field and leaves it empty,
  // so calls can follow one another; the text has to be Latin-1 for keyClick.
  const auto typeAndTakeBack = [&](const QString& text) {
    for (const QChar c : text) {
      QTest::keyClick(field, c.toLatin1());
      EXPECT_TRUE(findsAsTheWholeList()) << field->text().toStdString();
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
      QTest::keyClick(field, Qt::Key_Backspace);
      EXPECT_TRUE(findsAsTheWholeList()) << field->text().toStdString();
    }
  };
  // "SUN" has finds and the "x" leaves none, so the first Backspace must bring back posts that the
  // narrowed list no longer holds.
  typeAndTakeBack(QStringLiteral("SUNx"));
  typeAndTakeBack(QStringLiteral("caf"));
  // 23 commas join 24 ids: with the field empty again, the loaded posts are all shown.
  EXPECT_EQ(ids(view->filteredPosts()).count(u','), 23);

  QScrollBar* bar = view->scrollArea()->verticalScrollBar();
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
  bar->setValue(bar->maximum());
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().posts.size() == 30; }));
  typeAndTakeBack(QStringLiteral("sunx"));
  // The name is "Sunny" where i is a multiple of 3. Finds kept from the first page would stop at
  // g21; g24 and g27 came with the second.
  QTest::keyClicks(field, QStringLiteral("sunny"));
  EXPECT_EQ(ids(view->filteredPosts()), "g0,g3,g6,g9,g12,g15,g18,g21,g24,g27");
}

TEST_F(ImageGenerationsGalleryViewTest, PullingThePageDownPastItsTopReadsPageOneAgain) {
  galleryOf(fake_platform::Json::array({{{"id", "p1"}, {"generatedImageUrl", "https://cdn.example/1.png"}}}));
  ImageGenerationsGalleryView* view = open(QSize(480, 700));
  ASSERT_TRUE(settled(view));
  ASSERT_EQ(server().requests("GET", kGalleryViewPath).size(), 1);
  QWidget* viewport = view->scrollArea()->viewport();
  // Sends one notch upwards, 120 in Qt's wheel units, straight to the viewport, where a scroll
  // area receives its wheel events.
  const auto wheelUp = [&] {
    QWheelEvent event(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
  };
  wheelUp();
  test_support::drainEvents();
  EXPECT_EQ(server().requests("GET", kGalleryViewPath).size(), 1) << "one notch is no pull yet";
  // The second notch adds to the first, and together they are enough of a pull to reload.
  wheelUp();
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", kGalleryViewPath).size() == 2; }));
  EXPECT_EQ(server().lastRequest("GET", kGalleryViewPath)->queryValue(QStringLiteral("page")), QStringLiteral("1"));
  ASSERT_TRUE(settled(view));
  // Reading page one again does not add its post a second time.
  EXPECT_EQ(view->bloc().state().posts.size(), 1);
}

}  // namespace
}  // namespace ravureda
