/*
 * Turns a settings event into a line of diagnostic text through a visitor with one overload for
 * each alternative, so adding an alternative without an overload stops the build.
 */
#include "quelva_ravureda/src/settings/settings_event.h"

namespace ravureda {

QString toString(const SettingsEvent& event) {
  using namespace settings_event;
  struct Printer {
    QString operator()(const Started&) const { return QStringLiteral("SettingsEvent.started()"); }
    QString operator()(const ThemeEvent& e) const {
      // The colour is padded to eight hex digits because number() drops leading zeros: 0x00112233
      // would otherwise print as 0x112233.
      return QStringLiteral("SettingsEvent.setTheme(themeMode: ThemeMode.%1, color: Color(0x%2))")
          .arg(themeModeName(e.themeMode), QString::number(e.color, 16).rightJustified(8, QLatin1Char('0')));
    }
    QString operator()(const ToggleThemeMode&) const { return QStringLiteral("SettingsEvent.toggleThemeMode()"); }
    QString operator()(const SetLocale& e) const {
      return QStringLiteral("SettingsEvent.setLocale(code: %1)").arg(e.code);
    }
    QString operator()(const ZoomChanged& e) const {
      return QStringLiteral("SettingsEvent.zoomChanged(value: %1)").arg(settingsNumberText(e.value));
    }
  };
  return std::visit(Printer{}, event);
}

}  // namespace ravureda
