#pragma once
#include <QString>

#include <stdexcept>

namespace quelva {

// Malformed input from outside: JSON text that does not parse, a truncated body,
// a reply of the wrong shape, a text that is not a date-time. Carries its message
// as a QString so that callers can show or log it without re-decoding.
class FormatException : public std::runtime_error {
 public:
  explicit FormatException(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  [[nodiscard]] const QString& message() const noexcept { return message_; }

 private:
  QString message_;
};

// A record reader met a value of another JSON kind than its field's, or no value
// where one is required. The message names the record and the key path
// ("Order.items[2].price: expected a number, got a string") so that a bad reply
// can be traced to the one member that broke it.
class TypeError : public FormatException {
 public:
  using FormatException::FormatException;
};

// A value of the right kind but outside what is accepted, such as an
// enumeration text that names no value. The message is the system's own text
// and is kept exactly as built; `path` tells where it was met when reading,
// `value` the refused value as text (empty when none was given).
class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(const QString& message, QString path = {}, QString value = {})
      : std::invalid_argument(message.toStdString()),
        message_(message),
        path_(std::move(path)),
        value_(std::move(value)) {}
  [[nodiscard]] const QString& message() const noexcept { return message_; }
  [[nodiscard]] const QString& path() const noexcept { return path_; }
  [[nodiscard]] const QString& value() const noexcept { return value_; }

 private:
  QString message_;
  QString path_;
  QString value_;
};

}  // namespace quelva
