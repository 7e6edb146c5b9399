/*
 * Runs the image generation list controller against a fake platform server and checks both what it
 * asks for and what it makes of the reply. The fixture stacks an HTTP client, the platform's
 * repository and the app's repository; a controller over these loads one page, and the tests wait
 * for it to settle before they read its state. The first test lets the server answer from stored
 * records, while the later ones replace the reply of the route to reach odd totals and a malformed
 * record.
 */
#include "quelva_ravureda/src/tools/ai/image_generation_repository.h"

#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/strings.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::waitUntil;

class ImageGenerationRepositoryTest : public test_support::FakePlatformTest {
 protected:
  // The base part runs first, before the server's address is read for the client. The bearer makes
  // the requests come from the sample merchant, who also owns the records added below.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*http_);
    repository_ = std::make_unique<ImageGenerationRepository>(*generations_);
  }

  void addGeneration(const char* id, fake_platform::Json tags) {
    server().putRecord(QStringLiteral("image_generations"),
                       fake_platform::Json{{"id", id},
                                           {"userId", kSampleMerchantId.toStdString()},
                                           {"title", std::string("Generation ") + id},
                                           {"status", "completed"},
                                           {"tags", std::move(tags)}});
  }

  // A controller over `params`, loaded once and settled.
  std::unique_ptr<ImageGenerationResourceController> loaded(quelva::Json params) {
    auto controller = std::make_unique<ImageGenerationResourceController>(*repository_, std::move(params));
    controller->load();
    // Leaving out "initial" as well as "loading" keeps a controller that has not begun from
    // passing as settled.
    const bool settled = waitUntil([&] {
      return !controller->isBusy() && controller->state().status != ResourceStatus::loading &&
             controller->state().status != ResourceStatus::initial;
    });
    // EXPECT, since the ASSERT macros need a function returning void and this one returns the
    // controller.
    EXPECT_TRUE(settled);
    return controller;
  }

  // Built from top to bottom, each over the one before, and destroyed in the reverse order, so
  // nothing outlives what it was built on.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  std::unique_ptr<ImageGenerationRepository> repository_;
};

// Adds a "q" beside the tags, which the request must leave out.
quelva::Json tagsParams(quelva::Json tags) {
  quelva::Json params = quelva::Json::object();
  params.set(QStringLiteral("tags"), std::move(tags));
  params.set(QStringLiteral("q"), QStringLiteral("ignored"));
  return params;
}

TEST_F(ImageGenerationRepositoryTest, TagsOfTheParametersAreTheOnlyOnesAsked) {
  addGeneration("gen_a", {"a"});
  addGeneration("gen_b", {"b", "landing"});
  addGeneration("gen_c", {"c"});
  addGeneration("gen_7", {"7"});
  // Without tags every generation of the merchant counts, the sample ones too.
  const fake_platform::Json stored = server().collection(QStringLiteral("image_generations"));
  // Counted after the four additions, so the expected total holds whatever number of sample
  // records the server starts with.
  const int all = int(std::count_if(stored.begin(), stored.end(),
                                    [](const fake_platform::Json& g) {
                                      return g.value("userId", "") == kSampleMerchantId.toStdString();
                                    }));
  // Inside an array the texts are trimmed, a number is written as text and an empty entry is
  // dropped: " a ", 7 and "" ask for "a" and "7".
  quelva::Json mixed = quelva::Json::array();
  mixed.append(QStringLiteral(" a "));
  mixed.append(7);
  mixed.append(QStringLiteral(""));
  // A text is split at its commas: " a, ,b " asks for "a" and "b" and finds gen_a and gen_b, the
  // latter although it also carries "landing". An empty text, a null, a bare 5 or no tags at all
  // ask for no tag, so the whole list counts.
  const struct {
    quelva::Json params;
    QStringList asked;
    int total;
  } cases[] = {{tagsParams(QStringLiteral(" a, ,b ")), {"a", "b"}, 2},
               {tagsParams(mixed), {"a", "7"}, 2},
               {tagsParams(QStringLiteral("")), {}, all},
               {tagsParams(quelva::Json()), {}, all},
               {tagsParams(5), {}, all},
               {quelva::Json::object(), {}, all}};
  for (const auto& c : cases) {
    auto controller = loaded(c.params);
    const auto request = server().lastRequest("GET", QStringLiteral("/v1/image_generations"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValues(QStringLiteral("tags")), c.asked) << c.params.dumpString().toStdString();
    EXPECT_FALSE(request->queryValue(QStringLiteral("q")));
    ASSERT_EQ(controller->state().status, ResourceStatus::success);
    // A page holds at most ten records, while the total counts them all.
    EXPECT_EQ(controller->state().items->size(), std::min(c.total, 10));
    EXPECT_EQ(controller->state().total, c.total);
  }
}

// A list's failure as its view words it.
QString shownFailure(const std::optional<FailureReason>& failure) {
  // No failure gives an empty text, so this can be streamed into a message whatever the state.
  return failure ? failureText(*failure, LocaleSettings::instance().currentTranslations()) : QString();
}

TEST_F(ImageGenerationRepositoryTest, TotalComesFromTotalElseLastPageElseZero) {
  const fake_platform::Json record{{"id", "gen_1"}, {"title", " One "}};
  // A given total wins over the last page: 12 with last_page 2 stays 12. Alone, last_page stands
  // in for the total, held between 0 and 2147483647, the largest 32-bit signed integer: 1e12 is
  // cut down to it and -4 becomes 0.
  const struct {
    fake_platform::Json reply;
    qint64 total;
  } cases[] = {{{{"data", {record}}, {"meta", {{"total", 12}, {"last_page", 2}}}}, 12},
               {{{"data", {record}}, {"meta", {{"last_page", 3}}}}, 3},
               {{{"data", {record}}, {"meta", {{"last_page", 1e12}}}}, 2147483647},
               {{{"data", {record}}, {"meta", {{"last_page", -4}}}}, 0},
               {{{"data", {record}}}, 0}};
  for (const auto& c : cases) {
    server().overrideRoute("GET", QStringLiteral("/v1/image_generations"), fake_platform::Override::reply(200, c.reply));
    auto controller = loaded(quelva::Json::object());
    ASSERT_EQ(controller->state().status, ResourceStatus::success) << shownFailure(controller->state().error).toStdString();
    EXPECT_EQ(controller->state().total, c.total) << c.reply.dump();
    ASSERT_EQ(controller->state().items->size(), 1);
    // The reply's " One " arrives trimmed.
    EXPECT_EQ(controller->state().items->front().title, QStringLiteral("One"));
  }
}

TEST_F(ImageGenerationRepositoryTest, OneBadRecordFailsThePageWithAClearMessage) {
  // The second title is a number where a text belongs. The good first record does not save the
  // page: the state ends in error and has no items.
  const fake_platform::Json reply{{"data", {{{"id", "gen_1"}, {"title", "Fine"}}, {{"id", "gen_2"}, {"title", 5}}}},
                                  {"meta", {{"total", 2}}}};
  server().overrideRoute("GET", QStringLiteral("/v1/image_generations"), fake_platform::Override::reply(200, reply));
  auto controller = loaded(quelva::Json::object());
  EXPECT_EQ(controller->state().status, ResourceStatus::error);
  const QString shown = shownFailure(controller->state().error);
  EXPECT_FALSE(shown.isEmpty());
  // The words are for the merchant, so an internal type name must not show through.
  EXPECT_FALSE(shown.contains(QStringLiteral("ImageGeneration")));
  EXPECT_FALSE(controller->state().items);
}

}  // namespace
}  // namespace ravureda
