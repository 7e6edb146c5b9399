#pragma once
// Keys of the popup history in the preferences store. Each popup has one key
// of each kind, made from its image address taken verbatim.

#include "quelva_ravureda/src/core/preferences_store.h"

namespace ravureda::remote_config_preferences {

// Milliseconds since 1970-01-01 UTC of the popup's last showing.
inline const PreferenceKeyPrefix<qint64> kPopupLastShown{QStringLiteral("popup_last_shown_")};
// True once the user has tapped the popup's image.
inline const PreferenceKeyPrefix<bool> kPopupInteracted{QStringLiteral("popup_interacted_")};

}  // namespace ravureda::remote_config_preferences
