/*
 * Reads the AI billing parameters from JSON, writes them back and resolves them against defaults.
 * fromJson takes the groups through billingGroup and their numbers through readBillingValue into a
 * local record of optionals, so a TypeError leaves no half-read result behind. toJson walks the
 * same groups in the same order and omits unset values; the Codec functions that write, print and
 * hash a billing all go through it. mergeAiModelsBilling then turns the optionals into plain
 * numbers. A new parameter therefore needs a line in the reader, in toJson and in the merge, or it
 * gets lost on the way.
 */
#include "quelva/ai/ai_models_billing.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"

namespace quelva {

namespace {

// An explicit null passes through and counts the same as a missing key. Text, a number, a boolean
// or an array under the key throws, which keeps a malformed group from being mistaken for an unset
// one.
Json billingGroup(const Json& billing, const char* key) {
  const Json group = billing.value(QLatin1String(key));
  if (!group.isNull() && !group.isObject())
    throw TypeError(QStringLiteral("AIModelsBilling.%1: expected an object, got %2")
                        .arg(QLatin1String(key), QLatin1String(group.kindName())));
  return group;
}

// groupKey serves only the error text and may be a dotted path: text found under maxTotalTokens is
// reported as AIModelsBilling.voiceGeneration.ttsTokenEstimate.maxTotalTokens. Null is returned as
// is, and the callers treat it as unset.
Json billingNumber(const Json& group, const char* groupKey, const char* key) {
  const Json value = group.value(QLatin1String(key));
  if (!value.isNull() && !value.isNumber())
    throw TypeError(QStringLiteral("AIModelsBilling.%1.%2: expected a number, got %3")
                        .arg(QLatin1String(groupKey), QLatin1String(key), QLatin1String(value.kindName())));
  return value;
}

// A null leaves the target as it was, which in fromJson means still empty. The type of the target
// field picks between this overload and the integer one at compile time, so changing a field's
// type in the header also changes how its number is read.
void readBillingValue(const Json& group, const char* groupKey, const char* key, std::optional<double>& into) {
  const Json value = billingNumber(group, groupKey, key);
  if (!value.isNull()) into = value.toDouble();
}

// A fractional number is accepted here too: 1000.9 for freeTierMaxPromptTokens is stored as 1000.
void readBillingValue(const Json& group, const char* groupKey, const char* key, std::optional<qint64>& into) {
  const Json value = billingNumber(group, groupKey, key);
  if (!value.isNull()) into = value.toInt();
}

// The test is for presence, not for a non-zero value: a set 0 is written as 0, while an unset
// value gets no key at all rather than a null.
template <typename T>
void writeBillingValue(Json& group, const char* key, const std::optional<T>& value) {
  if (value) group.set(QLatin1String(key), Json(*value));
}

// Decides by size, so a group has to be filled before it is passed in. A group that arrived as {}
// is not written back.
void putBillingGroup(Json& out, const char* key, const Json& group) {
  if (group.size() > 0) out.set(QLatin1String(key), group);
}

}  // namespace

// The group name appears both in the lookup and in the error text of each read; the two must stay
// the same or a message points at the wrong key. Reading stops at the first bad group or number.
AIModelsBilling AIModelsBilling::fromJson(const Json& json) {
  AIModelsBilling b;
  const Json markup = billingGroup(json, "retailMarkup");
  readBillingValue(markup, "retailMarkup", "multiplier", b.retailMarkup.multiplier);

  const Json reference = billingGroup(json, "referenceAttachmentSurcharge");
  auto& r = b.referenceAttachmentSurcharge;
  readBillingValue(reference, "referenceAttachmentSurcharge", "perFileUsd", r.perFileUsd);
  readBillingValue(reference, "referenceAttachmentSurcharge", "highResolutionExtraPerFileUsd",
                   r.highResolutionExtraPerFileUsd);
  readBillingValue(reference, "referenceAttachmentSurcharge", "lowResolutionDiscountPerFileUsd",
                   r.lowResolutionDiscountPerFileUsd);

  const Json image = billingGroup(json, "imageGeneration");
  readBillingValue(image, "imageGeneration", "fallbackProviderCostPerImageUsd",
                   b.imageGeneration.fallbackProviderCostPerImageUsd);

  const Json text = billingGroup(json, "textGeneration");
  auto& t = b.textGeneration;
  readBillingValue(text, "textGeneration", "freeTierMaxPromptTokens", t.freeTierMaxPromptTokens);
  readBillingValue(text, "textGeneration", "estimatedPromptTokensDefault", t.estimatedPromptTokensDefault);
  readBillingValue(text, "textGeneration", "estimatedOutputTokensDefault", t.estimatedOutputTokensDefault);

  const Json voice = billingGroup(json, "voiceGeneration");
  auto& v = b.voiceGeneration;
  readBillingValue(voice, "voiceGeneration", "minimumChargeUsd", v.minimumChargeUsd);
  readBillingValue(voice, "voiceGeneration", "scriptEnhancementAddonUsd", v.scriptEnhancementAddonUsd);
  // Looked up directly instead of through billingGroup, because a value of another kind here means
  // no estimate rather than an error. The numbers inside a real object are still checked and can
  // throw.
  const Json tts = voice.value(QStringLiteral("ttsTokenEstimate"));
  if (tts.isObject()) {
    const char* g = "voiceGeneration.ttsTokenEstimate";
    // Filled apart and assigned as a whole at the end of the block, so even an object without a
    // single known key yields a present estimate. That presence is what toJson later tests.
    TtsTokenEstimateBilling e;
    readBillingValue(tts, g, "whenScriptEmptyTokens", e.whenScriptEmptyTokens);
    readBillingValue(tts, g, "whenAttachmentsOnlyTokens", e.whenAttachmentsOnlyTokens);
    readBillingValue(tts, g, "promptBaseTokens", e.promptBaseTokens);
    readBillingValue(tts, g, "promptPerAttachmentTokens", e.promptPerAttachmentTokens);
    readBillingValue(tts, g, "outputMinimumTokens", e.outputMinimumTokens);
    readBillingValue(tts, g, "outputToTextTokenRatio", e.outputToTextTokenRatio);
    readBillingValue(tts, g, "maxTotalTokens", e.maxTotalTokens);
    v.ttsTokenEstimate = e;
  }

  const Json landing = billingGroup(json, "landingPageImage");
  readBillingValue(landing, "landingPageImage", "fixedChargeUsd", b.landingPageImage.fixedChargeUsd);
  return b;
}

// Each group is built first and attached afterwards. With only the multiplier set, to 1.5, the
// result is {"retailMarkup":{"multiplier":1.5}} and the other groups do not appear.
Json AIModelsBilling::toJson() const {
  Json out = Json::object();
  Json markup = Json::object();
  writeBillingValue(markup, "multiplier", retailMarkup.multiplier);
  putBillingGroup(out, "retailMarkup", markup);

  Json reference = Json::object();
  writeBillingValue(reference, "perFileUsd", referenceAttachmentSurcharge.perFileUsd);
  writeBillingValue(reference, "highResolutionExtraPerFileUsd",
                    referenceAttachmentSurcharge.highResolutionExtraPerFileUsd);
  writeBillingValue(reference, "lowResolutionDiscountPerFileUsd",
                    referenceAttachmentSurcharge.lowResolutionDiscountPerFileUsd);
  putBillingGroup(out, "referenceAttachmentSurcharge", reference);

  Json image = Json::object();
  writeBillingValue(image, "fallbackProviderCostPerImageUsd", imageGeneration.fallbackProviderCostPerImageUsd);
  putBillingGroup(out, "imageGeneration", image);

  Json text = Json::object();
  writeBillingValue(text, "freeTierMaxPromptTokens", textGeneration.freeTierMaxPromptTokens);
  writeBillingValue(text, "estimatedPromptTokensDefault", textGeneration.estimatedPromptTokensDefault);
  writeBillingValue(text, "estimatedOutputTokensDefault", textGeneration.estimatedOutputTokensDefault);
  putBillingGroup(out, "textGeneration", text);

  Json voice = Json::object();
  writeBillingValue(voice, "minimumChargeUsd", voiceGeneration.minimumChargeUsd);
  writeBillingValue(voice, "scriptEnhancementAddonUsd", voiceGeneration.scriptEnhancementAddonUsd);
  if (const auto& e = voiceGeneration.ttsTokenEstimate) {
    Json tts = Json::object();
    writeBillingValue(tts, "whenScriptEmptyTokens", e->whenScriptEmptyTokens);
    writeBillingValue(tts, "whenAttachmentsOnlyTokens", e->whenAttachmentsOnlyTokens);
    writeBillingValue(tts, "promptBaseTokens", e->promptBaseTokens);
    writeBillingValue(tts, "promptPerAttachmentTokens", e->promptPerAttachmentTokens);
    writeBillingValue(tts, "outputMinimumTokens", e->outputMinimumTokens);
    writeBillingValue(tts, "outputToTextTokenRatio", e->outputToTextTokenRatio);
    writeBillingValue(tts, "maxTotalTokens", e->maxTotalTokens);
    // The estimate is nested in voice, not in out, and has to be attached before the size of voice
    // is examined below; otherwise a billing with only estimate values would lose them.
    putBillingGroup(voice, "ttsTokenEstimate", tts);
  }
  // A present estimate record keeps its group even when nothing in it is set.
  if (voice.size() > 0 || voiceGeneration.ttsTokenEstimate) out.set(QStringLiteral("voiceGeneration"), voice);

  Json landing = Json::object();
  writeBillingValue(landing, "fixedChargeUsd", landingPageImage.fixedChargeUsd);
  putBillingGroup(out, "landingPageImage", landing);
  return out;
}

// Checks the kind of the outermost value, which fromJson itself does not do before it starts
// looking up groups.
AIModelsBilling record::Codec<AIModelsBilling>::read(const Json::Raw& v) {
  if (!v.is_object()) throw TypeError(QStringLiteral("AIModelsBilling: expected an object, got %1").arg(QLatin1String(Json::kindName(v))));
  return AIModelsBilling::fromJson(Json(v));
}

void record::Codec<AIModelsBilling>::write(Json::Raw& out, const AIModelsBilling& v) { out = v.toJson().raw(); }

void record::Codec<AIModelsBilling>::text(QString& out, const AIModelsBilling& v) { out += v.toJson().dumpString(); }

// Hashes the JSON form, so unset values take no part and a change to what toJson writes changes
// the hash as well.
std::size_t record::Codec<AIModelsBilling>::hash(const AIModelsBilling& v, std::size_t seed) {
  return Json::hash(v.toJson().raw(), seed);
}

// The result starts out holding the defaults from its member initializers, and each value_or falls
// back to the member it is about to assign. A set value wins even when it is 0: a multiplier of 0
// resolves to 0, an unset one to 2.5.
ResolvedAiModelsBilling mergeAiModelsBilling(const std::optional<AIModelsBilling>& billing) {
  ResolvedAiModelsBilling r;
  if (!billing) return r;
  const AIModelsBilling& b = *billing;
  r.retailMarkupMultiplier = b.retailMarkup.multiplier.value_or(r.retailMarkupMultiplier);
  const auto& ref = b.referenceAttachmentSurcharge;
  r.referencePerFileUsd = ref.perFileUsd.value_or(r.referencePerFileUsd);
  r.referenceHighResolutionExtraPerFileUsd =
      ref.highResolutionExtraPerFileUsd.value_or(r.referenceHighResolutionExtraPerFileUsd);
  r.referenceLowResolutionDiscountPerFileUsd =
      ref.lowResolutionDiscountPerFileUsd.value_or(r.referenceLowResolutionDiscountPerFileUsd);
  r.fallbackProviderCostPerImageUsd =
      b.imageGeneration.fallbackProviderCostPerImageUsd.value_or(r.fallbackProviderCostPerImageUsd);
  const auto& text = b.textGeneration;
  r.freeTierMaxPromptTokens = text.freeTierMaxPromptTokens.value_or(r.freeTierMaxPromptTokens);
  r.estimatedPromptTokensDefault = text.estimatedPromptTokensDefault.value_or(r.estimatedPromptTokensDefault);
  r.estimatedOutputTokensDefault = text.estimatedOutputTokensDefault.value_or(r.estimatedOutputTokensDefault);
  const auto& voice = b.voiceGeneration;
  r.voiceMinimumChargeUsd = voice.minimumChargeUsd.value_or(r.voiceMinimumChargeUsd);
  r.scriptEnhancementAddonUsd = voice.scriptEnhancementAddonUsd.value_or(r.scriptEnhancementAddonUsd);
  // The estimate merges member by member as well. One that sets only maxTotalTokens to 8000
  // resolves to 8000 there and keeps 400 for promptBaseTokens and 2.5 for the ratio; without an
  // estimate all its defaults stay.
  if (const auto& e = voice.ttsTokenEstimate) {
    auto& t = r.ttsTokenEstimate;
    t.whenScriptEmptyTokens = e->whenScriptEmptyTokens.value_or(t.whenScriptEmptyTokens);
    t.whenAttachmentsOnlyTokens = e->whenAttachmentsOnlyTokens.value_or(t.whenAttachmentsOnlyTokens);
    t.promptBaseTokens = e->promptBaseTokens.value_or(t.promptBaseTokens);
    t.promptPerAttachmentTokens = e->promptPerAttachmentTokens.value_or(t.promptPerAttachmentTokens);
    t.outputMinimumTokens = e->outputMinimumTokens.value_or(t.outputMinimumTokens);
    t.outputToTextTokenRatio = e->outputToTextTokenRatio.value_or(t.outputToTextTokenRatio);
    t.maxTotalTokens = e->maxTotalTokens.value_or(t.maxTotalTokens);
  }
  r.landingPageImageFixedChargeUsd = b.landingPageImage.fixedChargeUsd.value_or(r.landingPageImageFixedChargeUsd);
  return r;
}

}  // namespace quelva
