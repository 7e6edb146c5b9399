#pragma once
// The sign-in side's answers and actions for the store shell, joined here
// (above both) so that the shell knows nothing of how sign-in is built: the
// offline flag and its retry, the signed-in user's photo, the e-mail
// verification banner, the sign-out that asks first; and the one check of a restored session that the program
// starts, without which an unreachable server would never show the offline
// state.

#include "quelva_ravureda/src/auth/auth_pages.h"

namespace ravureda {

class AuthBloc;
struct StoreShellContext;

// `auth` and everything in `pages` outlive `shell`.
void connectAuthToShell(AuthBloc& auth, StoreShellContext& shell, AuthPagesContext pages);

// Sends `AuthCheck` when `auth` holds a session restored from storage: the
// server confirms it, ends it, or is unreachable (the offline state, with
// the cached session kept).
void checkRestoredSession(AuthBloc& auth);

}  // namespace ravureda
