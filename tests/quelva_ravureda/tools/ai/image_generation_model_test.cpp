/*
 * Pins down how an image generation record is read from JSON, written back and turned into display
 * values, along with the enum texts and the icon size derived from an aspect ratio. Most record
 * checks feed small JSON strings through parsing and fromJson, then compare the resulting fields
 * or the methods that depend on them. Writing is checked by a round trip, so toJson and fromJson
 * have to change together. Each test builds its own data, so the order in which they run doesn't
 * matter.
 */
#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"
#include "quelva_ravureda/src/tools/ai/widgets/aspect_ratio_icon_widget.h"

#include "quelva/core/format_error.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {


// The longer side is fixed at 20 and the other follows from width divided by height: 16/9 gives 20
// / (16/9) = 11.25 high, while 0.125 gives 20 * 0.125 = 2.5 wide. A missing ratio falls back to a
// square.
TEST(AspectIconRect, LongerSideIsTwenty) {
  const struct {
    std::optional<double> ratio;
    double width, height;
  } cases[] = {{16.0 / 9.0, 20, 11.25}, {9.0 / 16.0, 11.25, 20}, {1.0, 20, 20}, {std::nullopt, 20, 20},
               {0.125, 2.5, 20}};
  for (const auto& c : cases) {
    const QSizeF size = aspectIconRect(c.ratio);
    EXPECT_DOUBLE_EQ(size.width(), c.width);
    EXPECT_DOUBLE_EQ(size.height(), c.height);
  }
  // These two calls chain the enum lookup into the sizing, so a changed ratio for either value
  // shows up here even if aspectIconRect itself is untouched.
  EXPECT_EQ(aspectIconRect(imageAspectRatioNumber(ImageAspectRatio::automatic)), QSizeF(20, 20));
  EXPECT_DOUBLE_EQ(aspectIconRect(imageAspectRatioNumber(ImageAspectRatio::landingPage)).width(), 2.5);
}

TEST(ImageGenerationEnums, FixedOrderValuesAndTextForms) {
  // ASSERT rather than EXPECT, because front() and back() below must not run on an empty list.
  ASSERT_EQ(allImageAspectRatios().size(), 15);
  EXPECT_EQ(allImageAspectRatios().front(), ImageAspectRatio::automatic);
  EXPECT_EQ(allImageAspectRatios().back(), ImageAspectRatio::landscape16x9);
  EXPECT_EQ(imageAspectRatioText(ImageAspectRatio::automatic), QStringLiteral("ImageAspectRatio.auto"));
  EXPECT_EQ(imageAspectRatioText(ImageAspectRatio::square), QStringLiteral("ImageAspectRatio.square"));
  EXPECT_EQ(imageAspectRatioValue(ImageAspectRatio::landingPage8x1), QStringLiteral("8:1"));
  QStringList sizes, resolutions;
  // Joining the values into lists makes one comparison cover order, count and spelling.
  for (const auto size : allImageOutputSizes()) sizes << imageOutputSizeValue(size);
  for (const auto resolution : allImageResolutions()) resolutions << imageResolutionValue(resolution);
  EXPECT_EQ(sizes, QStringList({"1K", "2K", "4K"}));
  EXPECT_EQ(resolutions, QStringList({"MEDIA_RESOLUTION_LOW", "MEDIA_RESOLUTION_MEDIUM", "MEDIA_RESOLUTION_HIGH"}));
  EXPECT_EQ(imageResolutionText(ImageResolution::high), QStringLiteral("ImageResolution.high"));
}

