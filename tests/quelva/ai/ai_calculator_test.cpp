/*
 * Checks the price estimates of AiCalculator and the reading, merging and writing of the
 * configuration behind them. The parameterized tests build a calculator from a piece of JSON, so
 * each row holds both the configuration and the figures worked out from it. With an empty
 * configuration the rate is 260 dinars to the dollar and the retail markup 2.5, so a provider
 * price in dollars is multiplied by 650. The later tests follow the billing settings from JSON to
 * their resolved form, where missing values take defaults, and through the application's
 * configuration section.
 */
#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
#include "quelva/core/format_error.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using quelva::AiCalculator;
using quelva::AiCalculatorConfig;
using quelva::AIModelsBilling;
using quelva::Json;

Json calculatorJson(const char* text) { return Json::parse(QByteArray(text)); }

// One image estimate: the configuration, the arguments and the expected amounts in dinars. The
// three partial amounts need not add up to the user's cost, because attachments and the flat
// charge for each reference image appear only in the total.
struct ImageCase {
  const char* name;
  const char* configJson;
  const char* modelId;
  std::optional<const char*> imageSize;
  const char* mediaResolution;
  int attachments;
  const char* attachmentResolution;
  int referenceImages;
  double expectedUserDzd;
  double expectedBaseDzd;
  double expectedOutputResolutionDzd;
  double expectedReferenceResolutionDzd;
};

class AiImageEstimate : public testing::TestWithParam<ImageCase> {};

TEST_P(AiImageEstimate, PricesTheGeneration) {
  const ImageCase& c = GetParam();
  const AiCalculator calculator(AiCalculatorConfig::fromJson(calculatorJson(c.configJson)));
  // An unset size is passed on as no size at all, not as an empty string, because the media
  // resolution then decides the extra charge.
  const auto size = c.imageSize ? std::optional<QString>(QString::fromLatin1(*c.imageSize)) : std::nullopt;
  const auto e = calculator.estimateImageGeneration(c.attachments, size, QString::fromLatin1(c.mediaResolution),
                                                    QString::fromLatin1(c.modelId), c.referenceImages,
                                                    QString::fromLatin1(c.attachmentResolution));
  // Amounts come out of floating-point products, so they are compared within a few units in the
  // last place; the counts below are compared exactly.
  EXPECT_DOUBLE_EQ(e.userCostDzd, c.expectedUserDzd);
  EXPECT_DOUBLE_EQ(*e.part(QStringLiteral("baseCostDzd")), c.expectedBaseDzd);
  EXPECT_DOUBLE_EQ(*e.part(QStringLiteral("outputResolutionExtraDzd")), c.expectedOutputResolutionDzd);
  EXPECT_DOUBLE_EQ(*e.part(QStringLiteral("referenceResolutionExtraDzd")), c.expectedReferenceResolutionDzd);
  EXPECT_EQ(*e.part(QStringLiteral("iterations")), 1);
  EXPECT_EQ(*e.part(QStringLiteral("attachmentCount")), c.attachments);
  EXPECT_EQ(*e.part(QStringLiteral("referenceImageCount")), c.referenceImages);
}

