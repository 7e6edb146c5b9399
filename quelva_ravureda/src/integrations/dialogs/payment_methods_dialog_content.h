#pragma once
// The payment methods settings form: the integration's switch, the methods
// the merchant configured (each with its credentials shown shortened and
// its webhook address), the method dialog that adds or edits one, and the
// default method. It sends nothing: every change stays in the form until
// the hosting panel saves the record it makes. Its texts follow a change of
// language: the methods' part is drawn again from the working record, and
// the method dialog rewords its captions in place, keeping what was typed.

#include "quelva/configs/app_config.h"
#include "quelva/integrations/payment_integration.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

class QComboBox;
class QVBoxLayout;

namespace ravureda {

class FormKey;
class ToggleSwitch;
class Translations;

// A key or secret as the form shows it: its first eight characters (all of
// a shorter one) and "...".
[[nodiscard]] QString paymentCredentialPreview(const QString& secret);

// Where the provider of `methodId` reports payments of the store; both ids
// are percent-encoded.
[[nodiscard]] QString paymentWebhookUrl(const QString& apiBaseUrl, const QString& storeId, const QString& methodId);

// What the method dialog holds when the merchant confirms it.
struct PaymentMethodDraft {
  QString methodId;
  QString name;
  QString apiKey;
  QString clientId;
  QString clientSecret;
  bool active = true;
};

// The configured method the draft makes, or the message that stops the
// confirmation: `read` (the method as it was read, a new one when adding)
// with the draft written over it, trimmed, the credentials null where empty
// or not the method's. What else `read` holds stays as it was stored.
[[nodiscard]] std::variant<quelva::integrations::PaymentMethodConfig, QString> confirmPaymentMethod(
    quelva::integrations::PaymentMethodConfig read, const PaymentMethodDraft& draft, const Translations& texts);

// The default menu's entries after "no default": the active methods, one
// entry per id (the first method of that id names it), as (id, name).
[[nodiscard]] QList<std::pair<QString, QString>> defaultPaymentMethodChoices(
    const QList<quelva::integrations::PaymentMethodConfig>& methods);

// Removes the method at `index`; a default that named its id goes too.
void removePaymentMethodAt(quelva::PaymentIntegration& integration, int index);

class PaymentMethodsDialogContent final : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    QList<quelva::StorePaymentMethod> available;  // the methods the platform offers, in order
    QString apiBaseUrl;                            // of the webhook addresses
  };
  // Starts from `integration` (on, without methods, when there is none).
  PaymentMethodsDialogContent(FormKey& key, const std::optional<quelva::PaymentIntegration>& integration,
                              QString storeId, Services services, QWidget* parent = nullptr);

  // The record to save: the integration it was opened with (a new one when
  // none), with the switch, the methods in order and the default written over it.
  [[nodiscard]] quelva::PaymentIntegration integration() const;
  [[nodiscard]] ToggleSwitch* activeSwitch() const { return active_; }
  [[nodiscard]] QComboBox* defaultMenu() const { return defaultMenu_; }

  // The method dialog, to add a method (`index` absent) or edit one.
  void showMethodDialog(std::optional<int> index = std::nullopt);
  // Asks first, then removes the method at `index` from the form.
  void askToRemove(int index);

 private:
  void render();
  QWidget* methodCard(int index);

  quelva::PaymentIntegration draft_;
  QString storeId_;
  Services services_;
  ToggleSwitch* active_;
  QWidget* methodsPart_;
  QVBoxLayout* methodsColumn_;
  QComboBox* defaultMenu_ = nullptr;
};

}  // namespace ravureda
