#pragma once
#include "quelva/core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <string>

namespace quelva {

// One reason the server (or a screen) rejected a request: a message, the rule
// the server names and the request member concerned (none for a general error).
struct QuelvaViolation {
  QString message;
  std::optional<QString> rule;
  std::optional<QString> field;

  bool operator==(const QuelvaViolation&) const = default;

  // Requires an object with "message" text; "rule" and "field" text, null or missing.
  [[nodiscard]] static QuelvaViolation fromJson(const Json& json);
  [[nodiscard]] Json toJson() const;
  // "QuelvaViolation(message: m, rule: null, field: email)".
  [[nodiscard]] QString toString() const;
};

// A request rejected for its content; the violations in reply order. Screens
// read the per-field messages to mark their form fields.
class QuelvaValidationException : public std::exception {
 public:
  QuelvaValidationException() : QuelvaValidationException(QList<QuelvaViolation>{}) {}
  explicit QuelvaValidationException(QList<QuelvaViolation> errors);

  // Reads {"errors": [{"message", "rule", "field"}, ...]}; any other shape is
  // a FormatException. No other member of the body is read.
  [[nodiscard]] static QuelvaValidationException fromJson(const Json& json);
  [[nodiscard]] Json toJson() const;
  [[nodiscard]] QString toString() const;

  [[nodiscard]] const QList<QuelvaViolation>& errors() const noexcept { return errors_; }
  // Every message, in the order of the violations.
  [[nodiscard]] QStringList messages() const;
  // The message of the first violation whose field is exactly `field`.
  [[nodiscard]] std::optional<QString> getFieldMessage(const QString& field) const;

  bool operator==(const QuelvaValidationException& other) const { return errors_ == other.errors_; }
  [[nodiscard]] const char* what() const noexcept override { return what_.c_str(); }

 private:
  QList<QuelvaViolation> errors_;
  std::string what_;
};

size_t qHash(const QuelvaViolation& violation, size_t seed = 0) noexcept;
size_t qHash(const QuelvaValidationException& exception, size_t seed = 0) noexcept;

// The session check's error when the server could not be reached or failed
// otherwise than by ending the session.
class NetworkException : public std::exception {
 public:
  explicit NetworkException(QString message)
      : message_(std::move(message)), what_(toString().toStdString()) {}

  [[nodiscard]] const QString& message() const noexcept { return message_; }
  // "NetworkException: " and the message.
  [[nodiscard]] QString toString() const { return QStringLiteral("NetworkException: ") + message_; }
  [[nodiscard]] const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString message_;
  std::string what_;
};

}  // namespace quelva
