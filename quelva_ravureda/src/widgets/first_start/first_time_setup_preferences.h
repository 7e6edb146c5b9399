#pragma once
// Key of the first-start language choice in the preferences store; nothing
// else reads or writes it.

#include "quelva_ravureda/src/core/preferences_store.h"

namespace ravureda::first_time_setup_preferences {

// Set once a language was chosen on the first-start page; never cleared.
inline const PreferenceKey<bool> kHasSeenLanguageSelection{QStringLiteral("has_seen_language_selection")};

}  // namespace ravureda::first_time_setup_preferences
