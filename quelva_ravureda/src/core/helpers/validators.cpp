/*
 * Turns a field's text into an error message or nothing. Most composable checks are built by
 * fieldCheckOf, which settles blank values first and hands the rest to a small test of the check's
 * own; withMessage and notBelowFieldCheck build their functions directly. runFieldChecks calls a
 * list of checks in order and stops at the first message, and fieldValidator packs such a list
 * into one function of the text. The number checks share readFieldNumber, so they agree on what a
 * number is. Apart from patterns compiled once and the current locale, no state is shared between
 * calls.
 */
#include "quelva_ravureda/src/core/helpers/validators.h"

#include "quelva/core/number.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_g.h"

#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace ravureda {
namespace {

// Both fields share the slug's wording: a failing domain shows it too.
std::optional<QString> check(const std::optional<QString>& value, const QRegularExpression& pattern,
                             const Translations& texts) {
  // Only a missing or zero-length value passes here; a single blank goes on to the pattern and
  // fails.
  if (!value || value->isEmpty()) return std::nullopt;
  if (pattern.match(*value).hasMatch()) return std::nullopt;
  return texts.app().stores().fields().slug().hint();
}

// "$" alone would also match before a final line break, letting "shop\n"
// through; the patterns must cover the whole text.
QString wholeText(const QString& pattern) { return QRegularExpression::anchoredPattern(pattern); }

// Labels followed by a dot may repeat, then a last part closes the name: in "shop.example.com" the
// group takes "shop." and "example.", and "com" is the last part. No case option is set, so
// "Shop.com" fails.
const QRegularExpression& domainPattern() {
  static const QRegularExpression pattern(wholeText(QStringLiteral(
      R"(^(((?!-))(xn--|_)?[a-z0-9-]{0,61}[a-z0-9]{1,1}\.)*(xn--)?([a-z0-9][a-z0-9\-]{0,60}|[a-z0-9-]{1,30}\.[a-z]{2,})$)")));
  return pattern;
}

// "shop-2" passes; "2shop" and "-shop" fail because the first character has to be a letter.
const QRegularExpression& slugPattern() {
  static const QRegularExpression pattern(wholeText(QStringLiteral("^[a-z]+[a-z0-9-]*$")));
  return pattern;
}

}  // namespace

std::optional<QString> domainValidator(const std::optional<QString>& value, const Translations& texts) {
  return check(value, domainPattern(), texts);
}

std::optional<QString> slugValidator(const std::optional<QString>& value, const Translations& texts) {
  return check(value, slugPattern(), texts);
}

// The current texts are looked up on each call, so the message follows the language in use at that
// moment.
std::optional<QString> domainValidator(const std::optional<QString>& value) {
  return domainValidator(value, LocaleSettings::instance().currentTranslations());
}

std::optional<QString> slugValidator(const std::optional<QString>& value) {
  return slugValidator(value, LocaleSettings::instance().currentTranslations());
}

namespace {

bool blankFieldValue(const QString& value) { return value.trimmed().isEmpty(); }

using FieldTest = std::function<std::optional<QString>(const QString&, const Translations&)>;

// The shared first step: an empty or blank value passes, fails with the
// required message, or fails with the check's own message `blankMessage` (a
// blank name under a length check then reads as too long, not as missing);
// only a non-empty value reaches `test`.
FieldCheck fieldCheckOf(EmptyValues empty, FieldMessage blankMessage, FieldTest test) {
  // The returned function owns its captures, since it outlives this call. The value is handed to
  // the test untrimmed, so each test decides for itself whether blanks around the text matter.
  return [empty, blankMessage = std::move(blankMessage), test = std::move(test)](
             const QString& value, const Translations& texts) -> std::optional<QString> {
    if (blankFieldValue(value)) {
      switch (empty) {
        case EmptyValues::pass: return std::nullopt;
        case EmptyValues::fail: return texts.g().fieldChecks().required();
        case EmptyValues::failWithOwnMessage: return blankMessage(texts);
      }
    }
    return test(value, texts);
  };
}

std::optional<double> fieldNumberOf(const QString& value) {
  const std::optional<quelva::Number> number = readFieldNumber(value);
  if (!number) return std::nullopt;
  return number->toDouble();
}

// Fifteen significant digits without trailing zeros: 5.0 reads "5" and 0.1 reads "0.1" rather than
// its longer binary expansion.
QString fieldLimitText(double limit) { return QString::number(limit, 'g', 15); }

// A blank value is no number.
QString numericMessage(const Translations& texts) { return texts.g().fieldChecks().numeric(); }
QString urlMessage(const Translations& texts) { return texts.g().fieldChecks().url(); }

}  // namespace

