#pragma once
// The rules of the wallet top-up dialog, apart from its view: the kind and
// method chosen, the configuration entry in effect and what it gives (the
// currency, the amount limits and their check, the titles), the cards that
// are offered, and the steps (1, 2, then 2.5 on the automatic road or 3 on
// the manual one). Everything reads the remote configuration it was given.

#include "quelva/configs/app_config.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace ravureda {

enum class PaymentType { automatic, manual };
// The automatic gateways.
enum class PaymentMethod { ccp, chargily, paypal, stripe, satim };
enum class PaymentStep { one, two, twoAndHalf, three };

// The key of a gateway in the configuration's "automatic" map.
[[nodiscard]] QString paymentMethodKey(PaymentMethod method);
[[nodiscard]] std::optional<PaymentMethod> paymentMethodOfKey(const QString& key);

struct PaymentMethodDialogModel {
  std::optional<quelva::PaymentConfig> payments;
  PaymentType type = PaymentType::automatic;
  PaymentMethod method = PaymentMethod::paypal;
  QString manualMethod = QStringLiteral("paypal");
  PaymentStep step = PaymentStep::one;

  // The entry of the chosen method, also when it is not active; null when
  // there is no configuration or no such key.
  [[nodiscard]] const quelva::PaymentMethodConfig* entry() const;
  // What the deposit request carries: the entry's currency, else "DZD".
  [[nodiscard]] QString currencyCode() const;
  // How the amount is labelled: the symbol of the entry's currency, else the
  // dinar text.
  [[nodiscard]] QString currency() const;
  // The currency's name in the validation messages.
  [[nodiscard]] QString currencyName() const;
  // The amount field's hint.
  [[nodiscard]] QString amountLimits() const;
  // The amount field's message; none when the text passes.
  [[nodiscard]] std::optional<QString> validateAmount(const QString& text) const;
  [[nodiscard]] QString paymentMethodTitle() const;
  [[nodiscard]] QString manualMethodTitle() const;
  [[nodiscard]] QList<std::pair<QString, QString>> manualMethodCredentials() const;

  // The cards of step 2, in the configuration's order: the active gateways
  // of the five known keys, and every active manual method.
  [[nodiscard]] QList<PaymentMethod> automaticCards() const;
  [[nodiscard]] QStringList manualCards() const;

  // Next: from step 1 to 2; from 2, once the amount passes, to 3 (manual)
  // or 2.5 (automatic). True only from step 2.5 or 3: the final action's turn.
  bool proceed(const QString& amountText);
  void back();

  // "USD", "EUR" and "USDT" have symbols of their own; every other code
  // shows the dinar text.
  [[nodiscard]] static QString currencySymbol(const QString& code);

  friend bool operator==(const PaymentMethodDialogModel&, const PaymentMethodDialogModel&) = default;
};

// The amount text read as merchants type it: digits with an optional
// fraction and sign, no exponent, no grouping; none otherwise.
[[nodiscard]] std::optional<double> topUpAmountOf(const QString& text);
// The amount text read as a whole number; none for a fraction or anything else.
[[nodiscard]] std::optional<qint64> topUpWholeAmountOf(const QString& text);

}  // namespace ravureda
