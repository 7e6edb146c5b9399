#pragma once
// Why a failed AI generation's result failed, kept to be worded when shown
// (failureText): aiFailureText's reading, without the words. The failure
// that stopped the request; else the "error" of a reply that said no (the
// server's own words); else none, for the screen's own general text.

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
