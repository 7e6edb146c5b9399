#pragma once
// What views ask of the settings holder.

#include "quelva_ravureda/src/settings/settings_state.h"

#include <QString>

#include <variant>

namespace ravureda {

namespace settings_event {

// Restores the stored settings; the holder adds it to itself when created.
struct Started {
  friend bool operator==(const Started&, const Started&) = default;
};

// The profile menu's theme choice. `color` is carried for the record only:
// both themes always come from the seed colour.
struct ThemeEvent {
  ThemeMode themeMode = ThemeMode::system;
  QRgb color = kSeedColor;
  friend bool operator==(const ThemeEvent&, const ThemeEvent&) = default;
};

// system -> light -> dark -> system.
struct ToggleThemeMode {
  friend bool operator==(const ToggleThemeMode&, const ToggleThemeMode&) = default;
};

struct SetLocale {
  QString code;
  friend bool operator==(const SetLocale&, const SetLocale&) = default;
};

// The new zoom (the sender adds or takes 0.1, or sends 1.0 to reset).
struct ZoomChanged {
  double value = 1.0;
  friend bool operator==(const ZoomChanged&, const ZoomChanged&) = default;
};

}  // namespace settings_event

using SettingsEvent = std::variant<settings_event::Started, settings_event::ThemeEvent,
                                   settings_event::ToggleThemeMode, settings_event::SetLocale,
                                   settings_event::ZoomChanged>;

// "SettingsEvent.setLocale(code: fr)" and so on; diagnostics only.
[[nodiscard]] QString toString(const SettingsEvent& event);

}  // namespace ravureda
