/*
 * A std::exception from the record reader is caught here and becomes an empty optional, so
 * receivers test a value instead of handling a throw.
 */
#include "quelva/realtime/realtime_crud_event.h"

#include "quelva/core/record_codec.h"

namespace quelva {

std::optional<RealtimeCrudEvent> RealtimeCrudEvent::fromPayload(const Json& payload) {
  if (!payload.isObject()) return std::nullopt;
  try {
    return RealtimeCrudEvent::fromJson(payload);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(RealtimeCrudEvent)

}  // namespace quelva
