#pragma once
// Keys of the display settings in the preferences store; nothing else in the
// settings holder reads or writes the store.

#include "quelva_ravureda/src/core/preferences_store.h"

namespace ravureda::settings_preferences {

// Language code of the chosen interface language ("ar", "en", "fr").
inline const PreferenceKey<QString> kLocale{QStringLiteral("locale")};
// "system", "light" or "dark".
inline const PreferenceKey<QString> kThemeMode{QStringLiteral("theme_mode")};
// The interface zoom, already limited to 0.6 .. 1.5.
inline const PreferenceKey<double> kZoom{QStringLiteral("zoom")};

}  // namespace ravureda::settings_preferences
