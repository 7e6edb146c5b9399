#pragma once
// The one reader of a failed AI generation's result (any of the platform
// client's AI results, with `failure` and `error`). The results keep the
// client's English texts in `message` and `error` for the log; no screen
// shows them. A screen keeps what this reader gives, a FailureReason, and
// words it when it shows it (failureText), so that the text is in the
// interface language of that moment, again after a switch:
// - the failure that stopped the request, sorted by its type as every
//   failure is (error_text.h): a refusal with the platform's own words (a
//   refused value, a 4xx with a message), a refusal told by its kind (402: a
//   low balance; 403: missing rights; a 5xx: a server fault), a lost or
//   refused connection, an unreadable reply;
// - else the "error" of a reply that said no: the server's own words;
// - else none, for the screen's own general text.
// scripts/ai-failure-readers (run as a test) refuses a screen that reads an
// AI result's `error` or `message` for the merchant some other way.

#include "quelva_ravureda/src/core/error_text.h"

#include <optional>

namespace ravureda {

template <typename AiResult>
[[nodiscard]] std::optional<FailureReason> aiFailureReason(const AiResult& result) {
  if (result.failure) return failureReason(result.failure);
  if (result.error && !result.error->trimmed().isEmpty())
    return FailureReason{FailureKind::platformMessage, 0, result.error->trimmed()};
  return std::nullopt;
}

}  // namespace ravureda
