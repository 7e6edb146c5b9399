#pragma once
// The user's display settings as one immutable value: theme mode, seed
// colour, interface language and zoom. The kind records which change made the
// state; readers look at the fields only, but a change of kind alone is still
// a new state (and so a rebuild).

#include "quelva_ravureda/src/config/theme/color_scheme.h"

#include <QColor>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <stdexcept>

namespace ravureda {

struct Theme;

enum class ThemeMode { system, light, dark };

// "system", "light" or "dark": the stored form.
[[nodiscard]] QString themeModeName(ThemeMode mode);
// "light" and "dark" read as such, any other text as system.
[[nodiscard]] ThemeMode themeModeFromName(const QString& name);

// The seed colour of both themes.
inline constexpr QRgb kSeedColor = kBrandSeedColor;

inline constexpr double kMinZoom = 0.6;
inline constexpr double kMaxZoom = 1.5;
[[nodiscard]] double clampZoom(double value);

// The language code as a locale gives it: deprecated codes become their
// current ones ("iw" -> "he"); a code no locale knows stays as given.
[[nodiscard]] QString canonicalLanguageCode(const QString& code);

class SettingsState {
 public:
  enum class Kind { initial, theme, locale };

  // The initial state without a language; for containers and signals.
  SettingsState() = default;

  // The first state: system theme, the seed colour, `localeCode`, zoom 1.0.
  [[nodiscard]] static SettingsState initial(const QString& localeCode);
  [[nodiscard]] static SettingsState theme(ThemeMode mode, const QString& localeCode, double zoom);
  [[nodiscard]] static SettingsState locale(ThemeMode mode, const QString& localeCode, double zoom);

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] ThemeMode themeMode() const { return themeMode_; }
  [[nodiscard]] QRgb color() const { return color_; }
  // Language code only, as stored (it may name a language without texts).
  [[nodiscard]] const QString& localeCode() const { return localeCode_; }
  [[nodiscard]] QLocale locale() const { return QLocale(localeCode_); }
  [[nodiscard]] double zoom() const { return zoom_; }

  // Copies keep the kind of the state they are made from.
  [[nodiscard]] SettingsState withThemeMode(ThemeMode mode) const;
  [[nodiscard]] SettingsState withLocaleCode(const QString& code) const;
  [[nodiscard]] SettingsState withZoom(double zoom) const;

  // Both built anew on each read, from the seed colour.
  [[nodiscard]] Theme lightTheme() const;
  [[nodiscard]] Theme darkTheme() const;

  // Chooses one function by the kind.
  template <typename OnInitial, typename OnTheme, typename OnLocale>
  decltype(auto) map(OnInitial&& onInitial, OnTheme&& onTheme, OnLocale&& onLocale) const {
    switch (kind_) {
      case Kind::initial: return onInitial(*this);
      case Kind::theme: return onTheme(*this);
      case Kind::locale: return onLocale(*this);
    }
    throw std::logic_error("Unexpected subclass");
  }

  // Diagnostics only: "SettingsState.theme(themeMode: ThemeMode.dark, ...)".
  [[nodiscard]] QString toString() const;
  [[nodiscard]] std::size_t hash() const;

  friend bool operator==(const SettingsState&, const SettingsState&) = default;

 private:
  SettingsState(Kind kind, ThemeMode mode, const QString& localeCode, double zoom);

  Kind kind_ = Kind::initial;
  ThemeMode themeMode_ = ThemeMode::system;
  QRgb color_ = kSeedColor;
  QString localeCode_;
  double zoom_ = 1.0;
};

// Text form of a real number as the settings print it: "1.0", "1.2".
[[nodiscard]] QString settingsNumberText(double value);

}  // namespace ravureda

template <>
struct std::hash<ravureda::SettingsState> {
  std::size_t operator()(const ravureda::SettingsState& state) const noexcept { return state.hash(); }
};
