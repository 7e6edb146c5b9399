#pragma once
// The text of a failure, for a message or a log line: the platform's
// validation messages, the HTTP error's description, a format error's
// message or the exception's own text.

#include <QString>

#include <exception>

namespace ravureda {

[[nodiscard]] QString errorText(std::exception_ptr error);

}  // namespace ravureda
