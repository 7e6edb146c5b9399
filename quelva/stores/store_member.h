#pragma once
#include "quelva/core/record.h"

namespace quelva {

QUELVA_ENUM(StoreMemberRole, editor, viewer, confermer)

// One member of a store. `scopes` is read from the reply when the server sends
// it and written back, so that a store that goes through its writer and reader
// (the stores state holder merges updates that way) keeps what its members
// may do.
struct StoreMember {
  QString userId;
  QString name;
  StoreMemberRole role = StoreMemberRole::viewer;
  std::optional<DateTime> acceptedAt;
  std::optional<DateTime> expiredAt;
  DateTime createdAt;
  bool active = false;
  JsonObject metadata;
  QStringList scopes;

  QUELVA_RECORD(StoreMember, QF(userId), QF(name), QF(role), QF(acceptedAt), QF(expiredAt), QF(createdAt),
                QF(active).orDefault(), QF(metadata).orDefault(), QF(scopes).orDefault())
};

}  // namespace quelva
