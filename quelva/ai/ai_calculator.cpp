/*
 * Reads the AI models configuration into checked structs and prices image, landing-page and
 * voiceover generations from them. fromJson builds an AiCalculatorConfig, throwing TypeError with
 * the path of a member of the wrong kind, and AiCalculator then only reads it, so its estimates
 * change nothing. Each estimate picks a model by id with fallbacks, takes a fixed local price or
 * converts a dollar price to DZD, then adds the extras. Amounts are rounded to three decimals at
 * each step rather than only at the end, so the parts in a breakdown are the very figures that
 * were added.
 */
#include "quelva/ai/ai_calculator.h"

#include "quelva/configs/app_config.h"
#include "quelva/core/format_error.h"

#include <algorithm>
#include <cmath>

namespace quelva {

namespace {

// These are both the keys of resolutionCosts and the values compared with mediaResolution, so a
// configuration must spell them the same way to change a price.
const QString kLowResolution = QStringLiteral("MEDIA_RESOLUTION_LOW");
const QString kMediumResolution = QStringLiteral("MEDIA_RESOLUTION_MEDIUM");
const QString kHighResolution = QStringLiteral("MEDIA_RESOLUTION_HIGH");

// Halves away from zero, as the platform rounds its charges.
double toThreeDecimals(double value) { return std::round(value * 1000) / 1000; }
// Halves go away from zero here too: 2.5 becomes 3.
qint64 toWhole(double value) { return static_cast<qint64>(std::llround(value)); }

// Takes the kind test as a pointer to a Json member function, so one check serves numbers,
// strings, arrays and objects. Null passes unchecked, which leaves it to the caller to choose a
// default; any other mismatch throws with the full path, such as
// "AiCalculatorConfig.models[2].localCost".
Json calculatorMember(const Json& json, const char* key, bool (Json::*isKind)() const noexcept, const char* kind,
                      const QString& path) {
  const Json value = json.value(QLatin1String(key));
  if (!value.isNull() && !(value.*isKind)())
    throw TypeError(QStringLiteral("%1.%2: expected %3, got %4")
                        .arg(path, QLatin1String(key), QLatin1String(kind), QLatin1String(value.kindName())));
  return value;
}

std::optional<double> calculatorReal(const Json& json, const char* key, const QString& path) {
  const Json value = calculatorMember(json, key, &Json::isNumber, "a number", path);
  if (value.isNull()) return std::nullopt;
  return value.toDouble();
}

std::optional<QString> calculatorText(const Json& json, const char* key, const QString& path) {
  const Json value = calculatorMember(json, key, &Json::isString, "a string", path);
  if (value.isNull()) return std::nullopt;
  return value.toString();
}

Json calculatorList(const Json& json, const char* key, const QString& path) {
  return calculatorMember(json, key, &Json::isArray, "an array", path);
}

AiModelPricing pricingFromJson(const Json& json, const QString& path) {
  if (!json.isObject()) throw TypeError(QStringLiteral("%1: expected an object").arg(path));
  AiModelPricing p;
  p.input = calculatorReal(json, "input", path);
  p.output = calculatorReal(json, "output", path);
  // Assigned only when present, so an entry without a unit stays priced in "tokens".
  if (auto unit = calculatorText(json, "unit", path)) p.unit = *unit;
  p.contextThreshold = calculatorText(json, "contextThreshold", path);
  return p;
}

AiModelConfig modelFromJson(const Json& json, const QString& path) {
  if (!json.isObject()) throw TypeError(QStringLiteral("%1: expected an object").arg(path));
  AiModelConfig m;
  // A model without an id gets an empty one; it is then reached by an empty requested id or
  // through the fallbacks of the find methods.
  m.id = calculatorText(json, "id", path).value_or(QString());
  m.localCost = calculatorReal(json, "localCost", path);
  const Json capabilities = calculatorList(json, "capabilities", path);
  for (qsizetype i = 0; i < capabilities.size(); ++i) {
    const Json item = capabilities.at(i);
    // Unlike the other members, a capability of the wrong kind does not throw: it is kept as its
    // JSON text.
    m.capabilities.append(item.isString() ? item.toString() : item.dumpString());
  }
  const Json pricing = calculatorList(json, "pricing", path);
  for (qsizetype i = 0; i < pricing.size(); ++i)
    m.pricing.append(pricingFromJson(pricing.at(i), QStringLiteral("%1.pricing[%2]").arg(path).arg(i)));
  return m;
}

bool hasVoiceCapability(const AiModelConfig& model) {
  return model.capabilities.contains(QLatin1String("voice")) || model.capabilities.contains(QLatin1String("audio"));
}

// Returns a pointer into `model`, valid only while that model's pricing list is unchanged. Later
// entries of the same unit are not looked at.
const AiModelPricing* firstPricingOfUnit(const AiModelConfig& model, QLatin1String unit) {
  for (const AiModelPricing& p : model.pricing)
    if (p.unit == unit) return &p;
  return nullptr;
}

// Finds a dollar price per generated item, trying the units "audio", "voice" and then "image". The
// image unit counts only for a model with a voice capability, since otherwise it prices pictures.
// A missing, zero or negative output moves on to the next unit; nullopt sends the caller on to
// token prices.
std::optional<double> ttsProviderOutputUsd(const AiModelConfig& model) {
  if (model.pricing.isEmpty()) return std::nullopt;
  auto positiveOutput = [](const AiModelPricing* p) -> std::optional<double> {
    if (p && p->output && *p->output > 0) return p->output;
    return std::nullopt;
  };
  if (auto v = positiveOutput(firstPricingOfUnit(model, QLatin1String("audio")))) return v;
  if (auto v = positiveOutput(firstPricingOfUnit(model, QLatin1String("voice")))) return v;
  if (hasVoiceCapability(model))
    if (auto v = positiveOutput(firstPricingOfUnit(model, QLatin1String("image")))) return v;
  return std::nullopt;
}

struct VoiceTokenPrice {
  double input = 0;
  double output = 0;
};

// Picks the token price for the size of the request. Only the sign in contextThreshold is searched
// for, while the limit itself is fixed here: 200000 tokens look for "<=", 200001 for ">".
std::optional<VoiceTokenPrice> voiceTokenPricing(const AiModelConfig& model, qint64 totalTokens) {
  QList<const AiModelPricing*> tokens;
  for (const AiModelPricing& p : model.pricing)
    if (p.unit == QLatin1String("tokens")) tokens.append(&p);
  if (tokens.isEmpty()) return std::nullopt;
  const QLatin1String mark(totalTokens > 200000 ? ">" : "<=");
  // Stays the choice when no entry carries the wanted sign, as with a single price that has no
  // threshold.
  const AiModelPricing* chosen = tokens.first();
  for (const AiModelPricing* p : tokens)
    if (p->contextThreshold && !p->contextThreshold->isEmpty() && p->contextThreshold->contains(mark)) {
      chosen = p;
      break;
    }
  const VoiceTokenPrice price{chosen->input.value_or(0), chosen->output.value_or(0)};
  // A price with neither side above zero counts as missing, so the caller charges the minimum
  // instead of nothing.
  if (price.input <= 0 && price.output <= 0) return std::nullopt;
  return price;
}

}  // namespace

QMap<QString, double> AiCalculatorConfig::defaultResolutionCosts() {
  return {{kLowResolution, 0}, {kMediumResolution, 5}, {kHighResolution, 10}};
}

// Starts from the struct's defaults and overwrites what the JSON gives. The first bad member
// throws, so a partly read configuration is never returned.
AiCalculatorConfig AiCalculatorConfig::fromJson(const Json& json) {
  const QString path = QStringLiteral("AiCalculatorConfig");
  AiCalculatorConfig c;
  std::optional<AIModelsBilling> billing;
  const Json billingJson = json.value(QStringLiteral("billing"));
  if (billingJson.isObject()) billing = AIModelsBilling::fromJson(billingJson);

  const Json models = calculatorList(json, "models", path);
  for (qsizetype i = 0; i < models.size(); ++i)
    c.models.append(modelFromJson(models.at(i), QStringLiteral("%1.models[%2]").arg(path).arg(i)));

  const Json costs = calculatorMember(json, "resolutionCosts", &Json::isObject, "an object", path);
  QMap<QString, double> read;
  for (const QString& name : costs.keys()) {
    const Json value = costs.value(name);
    if (!value.isNull() && !value.isNumber())
      throw TypeError(QStringLiteral("%1.resolutionCosts.%2: expected a number, got %3")
                          .arg(path, name, QLatin1String(value.kindName())));
    // A null cost is stored as 0 and still counts as an entry for the check below.
    read.insert(name, value.isNull() ? 0 : value.toDouble());
  }
  // A non-empty map replaces the defaults whole instead of merging with them. If it names only
  // MEDIA_RESOLUTION_HIGH, the medium cost is looked up as 0, not as the default 5.
  if (!read.isEmpty()) c.resolutionCosts = read;

  c.exchangeRate = calculatorReal(json, "exchangeRate", path).value_or(c.exchangeRate);
  c.defaultImageCostDzd = calculatorReal(json, "defaultImageCost", path).value_or(c.defaultImageCostDzd);
  c.referenceImageCostDzd = calculatorReal(json, "referenceImageCost", path).value_or(c.referenceImageCostDzd);
  c.billingResolved = mergeAiModelsBilling(billing);
  return c;
}

// Going through JSON puts the section under the same checks and defaults as fromJson, so this can
// throw TypeError as well.
AiCalculatorConfig AiCalculatorConfig::fromAIModelsConfig(const std::optional<AIModelsConfig>& section) {
  if (!section) return {};
  const Json written = AppConfig::aiModelsToJson(*section);
  if (written.size() == 0) return {};
  return fromJson(written);
}

// nullopt means that the estimate has no such part, which differs from a part that costs 0.
std::optional<double> AiCostEstimate::part(const QString& key) const {
  for (const auto& [name, value] : breakdown)
    if (name == key) return value;
  return std::nullopt;
}

// QString::number keeps six significant digits by default, so 1234.567 prints as 1234.57; read the
// fields when the exact amount matters.
QString AiCostEstimate::toString() const {
  QStringList parts;
  for (const auto& [name, value] : breakdown) parts.append(name + QStringLiteral(": ") + QString::number(value));
  return QStringLiteral("AiCostEstimate(userCostDzd: %1, providerCostUsd: %2, breakdown: {%3})")
      .arg(QString::number(userCostDzd), QString::number(providerCostUsd), parts.join(QStringLiteral(", ")));
}

// Tries the exact id, then the default image model, then the first model listed, so null means
// that no models are configured. The pointer refers into config_ and must not outlive the
// calculator.
const AiModelConfig* AiCalculator::findModel(const QString& modelId) const {
  const auto& models = config_.models;
  for (const AiModelConfig& m : models)
    if (m.id == modelId) return &m;
  for (const AiModelConfig& m : models)
    if (m.id == QLatin1String(kDefaultImageModel)) return &m;
  return models.isEmpty() ? nullptr : &models.first();
}

// The last resort is the first model with a voice capability, not simply the first model, so a
// voiceover is not priced by a model without one. Null makes the caller charge the minimum.
const AiModelConfig* AiCalculator::findVoiceModel(const QString& modelId) const {
  const auto& models = config_.models;
  for (const AiModelConfig& m : models)
    if (m.id == modelId) return &m;
  for (const AiModelConfig& m : models)
    if (m.id == QLatin1String(kDefaultVoiceModel)) return &m;
  for (const AiModelConfig& m : models)
    if (hasVoiceCapability(m)) return &m;
  return nullptr;
}

double AiCalculator::attachmentExtraUserDzd(int count, const QString& resolution) const {
  if (count < 1) return 0;
  const auto& b = config_.billingResolved;
  double dollars = b.referencePerFileUsd * count;
  if (resolution == QLatin1String("high"))
    dollars += count * b.referenceHighResolutionExtraPerFileUsd;
  else if (resolution == QLatin1String("low"))
    dollars -= count * b.referenceLowResolutionDiscountPerFileUsd;
  return toThreeDecimals(dollars * config_.exchangeRate * b.retailMarkupMultiplier);
}

bool AiCalculator::hasOutputSizeTiers(const QString& modelId) {
  return modelId == QLatin1String(kDefaultImageModel) || modelId == QLatin1String(kProImageModel);
}

AiCostEstimate AiCalculator::estimateImageGeneration(int attachmentCount, const std::optional<QString>& imageSize,
                                                     const QString& mediaResolution, const QString& modelId,
                                                     int referenceImageCount,
                                                     const QString& attachmentResolution) const {
  const auto& c = config_;
  const AiModelConfig* model = findModel(modelId);
  const AiModelPricing* imagePricing = model ? firstPricingOfUnit(*model, QLatin1String("image")) : nullptr;
  double providerCostUsd = 0;
  double providerCostDzd = 0;
  // The provider's cost is worked out even if the model has a localCost, because the estimate
  // reports it beside the user's price.
  if (imagePricing && imagePricing->output) {
    providerCostUsd = *imagePricing->output;
    providerCostDzd = c.exchangeRate * providerCostUsd;
  } else {
    // The default is held in DZD, so the dollar figure is derived from it: 34.06 / 260 gives
    // 0.131.
    providerCostUsd = c.defaultImageCostDzd / c.exchangeRate;
    providerCostDzd = c.defaultImageCostDzd;
  }
  // localCost is taken as it stands, with no markup. A computed price is marked up: 0.1 dollars at
  // 260 is 26 DZD, and a markup of 1.5 makes it 39.
  const double basePrice = model && model->localCost
                               ? *model->localCost
                               : toThreeDecimals(providerCostDzd * c.billingResolved.retailMarkupMultiplier);
  // Matters for a localCost, which has not been rounded yet; a computed price is unchanged by it.
  const double baseCostDzd = toThreeDecimals(basePrice);
  const double referenceImageExtraDzd = toThreeDecimals(referenceImageCount * c.referenceImageCostDzd);
  const double attachmentExtraDzd = attachmentExtraUserDzd(attachmentCount, attachmentResolution);

  // Tests the requested id, not the model that findModel may have fallen back to.
  const bool sizeTiers = hasOutputSizeTiers(modelId);
  QString outputResolution = mediaResolution;
  if (sizeTiers && imageSize && !imageSize->isEmpty()) {
    // A given image size overrides mediaResolution for the output, and sizes other than "4K" and
    // "2K" count as low. Without a size, mediaResolution stands.
    outputResolution = *imageSize == QLatin1String("4K")   ? kHighResolution
                       : *imageSize == QLatin1String("2K") ? kMediumResolution
                                                           : kLowResolution;
  }
  const double outputResolutionExtraDzd =
      sizeTiers ? toThreeDecimals(c.resolutionCosts.value(outputResolution, 0)) : 0;
  double referenceResolutionExtraDzd = 0;
  if (referenceImageCount >= 1) {
    // Reference images pay for the step above low resolution, once however many there are, and by
    // mediaResolution rather than the output size. With the default costs, a "4K" output with
    // medium media and one reference adds 10 + 5 = 15 DZD.
    const double difference = c.resolutionCosts.value(mediaResolution, 0) - c.resolutionCosts.value(kLowResolution, 0);
    if (difference > 0) referenceResolutionExtraDzd = toThreeDecimals(difference);
  }
  const double resolutionExtraDzd = toThreeDecimals(outputResolutionExtraDzd + referenceResolutionExtraDzd);

  AiCostEstimate e;
  e.providerCostUsd = providerCostUsd;
  e.userCostDzd = toThreeDecimals(baseCostDzd + referenceImageExtraDzd + attachmentExtraDzd + resolutionExtraDzd);
  // resolutionExtraDzd already holds the two resolution parts before it, and the last three
  // entries are counts, so adding up the whole list does not give userCostDzd.
  e.breakdown = {{QStringLiteral("baseCostDzd"), baseCostDzd},
                 {QStringLiteral("referenceImageExtraDzd"), referenceImageExtraDzd},
                 {QStringLiteral("attachmentExtraDzd"), attachmentExtraDzd},
                 {QStringLiteral("outputResolutionExtraDzd"), outputResolutionExtraDzd},
                 {QStringLiteral("referenceResolutionExtraDzd"), referenceResolutionExtraDzd},
                 {QStringLiteral("resolutionExtraDzd"), resolutionExtraDzd},
                 {QStringLiteral("iterations"), 1},
                 {QStringLiteral("referenceImageCount"), double(referenceImageCount)},
                 {QStringLiteral("attachmentCount"), double(attachmentCount)}};
  return e;
}

// The fixed dollar charge is converted without the retail markup, and the provider cost is the
// rounded price converted back.
AiCostEstimate AiCalculator::estimateImageLandingPage() const {
  const double price = toThreeDecimals(config_.billingResolved.landingPageImageFixedChargeUsd * config_.exchangeRate);
  AiCostEstimate e;
  e.userCostDzd = price;
  e.providerCostUsd = price / config_.exchangeRate;
  e.breakdown = {{QStringLiteral("fixedCostDzd"), price}};
  return e;
}

// Takes the first price that exists: the model's localCost, its per-item price, then its token
// price. The minimum is returned when no model or no usable price is found, and like localCost it
// carries no markup.
double AiCalculator::voiceoverBaseUserCostDzd(const QString& modelId, qint64 outputTokens, qint64 promptTokens) const {
  const auto& c = config_;
  const double multiplier = c.billingResolved.retailMarkupMultiplier;
  // A fallback for a missing price, not a floor.
  const double minimum = toThreeDecimals(c.billingResolved.voiceMinimumChargeUsd * c.exchangeRate);
  const AiModelConfig* model = findVoiceModel(modelId);
  if (!model) return minimum;
  if (model->localCost) return toThreeDecimals(*model->localCost);
  if (auto perItem = ttsProviderOutputUsd(*model)) return toThreeDecimals(*perItem * c.exchangeRate * multiplier);
  const auto price = voiceTokenPricing(*model, promptTokens + outputTokens);
  if (!price) return minimum;
  // Token prices are in dollars per million. With 1000 prompt tokens at 1 dollar and 5000 output
  // tokens at 20, this is 0.001 + 0.1 = 0.101 dollars, or 39.39 DZD at a rate of 260 and a markup
  // of 1.5.
  const double dollars = promptTokens / 1000000.0 * price->input + outputTokens / 1000000.0 * price->output;
  return toThreeDecimals(dollars * c.exchangeRate * multiplier);
}

AiCostEstimate AiCalculator::estimateVoiceover(int attachmentCount, bool enhanceScript, const QString& modelId,
                                               qint64 textLength) const {
  const auto& c = config_;
  const ResolvedTtsTokenEstimate& t = c.billingResolved.ttsTokenEstimate;
  // Estimates four characters to a token: 10 characters give 2.5, rounded to 3. A single character
  // rounds to 0 and is then treated like an empty script.
  qint64 scriptTokens = toWhole(textLength / 4.0);
  if (scriptTokens < 1) scriptTokens = attachmentCount >= 1 ? t.whenAttachmentsOnlyTokens : t.whenScriptEmptyTokens;
  // Kept at zero or above because std::clamp needs its upper bound not to be below its lower one.
  const qint64 ceiling = std::max<qint64>(0, t.maxTotalTokens);
  const qint64 promptTokens =
      std::clamp<qint64>(scriptTokens + t.promptBaseTokens + attachmentCount * t.promptPerAttachmentTokens, 0, ceiling);
  // The minimum is applied before the clamp, so the ceiling wins. 100 script tokens at a ratio of
  // 1.5 give 150, a minimum of 200 raises that to 200, and a ceiling of 180 brings it down to 180.
  const qint64 outputTokens = std::clamp<qint64>(
      std::max(t.outputMinimumTokens, toWhole(scriptTokens * t.outputToTextTokenRatio)), 0, ceiling);

  // Output tokens come before prompt tokens here; both are qint64, so swapping them would compile
  // and misprice the request.
  const double fixedCostDzd = voiceoverBaseUserCostDzd(modelId, outputTokens, promptTokens);
  // "medium" gives the plain per-file rate, with neither the high extra nor the low discount.
  const double attachmentExtraDzd = attachmentExtraUserDzd(attachmentCount, QStringLiteral("medium"));
  const double enhanceAddonDzd =
      enhanceScript ? toThreeDecimals(c.billingResolved.scriptEnhancementAddonUsd * c.exchangeRate) : 0;

  AiCostEstimate e;
  e.userCostDzd = toThreeDecimals(fixedCostDzd + attachmentExtraDzd + enhanceAddonDzd);
  // Derived from the user's whole charge, extras included, and not from the model's own price as
  // in the image estimate.
  e.providerCostUsd = e.userCostDzd / c.exchangeRate;
  // The first three entries add up to the charge; the rest are the counts behind it.
  e.breakdown = {{QStringLiteral("fixedCostDzd"), fixedCostDzd},
                 {QStringLiteral("attachmentExtraDzd"), attachmentExtraDzd},
                 {QStringLiteral("enhanceAddonDzd"), enhanceAddonDzd},
                 {QStringLiteral("attachmentCount"), double(attachmentCount)},
                 {QStringLiteral("estimatedPromptTokens"), double(promptTokens)},
                 {QStringLiteral("estimatedOutputTokens"), double(outputTokens)}};
  return e;
}

}  // namespace quelva
