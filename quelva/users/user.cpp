/*
 * Expands the record definitions for the wallet, account, profile update and session types.
 */
#include "quelva/users/user.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(EmbaddedWallet)
QUELVA_DEFINE_RECORD(User)
QUELVA_DEFINE_RECORD(UserUpdateMe)
QUELVA_DEFINE_RECORD(AuthToken)
QUELVA_DEFINE_RECORD(AuthResponse)

}  // namespace quelva
