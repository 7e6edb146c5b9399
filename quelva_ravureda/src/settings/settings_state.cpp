/*
 * Builds the settings states, derives changed copies from them and turns them into text, themes
 * and hashes. A state begins in one of three factories, which set its kind; the with functions
 * then change one field of a copy and leave the original as it was. None of them takes a colour,
 * so it stays at the seed colour.
 */
#include "quelva_ravureda/src/settings/settings_state.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace ravureda {

QString themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light: return QStringLiteral("light");
    case ThemeMode::dark: return QStringLiteral("dark");
    // Leaves the switch so that the return below also serves a value outside the enum.
    case ThemeMode::system: break;
  }
  return QStringLiteral("system");
}

ThemeMode themeModeFromName(const QString& name) {
  if (name == QLatin1String("light")) return ThemeMode::light;
  if (name == QLatin1String("dark")) return ThemeMode::dark;
  return ThemeMode::system;
}

// A region is dropped too: "fr_DZ" gives "fr". QLocale falls back to the C locale for text it
// cannot read, which is the sign to return the text unchanged.
QString canonicalLanguageCode(const QString& code) {
  const QLocale locale(code);
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return code;
  return QLocale::languageToCode(locale.language());
}

// Whole numbers keep one decimal, so 1 prints as "1.0". Other values use 15 significant digits,
// which hides binary rounding: 1.1 + 0.1 is stored as 1.2000000000000002 and prints as "1.2".
QString settingsNumberText(double value) {
  if (std::isfinite(value) && value == std::floor(value)) return QString::number(value, 'f', 1);
  return QString::number(value, 'g', 15);
}

SettingsState::SettingsState(Kind kind, ThemeMode mode, const QString& localeCode, double zoom)
    : kind_(kind), themeMode_(mode), localeCode_(localeCode), zoom_(zoom) {}

SettingsState SettingsState::initial(const QString& localeCode) {
  return {Kind::initial, ThemeMode::system, localeCode, 1.0};
}

SettingsState SettingsState::theme(ThemeMode mode, const QString& localeCode, double zoom) {
  return {Kind::theme, mode, localeCode, zoom};
}

SettingsState SettingsState::locale(ThemeMode mode, const QString& localeCode, double zoom) {
  return {Kind::locale, mode, localeCode, zoom};
}

SettingsState SettingsState::withThemeMode(ThemeMode mode) const {
  SettingsState copy = *this;
  copy.themeMode_ = mode;
  return copy;
}

SettingsState SettingsState::withLocaleCode(const QString& code) const {
  SettingsState copy = *this;
  copy.localeCode_ = code;
  return copy;
}

SettingsState SettingsState::withZoom(double zoom) const {
  SettingsState copy = *this;
  copy.zoom_ = zoom;
  return copy;
}

Theme SettingsState::lightTheme() const { return getTheme(Brightness::light, QColor::fromRgba(kSeedColor)); }

Theme SettingsState::darkTheme() const { return getTheme(Brightness::dark, QColor::fromRgba(kSeedColor)); }

QString SettingsState::toString() const {
  const char* begin = kind_ == Kind::initial ? "initial" : kind_ == Kind::theme ? "theme" : "locale";
  return QStringLiteral("SettingsState.%1(themeMode: ThemeMode.%2, color: Color(0x%3), locale: %4, zoom: %5)")
      .arg(QLatin1String(begin), themeModeName(themeMode_),
           QString::number(color_, 16).rightJustified(8, QLatin1Char('0')), localeCode_,
           settingsNumberText(zoom_));
}

// Mixes the same five fields that equality compares, so equal states get equal hashes.
std::size_t SettingsState::hash() const {
  return qHashMulti(0, static_cast<int>(kind_), static_cast<int>(themeMode_), color_, localeCode_, zoom_);
}

}  // namespace ravureda