// The default base is 34.06 x 2.5 = 85.15. An attachment adds 32.5, 65 or 97.5 for low, medium or
// high, and a reference image adds 5. The second row is therefore 85.15 + 10 + 10 + 2 x 97.5 + 5 =
// 305.15. In the first row the size "2K" sets the extra to 5, though the high media resolution
// alone would give 10. A listed output price is multiplied by 650, as in 0.04 x 650 = 26, whereas
// a local cost is used as it stands, without markup.
INSTANTIATE_TEST_SUITE_P(
    Figures, AiImageEstimate,
    testing::Values(
        ImageCase{"SizeTier2K", "{}", "gemini-3.1-flash-image-preview", "2K", "MEDIA_RESOLUTION_HIGH", 0, "medium", 0,
                  90.15, 85.15, 5, 0},
        ImageCase{"NoSizeHighAttachmentsAndReference", "{}", "gemini-3.1-flash-image-preview", std::nullopt,
                  "MEDIA_RESOLUTION_HIGH", 2, "high", 1, 305.15, 85.15, 10, 10},
        ImageCase{"NotSizeTierIgnoresSize", "{}", "other-model", "4K", "MEDIA_RESOLUTION_MEDIUM", 1, "medium", 2,
                  165.15, 85.15, 0, 5},
        ImageCase{"LowResolutionReferenceAddsNothing", "{}", "other-model", std::nullopt, "MEDIA_RESOLUTION_LOW", 0,
                  "medium", 1, 90.15, 85.15, 0, 0},
        ImageCase{"UnknownResolutionCountsZero", "{}", "gemini-3-pro-image-preview", std::nullopt, "MEDIA_RESOLUTION_X",
                  1, "low", 1, 122.65, 85.15, 0, 0},
        ImageCase{"ImagePricingWithoutOutputFallsBack",
                  R"({"models":[{"id":"m","pricing":[{"unit":"image","input":1}]}]})", "m", std::nullopt,
                  "MEDIA_RESOLUTION_LOW", 0, "medium", 0, 85.15, 85.15, 0, 0},
        ImageCase{"ImagePricingOutputTimesRateAndMarkup",
                  R"({"models":[{"id":"m","pricing":[{"unit":"tokens","output":9},{"unit":"image","output":0.04}]}]})",
                  "m", std::nullopt, "MEDIA_RESOLUTION_LOW", 0, "medium", 0, 26, 26, 0, 0},
        ImageCase{"LocalCostReplacesPricing",
                  R"({"models":[{"id":"m","localCost":120,"pricing":[{"unit":"image","output":1}]}]})", "m",
                  std::nullopt, "MEDIA_RESOLUTION_LOW", 1, "medium", 0, 120 + 65, 120, 0, 0},
        ImageCase{"UnknownIdUsesDefaultModelEntry",
                  R"({"models":[{"id":"x","pricing":[{"unit":"image","output":1}]},
                               {"id":"gemini-3.1-flash-image-preview","pricing":[{"unit":"image","output":0.1}]}]})",
                  "nope", std::nullopt, "MEDIA_RESOLUTION_LOW", 0, "medium", 0, 65, 65, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(AiImageEstimateProvider, DefaultsGiveTheDefaultImageCostInDollars) {
  const auto e = AiCalculator().estimateImageGeneration(0, QStringLiteral("2K"), QStringLiteral("MEDIA_RESOLUTION_HIGH"));
  // The provider's cost is the base before markup, 34.06 dinars converted at 260. The extra
  // charged to the user for "2K" is not part of it.
  EXPECT_DOUBLE_EQ(e.providerCostUsd, 34.06 / 260);
}

// The charge is 100 dinars, and 100 / 260 gives the dollar figure. The markup does not apply,
// since it would make the charge 250. The text form rounds dollars to six decimals and writes
// whole amounts without a fraction.
TEST(AiLandingPageEstimate, FixedChargeWithoutMarkup) {
  const auto e = AiCalculator().estimateImageLandingPage();
  EXPECT_DOUBLE_EQ(e.userCostDzd, 100);
  EXPECT_DOUBLE_EQ(e.providerCostUsd, 0.38461538461538464);
  EXPECT_EQ(e.toString(), QStringLiteral("AiCostEstimate(userCostDzd: 100, providerCostUsd: 0.384615, "
                                         "breakdown: {fixedCostDzd: 100})"));
}

// One voiceover estimate. The token counts are expected even where the price does not depend on
// them.
struct VoiceCase {
  const char* name;
  const char* configJson;
  qint64 textLength;
  int attachments;
  bool enhance;
  double expectedUserDzd;
  double expectedPromptTokens;
  double expectedOutputTokens;
};

class AiVoiceoverEstimate : public testing::TestWithParam<VoiceCase> {};

TEST_P(AiVoiceoverEstimate, EstimatesTokensAndPrice) {
  const VoiceCase& c = GetParam();
  const AiCalculator calculator(AiCalculatorConfig::fromJson(calculatorJson(c.configJson)));
  const auto e = calculator.estimateVoiceover(c.attachments, c.enhance, QStringLiteral("gemini-2.5-pro-preview-tts"),
                                              c.textLength);
  EXPECT_DOUBLE_EQ(e.userCostDzd, c.expectedUserDzd);
  // Unlike the image estimate, the provider's cost here is the user's cost converted back to
  // dollars, so it includes any markup and rounding.
  EXPECT_DOUBLE_EQ(e.providerCostUsd, c.expectedUserDzd / 260);
  EXPECT_EQ(*e.part(QStringLiteral("estimatedPromptTokens")), c.expectedPromptTokens);
  EXPECT_EQ(*e.part(QStringLiteral("estimatedOutputTokens")), c.expectedOutputTokens);
}

