#pragma once
// The cost estimate in DZD that the AI tools show before a generation
// starts: a pure computation over the AI models section of the remote
// configuration, cheap enough for every redraw of a button.
#include "quelva/ai/ai_models_billing.h"
#include "quelva/core/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace quelva {

struct AIModelsConfig;

struct AiModelPricing {
  std::optional<double> input;
  std::optional<double> output;
  QString unit = QStringLiteral("tokens");
  std::optional<QString> contextThreshold;
  bool operator==(const AiModelPricing&) const = default;
};

struct AiModelConfig {
  QString id;
  QList<AiModelPricing> pricing;
  // A fixed price in DZD that replaces every computed price of the model.
  std::optional<double> localCost;
  QStringList capabilities;
  bool operator==(const AiModelConfig&) const = default;
};

struct AiCalculatorConfig {
  [[nodiscard]] static QMap<QString, double> defaultResolutionCosts();

  // DZD for one US dollar.
  double exchangeRate = 260;
  double defaultImageCostDzd = 34.06;
  double referenceImageCostDzd = 5;
  QMap<QString, double> resolutionCosts = defaultResolutionCosts();
  QList<AiModelConfig> models;
  ResolvedAiModelsBilling billingResolved;

  // Members of the wrong kind throw TypeError; a "billing" that is not an
  // object counts as none.
  [[nodiscard]] static AiCalculatorConfig fromJson(const Json& json);
  // The remote configuration's AI models section written out and read back;
  // all defaults without a section or when it writes as an empty object.
  [[nodiscard]] static AiCalculatorConfig fromAIModelsConfig(const std::optional<AIModelsConfig>& section);
  bool operator==(const AiCalculatorConfig&) const = default;
};

struct AiCostEstimate {
  double providerCostUsd = 0;
  // To 3 decimals.
  double userCostDzd = 0;
  // Parts of the price and the counts used, in the order they were computed.
  std::vector<std::pair<QString, double>> breakdown;

  [[nodiscard]] std::optional<double> part(const QString& key) const;
  [[nodiscard]] QString toString() const;
  bool operator==(const AiCostEstimate&) const = default;
};

class AiCalculator {
 public:
  static constexpr const char* kDefaultImageModel = "gemini-3.1-flash-image-preview";
  static constexpr const char* kProImageModel = "gemini-3-pro-image-preview";
  static constexpr const char* kDefaultVoiceModel = "gemini-2.5-pro-preview-tts";

  // The two image models whose price follows the output size.
  [[nodiscard]] static bool hasOutputSizeTiers(const QString& modelId);

  explicit AiCalculator(AiCalculatorConfig config = {}) : config_(std::move(config)) {}
  [[nodiscard]] const AiCalculatorConfig& config() const noexcept { return config_; }

  // `attachmentResolution` is "low", "medium" or "high"; `imageSize` ("1K",
  // "2K", "4K") matters only for the models with output-size tiers.
  [[nodiscard]] AiCostEstimate estimateImageGeneration(int attachmentCount, const std::optional<QString>& imageSize,
                                                       const QString& mediaResolution,
                                                       const QString& modelId = QLatin1String(kDefaultImageModel),
                                                       int referenceImageCount = 0,
                                                       const QString& attachmentResolution = QStringLiteral("medium")) const;
  [[nodiscard]] AiCostEstimate estimateImageLandingPage() const;
  // `textLength`: the trimmed script's length in characters.
  [[nodiscard]] AiCostEstimate estimateVoiceover(int attachmentCount, bool enhanceScript, const QString& modelId,
                                                 qint64 textLength) const;

 private:
  [[nodiscard]] const AiModelConfig* findModel(const QString& modelId) const;
  [[nodiscard]] const AiModelConfig* findVoiceModel(const QString& modelId) const;
  [[nodiscard]] double attachmentExtraUserDzd(int count, const QString& resolution) const;
  [[nodiscard]] double voiceoverBaseUserCostDzd(const QString& modelId, qint64 outputTokens, qint64 promptTokens) const;

  AiCalculatorConfig config_;
};

}  // namespace quelva
