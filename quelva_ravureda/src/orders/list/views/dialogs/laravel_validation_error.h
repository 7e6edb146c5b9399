#pragma once
// The reading of a refused request's body that every carrier dialog and the
// order form keep: one general message and, per field key the server named,
// that field's messages. A plain value: it holds nothing of the request or
// the reply it came from.
//
// A holder (a send session, an edit dialog's frame) keeps a refusal for its
// form as a KeptRefusal: the platform's or a carrier's words as they came,
// or ours as their wording, read again each time the form is drawn, so that
// after a change of language the form says it in the language of that
// moment. No holder keeps a refusal already worded in our tables
// (scripts/worded-failures checks the headers).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace quelva {
class HttpError;
class Json;
class QuelvaValidationException;
}  // namespace quelva

namespace ravureda {

class LaravelValidationError {
 public:
  // Field keys in the order the reply gave them, each with its messages.
  using FieldErrors = QList<std::pair<QString, QStringList>>;

  LaravelValidationError(QString message, FieldErrors errors);

  // Reads {"message", "errors"}: "errors" as an object of lists (or single
  // texts) or as a list of {"field", "message"}; a missing or null "message"
  // reads "Validation failed". Throws quelva::TypeError on a "message",
  // "field" or list-item "message" of another kind than text or null.
  [[nodiscard]] static LaravelValidationError fromJson(const quelva::Json& body);
  // The body of any refused request whose reply is a JSON object, whatever
  // its status; none for no reply, a body that is no object, or a body that
  // is no validation reply. Never throws: a malformed body is logged.
  [[nodiscard]] static std::optional<LaravelValidationError> fromRequestError(const quelva::HttpError& error);
  // The platform's refusal as the dialogs show it: the first message as the
  // summary and, per field named, its last violation's message. An
  // exception without any message gives `fallback` as the summary.
  [[nodiscard]] static LaravelValidationError fromValidationException(const quelva::QuelvaValidationException& error,
                                                                      const QString& fallback);

  [[nodiscard]] const QString& message() const noexcept { return message_; }
  [[nodiscard]] const FieldErrors& errors() const noexcept { return errors_; }

  [[nodiscard]] bool hasFieldError(const QString& field) const;
  [[nodiscard]] std::optional<QString> getFieldError(const QString& field) const;
  // The stored list itself; none when the field has no key.
  [[nodiscard]] const QStringList* getFieldErrors(const QString& field) const;
  // The general message, then every field message in order; nothing merged.
  [[nodiscard]] QStringList allMessages() const;
  // One violation for the general message, then one per field message with
  // its field name.
  [[nodiscard]] quelva::QuelvaValidationException toQuelvaValidationException() const;

  bool operator==(const LaravelValidationError&) const = default;

 private:
  QString message_;
  FieldErrors errors_;
};

// A refusal kept to be worded when shown: as it came, or as its wording
// (which reads the tables of the moment it is called). Empty: none.
class KeptRefusal {
 public:
  using Wording = std::function<std::optional<LaravelValidationError>()>;
  KeptRefusal() = default;
  // None. NOLINTNEXTLINE(google-explicit-constructor): as an optional reads
  KeptRefusal(std::nullopt_t) {}
  // As it came. NOLINTNEXTLINE(google-explicit-constructor): kept as it came
  KeptRefusal(std::optional<LaravelValidationError> came) : came_(std::move(came)) {}
  // NOLINTNEXTLINE(google-explicit-constructor): kept as it came
  KeptRefusal(LaravelValidationError came) : came_(std::move(came)) {}
  // Ours, worded at each read.
  [[nodiscard]] static KeptRefusal wordedBy(Wording wording);

  // The refusal as it reads now.
  [[nodiscard]] std::optional<LaravelValidationError> read() const { return wording_ ? wording_() : came_; }

 private:
  std::optional<LaravelValidationError> came_;
  Wording wording_;
};

}  // namespace ravureda
