#pragma once
// The one reader of a failed AI generation's result (any of the platform
// client's AI results, with `failure` and `error`). A result's `message`
// and `error` may hold the client's own English texts, for the log; no
// screen shows those. A screen keeps what this reader gives, a FailureReason, and
// words it when it shows it (failureText), so that the text is in the
// interface language of that moment, again after a switch:
// - the failure that stopped the request, sorted by its type as every
//   failure is (error_text.h): a refusal with the platform's own words (a
//   refused value, a 4xx with a message), a refusal told by its kind (402: a
//   low balance; 403: missing rights; a 5xx: a server fault), a lost or
//   refused connection, an unreadable reply;
// - else the "error" of a reply that said no: the server's own words;
// - else none, for the screen's own general text.
// aiFailureReasonOrMessage serves the screens that tell a reply's message
// when it gave no error: the same, else the reply's own "message" (never
// the client's stand-in for a reply without one, quelva/actions/ai_reply.h).
// scripts/ai-failure-readers (run as a test) refuses a file that calls an
// AI generation without reading its result through these readers, and a
// failed generation worded at once (aiFailureText of error_text.h).

#include "quelva/actions/ai_reply.h"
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

template <typename AiResult>
[[nodiscard]] std::optional<FailureReason> aiFailureReasonOrMessage(const AiResult& result) {
  if (std::optional<FailureReason> why = aiFailureReason(result)) return why;
  if (quelva::isAiReplyMessage(result.message))
    return FailureReason{FailureKind::platformMessage, 0, result.message.trimmed()};
  return std::nullopt;
}

}  // namespace ravureda
