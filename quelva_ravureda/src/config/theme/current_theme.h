#pragma once
// The one theme source of the views. ThemeController::apply makes its theme
// the current one (before it installs the palette and the style sheet, so
// whatever repaints on that change already reads the new colours); until a
// controller applied a theme, and after the one that did is gone, the current
// theme is the light theme of the brand colour.
//
// Views read colours here (the scheme, the roles, the picture colours), never
// through literals, the widget palette or the snack-bar queue. A view that
// reads the theme while it paints follows a change by itself, since the
// palette change repaints every widget; a view that bakes colours into a
// style sheet, an icon or a cached picture binds its styling with bindTheme.

#include "quelva_ravureda/src/config/theme/app_theme.h"

#include <QObject>

#include <functional>

class QWidget;

namespace ravureda {

// The current theme. The reference stays valid for the life of the process
// and shows the new theme after a change.
[[nodiscard]] const Theme& currentTheme();

// Tells when the current theme changed.
class ThemeChanges final : public QObject {
  Q_OBJECT

 public:
  [[nodiscard]] static ThemeChanges& instance();

 signals:
  void changed();

 private:
  ThemeChanges() = default;
};

// Runs `apply` now and after each change of the current theme while `widget`
// lives.
void bindTheme(QWidget* widget, std::function<void()> apply);
// Runs `apply` after each change only: for styling that a zoom binding
// already runs once.
void onThemeChanged(QObject* context, std::function<void()> apply);

// For ThemeController only: `owner` makes `theme` the current one; releasing
// puts the brand's light theme back when `owner` still holds it.
void holdCurrentTheme(const void* owner, const Theme& theme);
void releaseCurrentTheme(const void* owner);

}  // namespace ravureda
