#pragma once
// One path from a failure to the text a merchant reads, in the interface
// language. The failure is sorted by its type (never by matching its message):
// the platform's validation messages and the "message" of an error reply are
// the platform's own words and are shown as they came; every other failure
// (no connection, time-out, cancellation, an error status without a message,
// an unreadable reply, a program fault) gets the table's text. The English
// developer texts of the exceptions ("HttpError(403 GET ...)") reach only log
// lines, through errorLogText. A 402 is the platform refusing a paid run for
// a low balance: it is told as such in the interface language, whatever the
// reply's body says.
//
// The AI generations answer with a result instead of throwing: aiFailureText
// words the failure the result carries the same way, and every screen that
// shows a failed generation goes through it, never through the result's
// English texts.

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace ravureda {

class Translations;

enum class FailureKind {
  validation,       // the platform refused the content; its own messages
  platformMessage,  // an error reply with a "message" (or "errors") of its own
  timeout,
  connection,       // refused, host not found, connection lost
  offline,          // the session check could not reach the platform
  cancelled,
  sessionExpired,   // 401
  accessDenied,     // 403
  notFound,         // 404
  tooManyAttempts,  // 429
  lowBalance,       // 402: the wallet cannot pay for the run
  serverError,      // 500 and above
  requestFailed,    // any other error status
  badReply,         // a reply that could not be read
  invalidValue,     // a value refused by a check of this program
  unknownValue,     // a value read from outside that this program does not know; the value
  carrier,          // a carrier service's own message
  localized,        // a failure of this program that carries its own translated text
  noMicrophone,     // the recorder's: no input device, one that won't open, its file
  microphoneUnavailable,
  recordingFileNotCreated,
  recordingFileNotWritten,
  unexpected,
};

struct FailureReason {
  FailureKind kind = FailureKind::unexpected;
  int status = 0;         // the reply's status, 0 without a reply
  QString ownText;        // the platform's, the carrier's or the program's own text, when the kind has one
  // Kept in a state in place of its text, a failure is worded when shown
  // (failureText), in the language of that moment.
  friend bool operator==(const FailureReason&, const FailureReason&) = default;
};

// A failure of this program whose text is already in the interface language:
// throw it where a check of a screen or holder fails, and errorText shows its text.
class LocalizedFailure : public std::runtime_error {
 public:
  explicit LocalizedFailure(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  [[nodiscard]] const QString& text() const noexcept { return text_; }

 private:
  QString text_;
};

[[nodiscard]] FailureReason failureReason(std::exception_ptr error);
[[nodiscard]] QString failureText(const FailureReason& reason, const Translations& texts);

// The failure's text in the current interface language.
[[nodiscard]] QString errorText(std::exception_ptr error);
[[nodiscard]] QString errorText(std::exception_ptr error, const Translations& texts);
// The exception's developer text, for log lines only; never shown.
[[nodiscard]] QString errorLogText(std::exception_ptr error);
// The first message of a validation refusal that has one: the form many
// screens show in a snack bar.
[[nodiscard]] std::optional<QString> firstValidationMessage(std::exception_ptr error);
// A request stopped by its caller: screens usually show nothing for it.
[[nodiscard]] bool isCancellation(std::exception_ptr error);

// The text of a failed AI generation's result (one of the platform client's
// AI results, with `failure` and `error`): the failure that stopped the
// request, worded as above; else the "error" of a reply that said no (the
// server's own words); else none, for the screen's own general text.
template <typename AiResult>
[[nodiscard]] std::optional<QString> aiFailureText(const AiResult& result) {
  if (result.failure) return errorText(result.failure);
  if (result.error && !result.error->trimmed().isEmpty()) return result.error->trimmed();
  return std::nullopt;
}

}  // namespace ravureda