// The blank test in fieldCheckOf does all the work, so the test given here passes everything. With
// EmptyValues::fail the message argument is not called.
FieldCheck requiredCheck() {
  return fieldCheckOf(
      EmptyValues::fail, [](const Translations& texts) { return texts.g().fieldChecks().required(); },
      [](const QString&, const Translations&) { return std::optional<QString>(); });
}

// The limit itself is allowed: with 3, "abc" passes and "abcd" fails. Blanks around the text
// count, and a character outside the basic plane, such as an emoji, counts as two. A value of
// blanks only is settled before counting, so under EmptyValues::pass it passes at any length.
FieldCheck maxLengthCheck(qsizetype limit, EmptyValues empty) {
  const FieldMessage tooLong = [limit](const Translations& texts) {
    return texts.g().fieldChecks().maxLength(QString::number(limit));
  };
  return fieldCheckOf(empty, tooLong,
                      [limit](const QString& value, const Translations& texts) -> std::optional<QString> {
    if (value.size() <= limit) return std::nullopt;
    return texts.g().fieldChecks().maxLength(QString::number(limit));
  });
}

// With a limit of 3, "ab" fails but "ab " passes, as the text is not trimmed. Blanks alone never
// reach the comparison.
FieldCheck minLengthCheck(qsizetype limit, EmptyValues empty) {
  const FieldMessage tooShort = [limit](const Translations& texts) {
    return texts.g().fieldChecks().minLength(QString::number(limit));
  };
  return fieldCheckOf(empty, tooShort,
                      [limit](const QString& value, const Translations& texts) -> std::optional<QString> {
    if (value.size() >= limit) return std::nullopt;
    return texts.g().fieldChecks().minLength(QString::number(limit));
  });
}

FieldCheck numericCheck(EmptyValues empty) {
  return fieldCheckOf(empty, numericMessage,
                      [](const QString& value, const Translations& texts) -> std::optional<QString> {
    if (fieldNumberOf(value)) return std::nullopt;
    return texts.g().fieldChecks().numeric();
  });
}

// Looks at the form only and converts nothing, so twenty digits pass although they do not fit a
// qint64. "+5" passes, "5.0" and "1e3" do not.
FieldCheck integerCheck(EmptyValues empty) {
  const FieldMessage notWhole = [](const Translations& texts) { return texts.g().fieldChecks().integer(); };
  return fieldCheckOf(empty, notWhole, [](const QString& value, const Translations& texts) -> std::optional<QString> {
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[+-]?\d+\s*)")));
    if (whole.match(value).hasMatch()) return std::nullopt;
    return texts.g().fieldChecks().integer();
  });
}

// The limit is inclusive. With 0, "0" passes, "-0.5" fails with the minimum message naming "0",
// and "abc" fails with the numeric message.
FieldCheck minCheck(double limit, EmptyValues empty) {
  return fieldCheckOf(empty, numericMessage,
                      [limit](const QString& value, const Translations& texts) -> std::optional<QString> {
    const std::optional<double> number = fieldNumberOf(value);
    if (!number) return texts.g().fieldChecks().numeric();
    if (*number >= limit) return std::nullopt;
    return texts.g().fieldChecks().min(fieldLimitText(limit));
  });
}

