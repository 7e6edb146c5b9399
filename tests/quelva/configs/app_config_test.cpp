/*
 * Checks how the platform configuration is read, what defaults it fills in, and how it is written
 * back. The tests start from a minimal valid configuration and patch single places through JSON
 * pointers, then read the result with AppConfig::fromJson. One group expects the read to fail as a
 * whole, while the others look at defaults, the order of payment methods, where the AI models come
 * from, and the written form, in which credentials are masked.
 */
#include "quelva/configs/app_config.h"
#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quelva::AppConfig;
using quelva::Json;

// The smallest configuration that reads; cases patch it.
Json minimal() {
  return Json::parse(QByteArray(R"({
    "update": {"min": 10, "whatsnew": "Fixes"},
    "popups": [],
    "features": {"wallet": {"active": true, "rules": "macos"}},
    "currencies": [{"code": "DZD", "symbol": "DA", "name": "Dinar", "precision": 2, "defaultRate": 1}],
    "languages": [{"code": "ar", "name": "Arabic", "nativeName": "العربية", "rtl": true}],
    "unknownKey": 1
  })"));
}

// Takes the base by value, so the caller's copy is untouched and patches can be chained. A missing
// last key is created, so "/payments" adds a section that minimal() lacks. The value is parsed as
// JSON: "null" stores a null, it does not remove the key.
Json with(Json base, const char* pointer, const char* value) {
  base.raw()[nlohmann::ordered_json::json_pointer(pointer)] = nlohmann::ordered_json::parse(value);
  return base;
}

struct FailCase {
  const char* name;
  const char* pointer;
  const char* value;
};

class AppConfigRejects : public testing::TestWithParam<FailCase> {};

TEST_P(AppConfigRejects, TheWholeConfiguration) {
  // with() runs inside the assertion and throws by itself on malformed text, so a row's value must
  // be well-formed JSON for the row to test the reader.
  EXPECT_ANY_THROW((void)AppConfig::fromJson(with(minimal(), GetParam().pointer, GetParam().value)));
}

// Each row spoils one place in a configuration that otherwise reads. A single bad popup route or
// credential refuses the whole configuration; the bad entry is not skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppConfigRejects,
    testing::Values(FailCase{"MissingUpdate", "/update", "null"},
                    FailCase{"WhatsnewNotText", "/update/whatsnew", "3"},
                    FailCase{"UnknownPopupStrategy", "/popups",
                             R"([{"imageUrl":"i","routes":[],"strategy":"weekly","action":{"type":"route","value":"/"}}])"},
                    FailCase{"PopupRouteNotText", "/popups",
                             R"([{"imageUrl":"i","routes":[1],"strategy":"once","action":{"type":"route","value":"/"}}])"},
                    FailCase{"FeatureWithoutRules", "/features/wallet", R"({"active":true})"},
                    FailCase{"SubfeaturesNotObject", "/features/wallet/subfeatures", "true"},
                    FailCase{"CredentialNotText", "/payments",
                             R"({"automatic":{"card":{"credentials":{"key":5}}},"manual":{}})"},
                    FailCase{"AiModelsNotObject", "/aiModels", "[]"},
                    FailCase{"ModelWithoutActive", "/aiModels",
                             R"({"models":[{"id":"m","name":"M","description":"d","capabilities":[],"pricing":[]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppConfig, DefaultsAndAbsentValues) {
  // The card method is an empty object, so what is read from it below is pure default: empty name,
  // inactive, no credentials.
  Json json = with(minimal(), "/payments", R"({"automatic":{"card":{}},"manual":{}})");
  json = with(json, "/storePaymentMethods", "{}");
  json = with(json, "/features/partnersProgram", R"({"active":true,"rules":"","subfeatures":{},"onboarding":{}})");
  const AppConfig config = AppConfig::fromJson(json);
  EXPECT_FALSE(config.update.force.has_value());
  ASSERT_NE(config.payments->automatic.find("card"), nullptr);
  const auto& card = *config.payments->automatic.find("card");
  EXPECT_EQ(card.name, "");
  EXPECT_FALSE(card.active);
  EXPECT_TRUE(card.credentials.isEmpty());
  EXPECT_TRUE(config.storePaymentMethods->methods.isEmpty());
  // Absent subfeatures stay absent; an empty object means every switch on.
  EXPECT_FALSE(config.features["wallet"].subfeatures.has_value());
  const auto& partners = config.features["partnersProgram"];
  EXPECT_TRUE(partners.subfeatures->send && partners.subfeatures->deposit);
  EXPECT_TRUE(partners.onboarding->active && partners.onboarding->enableLang);
  // Within the same empty onboarding object, active and enableLang default to on, but
  // enableCurrency has no default and stays unset.
  EXPECT_FALSE(partners.onboarding->enableCurrency.has_value());
  EXPECT_FALSE(config.aiModels.has_value());
}

TEST(AppConfig, PaymentMethodsKeepTheConfigurationsOrder) {
  const Json json = with(minimal(), "/payments",
                         R"({"automatic":{"stripe":{"name":"S"},"chargily":{"name":"C","minAmount":500.0}},)"
                         R"("manual":{"redotpay":{},"binance":{"active":true}}})");
  const AppConfig config = AppConfig::fromJson(json);
  QStringList keys;
  // The entries are key and method pairs kept in a sequence. "stripe" before "chargily" is not
  // alphabetical, so a sorted map would fail here.
  for (const auto& entry : config.payments->automatic.entries) keys << entry.first;
  for (const auto& entry : config.payments->manual.entries) keys << entry.first;
  EXPECT_EQ(keys, (QStringList{"stripe", "chargily", "redotpay", "binance"}));
  // The amount keeps its written form: 500.0 comes back as "500.0" and not as "500".
  EXPECT_EQ(config.payments->automatic.find("chargily")->minAmount->toText(), "500.0");
  // find() returns a null pointer for a method that is not listed, so callers must check before
  // using the result.
  EXPECT_EQ(config.payments->manual.find("paypal"), nullptr);
  // Written back in the same order.
  const Json written = config.toJson().value(QStringLiteral("payments"));
  EXPECT_EQ(written.value(QStringLiteral("automatic")).keys(), (QStringList{"stripe", "chargily"}));
  EXPECT_EQ(written.value(QStringLiteral("manual")).keys(), (QStringList{"redotpay", "binance"}));
  // The round trip is exact here because no method has credentials. toJson() masks those, so a
  // configuration that holds them would read back with the mask in their place.
  EXPECT_EQ(AppConfig::fromJson(config.toJson()), config);
}

TEST(AppConfig, AiModelsComeFromTheTopOrFromTheAiFeature) {
  // "tools" and "billing" hold text where an object is expected. They read as absent and do not
  // fail the read, unlike aiModels itself, which is refused when it is not an object.
  const char* models = R"({"models":[{"id":"m1","name":"M","description":"d","capabilities":["image"],
      "pricing":[{"input":1,"output":2.5,"unit":"token"}],"active":true,"tools":"none"}],"billing":"text"})";
  Json nested = with(minimal(), "/features/ai", R"({"active":true,"rules":"macos"})");
  // Places the models inside the "ai" feature with no top-level aiModels, so the reader has to
  // fall back to the feature.
  nested = with(nested, "/features/ai/aiModels", models);
  const AppConfig fromFeature = AppConfig::fromJson(nested);
  ASSERT_TRUE(fromFeature.aiModels.has_value());
  const auto& model = fromFeature.aiModels->models.at(0);
  EXPECT_EQ(model.id, "m1");
  EXPECT_FALSE(model.tools.has_value());
  EXPECT_FALSE(fromFeature.aiModels->billing.has_value());
  // Read as real: 1 comes back as 1.0.
  const Json written = fromFeature.toJson();
  EXPECT_EQ(written.value("aiModels").value("models").at(0).value("pricing").at(0).dump(),
            R"({"input":1.0,"output":2.5,"unit":"token"})");

  // With both present the top level wins, even though its list is empty and the feature's list has
  // one model; the two are not merged.
  Json both = with(nested, "/aiModels", R"({"models":[]})");
  EXPECT_TRUE(AppConfig::fromJson(both).aiModels->models.isEmpty());
}

