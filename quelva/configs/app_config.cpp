/*
 * Turns the remote configuration into records and back into a reduced, masked JSON form. Reading
 * settles where the AI models sit, then runs the generic record reader, which calls the lenient
 * tools and billing readers here through the field tables. Writing starts from the generic
 * writer's tree and then edits it in place, one nesting level after another. Top-up methods have a
 * codec of their own, because they are kept as an ordered list and not as a map.
 */
#include "quelva/configs/app_config.h"

#include "quelva/core/format_error.h"
#include "quelva/core/record_codec.h"

namespace quelva {

// Only the kind of value is forgiven: an error thrown while reading an actual object passes on to
// the caller.
std::optional<AIModelTools> aiModelToolsFromJson(const Json::Raw& value) {
  if (!value.is_object()) return std::nullopt;
  return AIModelTools::fromJson(Json(value));
}

// Catches TypeError alone, so an exception of another type still fails the whole read.
std::optional<AIModelsBilling> aiModelsBillingFromJson(const Json::Raw& value) {
  if (!value.is_object()) return std::nullopt;
  try {
    return AIModelsBilling::fromJson(Json(value));
  } catch (const TypeError&) {
    return std::nullopt;
  }
}

AppConfig AppConfig::fromJson(const Json& json) {
  Json source = json;
  // An explicit null counts like a missing key. A top-level section that is not null wins, and the
  // nested one is then not looked at.
  if (source.isObject() && source.value("aiModels").isNull()) {
    const Json nested = source.value("features").value("ai").value("aiModels");
    if (!nested.isNull()) source.set("aiModels", nested);
  }
  return record::read<AppConfig>(source, "AppConfig");
}

namespace {

using record::dropNullMembers;

void dropNullsOfEach(Json::Raw& list) {
  if (!list.is_array()) return;
  for (auto& element : list) element = dropNullMembers(Json(element)).raw();
}

}  // namespace

Json AppConfig::aiModelsToJson(const AIModelsConfig& section) {
  Json out = dropNullMembers(record::writeModelled(section));
  Json::Raw& ai = out.raw();
  dropNullsOfEach(ai["models"]);
  for (auto& model : ai["models"]) {
    dropNullsOfEach(model["pricing"]);
    // Indexing a missing key would add it as null, so an optional member is tested with contains
    // first.
    if (model.contains("tools")) model["tools"] = dropNullMembers(Json(model["tools"])).raw();
  }
  return out;
}

Json AppConfig::toJson() const {
  // Written for log lines and lookups, never sent back: only what the
  // configuration declares, with the gateways' secrets masked.
  Json out = dropNullMembers(record::writeModelled(*this));
  Json::Raw& raw = out.raw();
  for (auto& [name, feature] : raw["features"].items()) {
    feature = dropNullMembers(Json(feature)).raw();
    if (feature.contains("onboarding")) feature["onboarding"] = dropNullMembers(Json(feature["onboarding"])).raw();
  }
  // Unset top-level sections were dropped as nulls above, so contains tells whether this one was
  // set.
  if (raw.contains("storePaymentMethods")) dropNullsOfEach(raw["storePaymentMethods"]["methods"]);
  dropNullsOfEach(raw["languages"]);
  if (raw.contains("extra")) raw["extra"] = dropNullMembers(Json(raw["extra"])).raw();
  // Replaces the generic form of the section, whose models, pricing and tools still hold their
  // nulls.
  if (aiModels) raw["aiModels"] = aiModelsToJson(*aiModels).raw();
  if (raw.contains("payments")) {
    for (const char* group : {"automatic", "manual"}) {
      for (auto& [name, method] : raw["payments"][group].items()) {
        // Only the values are replaced; the credential names stay readable in the output.
        for (auto& [key, value] : method["credentials"].items()) value = record::kMask;
      }
    }
  }
  return out;
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(UpdateConfig)
QUELVA_DEFINE_RECORD(PopupAction)
QUELVA_DEFINE_RECORD(PopupConfig)
QUELVA_DEFINE_RECORD(PartnersProgramSubfeatures)
QUELVA_DEFINE_RECORD(OnboardingConfig)
QUELVA_DEFINE_RECORD(FeatureConfig)
QUELVA_DEFINE_RECORD(PaymentMethodConfig)

const PaymentMethodConfig* PaymentMethodConfigs::find(const QString& key) const {
  // The first match wins. The result points into entries, so it is valid only while that list
  // lives unchanged.
  for (const auto& [name, entry] : entries)
    if (name == key) return &entry;
  return nullptr;
}

namespace record {

PaymentMethodConfigs Codec<PaymentMethodConfigs>::read(const Raw& v) {
  if (!v.is_object()) failKind(v, "an object");
  PaymentMethodConfigs out;
  for (const auto& [key, value] : v.items()) {
    const QString name = QString::fromStdString(key);
    out.entries.append({name, within(keySegment(name), [&] { return Codec<PaymentMethodConfig>::read(value); })});
  }
  return out;
}

void Codec<PaymentMethodConfigs>::write(Raw& out, const PaymentMethodConfigs& v) {
  // Starting from an object makes an empty list come out as {} and not as null.
  out = Raw::object();
  for (const auto& [name, entry] : v.entries) Codec<PaymentMethodConfig>::write(out[name.toStdString()], entry);
}

void Codec<PaymentMethodConfigs>::text(QString& out, const PaymentMethodConfigs& v) {
  out += QLatin1Char('{');
  bool first = true;
  for (const auto& [name, entry] : v.entries) {
    if (!first) out += QLatin1String(", ");
    first = false;
    out += name;
    out += QLatin1String(": ");
    Codec<PaymentMethodConfig>::text(out, entry);
  }
  out += QLatin1Char('}');
}

std::size_t Codec<PaymentMethodConfigs>::hash(const PaymentMethodConfigs& v, std::size_t seed) {
  // Each step seeds the next, so order counts, as it does in the list equality: the same methods
  // in another order are a different value.
  std::size_t h = combine(seed, static_cast<std::size_t>(v.entries.size()));
  for (const auto& [name, entry] : v.entries) h = Codec<PaymentMethodConfig>::hash(entry, qHash(name, h));
  return h;
}

}  // namespace record

QUELVA_DEFINE_RECORD(PaymentConfig)
QUELVA_DEFINE_RECORD(StorePaymentMethod)
QUELVA_DEFINE_RECORD(StorePaymentMethodsConfig)
QUELVA_DEFINE_RECORD(CurrencyConfig)
QUELVA_DEFINE_RECORD(LanguageConfig)
QUELVA_DEFINE_RECORD(ExtraConfig)
QUELVA_DEFINE_RECORD(AIModelPricing)
QUELVA_DEFINE_RECORD(AIModelTools)
QUELVA_DEFINE_RECORD(AIModel)
QUELVA_DEFINE_RECORD(AIModelsConfig)
QUELVA_DEFINE_RECORD_OWN_JSON(AppConfig)

}  // namespace quelva
