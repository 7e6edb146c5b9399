/*
 * Tests the paging of the published image gallery and the functions that read, filter and lay out
 * its posts. The paging tests send load events to the bloc, wait until it is no longer busy, then
 * compare its state with the requests the fake server recorded. Delayed replies are held by a test
 * clock, so a test decides when a late page arrives. The post tests need no server: they parse
 * small JSON texts or pass plain values.
 */
#include "quelva_ravureda/src/tools/ai/gallery/image_generations_gallery_bloc.h"

#include "quelva/core/http_client.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/tools/ai/gallery/gallery_post.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using fake_platform::Override;
using test_support::waitUntil;

const QString kGalleryPath = QStringLiteral("/v1/image_generations/gallery");

class ImageGenerationsGalleryTest : public test_support::FakePlatformTest {
 protected:
  // The base set-up must run first, since the server and its address are used right after it. The
  // server gets the test clock before the first request goes out.
  void SetUp() override {
    FakePlatformTest::SetUp();
    server().setClock(clock_);
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*http_);
    bloc_ = std::make_unique<ImageGenerationsGalleryBloc>(*generations_);
  }
  // The bloc goes while the server is still up, and the server gets the system clock back before
  // clock_ is destroyed with the fixture.
  void TearDown() override {
    bloc_.reset();
    server().setClock(timing::systemClock());
    FakePlatformTest::TearDown();
  }

  // `count` more published generations of another user.
  void publish(int count) {
    // Numbering starts at gen_pub_0 on each call, so a second call within one test would reuse the
    // same ids.
    for (int i = 0; i < count; ++i)
      server().putRecord(QStringLiteral("image_generations"),
                         fake_platform::Json{{"id", "gen_pub_" + std::to_string(i)}, {"userId", "usr_other"}, {"status", "published"}});
  }
  // Counts what the server already holds, so a test can aim at an exact total whatever was there
  // before.
  int published() {
    int count = 0;
    for (const fake_platform::Json& g : server().collection(QStringLiteral("image_generations")))
      count += g.value("status", "") == "published";
    return count;
  }
  // Adding the event does not wait for the reply; follow it with settle() before reading the
  // state.
  void load(bool reset) { bloc_->add(gallery_event::Load{reset}); }
  bool settle() {
    return waitUntil([&] { return !bloc_->isBusy(); });
  }
  // Gives one "page/limit" text per request in the order received, such as "2/24", with "-" for a
  // missing parameter.
  QStringList pagesAsked() {
    QStringList pages;
    for (const auto& request : server().requests("GET", kGalleryPath))
      pages << request.queryValue(QStringLiteral("page")).value_or("-") + u'/' +
                   request.queryValue(QStringLiteral("limit")).value_or("-");
    return pages;
  }
  const ImageGenerationsGalleryState& state() const { return bloc_->state(); }

  // The double's delayed replies wait for it.
  timing::TestClock clock_;
  // Members are destroyed in reverse order, so the bloc goes before the repository it was built
  // on, and that before the HTTP client.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  std::unique_ptr<ImageGenerationsGalleryBloc> bloc_;
};

