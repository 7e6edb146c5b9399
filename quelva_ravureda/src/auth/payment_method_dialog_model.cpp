/*
 * Turns the top-up configuration and the user's choices into what the dialog shows and sends:
 * currency, limits, amount check, titles, cards and the next step. The currency and limit answers
 * go through entry(), which picks one configuration from the automatic or the manual map by the
 * chosen type; each has a default for when it is null. Nothing is cached, so a changed field
 * counts from the next call. proceed() asks validateAmount() before it leaves step two; it and
 * back() are the only functions here that change the model.
 */
#include "quelva_ravureda/src/auth/payment_method_dialog_model.h"

#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_payment_method_dialog.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace ravureda {

namespace {

const auto& topUpTexts() { return LocaleSettings::instance().currentTranslations().paymentMethodDialog(); }

// paymentMethodOfKey() searches only this list. A gateway added to the enum but not here would
// have a key, yet never be found by it, and automaticCards() would leave out its card.
constexpr PaymentMethod kTopUpGateways[] = {PaymentMethod::ccp, PaymentMethod::chargily, PaymentMethod::paypal,
                                            PaymentMethod::stripe, PaymentMethod::satim};

}  // namespace

std::optional<double> topUpAmountOf(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)$"));
  const QString trimmed = text.trimmed();
  if (!decimal.match(trimmed).hasMatch()) return std::nullopt;
  bool ok = false;
  const double value = trimmed.toDouble(&ok);
  // A run of 400 digits fits the pattern but exceeds a double; it counts as no number rather than
  // as infinity.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<qint64> topUpWholeAmountOf(const QString& text) {
  // Fifteen digits always fit a qint64, so the conversion below needs no overflow check. A
  // sixteenth digit gives none, even as a leading zero, and so does "12.0", which topUpAmountOf()
  // reads as 12.
  static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,15}$"));
  const QString trimmed = text.trimmed();
  if (!whole.match(trimmed).hasMatch()) return std::nullopt;
  return trimmed.toLongLong();
}

QString paymentMethodKey(PaymentMethod method) {
  switch (method) {
    case PaymentMethod::ccp:
      // The key differs from the enum's name here: "slickpay" finds ccp, while "ccp" finds
      // nothing.
      return QStringLiteral("slickpay");
    case PaymentMethod::chargily:
      return QStringLiteral("chargily");
    case PaymentMethod::paypal:
      return QStringLiteral("paypal");
    case PaymentMethod::stripe:
      return QStringLiteral("stripe");
    case PaymentMethod::satim:
      break;
  }
  return QStringLiteral("satim");
}

std::optional<PaymentMethod> paymentMethodOfKey(const QString& key) {
  for (const PaymentMethod method : kTopUpGateways)
    if (paymentMethodKey(method) == key) return method;
  return std::nullopt;
}

const quelva::PaymentMethodConfig* PaymentMethodDialogModel::entry() const {
  if (!payments) return nullptr;
  // The type decides which choice counts: `manualMethod` is ignored on the automatic road and
  // `method` on the manual one, though both keep their values.
  return type == PaymentType::automatic ? payments->automatic.find(paymentMethodKey(method))
                                        : payments->manual.find(manualMethod);
}

QString PaymentMethodDialogModel::currencyCode() const {
  const auto* current = entry();
  // The configured code goes out unchanged even when it has no symbol here: "GBP" is returned as
  // "GBP", while currency() labels it with the dinar text.
  return current && current->currency ? *current->currency : QStringLiteral("DZD");
}

QString PaymentMethodDialogModel::currencySymbol(const QString& code) {
  if (code == u"USD") return topUpTexts().currency().usd();
  if (code == u"EUR") return QStringLiteral("€");
  if (code == u"USDT") return QStringLiteral("USDT");
  return topUpTexts().currency().dzd();
}

QString PaymentMethodDialogModel::currency() const {
  const auto* current = entry();
  return current && current->currency ? currencySymbol(*current->currency) : topUpTexts().currency().dzd();
}

QString PaymentMethodDialogModel::currencyName() const {
  const QString code = currencyCode();
  const auto& texts = topUpTexts().topUp();
  if (code == u"USD") return texts.usDollar();
  if (code == u"EUR") return texts.euro();
  if (code == u"USDT") return QStringLiteral("USDT");
  return texts.algerianDinar();
}

