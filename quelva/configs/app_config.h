#pragma once
// The remote configuration that the platform serves to every merchant's app
// at "/configs": update rule, popups, feature switches, wallet top-up and
// store payment methods, currencies, languages, extra switches and the AI
// model catalogue. Unknown keys are dropped on reading.

#include "quelva/ai/ai_models_billing.h"
#include "quelva/core/record.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelva {

QUELVA_ENUM(PopupStrategy, once, always, eachDay, tillInteract, dailyTillInteract)
QUELVA_ENUM(PopupActionType, externalUrl, route)

struct UpdateConfig {
  qint64 min = 0;
  // Builds below this number must update.
  std::optional<qint64> force;
  QString whatsnew;

  QUELVA_RECORD(UpdateConfig, QF(min), QF(force), QF(whatsnew))
};

struct PopupAction {
  PopupActionType type = PopupActionType::externalUrl;
  QString value;

  QUELVA_RECORD(PopupAction, QF(type), QF(value))
};

struct PopupConfig {
  // Also identifies the popup in the popup history.
  QString imageUrl;
  QStringList routes;
  PopupStrategy strategy = PopupStrategy::once;
  PopupAction action;

  QUELVA_RECORD(PopupConfig, QF(imageUrl), QF(routes), QF(strategy), QF(action))
};

struct PartnersProgramSubfeatures {
  bool send = true;
  bool receive = true;
  bool chargePoints = true;
  bool deposit = true;

  QUELVA_RECORD(PartnersProgramSubfeatures, QF(send).orDefault(), QF(receive).orDefault(),
                QF(chargePoints).orDefault(), QF(deposit).orDefault())
};

struct OnboardingConfig {
  bool active = true;
  bool enableCountry = true;
  bool enableLang = true;
  std::optional<bool> enableCurrency;
  std::optional<bool> enableMembers;
  std::optional<bool> enableBranding;

  QUELVA_RECORD(OnboardingConfig, QF(active).orDefault(), QF(enableCountry).orDefault(),
                QF(enableLang).orDefault(), QF(enableCurrency), QF(enableMembers), QF(enableBranding))
};

struct FeatureConfig {
  bool active = false;
  // A platform rule: see feature_rules.h.
  QString rules;
  std::optional<QString> whatsappNumber;
  std::optional<PartnersProgramSubfeatures> subfeatures;
  std::optional<OnboardingConfig> onboarding;
  // The referral programme's: the sign-up asks for a referral code first.
  // Absent counts as false (and is written back absent).
  std::optional<bool> enableSignupPopup;

  QUELVA_RECORD(FeatureConfig, QF(active), QF(rules), QF(whatsappNumber), QF(subfeatures), QF(onboarding),
                QF(enableSignupPopup))
};

// A wallet top-up method (not the store integration record of that name).
struct PaymentMethodConfig {
  QString name;
  bool active = false;
  std::optional<QString> instructions;
  // Gateway credentials: masked in every written or text form.
  QMap<QString, QString> credentials;
  std::optional<QString> currency;
  std::optional<Number> exchangeRate;
  std::optional<Number> minAmount;
  std::optional<Number> maxAmount;

  QUELVA_RECORD(PaymentMethodConfig, QF(name).orDefault(), QF(active).orDefault(), QF(instructions),
                QF(credentials).orDefault().credential(), QF(currency), QF(exchangeRate), QF(minAmount),
                QF(maxAmount))
};

// Top-up methods by key, in the order the configuration lists them: the
// top-up dialog shows its cards in that order.
struct PaymentMethodConfigs {
  QList<std::pair<QString, PaymentMethodConfig>> entries;

  // The entry of `key`; null when there is none.
  [[nodiscard]] const PaymentMethodConfig* find(const QString& key) const;
  [[nodiscard]] bool isEmpty() const { return entries.isEmpty(); }

  friend bool operator==(const PaymentMethodConfigs&, const PaymentMethodConfigs&) = default;
};

namespace record {
// A JSON object read and written in its own key order.
template <>
struct Codec<PaymentMethodConfigs> {
  static PaymentMethodConfigs read(const Raw& v);
  static void write(Raw& out, const PaymentMethodConfigs& v);
  static void text(QString& out, const PaymentMethodConfigs& v);
  static std::size_t hash(const PaymentMethodConfigs& v, std::size_t seed);
};
}  // namespace record

struct PaymentConfig {
  PaymentMethodConfigs automatic;
  PaymentMethodConfigs manual;

  QUELVA_RECORD(PaymentConfig, QF(automatic), QF(manual))
};

