#pragma once
// The ZR Express connection wizard: how the credentials come in (typed, or
// taken from the JSON block that the carrier gives), the credentials, and the
// after-connect actions (the carrier's webhook, its rates). Its last step
// saves the store's entry through the store's IntegrationSaver, then runs the
// chosen actions; a failure keeps the wizard open with everything entered.

#include <QString>

#include <optional>

class QWidget;

namespace quelva {
struct Store;
struct ZrexpressDeliveryIntegration;
}  // namespace quelva

namespace ravureda {

class ReravuzaStoresBloc;

// The wizard's own checks, on the trimmed text: a key of at least 20
// characters, a tenant id that is a UUID of version 1 to 5 and variant 8-b.
[[nodiscard]] std::optional<QString> zrexpressWizardKeyError(const QString& text);
[[nodiscard]] std::optional<QString> zrexpressWizardTenantError(const QString& text);

// What is wrong with a pasted JSON block, worded when shown.
enum class ZrexpressPasteProblem { empty, invalidJson, secretKeyMissing, tenantIdMissing, tenantIdInvalid };
[[nodiscard]] QString zrexpressPasteProblemText(ZrexpressPasteProblem problem);

// The credentials of a pasted JSON block: its top-level "secretKey" and
// "tenantId" (a number is taken as its text), or what is wrong with it.
struct ZrexpressPastedCredentials {
  QString apiKey;
  QString tenantId;
  std::optional<ZrexpressPasteProblem> problem;
};
[[nodiscard]] ZrexpressPastedCredentials zrexpressCredentialsFromJson(const QString& text);

// A key as the extracted-credentials card shows it: longer than 10
// characters, its first 6, "..." and its last 4.
[[nodiscard]] QString zrexpressShortKey(const QString& key);

// The entry the wizard writes: `existing`'s other fields kept (the new
// entry's defaults without one), under `id`.
[[nodiscard]] quelva::ZrexpressDeliveryIntegration zrexpressWizardEntry(
    const std::optional<quelva::ZrexpressDeliveryIntegration>& existing, const QString& id, const QString& apiKey,
    const QString& tenantId);

// Opens the wizard over `context` for `store` as it is now; returns at once.
void showZrexpressSetupWizard(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