// The mirror of minCheck: with 100, "100" and "1e2" pass and "100.5" fails.
FieldCheck maxCheck(double limit, EmptyValues empty) {
  return fieldCheckOf(empty, numericMessage,
                      [limit](const QString& value, const Translations& texts) -> std::optional<QString> {
    const std::optional<double> number = fieldNumberOf(value);
    if (!number) return texts.g().fieldChecks().numeric();
    if (*number <= limit) return std::nullopt;
    return texts.g().fieldChecks().max(fieldLimitText(limit));
  });
}

FieldCheck patternCheck(const QString& pattern, std::optional<QString> message, EmptyValues empty) {
  // Compiled once, when the check is made. Anchoring wraps the pattern as a group, so "a|b" means
  // exactly "a" or exactly "b". A pattern that does not compile matches nothing, and every value
  // that reaches the test then fails.
  const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
  const FieldMessage unmatched = [message](const Translations& texts) {
    // A given message is the same in every language; only the standard one follows the texts.
    return message.value_or(texts.g().fieldChecks().pattern());
  };
  return fieldCheckOf(empty, unmatched, [expression, message](const QString& value,
                                                   const Translations& texts) -> std::optional<QString> {
    if (expression.match(value).hasMatch()) return std::nullopt;
    return message.value_or(texts.g().fieldChecks().pattern());
  });
}

FieldCheck urlCheck(EmptyValues empty) {
  return fieldCheckOf(empty, urlMessage, [](const QString& value, const Translations& texts) -> std::optional<QString> {
    const QUrl url(value.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A valid QUrl may be relative or lack a host, so validity alone is not enough: "shop.dz" has
    // no scheme, and "https:sale" has no host.
    if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() &&
        !value.trimmed().contains(u' '))
      return std::nullopt;
    return texts.g().fieldChecks().url();
  });
}

// slugValidator lets an empty value pass, but it is not asked about one: fieldCheckOf has already
// applied the chosen rule for empty values.
FieldCheck slugCheck(EmptyValues empty) {
  const FieldMessage notSlug = [](const Translations& texts) { return texts.app().stores().fields().slug().hint(); };
  return fieldCheckOf(empty, notSlug, [](const QString& value, const Translations& texts) -> std::optional<QString> {
    return slugValidator(value, texts);
  });
}

