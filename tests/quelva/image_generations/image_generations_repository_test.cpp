/*
 * Checks how ImageGenerationsRepository turns a request into multipart fields, follows and
 * publishes a generation, and pages through lists and the gallery. Some tests use the fake
 * platform's own data, while others replace the gallery reply with fixed JSON to reach shapes the
 * platform would not send. The parameterized suite builds on the same fixture, so a case runs with
 * its own server, client and repository. Paging results are judged by their entries and by
 * hasMore, which is worked out from the reply's meta object.
 */
#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/image_generations/image_generations_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

class ImageGenerationsTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    generations_ = std::make_unique<ImageGenerationsRepository>(*http_);
  }
  // Lists the field names in the order they were sent, which lets a test catch a missing, extra or
  // misplaced field at once. An unreadable body gives an empty list, but a generate request must
  // already have been logged.
  [[nodiscard]] QStringList lastFormNames() {
    const auto parts =
        fake_platform::parseMultipart(*server().lastRequest("POST", QStringLiteral("/v1/image_generations/generate")));
    QStringList names;
    for (const auto& part : parts.value_or(QList<fake_platform::FormPart>())) names << part.name;
    return names;
  }
  // The body is passed as raw text, so it can have any JSON shape, and the status stays 200 so
  // that any failure comes from decoding.
  void answerGallery(const char* body) {
    server().overrideRoute("GET", QStringLiteral("/v1/image_generations/gallery"),
                           fake_platform::Override::reply(200, QByteArray(body), 1));
  }

  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<ImageGenerationsRepository> generations_;
};

