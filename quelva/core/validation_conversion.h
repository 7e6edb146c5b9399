#pragma once
#include "quelva/core/http_error.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

namespace quelva {

// Which refusals of the server become a QuelvaValidationException, and how
// their body is read. Everything the policy does not convert (another
// status, no reply at all, an error that is not the HTTP client's) passes on
// unchanged.
struct ValidationPolicy {
  enum class Statuses {
    // 422 alone: the generic create, update and delete and most operations.
    only422,
    // Every status from 400 to 499.
    clientErrors,
  };
  Statuses statuses = Statuses::only422;
  // A body without "errors" whose "message" is a text becomes that one
  // message, on `messageField` (on no field when unset).
  bool bareMessage = false;
  std::optional<QString> messageField;
  // For forms that show whatever the server said: outside a 422 that carries
  // "errors", the "errors" elements are read as far as they go (a missing
  // message reads "Request failed", an element that is no object is its
  // text), a non-empty "message" in text form counts as a bare message, and
  // a body that holds neither lets the HTTP error pass. Without it the body
  // must be a JSON object holding a list of violations under "errors", or
  // the conversion itself fails with a FormatException (a TypeError when
  // the body is no object at all). Under every policy a body whose "errors"
  // is an object (the Laravel form), and one with a text "message" and no
  // "errors" that `bareMessage` does not take, leaves the HTTP error as it
  // came, its body kept for the app's own reader.
  bool lenient = false;

  // 422 only, read strictly.
  [[nodiscard]] static ValidationPolicy status422() { return {}; }
  // Any 4xx, a bare "message" as a message on no field: the session and
  // account operations.
  [[nodiscard]] static ValidationPolicy clientErrorsWithMessage() {
    ValidationPolicy policy;
    policy.statuses = Statuses::clientErrors;
    policy.bareMessage = true;
    return policy;
  }
  // Any 4xx read leniently, a bare "message" on `field`: a form that shows
  // whatever the server said about that field (the invitation's e-mail).
  [[nodiscard]] static ValidationPolicy lenientOnField(QString field) {
    ValidationPolicy policy = clientErrorsWithMessage();
    policy.messageField = std::move(field);
    policy.lenient = true;
    return policy;
  }
};

// Throws what `policy` makes of `error`: the validation error read from its
// reply, or `error` itself.
[[noreturn]] void rethrowAsValidation(std::exception_ptr error, const ValidationPolicy& policy = {});

// The reply of `request`; its failure goes through rethrowAsValidation.
QCoro::Task<HttpResponse> convertingValidation(QCoro::Task<HttpResponse> request, ValidationPolicy policy = {});

}  // namespace quelva
