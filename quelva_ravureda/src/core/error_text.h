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
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace ravureda {

class Translations;

// How a failure of this program reads in the tables given: its text with its
// arguments (captured), worded each time it is shown.
using FailureWording = std::function<QString(const Translations& tables)>;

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
  localized,        // a failure of this program, kept as its wording
  noMicrophone,     // the recorder's: no input device, one that won't open, its file
  microphoneUnavailable,
  recordingFileNotCreated,
  recordingFileNotWritten,
  unexpected,
};

struct FailureReason {
  FailureKind kind = FailureKind::unexpected;
  int status = 0;         // the reply's status, 0 without a reply
  QString ownText;        // the platform's or the carrier's own text, when the kind has one
  // A failure of this program (localized): its wording, worded when shown;
  // ownText holds its text in the language it was read in, for the log.
  std::shared_ptr<const FailureWording> wording;
  // Kept in a state in place of its text, a failure is worded when shown
  // (failureText), in the language of that moment. It is the one form of a
  // failure kept to be worded later: the carrier dialogs keep theirs as it
  // too (CarrierLine).
  friend bool operator==(const FailureReason&, const FailureReason&) = default;
};

// A failure of this program: throw it where a check of a screen or holder
// fails. It is kept as its wording (the table's text and its arguments,
// never a text worded at the throw), and worded when shown (failureText,
// errorText), in the language of that moment: a screen that keeps the
// failure words it again after a language switch. Its what() is its text in
// the language of the throw, for the log. Every throw gives a wording that
// reads the tables it is given (scripts/worded-failures checks the throws).
class LocalizedFailure : public std::runtime_error {
 public:
  explicit LocalizedFailure(FailureWording wording);
  // Its text in the current interface language.
  [[nodiscard]] QString text() const;
  [[nodiscard]] QString text(const Translations& tables) const { return (*wording_)(tables); }
  [[nodiscard]] const std::shared_ptr<const FailureWording>& wording() const noexcept { return wording_; }

 private:
  std::shared_ptr<const FailureWording> wording_;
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