TEST_F(ImageGenerationsTest, GenerateSendsOnlyTheSetFieldsThenFollowsAndPublishes) {
  ImageGenerationsRepository::GenerateRequest request;
  request.aspectRatio = QStringLiteral("1:1");
  request.resolution = QStringLiteral("MEDIA_RESOLUTION_MEDIUM");
  // An empty id and a prompt of only spaces both count as unset, so neither appears among the
  // fields below; the image bytes travel as "imageFile".
  request.id = QString();
  request.prompt = QStringLiteral("  ");
  request.imageBytes = QByteArray("\x89PNG", 4);
  const JsonObject started = runTask(generations_->generateImageGeneration(request));
  EXPECT_EQ(lastFormNames(), (QStringList{"aspectRatio", "resolution", "imageFile"}));
  const QString id = started.value(QStringLiteral("id")).toString();
  EXPECT_FALSE(started.value(QStringLiteral("configs")).value(QStringLiteral("runId")).isNull());

  // The padding is trimmed before sending: the first part below holds the bare id.
  request.id = QStringLiteral(" ") + id + QStringLiteral(" ");
  request.prompt = QStringLiteral(" red shoes ");
  request.storeId = QStringLiteral("sto_atlas01");
  request.imageSize = QStringLiteral("2K");
  request.model = QStringLiteral("gemini-3-pro-image-preview");
  // Clearing the optional removes "imageFile" from the second form.
  request.imageBytes.reset();
  request.attachments = QList<Attachment>{ImageAttachment{QStringLiteral("https://cdn.example/a.png"), {}, {}},
                                          StoreAttachment{QStringLiteral("sto_atlas01"), {}, {}}};
  (void)runTask(generations_->generateImageGeneration(request));
  // The order is fixed by the repository, not by assignment: model was set before attachments but
  // is sent last.
  EXPECT_EQ(lastFormNames(), (QStringList{"id", "storeId", "prompt", "aspectRatio", "imageSize", "resolution",
                                          "attachments", "model"}));
  const auto parts =
      *fake_platform::parseMultipart(*server().lastRequest("POST", QStringLiteral("/v1/image_generations/generate")));
  // Indexes follow the list above: 0 is the id and 6 the attachments.
  EXPECT_EQ(parts[0].body, id.toUtf8());
  // All attachments share one field as a JSON array, and members left empty are not written.
  EXPECT_EQ(parts[6].body,
            R"([{"type":"image","value":"https://cdn.example/a.png"},{"type":"store","value":"sto_atlas01"}])");

  EXPECT_EQ(runTask(generations_->find(id)).value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
  (void)runTask(generations_->setPublished(id, false));
  // Unpublishing is a change of status back to "completed"; there is no separate flag.
  EXPECT_EQ(server().lastRequest("PATCH", QStringLiteral("/v1/image_generations/") + id)->body, R"({"status":"completed"})");
  EXPECT_EQ(runTask(generations_->setPublished(id, true)).value(QStringLiteral("status")).toString(),
            QStringLiteral("published"));
}

TEST_F(ImageGenerationsTest, ListsAndGalleryPageThroughTheirMeta) {
  // The arguments are limit then page, while the query writes page first: list(5, 1, ...) becomes
  // "page=1&limit=5".
  const auto own = runTask(generations_->list(5, 1, QStringList{QStringLiteral("shoes")}));
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/image_generations"))->rawQuery, "page=1&limit=5&tags=shoes");
  EXPECT_EQ(own.data.size(), 5);
  EXPECT_TRUE(own.hasMore);
  (void)runTask(generations_->list(5, 2, QStringList{}));
  // An empty tag list sends no tags parameter.
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/image_generations"))->rawQuery, "page=2&limit=5");

  const auto first = runTask(generations_->gallery(1));
  // The gallery takes only a page number and asks for 24 entries itself. The fake platform holds
  // 26 visible ones, so page 1 is full and page 2 has the remaining 2.
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/image_generations/gallery"))->rawQuery, "page=1&limit=24");
  EXPECT_EQ(first.data.size(), 24);
  EXPECT_TRUE(first.hasMore);
  const auto second = runTask(generations_->gallery(2));
  EXPECT_EQ(second.data.size(), 2);
  EXPECT_FALSE(second.hasMore);

  // Another user's unpublished generation is not found.
  EXPECT_THROW((void)runTask(generations_->find(QStringLiteral("gen_028"))), HttpError);
}

// A gallery reply together with the paging flag and entry count it should be read as.
struct GalleryCase {
  const char* name;
  const char* reply;
  bool hasMore;
  int entries;
};

class GalleryReply : public ImageGenerationsTest, public testing::WithParamInterface<GalleryCase> {};

TEST_P(GalleryReply, ReadsPagingAndKeepsOnlyObjects) {
  answerGallery(GetParam().reply);
  const auto page = runTask(generations_->gallery(1));
  EXPECT_EQ(page.hasMore, GetParam().hasMore);
  EXPECT_EQ(page.data.size(), GetParam().entries);
}

// More pages exist when current_page is below last_page: 2 of 3 gives true, 3.0 of 3 gives false,
// and a whole number written with a decimal point is accepted. A reply without meta has no further
// page, and one without data has no entries. Entries that are not objects are skipped, so three
// items with one text among them leave two. The names become part of the test names, where
// GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    Replies, GalleryReply,
    testing::Values(GalleryCase{"NoMeta", R"({"data":[{"id":"a"}]})", false, 1},
                    GalleryCase{"MorePages", R"({"data":[],"meta":{"current_page":2,"last_page":3}})", true, 0},
                    GalleryCase{"LastPage", R"({"meta":{"current_page":3.0,"last_page":3}})", false, 0},
                    GalleryCase{"TextAmongObjects", R"({"data":[{"id":"a"},"b",{"id":"c"}]})", false, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(ImageGenerationsTest, MisshapenRepliesFail) {
  // A missing meta is tolerated, but one that is present with a page number as text is an error.
  answerGallery(R"({"data":[],"meta":{"current_page":"2"}})");
  EXPECT_THROW((void)runTask(generations_->gallery(1)), TypeError);
  // The top level must be an object; a bare array is not taken as the data.
  answerGallery(R"([{"id":"a"}])");
  EXPECT_THROW((void)runTask(generations_->gallery(1)), TypeError);
  // With no field set, the request is refused with status 422, which reaches the caller as an
  // HttpError.
  ImageGenerationsRepository::GenerateRequest bare;
  try {
    (void)runTask(generations_->generateImageGeneration(bare));
    FAIL() << "a generation without its ratio and resolution started";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.statusCode(), 422);
  }
}

}  // namespace