// Without a price for the model, the minimum of 50 applies, plus 65 for each attachment and 25 for
// enhancement: 50 + 130 + 25 = 205. Script length does not raise that charge, as the row with
// 200000 characters shows. The token ceiling holds each count separately: at 550 the prompt drops
// from 600 to 550 and the output stays at 500, though together they exceed it. Model "v" is not
// the one asked for and is found through its capabilities. A local cost is rounded to three
// decimals.
INSTANTIATE_TEST_SUITE_P(
    Figures, AiVoiceoverEstimate,
    testing::Values(
        VoiceCase{"EmptyScriptCostsTheMinimum", "{}", 0, 0, false, 50, 600, 500},
        VoiceCase{"AttachmentsOnlyScript", "{}", 0, 1, false, 50 + 65, 1100, 1000},
        VoiceCase{"ScriptAttachmentsAndEnhancement", "{}", 1000, 2, true, 205, 1250, 625},
        VoiceCase{"HalfTokenRoundsUp", "{}", 2, 0, false, 50, 401, 300},
        VoiceCase{"LongScriptHeldAtTheCeiling", "{}", 200000, 0, false, 50, 32000, 32000},
        // Per-item audio price: 0.01 $ x 260 x 2.5.
        VoiceCase{"AudioPricePerItem",
                  R"({"models":[{"id":"gemini-2.5-pro-preview-tts","pricing":[{"unit":"audio","output":0.01}]}]})", 0,
                  0, false, 6.5, 600, 500},
        // Token price below the minimum stands: (600 x 1 + 500 x 10) / 1e6 $ x 650.
        VoiceCase{"TokenPriceIsNoFloor",
                  R"({"models":[{"id":"v","capabilities":["voice"],"pricing":[{"input":1,"output":10}]}]})", 0, 0,
                  false, 3.64, 600, 500},
        // 1100 tokens stay below the long-context mark, so the "<=" entry applies.
        VoiceCase{"ContextThresholdPicksTheShortEntry",
                  R"({"models":[{"id":"v","capabilities":["audio"],"pricing":[
                      {"input":100,"output":100,"contextThreshold":">200k"},
                      {"input":1,"output":10,"contextThreshold":"<=200k"}]}]})",
                  0, 0, false, 3.64, 600, 500},
        VoiceCase{"LocalCostOfTheVoiceModel", R"({"models":[{"id":"gemini-2.5-pro-preview-tts","localCost":70.1234}]})",
                  0, 0, false, 70.123, 600, 500},
        VoiceCase{"BillingCeiling", R"({"billing":{"voiceGeneration":{"ttsTokenEstimate":{"maxTotalTokens":550}}}})",
                  0, 0, false, 50, 550, 500}),
    [](const auto& info) { return info.param.name; });

TEST(AiCalculatorConfigReading, EmptyObjectHoldsEveryDefault) {
  const auto c = AiCalculatorConfig::fromJson(Json::object());
  EXPECT_EQ(c, AiCalculatorConfig());
  EXPECT_EQ(c.exchangeRate, 260);
  EXPECT_EQ(c.defaultImageCostDzd, 34.06);
  EXPECT_EQ(c.referenceImageCostDzd, 5);
  EXPECT_EQ(c.resolutionCosts, AiCalculatorConfig::defaultResolutionCosts());
  EXPECT_TRUE(c.models.isEmpty());
  // These are dinar amounts divided by the rate of 260: 50, 25 and 100. They are compared exactly,
  // so the stored defaults must keep all their digits.
  EXPECT_EQ(c.billingResolved.voiceMinimumChargeUsd, 0.19230769230769232);
  EXPECT_EQ(c.billingResolved.scriptEnhancementAddonUsd, 0.09615384615384616);
  EXPECT_EQ(c.billingResolved.landingPageImageFixedChargeUsd, 0.38461538461538464);
}

TEST(AiCalculatorConfigReading, ResolutionCostsAndModels) {
  // An empty map counts as not given and brings the defaults back.
  EXPECT_EQ(AiCalculatorConfig::fromJson(calculatorJson(R"({"resolutionCosts":{}})")).resolutionCosts,
            AiCalculatorConfig::defaultResolutionCosts());
  const auto c = AiCalculatorConfig::fromJson(calculatorJson(
      R"({"resolutionCosts":{"MEDIA_RESOLUTION_HIGH":12,"X":null},"models":[{"id":"m","pricing":[{"output":1}]}]})"));
  // A map with entries replaces the defaults completely instead of being merged with them: only
  // the two given keys remain, and a null cost is read as 0.
  EXPECT_EQ(c.resolutionCosts, (QMap<QString, double>{{QStringLiteral("MEDIA_RESOLUTION_HIGH"), 12},
                                                      {QStringLiteral("X"), 0}}));
  ASSERT_EQ(c.models.size(), 1);
  EXPECT_EQ(c.models[0].pricing[0].unit, QStringLiteral("tokens"));
  EXPECT_TRUE(c.models[0].capabilities.isEmpty());
}

// The reader is lenient about billing as a whole but strict inside it. A list in its place is
// ignored, while a group that is a number instead of an object raises TypeError.
TEST(AiCalculatorConfigReading, BillingNotAnObjectIsIgnoredButABadGroupFails) {
  EXPECT_EQ(AiCalculatorConfig::fromJson(calculatorJson(R"({"billing":[1]})")).billingResolved,
            quelva::ResolvedAiModelsBilling());
  EXPECT_THROW((void)AiCalculatorConfig::fromJson(calculatorJson(R"({"billing":{"retailMarkup":3}})")),
               quelva::TypeError);
  EXPECT_THROW((void)AiCalculatorConfig::fromJson(calculatorJson(R"({"models":{}})")), quelva::TypeError);
}

