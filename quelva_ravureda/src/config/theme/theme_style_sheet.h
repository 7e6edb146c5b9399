#pragma once
// The application style sheet of a theme: the look of Qt's standard widgets
// (menus, buttons, fields, check boxes, scroll bars, tabs, dividers, progress
// bars) and of the few roles that Qt has no widget type for (cards, icon
// buttons, search bars, snack bars, expansion tiles, app bars and the button
// kinds), which a view marks with setThemeRole.

#include <QColor>
#include <QString>

class QWidget;

namespace ravureda {

struct Theme;

enum class ThemeRole {
  card,
  iconButton,
  searchBar,
  snackBar,
  expansionTile,
  appBar,
  elevatedButton,  // what a QPushButton without a role looks like
  filledButton,
  outlinedButton,
  textButton,
  plainButton,     // the older plain button kind: a seed-coloured block
  fieldErrorText,  // the error line under an input field
};

// The dynamic property the style sheet selects roles by.
inline constexpr char kThemeRoleProperty[] = "themeRole";
// Set on an input field while its content is invalid.
inline constexpr char kFieldErrorProperty[] = "fieldError";

void setThemeRole(QWidget* widget, ThemeRole role);
// The text and icon colour on a filled button (the accent).
[[nodiscard]] QColor filledButtonForeground(const Theme& theme);
// Marks `field` invalid or valid and restyles it at once.
void setFieldError(QWidget* field, bool hasError);

[[nodiscard]] QString themeRoleName(ThemeRole role);

// Images the sheet refers to, drawn for the theme by the caller (the check
// mark and the drop-down arrow): `imageFolder` holds "check.png" and
// "arrow-down.png". Every length is in logical pixels times `zoom`.
[[nodiscard]] QString themeStyleSheet(const Theme& theme, double zoom, const QString& imageFolder);

}  // namespace ravureda