QString PaymentMethodDialogModel::amountLimits() const {
  const auto& texts = topUpTexts().topUp();
  const auto* current = entry();
  if (!current) return texts.enterTopUpAmount();
  const auto& min = current->minAmount;
  const auto& max = current->maxAmount;
  // These tests ask whether a limit is set, not whether it is above zero: a minimum of 0 without a
  // maximum still gives the "at least" text.
  if (min && max)
    return texts.limitsBetween(moneyText(MoneyForm::topUpAmount, *min), moneyText(MoneyForm::topUpAmount, *max),
                               currency());
  if (min) return texts.limitsAtLeast(moneyText(MoneyForm::topUpAmount, *min), currency());
  if (max) return texts.limitsAtMost(moneyText(MoneyForm::topUpAmount, *max), currency());
  return texts.enterTopUpAmount();
}

std::optional<QString> PaymentMethodDialogModel::validateAmount(const QString& text) const {
  const auto& texts = topUpTexts();
  // Tested before trimming: an empty field asks for an amount, while one of blanks is told that it
  // is no number.
  if (text.isEmpty()) return texts.validation().amountRequired();
  const std::optional<double> amount = topUpAmountOf(text);
  if (!amount) return texts.validation().invalidNumber();
  const auto* current = entry();
  const std::optional<quelva::Number> min = current ? current->minAmount : std::nullopt;
  const std::optional<quelva::Number> max = current ? current->maxAmount : std::nullopt;
  // Without a minimum the floor is 0, so "-1" is refused and "0" passes. Both limits are
  // inclusive: with 100 and 500, "100" and "500" pass, "99.9" is too low and "500.01" too high.
  const double low = min ? min->toDouble() : 0.0;
  if (*amount < low)
    return texts.topUp().mustBeAtLeast(moneyText(MoneyForm::topUpAmount, min.value_or(0)), currencyName());
  if (max && *amount > max->toDouble())
    return texts.topUp().mustBeAtMost(moneyText(MoneyForm::topUpAmount, *max), currencyName());
  return std::nullopt;
}

QString PaymentMethodDialogModel::paymentMethodTitle() const {
  // Looks in the automatic map whatever `type` says, unlike entry(); manualMethodTitle() does the
  // same with the manual map.
  const auto* found = payments ? payments->automatic.find(paymentMethodKey(method)) : nullptr;
  return found ? found->name : topUpTexts().topUp().automaticMethod();
}

QString PaymentMethodDialogModel::manualMethodTitle() const {
  const auto* found = payments ? payments->manual.find(manualMethod) : nullptr;
  return found ? found->name : topUpTexts().topUp().manualMethod();
}

QList<std::pair<QString, QString>> PaymentMethodDialogModel::manualMethodCredentials() const {
  const auto* found = payments ? payments->manual.find(manualMethod) : nullptr;
  QList<std::pair<QString, QString>> rows;
  if (!found) return rows;
  for (auto it = found->credentials.cbegin(); it != found->credentials.cend(); ++it) rows.append({it.key(), it.value()});
  return rows;
}

QList<PaymentMethod> PaymentMethodDialogModel::automaticCards() const {
  QList<PaymentMethod> cards;
  if (!payments) return cards;
  for (const auto& [key, config] : payments->automatic.entries) {
    // A key outside the known five has no enum value to stand for it, so its card is left out.
    // manualCards() hands on the keys themselves and needs no such filter.
    const std::optional<PaymentMethod> known = paymentMethodOfKey(key);
    if (config.active && known) cards.append(*known);
  }
  return cards;
}

QStringList PaymentMethodDialogModel::manualCards() const {
  QStringList cards;
  if (!payments) return cards;
  for (const auto& [key, config] : payments->manual.entries)
    if (config.active) cards.append(key);
  return cards;
}

// False means both "moved on" and "refused"; a caller that must tell them apart compares `step`
// before and after. `amountText` is read in step two only.
bool PaymentMethodDialogModel::proceed(const QString& amountText) {
  switch (step) {
    case PaymentStep::one:
      step = PaymentStep::two;
      return false;
    case PaymentStep::two:
      // A value here is the error message, so the step stays. With a minimum of 100, "50" stops
      // here and "150" goes on.
      if (validateAmount(amountText)) return false;
      step = type == PaymentType::manual ? PaymentStep::three : PaymentStep::twoAndHalf;
      return false;
    case PaymentStep::twoAndHalf:
    case PaymentStep::three:
      // The step is left as it is, so asking again gives true again.
      break;
  }
  return true;
}

void PaymentMethodDialogModel::back() {
  if (step == PaymentStep::three || step == PaymentStep::twoAndHalf)
    step = PaymentStep::two;
  else if (step == PaymentStep::two)
    step = PaymentStep::one;
}

}  // namespace ravureda