// One value is given for the token estimate, and the other values keep their defaults. Replacing
// the whole group would lose them.
TEST(AiModelsBillingMerge, TtsEstimateValueByValue) {
  const auto billing =
      AIModelsBilling::fromJson(calculatorJson(R"({"voiceGeneration":{"ttsTokenEstimate":{"maxTotalTokens":16000}}})"));
  const auto r = quelva::mergeAiModelsBilling(billing);
  EXPECT_EQ(r.voiceMinimumChargeUsd, 0.19230769230769232);
  quelva::ResolvedTtsTokenEstimate expected;
  expected.maxTotalTokens = 16000;
  EXPECT_EQ(r.ttsTokenEstimate, expected);
  EXPECT_EQ(quelva::mergeAiModelsBilling(std::nullopt), quelva::ResolvedAiModelsBilling());
}

TEST(AiModelsBillingJson, WritesOnlyWhatIsSetAndReadsItBack) {
  AIModelsBilling b;
  EXPECT_EQ(b.toJson().dump(), "{}");
  b.retailMarkup.multiplier = 3;
  EXPECT_EQ(b.toJson().dump(), R"({"retailMarkup":{"multiplier":3.0}})");
  // The estimate is set but holds no values, so its group is written as an empty object and the
  // estimate itself is left out. A group with nothing set is not written at all.
  b.voiceGeneration.ttsTokenEstimate = quelva::TtsTokenEstimateBilling{};
  EXPECT_EQ(b.toJson().dump(), R"({"retailMarkup":{"multiplier":3.0},"voiceGeneration":{}})");

  const auto read = AIModelsBilling::fromJson(calculatorJson(
      R"({"landingPageImage":{"fixedChargeUsd":1},"textGeneration":{"freeTierMaxPromptTokens":12.9},
          "voiceGeneration":{"ttsTokenEstimate":"no"}})"));
  // A fractional token count is cut, not rounded: 12.9 becomes 12.
  EXPECT_EQ(read.textGeneration.freeTierMaxPromptTokens, 12);
  // A token estimate of the wrong type is dropped without an error, unlike the price given as a
  // string below, which raises TypeError.
  EXPECT_FALSE(read.voiceGeneration.ttsTokenEstimate);
  // Groups are written in a fixed order, so the text group comes first although the landing page
  // came first in the input.
  EXPECT_EQ(read.toJson().dump(), R"({"textGeneration":{"freeTierMaxPromptTokens":12},"landingPageImage":{"fixedChargeUsd":1.0}})");
  EXPECT_THROW((void)AIModelsBilling::fromJson(calculatorJson(R"({"imageGeneration":{"fallbackProviderCostPerImageUsd":"1"}})")),
               quelva::TypeError);
}

// Follows billing from the application's configuration into the calculator's, and back out to
// JSON. Only the multiplier is written again, without the defaults that the resolved form fills
// in.
TEST(AiCalculatorFromRemoteConfiguration, BillingTravelsThroughTheSection) {
  auto config = quelva::AppConfig::fromJson(calculatorJson(R"({
    "update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [], "languages": [],
    "aiModels": {"models": [], "exchangeRate": 300, "billing": {"retailMarkup": {"multiplier": 2}}}})"));
  ASSERT_TRUE(config.aiModels && config.aiModels->billing);
  const auto c = AiCalculatorConfig::fromAIModelsConfig(config.aiModels);
  EXPECT_EQ(c.exchangeRate, 300);
  EXPECT_EQ(c.billingResolved.retailMarkupMultiplier, 2);
  EXPECT_EQ(config.toJson().value(QStringLiteral("aiModels")).value(QStringLiteral("billing")).dump(),
            R"({"retailMarkup":{"multiplier":2.0}})");
  // Without the section, the calculator works with the same defaults as an empty object gives.
  EXPECT_EQ(AiCalculatorConfig::fromAIModelsConfig(std::nullopt), AiCalculatorConfig());

  // A stored configuration whose billing the reader refuses still opens.
  config = quelva::AppConfig::fromJson(calculatorJson(R"({
    "update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [], "languages": [],
    "aiModels": {"models": [], "billing": {"retailMarkup": 3}}})"));
  // The same bad group makes AiCalculatorConfig::fromJson throw. Here the billing alone is
  // dropped, so one wrong value does not cost the user the whole configuration.
  EXPECT_FALSE(config.aiModels->billing);
}

}  // namespace