struct StorePaymentMethod {
  QString id;
  QString name;
  std::optional<QString> description;
  bool active = false;

  QUELVA_RECORD(StorePaymentMethod, QF(id).orDefault(), QF(name).orDefault(), QF(description),
                QF(active).orDefault())
};

struct StorePaymentMethodsConfig {
  QList<StorePaymentMethod> methods;

  QUELVA_RECORD(StorePaymentMethodsConfig, QF(methods).orDefault())
};

struct CurrencyConfig {
  QString code;
  QString symbol;
  QString name;
  qint64 precision = 0;
  Number defaultRate;

  QUELVA_RECORD(CurrencyConfig, QF(code), QF(symbol), QF(name), QF(precision), QF(defaultRate))
};

struct LanguageConfig {
  QString code;
  QString name;
  QString nativeName;
  std::optional<bool> rtl;

  QUELVA_RECORD(LanguageConfig, QF(code), QF(name), QF(nativeName), QF(rtl))
};

struct ExtraConfig {
  std::optional<bool> showWallet;

  QUELVA_RECORD(ExtraConfig, QF(showWallet))
};

struct AIModelPricing {
  double input = 0;
  double output = 0;
  QString unit;
  std::optional<QString> contextThreshold;

  QUELVA_RECORD(AIModelPricing, QF(input), QF(output), QF(unit), QF(contextThreshold))
};

struct AIModelTools {
  std::optional<bool> googleSearch;
  std::optional<bool> googleImageSearch;

  QUELVA_RECORD(AIModelTools, QF(googleSearch), QF(googleImageSearch))
};

std::optional<AIModelTools> aiModelToolsFromJson(const Json::Raw& value);
std::optional<AIModelsBilling> aiModelsBillingFromJson(const Json::Raw& value);

struct AIModel {
  QString id;
  QString name;
  QString description;
  QStringList capabilities;
  QList<AIModelPricing> pricing;
  std::optional<double> localCost;
  std::optional<bool> isNew;
  std::optional<QString> knowledgeCutoff;
  bool active = false;
  // Anything but an object reads as none.
  std::optional<AIModelTools> tools;

  QUELVA_RECORD(AIModel, QF(id), QF(name), QF(description), QF(capabilities), QF(pricing), QF(localCost),
                QF(isNew), QF(knowledgeCutoff), QF(active), QF(tools).readWith(aiModelToolsFromJson))
};

struct AIModelsConfig {
  QList<AIModel> models;
  std::optional<double> exchangeRate;
  std::optional<double> defaultImageCost;
  std::optional<double> referenceImageCost;
  std::optional<QMap<QString, double>> resolutionCosts;
  // The billing parameters of the AI cost estimate. Anything but an object,
  // or an object the billing reader refuses, reads as none: a stored
  // configuration with a bad billing still opens, and the estimate falls
  // back to its defaults.
  std::optional<AIModelsBilling> billing;

  QUELVA_RECORD(AIModelsConfig, QF(models), QF(exchangeRate), QF(defaultImageCost), QF(referenceImageCost),
                QF(resolutionCosts), QF(billing).readWith(aiModelsBillingFromJson))
};

struct AppConfig {
  UpdateConfig update;
  QList<PopupConfig> popups;
  QMap<QString, FeatureConfig> features;
  std::optional<PaymentConfig> payments;
  std::optional<StorePaymentMethodsConfig> storePaymentMethods;
  QList<CurrencyConfig> currencies;
  // Read from the top level, or else from features/ai/aiModels; always
  // written at the top level.
  std::optional<AIModelsConfig> aiModels;
  QList<LanguageConfig> languages;
  std::optional<ExtraConfig> extra;

  // Field table in the writer's key order.
  QUELVA_RECORD_OWN_JSON(AppConfig, "AppConfig", QF(update), QF(popups), QF(features), QF(payments), QF(storePaymentMethods),
                QF(currencies), QF(aiModels), QF(languages), QF(extra))

  // Applies the fallback place of "aiModels" before the generic reader.
  [[nodiscard]] static AppConfig fromJson(const Json& json);
  [[nodiscard]] static AppConfig fromJson(const Json::Raw& json) { return fromJson(Json(json)); }
  // Leaves out the optional members that are not set, and masks payment
  // credentials: this form goes to log lines.
  [[nodiscard]] Json toJson() const;
  // The AI models section alone, in the form toJson gives it.
  [[nodiscard]] static Json aiModelsToJson(const AIModelsConfig& section);
};

}  // namespace quelva
