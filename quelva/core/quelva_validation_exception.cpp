/*
 * Turns the JSON body of a rejected request into a throwable list of violations and back, and
 * renders both as text. Reading runs from the exception's fromJson through readViolation for each
 * entry to optionalText for the members that may be absent. The first wrong shape throws a
 * FormatException, so no partial list comes out. Equality and hashing both depend on the order of
 * the violations.
 */
#include "quelva/core/quelva_validation_exception.h"

#include "quelva/core/format_error.h"

#include <QHashFunctions>

namespace quelva {

namespace {

// A missing key and an explicit null both give nothing, while an empty text stays a value; index
// serves the error text alone.
std::optional<QString> optionalText(const Json& object, const QString& key, qsizetype index) {
  const Json value = object.value(key);
  if (value.isNull()) return std::nullopt;
  if (!value.isString())
    throw FormatException(QStringLiteral("errors[%1].%2 must be a text or null, got %3")
                              .arg(index)
                              .arg(key, value.kindName()));
  return value.toString();
}

QuelvaViolation readViolation(const Json& json, qsizetype index) {
  if (!json.isObject())
    throw FormatException(QStringLiteral("errors[%1] must be an object, got %2").arg(index).arg(json.kindName()));
  const Json message = json.value(QStringLiteral("message"));
  if (!message.isString())
    throw FormatException(
        QStringLiteral("errors[%1].message must be a text, got %2").arg(index).arg(message.kindName()));
  return QuelvaViolation{message.toString(), optionalText(json, QStringLiteral("rule"), index),
                         optionalText(json, QStringLiteral("field"), index)};
}

Json textOrNull(const std::optional<QString>& text) { return text ? Json(*text) : Json(); }

}  // namespace

// Passes index 0, so an error about a lone violation also names errors[0].
QuelvaViolation QuelvaViolation::fromJson(const Json& json) { return readViolation(json, 0); }

Json QuelvaViolation::toJson() const {
  Json json = Json::object();
  json.set(QStringLiteral("message"), message);
  // An absent rule or field is written as null, not left out, and optionalText reads it back as
  // nothing.
  json.set(QStringLiteral("rule"), textOrNull(rule));
  json.set(QStringLiteral("field"), textOrNull(field));
  return json;
}

QString QuelvaViolation::toString() const {
  // One arg call fills all three places in a single pass, so a message that itself contains "%2"
  // is left as it is.
  return QStringLiteral("QuelvaViolation(message: %1, rule: %2, field: %3)")
      .arg(message, rule.value_or(QStringLiteral("null")), field.value_or(QStringLiteral("null")));
}

// toString() reads errors_, so errors_ must stay declared before what_; the text is built once
// because what() returns a pointer into it.
QuelvaValidationException::QuelvaValidationException(QList<QuelvaViolation> errors)
    : errors_(std::move(errors)), what_(toString().toStdString()) {}

QuelvaValidationException QuelvaValidationException::fromJson(const Json& json) {
  if (!json.isObject())
    throw FormatException(
        QStringLiteral("A validation error body must be an object, got %1").arg(json.kindName()));
  const Json errors = json.value(QStringLiteral("errors"));
  if (!errors.isArray())
    throw FormatException(
        QStringLiteral("A validation error body must hold a list under \"errors\", got %1").arg(errors.kindName()));
  QList<QuelvaViolation> violations;
  // The position goes along so that a bad third entry is reported as errors[2]. An empty list is
  // accepted and gives an exception without violations.
  for (qsizetype i = 0; i < errors.size(); ++i) violations.append(readViolation(errors.at(i), i));
  return QuelvaValidationException(std::move(violations));
}

Json QuelvaValidationException::toJson() const {
  Json list = Json::array();
  for (const auto& violation : errors_) list.append(violation.toJson());
  Json json = Json::object();
  json.set(QStringLiteral("errors"), std::move(list));
  return json;
}

QString QuelvaValidationException::toString() const {
  QStringList parts;
  for (const auto& violation : errors_) parts.append(violation.toString());
  return QStringLiteral("QuelvaValidationException(errors: [") + parts.join(QStringLiteral(", ")) +
         QStringLiteral("])");
}

QStringList QuelvaValidationException::messages() const {
  QStringList out;
  for (const auto& violation : errors_) out.append(violation.message);
  return out;
}

// A general violation, one without a field, never matches, not even when an empty name is asked
// for.
std::optional<QString> QuelvaValidationException::getFieldMessage(const QString& field) const {
  for (const auto& violation : errors_)
    if (violation.field && *violation.field == field) return violation.message;
  return std::nullopt;
}

size_t qHash(const QuelvaViolation& violation, size_t seed) noexcept {
  // An absent rule hashes apart from an empty one, as equality tells them apart.
  const auto part = [](const std::optional<QString>& text) {
    return text ? qHash(*text) : size_t{0x9e3779b9};
  };
  return qHashMulti(seed, violation.message, part(violation.rule), part(violation.field));
}

// Each hash seeds the next, so the same violations in another order usually hash differently; with
// none, the seed comes back unchanged.
size_t qHash(const QuelvaValidationException& exception, size_t seed) noexcept {
  for (const auto& violation : exception.errors()) seed = qHash(violation, seed);
  return seed;
}

}  // namespace quelva
