/*
 * Moves the value into the base first, then checks the base's own kind.
 */
#include "quelva/core/json_object.h"

#include "quelva/core/format_error.h"

namespace quelva {

JsonObject::JsonObject(Json value) : Json(std::move(value)) {
  if (!isObject()) throw TypeError(QStringLiteral("expected an object, got %1").arg(QLatin1String(kindName())));
}

}  // namespace quelva