TEST(AppConfig, WriterOrderOnlySetMembersAndMaskedCredentials) {
  Json json = with(minimal(), "/payments",
                   R"({"automatic":{"card":{"name":"Card","active":true,"credentials":{"secret":"sk_live_1"},
                       "exchangeRate":1}},"manual":{}})");
  json = with(json, "/aiModels", R"({"models":[]})");
  json = with(json, "/extra", "{}");
  const Json written = AppConfig::fromJson(json).toJson();
  // payments, aiModels and extra were patched in at the end, yet payments and aiModels appear
  // between other sections: the writer has its own order. storePaymentMethods was not set and has
  // no key.
  EXPECT_EQ(written.keys(), (QStringList{"update", "popups", "features", "payments", "currencies", "aiModels",
                                         "languages", "extra"}));
  // Inside update, an unset "force" is written as null, while an unset optional section is left
  // out at the top level.
  EXPECT_EQ(written.value("update").dump(), R"({"min":10,"force":null,"whatsnew":"Fixes"})");
  EXPECT_EQ(written.value("features").value("wallet").dump(), R"({"active":true,"rules":"macos"})");
  // The whole number stays "1" here, and so does exchangeRate below; only the model prices in the
  // previous test turn into 1.0.
  EXPECT_EQ(written.value("currencies").at(0).value("defaultRate").dump(), "1");
  EXPECT_EQ(written.value("extra").dump(), "{}");
  const Json card = written.value("payments").value("automatic").value("card");
  // The credential's key stays visible and its value is replaced.
  EXPECT_EQ(card.value("credentials").dump(), R"({"secret":"****"})");
  EXPECT_TRUE(card.contains("instructions"));
  EXPECT_EQ(card.value("exchangeRate").dump(), "1");
  // Searches the complete output, so a secret copied to some other section would be caught too.
  EXPECT_FALSE(written.dump().contains("sk_live_1"));
  // The log form holds what the configuration declares, nothing another
  // version of the platform added.
  EXPECT_FALSE(written.dump().contains("unknownKey"));
}

}  // namespace
