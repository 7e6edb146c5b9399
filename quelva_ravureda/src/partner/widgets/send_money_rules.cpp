/*
 * Turns typed text into decisions and display strings for sending money: it classifies a
 * recipient, masks personal data, trims amounts and translates refusals. The functions keep no
 * state beyond patterns built once. Phone detection and phone masking share one separator cleanup,
 * and refusal texts come from the current translations.
 */
#include "quelva_ravureda/src/partner/widgets/send_money_rules.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_partners_program.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

const QRegularExpression& recipientPhoneSeparators() {
  static const QRegularExpression pattern(QStringLiteral("[\\s\\-\\(\\)]"));
  return pattern;
}

// True for empty text as well, so a caller must test for emptiness itself. The explicit range
// rejects digits of other scripts, which QChar::isDigit would accept.
bool recipientIsAsciiDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool recipientHasAsciiLetter(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

// Looked up on every call instead of being cached, so a language change is picked up by the next
// message.
const auto& sendMoneyTexts() {
  return LocaleSettings::instance().currentTranslations().partnersProgram().actions().sendMoney().dialog();
}

}  // namespace

UserInputType detectUserInputType(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.contains(u'@') && trimmed.contains(u'.')) return UserInputType::email;
  // Separators go before the tests below, so "050 123-45-67" becomes "0501234567" and matches the
  // phone pattern, while "12345" falls through to an id.
  const QString cleaned = cleanedPhoneText(trimmed);
  if (recipientHasAsciiLetter(cleaned)) return UserInputType::id;
  // A leading "+" is not a separator, so "+380" ends here as unknown.
  if (cleaned.isEmpty() || !recipientIsAsciiDigits(cleaned)) return UserInputType::unknown;
  static const QRegularExpression phone(QStringLiteral("^0[5-7][0-9]{8}$|^02[0-9]{7}$"));
  if (phone.match(cleaned).hasMatch()) return UserInputType::phone;
  return UserInputType::id;
}

QString cleanedPhoneText(const QString& text) {
  QString cleaned = text;
  cleaned.remove(recipientPhoneSeparators());
  return cleaned;
}

QString maskText(const QString& text) {
  const qsizetype length = text.size();
  if (length <= 2) return QStringLiteral("**");
  if (length <= 4) return text.left(2) + QString(length - 2, u'*') + text.right(1);
  return text.left(4) + QString(length - 4, u'*') + text.right(2);
}

QString maskName(const std::optional<QString>& name) {
  if (!name || name->isEmpty()) return QStringLiteral("**");
  // A name of only spaces passes the check above, trims to nothing and still comes out as "**".
  return maskText(name->trimmed());
}

QString maskPhone(const QString& phone) {
  if (phone.isEmpty()) return QStringLiteral("**");
  // Cleaning first keeps brackets and spaces from using up the visible characters: "(050)
  // 123-45-67" shows "0501" and "67" around the stars.
  return maskText(cleanedPhoneText(phone));
}

QString maskEmail(const QString& email) {
  if (email.isEmpty()) return QStringLiteral("**");
  const QStringList parts = email.split(u'@');
  if (parts.size() != 2) return email;
  return maskText(parts[0]) + u'@' + parts[1];
}

// Keeps the longest valid prefix: "12.345" gives "12.34", "12." keeps its dot so typing can go on,
// and ".5" gives an empty string.
QString filterAmountText(const QString& text) {
  static const QRegularExpression amount(QStringLiteral("^[0-9]+\\.?[0-9]{0,2}"));
  const QRegularExpressionMatch match = amount.match(text);
  return match.hasMatch() ? match.captured(0) : QString();
}

double availableAmount(double balance) { return std::max(0.0, balance - kWalletMinimumBalance); }

// Matching is case-sensitive and the first hit wins, so a text containing "Recipient" reports an
// unknown user even if it also says "Insufficient".
std::optional<QString> knownTransferRefusal(const QString& text) {
  const auto& texts = sendMoneyTexts();
  if (text.contains(QLatin1String("not found")) || text.contains(QLatin1String("Recipient")))
    return texts.userNotFound();
  if (text.contains(QLatin1String("Insufficient"))) return texts.insufficientBalance();
  if (text.contains(QLatin1String("must have"))) return texts.mustKeepMinimum();
  if (text.contains(QLatin1String("exceeds allowed")) || text.contains(QLatin1String("Transfer amount exceeds")))
    return texts.limitExceeded();
  if (text.contains(QLatin1String("yourself"))) return texts.cannotSendToYourself();
  return std::nullopt;
}

QString mapTransferError(const QString& text) {
  QString stripped = text;
  stripped.remove(QStringLiteral("Exception: "));
  // An unrecognised message is passed on as it came, minus the prefix.
  return knownTransferRefusal(stripped).value_or(stripped);
}

}  // namespace ravureda
