#pragma once
#include "quelva/core/json.h"

namespace quelva {

// A JSON object field of a record ("metadata", "customFields"): a map from text
// to any JSON value that keeps the order in which its entries came. It is never
// null: an absent one is empty. Equality and hash are those of Json (key order
// does not count).
class JsonObject : public Json {
 public:
  JsonObject() : Json(Json::object()) {}
  // Throws TypeError when the value is not an object.
  explicit JsonObject(Json value);
};

}  // namespace quelva
