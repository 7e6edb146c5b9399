#pragma once
// Keys of the sign-in screens in the preferences store. None of them holds
// "auth", "token", "store" or "last_route", so they survive a logout.

#include "quelva_ravureda/src/core/preferences_store.h"

namespace ravureda::auth_preferences {

// Followed by a user id: the moment of that user's last request for a new
// verification e-mail, in milliseconds since 1970-01-01 00:00 UTC.
inline const PreferenceKeyPrefix<qint64> kEmailVerifyResendAfter{QStringLiteral("email_verify_resend_after_")};

}  // namespace ravureda::auth_preferences
