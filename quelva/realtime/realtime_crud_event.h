#pragma once
#include "quelva/core/record.h"

#include <optional>

namespace quelva {

QUELVA_ENUM(RealtimeCrudEvents, created, updated, deleted)

// The payload of every platform channel message: what happened and the
// record it happened to, as JSON for the receiver's own record reader.
struct RealtimeCrudEvent {
  RealtimeCrudEvents event = RealtimeCrudEvents::created;
  // Taken as it came; null when absent.
  Json data;

  QUELVA_RECORD(RealtimeCrudEvent, QF(event), QF(data))

  // For receivers: the event of a payload, or nothing for a payload that is
  // not an object or does not read, so a malformed message changes nothing.
  [[nodiscard]] static std::optional<RealtimeCrudEvent> fromPayload(const Json& payload);
};

}  // namespace quelva
