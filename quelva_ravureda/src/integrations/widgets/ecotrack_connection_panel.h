#pragma once
// The Ecotrack connection wizard: the carrier (one of the carriers that run
// on Ecotrack, or another base URL), the way to authenticate (an API token,
// or a sign-in with the carrier account through the platform, which gives
// the token), then the credentials. Finishing saves the store's entry through
// the store's IntegrationSaver.

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

// A carrier of the wizard's grid: its name and the https origin of its
// Ecotrack service.
struct EcotrackCarrier {
  QString name;
  QString url;
};
// The grid's carriers; a setting of the deployment, stand-in hosts unless set.
[[nodiscard]] const QList<EcotrackCarrier>& ecotrackCarriers();
void setEcotrackCarriers(QList<EcotrackCarrier> carriers);

// What the merchant typed as an origin: scheme ("https" when none) and host;
// port, path, query and fragment dropped.
[[nodiscard]] QString ecotrackNormalizeUrl(const QString& text);
// The address's message, or none when it is usable.
[[nodiscard]] std::optional<QString> ecotrackHostError(const QString& text);
// Whether "Fix URL" is offered for the field's text.
[[nodiscard]] bool ecotrackSuggestsFix(const QString& text);
// The grid carrier whose url is the address's origin.
[[nodiscard]] std::optional<QString> ecotrackCompanyName(const QString& address);
// The token field's check, on the text as typed.
[[nodiscard]] std::optional<QString> ecotrackTokenError(const QString& text);

// Opens the wizard over `context` for `store` as it is now; returns at once.
void showEcotrackSetupWizard(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