TEST(ImageGenerationFromJson, ReadingRules) {
  // A numeric id is accepted and becomes text, the title is trimmed, and absent fields stay unset.
  const ImageGeneration camel =
      ImageGeneration::fromJson(quelva::Json::parse(QByteArray(R"({"id":42,"title":"  Red shoes ","generatedImageUrl":"https://cdn/x.png"})")));
  EXPECT_EQ(camel.id, QStringLiteral("42"));
  EXPECT_EQ(camel.title, QStringLiteral("Red shoes"));
  EXPECT_EQ(camel.generatedImageUrl, QStringLiteral("https://cdn/x.png"));
  EXPECT_FALSE(camel.status || camel.configs || camel.createdAt);

  // The snake_case key wins when both are present, but a null there lets the camelCase key supply
  // the value.
  const struct {
    const char* json;
    std::optional<QString> url;
  } urls[] = {{R"({"generated_image_url":"https://a","generatedImageUrl":"https://b"})", "https://a"},
              {R"({"generated_image_url":null,"generatedImageUrl":"https://b"})", "https://b"},
              {R"({})", std::nullopt}};
  for (const auto& c : urls) EXPECT_EQ(ImageGeneration::fromJson(quelva::Json::parse(QByteArray(c.json))).generatedImageUrl, c.url) << c.json;

  // Precedence is reversed for the date: createdAt is preferred. Only null moves on to created_at;
  // an unparsable string such as "no date" ends as no date, without an exception.
  const struct {
    const char* json;
    std::optional<quelva::DateTime> createdAt;
  } dates[] = {{R"({"createdAt":"no date","created_at":"2024-03-01T10:00:00Z"})", std::nullopt},
               {R"({"createdAt":null,"created_at":"2024-03-01T10:00:00Z"})", quelva::DateTime::utc(2024, 3, 1, 10)},
               {R"({"createdAt":"2024-03-02T08:30:00Z"})", quelva::DateTime::utc(2024, 3, 2, 8, 30)}};
  for (const auto& c : dates) EXPECT_EQ(ImageGeneration::fromJson(quelva::Json::parse(QByteArray(c.json))).createdAt, c.createdAt) << c.json;

  // Configs that aren't an object are dropped silently, unlike wrongly typed text fields, which
  // throw.
  for (const char* configs : {R"({"configs":[1,2]})", R"({"configs":"prompt"})"}) {
    EXPECT_FALSE(ImageGeneration::fromJson(quelva::Json::parse(QByteArray(configs))).configs) << configs;
  }
  EXPECT_TRUE(ImageGeneration::fromJson(quelva::Json::parse(QByteArray(R"({"configs":{"prompt":"x"}})"))).configs);

  // The last entry has an array as its root, which must throw the same TypeError as a wrongly
  // typed field.
  for (const char* bad : {R"({"title":7})", R"({"status":true})", R"({"generated_image_url":{}})",
                          R"({"generatedImageUrl":[1]})", R"([1])"}) {
    EXPECT_THROW((void)ImageGeneration::fromJson(quelva::Json::parse(QByteArray(bad))), quelva::TypeError) << bad;
  }
}

TEST(ImageGeneration, WrittenRecordReadsBackUnchanged) {
  ImageGeneration full;
  full.id = QStringLiteral("gen_1");
  full.title = QStringLiteral("Shoes");
  full.generatedImageUrl = QStringLiteral("https://cdn/1.png");
  full.status = QStringLiteral("completed");
  full.configs = quelva::Json::parse(QByteArray(R"({"prompt":"red","aspectRatio":"1:1"})"));
  // The 123 milliseconds must survive the text form, or the equality check below fails.
  full.createdAt = quelva::DateTime::utc(2024, 5, 6, 7, 8, 9, 123);
  for (const ImageGeneration& record : {full, ImageGeneration{}}) {
    const quelva::Json written = record.toJson();
    // The empty record must write all six keys too, in this order, so unset fields can't be left
    // out.
    EXPECT_EQ(written.keys(), QStringList({"id", "title", "generated_image_url", "status", "configs", "created_at"}));
    EXPECT_EQ(ImageGeneration::fromJson(written), record);
  }
}

TEST(ImageGeneration, DisplayTitleAndProcessing) {
  // The title falls back in order from title to originalText, prompt and finally "#" plus at most
  // six characters of the id. Text that is blank after trimming is skipped; trimming leaves inner
  // spaces alone, so "  red  shoes " keeps its double space.
  const struct {
    const char* json;
    const char* title;
  } cases[] = {{R"({"id":"abc","title":"","configs":{"originalText":"   ","prompt":"  red  shoes "}})", "red  shoes"},
               {R"({"id":"abc"})", "#abc"},
               {R"({"id":"0123456789"})", "#012345"},
               {R"({})", "#"},
               {R"({"id":"x","title":" Kept ","configs":{"prompt":"p"}})", "Kept"},
               {R"({"id":"x","configs":{"originalText":" Original ","prompt":"p"}})", "Original"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ImageGeneration::fromJson(quelva::Json::parse(QByteArray(c.json))).displayTitle(), QString::fromUtf8(c.title)) << c.json;
  }
  // Matching is case-sensitive, so "Processing" doesn't count, and "pending" counts as processing
  // too.
  const struct {
    std::optional<QString> status;
    bool processing;
  } statuses[] = {{"pending", true}, {"processing", true}, {"Processing", false}, {"completed", false},
                  {std::nullopt, false}};
  for (const auto& c : statuses) {
    ImageGeneration record;
    record.status = c.status;
    EXPECT_EQ(record.isProcessing(), c.processing) << c.status.value_or("none").toStdString();
  }
}

}  // namespace
}  // namespace ravureda
