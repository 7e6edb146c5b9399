#pragma once
// Field checks shared by every form. Each returns the message to show under
// the field, or nothing when the value passes.
//
// The store address validators below let an empty value pass: the required
// check is put before them. The composable checks (FieldCheck) fail an empty
// or blank value with the required message unless told to let empty values
// pass or to fail them with their own message, so a list of them can stand
// alone.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quelva {
class Number;
}

namespace ravureda {

class Translations;

// A store's own domain (shop.example.com, xn--mgbaa.com): lower-case labels
// only, checked case-sensitively.
[[nodiscard]] std::optional<QString> domainValidator(const std::optional<QString>& value);
// A store slug: a lower-case letter, then lower-case letters, digits and "-".
[[nodiscard]] std::optional<QString> slugValidator(const std::optional<QString>& value);

// The same checks with the message taken from `texts` instead of the current
// locale's texts.
[[nodiscard]] std::optional<QString> domainValidator(const std::optional<QString>& value, const Translations& texts);
[[nodiscard]] std::optional<QString> slugValidator(const std::optional<QString>& value, const Translations& texts);

// One composable check: the message for `value` in the tables `texts`, or
// nothing when it passes. A value of blanks only counts as empty.
using FieldCheck = std::function<std::optional<QString>(const QString& value, const Translations& texts)>;

// What a check says of an empty or blank value: the required message, no
// message, or its own message (a length check's length message, the numeric
// message of a number check), as the carriers' forms word a blank field.
enum class EmptyValues { fail, pass, failWithOwnMessage };

[[nodiscard]] FieldCheck requiredCheck();
// Lengths count UTF-16 code units of the value as typed.
[[nodiscard]] FieldCheck maxLengthCheck(qsizetype limit, EmptyValues empty = EmptyValues::fail);
[[nodiscard]] FieldCheck minLengthCheck(qsizetype limit, EmptyValues empty = EmptyValues::fail);
// A decimal number, blanks around it allowed ("12", "-3.5", " 7 ").
[[nodiscard]] FieldCheck numericCheck(EmptyValues empty = EmptyValues::fail);
// An optional sign and decimal digits, blanks around them allowed.
[[nodiscard]] FieldCheck integerCheck(EmptyValues empty = EmptyValues::fail);
// A number at least / at most `limit`; a value that is no number fails with
// the numeric message.
[[nodiscard]] FieldCheck minCheck(double limit, EmptyValues empty = EmptyValues::fail);
[[nodiscard]] FieldCheck maxCheck(double limit, EmptyValues empty = EmptyValues::fail);
// The whole value matches `pattern`; `message` replaces the standard one.
[[nodiscard]] FieldCheck patternCheck(const QString& pattern, std::optional<QString> message = std::nullopt,
                                      EmptyValues empty = EmptyValues::fail);
// An http or https address with a host.
[[nodiscard]] FieldCheck urlCheck(EmptyValues empty = EmptyValues::fail);
// The forms' general address rule: an optional http, https or ftp scheme,
// a host that is "localhost", an IP address or a domain name whose last
// label has at least two letters, then an optional port (1 to 65535) and
// path; no blanks, also none around it; at most 2083 characters.
// "shop.dz/sale" passes, "shop" and " shop.dz" do not.
[[nodiscard]] FieldCheck webAddressCheck(EmptyValues empty = EmptyValues::fail);
// slugValidator as a composable check.
[[nodiscard]] FieldCheck slugCheck(EmptyValues empty = EmptyValues::fail);
// An e-mail address: one "@" with something before it and a dotted domain
// after it, no blanks (blanks around it allowed).
[[nodiscard]] FieldCheck emailCheck(EmptyValues empty = EmptyValues::fail);
// The 8-4-4-4-12 hexadecimal form, either case.
[[nodiscard]] FieldCheck uuidCheck(EmptyValues empty = EmptyValues::fail);

// The message of a failing check, in the language of the tables it is given.
using FieldMessage = std::function<QString(const Translations& texts)>;
// `check` speaking with `message` instead of its own when it fails.
[[nodiscard]] FieldCheck withMessage(FieldCheck check, FieldMessage message);
// A whole number not below the whole number in `lowerText()` (0 when that
// is empty or no whole number). Empty passes, and so does a value that is
// no whole number: another check reports those.
[[nodiscard]] FieldCheck notBelowFieldCheck(std::function<QString()> lowerText, FieldMessage message);

// Runs `checks` in order; the first failing message. Without `texts`, in the
// current language.
[[nodiscard]] std::optional<QString> runFieldChecks(const QList<FieldCheck>& checks, const QString& value);
[[nodiscard]] std::optional<QString> runFieldChecks(const QList<FieldCheck>& checks, const QString& value,
                                                    const Translations& texts);

// The checks as one field validator (a FormTextField::Validator): the first
// failing message in the current language.
[[nodiscard]] std::function<std::optional<QString>(const QString&)> fieldValidator(QList<FieldCheck> checks);

// The number a field's text holds, as the numeric, min and max checks read
// it: a decimal with an optional sign, decimal point and exponent, blanks
// around it allowed. Digits alone stay a whole number ("1500"); a point or an
// exponent makes it a decimal ("1500.0"). None when the text is no number,
// so a field's handler and its check never disagree.
[[nodiscard]] std::optional<quelva::Number> readFieldNumber(const QString& text);

}  // namespace ravureda
