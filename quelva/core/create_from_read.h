#pragma once
// A new record made from one read (a copy, a duplicate) carries everything
// the record read holds: the members its field table does not declare
// included, since another client stored them and a copy built field by field
// would drop them.

#include "quelva/core/json.h"

#include <QString>

#include <initializer_list>

namespace quelva::record {

// The create payload `Create` read from everything `read` holds but for
// `ownMembers`, which belong to the record read alone (its id, its times, its
// counters, the records the platform embeds in it). The caller then changes
// what the copy must change. Throws as Create::fromJson does.
template <typename Create, typename Read>
[[nodiscard]] Create createFromRead(const Read& read, std::initializer_list<const char*> ownMembers) {
  Json json = read.toJson();
  for (const char* key : ownMembers) json.remove(QString::fromLatin1(key));
  return Create::fromJson(json);
}

}  // namespace quelva::record
