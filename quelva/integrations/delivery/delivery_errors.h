#pragma once
// The plain errors of the carrier services, beside the HTTP client's own and
// the validation error: an operation refused in the present state (an order
// that a carrier already holds) and a general failure with a message. Both
// keep the exact developer text; their text forms are those that screens show.

#include <QString>

#include <stdexcept>

namespace quelva {

class StateError : public std::logic_error {
 public:
  explicit StateError(const QString& message) : std::logic_error(message.toStdString()), message_(message) {}
  [[nodiscard]] const QString& message() const noexcept { return message_; }
  // "Bad state: " and the message.
  [[nodiscard]] QString toString() const { return QStringLiteral("Bad state: ") + message_; }

 private:
  QString message_;
};

class DeliveryException : public std::runtime_error {
 public:
  explicit DeliveryException(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  [[nodiscard]] const QString& message() const noexcept { return message_; }
  // "Exception: " and the message.
  [[nodiscard]] QString toString() const { return QStringLiteral("Exception: ") + message_; }

 private:
  QString message_;
};

}  // namespace quelva