TEST_F(ImageGenerationsGalleryTest, PagesOfTwentyFourAdvanceOnSuccessOnlyUntilTheLastPage) {
  // With 10 records already published this adds 41, making 51.
  publish(48 - published() + 3);  // 51: two full pages and three more
  EXPECT_TRUE(state().isFirstLoading);
  load(true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(state().posts.size(), 24);
  // page is the next page to ask for, not the last one loaded, so it reads 2 after the first page.
  EXPECT_EQ(state().page, 2);
  EXPECT_TRUE(state().hasMore);
  EXPECT_FALSE(state().isFirstLoading);

  // A failed page changes nothing but the flags, and is asked for again.
  server().overrideRoute("GET", kGalleryPath, Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  load(false);
  ASSERT_TRUE(settle());
  EXPECT_EQ(state().posts.size(), 24);
  EXPECT_EQ(state().page, 2);
  EXPECT_FALSE(state().isLoadingMore);

  load(false);
  ASSERT_TRUE(settle());
  load(false);
  ASSERT_TRUE(settle());
  EXPECT_EQ(state().posts.size(), 51);
  EXPECT_FALSE(state().hasMore);
  EXPECT_EQ(state().page, 4);
  // No more pages: a further load is not even asked.
  load(false);
  ASSERT_TRUE(settle());
  // Page 2 appears twice: once for the failed reply and once for the retry. The last load leaves
  // no trace.
  EXPECT_EQ(pagesAsked(), (QStringList{"1/24", "2/24", "2/24", "3/24"}));
  EXPECT_EQ(state().posts.first().value("status").toString(), QStringLiteral("published"));
}

TEST_F(ImageGenerationsGalleryTest, MetaWithoutLastPageEndsAndWithoutCurrentPageUsesTheAskedOne) {
  const fake_platform::Json post{{"id", "gen_x"}, {"status", "published"}};
  // Each meta answers a request for page 1. With just a last_page of 3, page 1 counts as current
  // and more remain; without last_page the list ends.
  const struct {
    fake_platform::Json meta;
    bool hasMore;
  } cases[] = {{fake_platform::Json{{"current_page", 1}}, false},
               {fake_platform::Json{{"last_page", 3}}, true},
               {fake_platform::Json{{"last_page", 1}}, false},
               {fake_platform::Json::object(), false}};
  for (const auto& c : cases) {
    server().overrideRoute("GET", kGalleryPath, Override::reply(200, fake_platform::Json{{"data", fake_platform::Json::array({post})}, {"meta", c.meta}}, 1));
    load(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(state().hasMore, c.hasMore) << c.meta.dump();
    // Each round starts with a reset, so the single post replaces the previous one and the size
    // stays 1.
    EXPECT_EQ(state().posts.size(), 1);
    EXPECT_EQ(state().page, 2);
  }
}

// Nothing is published here, so the server's own records must fill the first page and leave more
// to load.
TEST_F(ImageGenerationsGalleryTest, ReplyAfterTheScreenWentOrAfterAResetNeverAppends) {
  load(true);
  ASSERT_TRUE(settle());
  ASSERT_EQ(state().posts.size(), 24);

  // A reset while the next page is on its way: the old reply is dropped.
  server().overrideRoute("GET", kGalleryPath, Override::delayed(5s, 1));
  load(false);
  // The delayed reply is good for one request. Waiting until the server has seen the second one
  // makes sure the old load takes it and not the reset.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", kGalleryPath).size() == 2; }));
  EXPECT_TRUE(state().isLoadingMore);
  load(true);
  ASSERT_TRUE(settle());
  // Passes the 5 s delay and so releases the old reply. Were it appended, the size would exceed 24
  // and page would move on.
  clock_.advance(6s);
  test_support::drainEvents();
  EXPECT_EQ(state().posts.size(), 24);
  EXPECT_EQ(state().page, 2);
  EXPECT_FALSE(state().isLoadingMore);

  // The screen goes while a page is on its way.
  server().overrideRoute("GET", kGalleryPath, Override::delayed(5s, 1));
  load(false);
  // The fourth request: first load, dropped page, reset, and this one.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", kGalleryPath).size() == 4; }));
  // A copy, because state() returns a reference that would follow later changes and always equal
  // itself.
  const ImageGenerationsGalleryState before = state();
  int changes = 0;
  QObject::connect(bloc_.get(), &BlocBase::stateChanged, [&] { ++changes; });
  // Closes the bloc without destroying it, so its state can still be read once the late reply is
  // out.
  bloc_->close();
  clock_.advance(6s);
  test_support::drainEvents();
  EXPECT_EQ(state(), before);
  EXPECT_EQ(changes, 0);
}

// ---- what the screen reads of a post -------------------------------------

quelva::JsonObject galleryPostOf(const char* json) { return quelva::JsonObject(quelva::Json::parse(QByteArray(json))); }

// The image address keeps its leading blank, while prompt, name and photo are trimmed. A blank
// prompt gives way to that of the last generation, "last" and not "first". If that last step is no
// object, the earlier step's "a" is not used either, and the result is empty.
TEST(GalleryPost, ReadersTakeTheFirstPromptAndFallBackToEmptyTexts) {
  struct Case {
    const char* name;
    const char* post;
    const char* id;
    const char* image;
    const char* prompt;
    const char* user;
    const char* photo;
  };
  const QList<Case> cases = {
      {"everything", R"({"id": 7, "generatedImageUrl": " https://cdn/x.png", "configs": {"prompt": " Sunset "},
                        "user": {"name": " sunny ", "photoUrl": " https://cdn/u.png "}})",
       "7", " https://cdn/x.png", "Sunset", "sunny", "https://cdn/u.png"},
      {"the last step's prompt when the post has none",
       R"({"id": "g", "configs": {"prompt": "  "}, "generations": [{"configs": {"prompt": "first"}}, {"configs": {"prompt": " last "}}]})",
       "g", "", "last", "", ""},
      {"configs and a last step that are no objects", R"({"configs": "x", "generations": [{"configs": {"prompt": "a"}}, 3], "user": "bob"})",
       "", "", "", "", ""},
      {"only the one image key is read", R"({"imageUrl": "https://cdn/other.png", "user": null})", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const quelva::JsonObject post = galleryPostOf(c.post);
    EXPECT_EQ(galleryPostId(post), c.id);
    EXPECT_EQ(galleryPostImageUrl(post), c.image);
    EXPECT_EQ(galleryPostPrompt(post), c.prompt);
    EXPECT_EQ(galleryPostUserName(post), c.user);
    EXPECT_EQ(galleryPostUserPhoto(post), c.photo);
  }
}

TEST(GalleryPost, TheSearchIgnoresCaseAndBlanksAndLooksInPromptsAndNames) {
  const QList<quelva::JsonObject> posts = {
      galleryPostOf(R"({"id": "a", "configs": {"prompt": "Sunset over Oran"}, "user": {"name": "Amel"}})"),
      galleryPostOf(R"({"id": "b", "configs": {"prompt": "A caftan"}, "user": {"name": "sunny"}})"),
      galleryPostOf(R"({"id": "c", "configs": {"prompt": "Shoes"}, "user": {"name": "Karim"}})"),
  };
  // Joins the ids with commas, so one comparison covers both which posts remain and their order.
  const auto ids = [](const QList<quelva::JsonObject>& list) {
    QStringList out;
    for (const auto& post : list) out << galleryPostId(post);
    return out.join(u',');
  };
  // The trimmed "sun" matches post a by its prompt and post b by the user name "sunny".
  EXPECT_EQ(ids(filterGalleryPosts(posts, QStringLiteral(" SUN "))), "a,b");
  EXPECT_EQ(ids(filterGalleryPosts(posts, QStringLiteral("   "))), "a,b,c");
  EXPECT_EQ(ids(filterGalleryPosts(posts, QStringLiteral("karim"))), "c");
  EXPECT_EQ(ids(filterGalleryPosts(posts, QStringLiteral("nothing"))), "");
}

// The widths sit on both sides of each step, such as 419 with 2 columns and 420 with 3, so a limit
// that is off by one shows.
TEST(GalleryPost, ColumnsFollowTheWindowWidth) {
  for (const auto& [width, columns] : QList<std::pair<int, int>>{
           {300, 2}, {419, 2}, {420, 3}, {519, 3}, {520, 4}, {899, 4}, {900, 5}, {1199, 5}, {1200, 6}, {2400, 6}})
    EXPECT_EQ(galleryColumnCount(width), columns) << width;
}

// Left unescaped, "&" would start a second parameter and "#" would cut the value off. Parsing the
// location back must give the whole id and a single parameter.
TEST(GalleryPost, ARemixCarriesTheIdAsOneQueryValue) {
  const QString location = galleryRemixLocation(QStringLiteral("a&b#c"));
  const RouteLocation parsed = RouteLocation::parse(location);
  EXPECT_EQ(parsed.path, "/tools/imageGen");
  EXPECT_EQ(parsed.queryValue(QStringLiteral("generationId")), QStringLiteral("a&b#c"));
  EXPECT_EQ(parsed.query.size(), 1);
  EXPECT_EQ(galleryRemixLocation(QStringLiteral("gen_001")), "/tools/imageGen?generationId=gen_001");
}

}  // namespace
}  // namespace ravureda
