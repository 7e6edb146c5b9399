#pragma once
// The billing parameters of the AI cost estimate as the remote configuration
// carries them (every value optional), and the same values resolved against
// the built-in defaults.
#include "quelva/core/json.h"
#include "quelva/core/record.h"

#include <optional>

namespace quelva {

struct RetailMarkupBilling {
  std::optional<double> multiplier;
  bool operator==(const RetailMarkupBilling&) const = default;
};

struct ReferenceAttachmentSurchargeBilling {
  std::optional<double> perFileUsd;
  std::optional<double> highResolutionExtraPerFileUsd;
  std::optional<double> lowResolutionDiscountPerFileUsd;
  bool operator==(const ReferenceAttachmentSurchargeBilling&) const = default;
};

struct ImageGenerationBilling {
  std::optional<double> fallbackProviderCostPerImageUsd;
  bool operator==(const ImageGenerationBilling&) const = default;
};

struct TextGenerationBilling {
  std::optional<qint64> freeTierMaxPromptTokens;
  std::optional<qint64> estimatedPromptTokensDefault;
  std::optional<qint64> estimatedOutputTokensDefault;
  bool operator==(const TextGenerationBilling&) const = default;
};

struct TtsTokenEstimateBilling {
  std::optional<qint64> whenScriptEmptyTokens;
  std::optional<qint64> whenAttachmentsOnlyTokens;
  std::optional<qint64> promptBaseTokens;
  std::optional<qint64> promptPerAttachmentTokens;
  std::optional<qint64> outputMinimumTokens;
  std::optional<double> outputToTextTokenRatio;
  std::optional<qint64> maxTotalTokens;
  bool operator==(const TtsTokenEstimateBilling&) const = default;
};

struct VoiceGenerationBilling {
  std::optional<double> minimumChargeUsd;
  std::optional<double> scriptEnhancementAddonUsd;
  std::optional<TtsTokenEstimateBilling> ttsTokenEstimate;
  bool operator==(const VoiceGenerationBilling&) const = default;
};

struct LandingPageImageBilling {
  std::optional<double> fixedChargeUsd;
  bool operator==(const LandingPageImageBilling&) const = default;
};

struct AIModelsBilling {
  RetailMarkupBilling retailMarkup;
  ReferenceAttachmentSurchargeBilling referenceAttachmentSurcharge;
  ImageGenerationBilling imageGeneration;
  TextGenerationBilling textGeneration;
  VoiceGenerationBilling voiceGeneration;
  LandingPageImageBilling landingPageImage;

  // A group must be an object or absent, a value a number or absent
  // (integers are truncated); anything else throws TypeError. A
  // "ttsTokenEstimate" that is not an object reads as none.
  [[nodiscard]] static AIModelsBilling fromJson(const Json& json);
  // Only the values that are set, groups and values in the order above; a
  // billing without any value is an empty object.
  [[nodiscard]] Json toJson() const;
  bool operator==(const AIModelsBilling&) const = default;
};

struct ResolvedTtsTokenEstimate {
  qint64 whenScriptEmptyTokens = 200;
  qint64 whenAttachmentsOnlyTokens = 400;
  qint64 promptBaseTokens = 400;
  qint64 promptPerAttachmentTokens = 300;
  qint64 outputMinimumTokens = 300;
  double outputToTextTokenRatio = 2.5;
  qint64 maxTotalTokens = 32000;
  bool operator==(const ResolvedTtsTokenEstimate&) const = default;
};

// Every value set; the initializers are the built-in defaults (the dollar
// figures are 50, 25 and 100 DZD at 260 DZD to the dollar).
struct ResolvedAiModelsBilling {
  double retailMarkupMultiplier = 2.5;
  double referencePerFileUsd = 0.1;
  double referenceHighResolutionExtraPerFileUsd = 0.05;
  double referenceLowResolutionDiscountPerFileUsd = 0.05;
  double fallbackProviderCostPerImageUsd = 0.131;
  qint64 freeTierMaxPromptTokens = 1000;
  qint64 estimatedPromptTokensDefault = 2000;
  qint64 estimatedOutputTokensDefault = 1000;
  double voiceMinimumChargeUsd = 50.0 / 260.0;
  double scriptEnhancementAddonUsd = 25.0 / 260.0;
  ResolvedTtsTokenEstimate ttsTokenEstimate;
  double landingPageImageFixedChargeUsd = 100.0 / 260.0;
  bool operator==(const ResolvedAiModelsBilling&) const = default;
};

namespace record {
// Inside the remote configuration the billing travels in its own JSON form.
template <>
struct Codec<AIModelsBilling> {
  static AIModelsBilling read(const Json::Raw& v);
  static void write(Json::Raw& out, const AIModelsBilling& v);
  static void text(QString& out, const AIModelsBilling& v);
  static std::size_t hash(const AIModelsBilling& v, std::size_t seed);
};
}  // namespace record

// Value by value: the billing's value where set, the default where not.
[[nodiscard]] ResolvedAiModelsBilling mergeAiModelsBilling(const std::optional<AIModelsBilling>& billing);

}  // namespace quelva
