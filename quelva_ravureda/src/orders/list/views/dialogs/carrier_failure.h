#pragma once
// The one reading of a failed carrier send into the merchant's text. The
// failure is sorted by its type; what differs between the carriers (which
// members of a refused body make the line and in which order, how a field
// and a carrier's message read, the lines of a lost connection, how a
// failure of any other kind reads) is each carrier's CarrierFailureRules,
// kept beside its send code.
//
// A failure a screen keeps is kept as what failed and worded when shown
// (CarrierLine, a FailureReason): the carrier's or the platform's own words
// as they came, or ours, worded each time from the tables of that moment. So the rules give
// their texts as wordings, asked at each reading, and a failure read by them
// (carrierFailureLine) is read again when shown after a language switch.

#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

namespace ravureda {

// One of our texts as it reads now: asked each time it is shown, from the
// tables of that moment. An empty function gives no text.
using CarrierWording = std::function<QString()>;
[[nodiscard]] inline QString carrierWords(const CarrierWording& wording) { return wording ? wording() : QString(); }

// A line a screen keeps, worded when shown, in the language of that moment:
// a FailureReason, the one form of a failure kept to be worded when shown
// (core/error_text.h). The carrier's or the platform's own words are kept as
// they came (a carrier failure, its own text); ours as their wording (a
// failure of this program), whose carrier texts read the tables of the
// moment they are shown; a failure read from an exception keeps its kind.
// The text is worded once per language and kept beside (a thousand rows are
// drawn again at each change).
class CarrierLine {
 public:
  CarrierLine() : CarrierLine(asCame(QString())) {}
  // A failure as failureReason read it, worded by failureText when shown.
  explicit CarrierLine(FailureReason reason) : reason_(std::move(reason)) {}
  // Words that are not ours, shown as they came.
  [[nodiscard]] static CarrierLine asCame(QString words);
  // Ours, worded when shown.
  [[nodiscard]] static CarrierLine wordedBy(CarrierWording wording);

  [[nodiscard]] QString text() const;
  [[nodiscard]] const FailureReason& reason() const noexcept { return reason_; }
  // Ours, or words that came: an empty line that came is still a line.
  [[nodiscard]] bool isWorded() const { return reason_.kind != FailureKind::carrier; }

 private:
  FailureReason reason_;
  // The text worded in the tables it was last read in.
  mutable const void* wordedIn_ = nullptr;
  mutable QString worded_;
};

// A row's field messages kept as a line is (CarrierLine): the carrier's or
// the platform's as they came, or this program's checks as their wording,
// read again when shown, in the language of that moment.
class CarrierFields {
 public:
  using Errors = LaravelValidationError::FieldErrors;
  using Wording = std::function<Errors()>;
  CarrierFields() = default;
  // As they came.
  CarrierFields(Errors came) : came_(std::move(came)) {}  // NOLINT(google-explicit-constructor): kept as it came
  // Ours, worded when shown.
  [[nodiscard]] static CarrierFields wordedBy(Wording wording);

  [[nodiscard]] Errors errors() const { return wording_ ? wording_() : came_; }
  [[nodiscard]] bool isEmpty() const { return errors().isEmpty(); }

 private:
  Errors came_;
  Wording wording_;
};

struct CarrierFailureRules {
  // A refused request's body. Without keys it is read as the platform's
  // refusal: its "message" and every field's messages. With keys the line is
  // the first of them the body has: the first field's first message
  // ("field: message"), its "message", its "error".
  enum class BodyKey { firstFieldError, message, error };
  QList<BodyKey> bodyKeys;
  // How a field's key and a carrier's text read in that line; none keeps them.
  std::function<QString(const QString&)> fieldName;
  std::function<QString(const QString&)> tidy;
  // Wraps the whole line of a refused request, read from its body or not.
  std::function<QString(const QString&)> requestLine;

  // A request that got no readable body. A missing line falls to the next:
  // the wait for the answer to the connection's time-out, that to the
  // client's message, that to `noMessage`.
  CarrierWording receiveTimeout;
  CarrierWording connectionTimeout;
  CarrierWording connectionError;
  CarrierWording noMessage;

  // The platform's refusal: every message of a field, or its last one.
  bool everyFieldMessage = false;
  // A parcel created at the carrier whose recording failed; none reads it
  // as any other failure.
  CarrierWording notRecorded;

  // False: every failure reads as `other` (a carrier whose line quotes the
  // failure whatever its kind).
  bool byKind = true;
  // Any other failure, and a refusal without a message.
  CarrierWording unexpected;
  enum class Other {
    text,       // the failure's text for the merchant
    quoted,     // the carrier's quoting: "Exception: ", "Bad state: " and the message, else its text
    unexpected  // `unexpected`, the failure logged
  };
  Other other = Other::text;
  // A program state refused ("Bad state") reads as its text, not as `other`.
  bool stateAsText = false;
  // Wraps the line of `other`; none keeps it.
  std::function<QString(const QString&)> otherLine;
};

struct CarrierFailure {
  QString text;
  LaravelValidationError::FieldErrors fields;
  // The failure says what to correct (a refusal of the platform or of the
  // carrier, a readable refused body) or keeps a parcel to record: a form
  // shows it and keeps what was typed.
  bool correctable = false;
  // None of the rules read it: the line of `other`.
  bool unexpected = false;

  [[nodiscard]] LaravelValidationError asError() const { return LaravelValidationError(text, fields); }
};

// A carrier's refusal of one order already read from its reply (a reply
// that lists the order among its failures): the reader gives its message
// and field messages, for the form to correct. Kept as a KeptRefusal: the
// carrier's words as they came, ours as their wording, read again each time
// the failure is read.
class CarrierRefusal : public std::runtime_error {
 public:
  explicit CarrierRefusal(KeptRefusal error);
  // The refusal as it reads now.
  [[nodiscard]] LaravelValidationError error() const;

 private:
  KeptRefusal error_;
};

// A failure read now; a failure none of the rules read, worded as
// `unexpected`, is logged.
[[nodiscard]] CarrierFailure readCarrierFailure(const std::exception_ptr& error, const CarrierFailureRules& rules);
// The same failure read again when a kept form of it is shown, not logged
// again: its rules word from the tables of that moment.
[[nodiscard]] CarrierFailure rereadCarrierFailure(const std::exception_ptr& error, const CarrierFailureRules& rules);
// The same failure's line kept, read again by the rules when shown (not
// logged again). Its rules word from the tables of the moment they are read.
[[nodiscard]] CarrierLine carrierFailureLine(std::exception_ptr error, CarrierFailureRules rules);

// The single send dialogs' rules: a refusal of the platform or the carrier
// and a readable refused body go to the form, a parcel created but not
// recorded too (with `notRecorded` as its summary); another refused request
// gives the client's message, else `unexpected`, and anything else
// `unexpected`, logged as "Unexpected error: ". Its texts are fixed: the
// single sends read a failure at once, and their forms keep what it says.
[[nodiscard]] CarrierFailureRules carrierSendFailureRules(const QString& unexpected, const QString& notRecorded);

// The rules of the sends the platform relays in one request (Yalidine,
// Ecomanager): the platform's validation messages, a refused request's body
// (else the client's message, else "Network error"), or the failure's text.
[[nodiscard]] CarrierFailureRules dispatchBulkFailureRules();

}  // namespace ravureda