FieldCheck webAddressCheck(EmptyValues empty) {
  return fieldCheckOf(empty, urlMessage, [](const QString& value, const Translations& texts) -> std::optional<QString> {
    // The parts are, in order, scheme, user information, host, port, and path, query or fragment.
    // In "shop.dz:8080/sale" the host is "shop." and "dz", the port 8080. Only the port is a
    // capturing group; another one placed before it would shift captured(1) below.
    static const QRegularExpression address(QRegularExpression::anchoredPattern(QStringLiteral(
        R"((?:(?:https?|ftp)://)?(?:[^\s/@:]+(?::[^\s/@]*)?@)?)"
        R"((?:localhost|(?:(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\.){3}(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d))"
        R"(|\[[0-9a-fA-F:.]+\]|(?:[\p{L}\p{N}](?:[\p{L}\p{N}-]{0,61}[\p{L}\p{N}])?\.)+\p{L}{2,}))"
        R"((?::(\d{1,5}))?(?:[/?#]\S*)?)")),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Checked as typed: blanks around the address make it invalid too.
    const QRegularExpressionMatch match = address.match(value);
    if (value.size() <= 2083 && match.hasMatch()) {
      const QString port = match.captured(1);
      const int number = port.toInt();
      // The pattern takes any one to five digits, so the range is tested here: 65535 passes, 0 and
      // 70000 fail. An absent port also converts to 0, which is why emptiness is tested first.
      if (port.isEmpty() || (number >= 1 && number <= 65535)) return std::nullopt;
    }
    return texts.g().fieldChecks().url();
  });
}

FieldCheck emailCheck(EmptyValues empty) {
  const FieldMessage notEmail = [](const Translations& texts) { return texts.g().fieldChecks().email(); };
  return fieldCheckOf(empty, notEmail, [](const QString& value, const Translations& texts) -> std::optional<QString> {
    static const QRegularExpression address(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([^\s@]+@[^\s@]+\.[^\s@]+)")));
    // Trimming affects the match only; the caller's text keeps its blanks.
    if (address.match(value.trimmed()).hasMatch()) return std::nullopt;
    return texts.g().fieldChecks().email();
  });
}

// The hyphens are required and braces are refused; version and variant digits are not examined.
FieldCheck uuidCheck(EmptyValues empty) {
  const FieldMessage notUuid = [](const Translations& texts) { return texts.g().fieldChecks().uuid(); };
  return fieldCheckOf(empty, notUuid, [](const QString& value, const Translations& texts) -> std::optional<QString> {
    static const QRegularExpression uuid(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}")));
    if (uuid.match(value.trimmed()).hasMatch()) return std::nullopt;
    return texts.g().fieldChecks().uuid();
  });
}

std::optional<QString> runFieldChecks(const QList<FieldCheck>& checks, const QString& value,
                                      const Translations& texts) {
  // Order decides which message shows: with integerCheck before minCheck(1), "abc" gets the
  // integer message and "0" the minimum one. An empty list passes everything.
  for (const FieldCheck& check : checks)
    if (std::optional<QString> message = check(value, texts)) return message;
  return std::nullopt;
}

std::optional<quelva::Number> readFieldNumber(const QString& text) {
  static const QRegularExpression number(
      QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*)")));
  static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[+-]?\d+\s*)")));
  if (!number.match(text).hasMatch()) return std::nullopt;
  const QString trimmed = text.trimmed();
  bool ok = false;
  // Whole numbers are read as qint64 to stay exact: 9007199254740993 would be rounded as a double.
  // Digits beyond the qint64 range fall through and become a decimal.
  if (whole.match(text).hasMatch()) {
    const qint64 integer = trimmed.toLongLong(&ok);
    if (ok) return quelva::Number(integer);
  }
  const double parsed = trimmed.toDouble(&ok);
  // A text of the right form can still be too large: "1e400" gives no number.
  if (!ok || !std::isfinite(parsed)) return std::nullopt;
  return quelva::Number(parsed);
}

FieldCheck withMessage(FieldCheck check, FieldMessage message) {
  return [check = std::move(check), message = std::move(message)](
             const QString& value, const Translations& texts) -> std::optional<QString> {
    // The check's own message is dropped, including the required message for a blank value.
    if (!check(value, texts)) return std::nullopt;
    return message(texts);
  };
}

namespace {

// Stricter than integerCheck: digits that overflow qint64 give none.
std::optional<qint64> wholeFieldNumber(const QString& text) {
  static const QRegularExpression whole(QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[+-]?\d+\s*)")));
  if (!whole.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 number = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return number;
}

}  // namespace

FieldCheck notBelowFieldCheck(std::function<QString()> lowerText, FieldMessage message) {
  return [lowerText = std::move(lowerText), message = std::move(message)](
             const QString& value, const Translations& texts) -> std::optional<QString> {
    if (blankFieldValue(value)) return std::nullopt;
    // The lower bound is read anew at each run, so it follows the other text as it changes;
    // whatever lowerText refers to must live as long as the check. With "10" there, "9" fails and
    // "10" passes; with nothing there, "-1" fails against 0.
    const qint64 lower = wholeFieldNumber(lowerText()).value_or(0);
    const std::optional<qint64> number = wholeFieldNumber(value);
    if (!number || *number >= lower) return std::nullopt;
    return message(texts);
  };
}

// The validator keeps its own list of checks but no texts: the language is chosen at each run, not
// when the validator is made.
std::function<std::optional<QString>(const QString&)> fieldValidator(QList<FieldCheck> checks) {
  return [checks = std::move(checks)](const QString& text) { return runFieldChecks(checks, text); };
}

std::optional<QString> runFieldChecks(const QList<FieldCheck>& checks, const QString& value) {
  return runFieldChecks(checks, value, LocaleSettings::instance().currentTranslations());
}

}  // namespace ravureda
