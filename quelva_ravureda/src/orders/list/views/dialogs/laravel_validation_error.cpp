/*
 * Turns the error shapes a server may reply with into one value: a general message and a list of
 * messages per field. fromJson reads strictly and may throw, while fromRequestError wraps it and
 * answers nullopt for a reply it cannot read. Two further conversions lead from and to the
 * platform's exception, and they are not mirror images: the one from it keeps a single message per
 * field, the one to it writes out every message. Fields sit in a list, so they keep the order they
 * were added in and lookups scan from the front.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json.h"
#include "quelva/core/quelva_validation_exception.h"

#include <QDebug>

#include <algorithm>

namespace ravureda {
namespace {

// Text or null, else the reading fails: a server that sends a number there
// sent no validation reply we understand.
std::optional<QString> laravelTextOrNull(const quelva::Json& value, const char* what) {
  // Null becomes nullopt so that each caller can put in its own default text.
  if (value.isNull()) return std::nullopt;
  if (value.isString()) return value.toString();
  throw quelva::TypeError(QStringLiteral("LaravelValidationError.%1: expected a string, got %2")
                              .arg(QString::fromLatin1(what), QString::fromLatin1(value.kindName())));
}

// An item that is no text is shown as its JSON, where laravelTextOrNull would fail the whole
// reading.
QString laravelItemText(const quelva::Json& item) { return item.isString() ? item.toString() : item.dumpString(); }

// Groups messages under the first entry of their field: items for "phone", "name", "phone" give
// two entries, "phone" first with two messages.
void appendLaravelMessage(LaravelValidationError::FieldErrors& errors, const QString& field, const QString& message) {
  for (auto& [key, messages] : errors)
    if (key == field) {
      messages << message;
      return;
    }
  errors.append({field, QStringList{message}});
}

}  // namespace

KeptRefusal KeptRefusal::wordedBy(Wording wording) {
  KeptRefusal kept;
  // came_ stays empty, as read() prefers the wording whenever one is set. An empty function
  // therefore reads as no refusal.
  kept.wording_ = std::move(wording);
  return kept;
}

LaravelValidationError::LaravelValidationError(QString message, FieldErrors errors)
    : message_(std::move(message)), errors_(std::move(errors)) {}

LaravelValidationError LaravelValidationError::fromJson(const quelva::Json& body) {
  const QString message =
      laravelTextOrNull(body.value(QStringLiteral("message")), "message").value_or(QStringLiteral("Validation failed"));
  FieldErrors errors;
  const quelva::Json raw = body.value(QStringLiteral("errors"));
  // With "errors" absent or of another kind than object or array, the field list stays empty and
  // the message stands alone.
  if (raw.isObject()) {
    for (const QString& field : raw.keys()) {
      const quelva::Json value = raw.value(field);
      // An empty array still enters its field, with no messages, so finding a field does not prove
      // it has an error. A value that is neither array nor text is skipped together with its
      // field.
      if (value.isArray()) {
        QStringList messages;
        for (qsizetype i = 0; i < value.size(); ++i) messages << laravelItemText(value.at(i));
        errors.append({field, messages});
      } else if (value.isString()) {
        errors.append({field, QStringList{value.toString()}});
      }
    }
  } else if (raw.isArray()) {
    for (qsizetype i = 0; i < raw.size(); ++i) {
      const quelva::Json item = raw.at(i);
      // Items that are no objects are skipped, but an object whose "field" or "message" has the
      // wrong kind throws and ends the whole reading. An item with neither key is filed under
      // "unknown" as "Validation error".
      if (!item.isObject()) continue;
      const QString field =
          laravelTextOrNull(item.value(QStringLiteral("field")), "errors.field").value_or(QStringLiteral("unknown"));
      const QString text = laravelTextOrNull(item.value(QStringLiteral("message")), "errors.message")
                               .value_or(QStringLiteral("Validation error"));
      appendLaravelMessage(errors, field, text);
    }
  }
  return LaravelValidationError(message, std::move(errors));
}

std::optional<LaravelValidationError> LaravelValidationError::fromRequestError(const quelva::HttpError& error) {
  if (!error.response()) return std::nullopt;
  quelva::Json body = error.body();
  if (!body.isObject()) return std::nullopt;
  try {
    // Only an absent message gets this text, so an object with neither key still reads as a
    // refusal saying "Error!". A message present as null stays null: with "errors" it reads
    // "Validation failed", without them the reply gives nullopt.
    if (!body.contains(QStringLiteral("message"))) body.set(QStringLiteral("message"), QStringLiteral("Error!"));
    if (body.contains(QStringLiteral("errors")) || body.value(QStringLiteral("message")).isString())
      return fromJson(body);
    return std::nullopt;
  } catch (const std::exception& failure) {
    qDebug().noquote() << "Error parsing Laravel validation error: " + QString::fromUtf8(failure.what());
    return std::nullopt;
  }
}

bool LaravelValidationError::hasFieldError(const QString& field) const {
  // Tests for emptiness as well, because a field can be listed without messages.
  const QStringList* messages = getFieldErrors(field);
  return messages != nullptr && !messages->isEmpty();
}

std::optional<QString> LaravelValidationError::getFieldError(const QString& field) const {
  const QStringList* messages = getFieldErrors(field);
  if (messages == nullptr || messages->isEmpty()) return std::nullopt;
  return messages->first();
}

// The pointer leads into errors_, so it must not be kept beyond this object's life or past an
// assignment to it.
const QStringList* LaravelValidationError::getFieldErrors(const QString& field) const {
  for (const auto& [key, messages] : errors_)
    if (key == field) return &messages;
  return nullptr;
}

QStringList LaravelValidationError::allMessages() const {
  QStringList all{message_};
  for (const auto& entry : errors_) all << entry.second;
  return all;
}

LaravelValidationError LaravelValidationError::fromValidationException(const quelva::QuelvaValidationException& error,
                                                                     const QString& fallback) {
  const QStringList messages = error.messages();
  FieldErrors fields;
  for (const quelva::QuelvaViolation& violation : error.errors()) {
    if (!violation.field) continue;
    // Replaces the message instead of adding to it, while the field keeps its first place:
    // violations for a, b, a give a with the third message, then b.
    const auto same = std::find_if(fields.begin(), fields.end(),
                                   [&](const auto& entry) { return entry.first == *violation.field; });
    if (same != fields.end())
      same->second = QStringList{violation.message};
    else
      fields.append({*violation.field, QStringList{violation.message}});
  }
  // An empty first message counts as none, and the later ones are not tried.
  const QString summary = messages.isEmpty() || messages.first().isEmpty() ? fallback : messages.first();
  return LaravelValidationError(summary, fields);
}

quelva::QuelvaValidationException LaravelValidationError::toQuelvaValidationException() const {
  // The general message goes first and carries no field. A field listed with no messages yields no
  // violation and so is lost here, and one holding "x" and "y" would come back from
  // fromValidationException with "y" alone.
  QList<quelva::QuelvaViolation> violations{quelva::QuelvaViolation{message_, std::nullopt, std::nullopt}};
  for (const auto& [field, messages] : errors_)
    for (const QString& text : messages) violations << quelva::QuelvaViolation{text, std::nullopt, field};
  return quelva::QuelvaValidationException(violations);
}

}  // namespace ravureda
