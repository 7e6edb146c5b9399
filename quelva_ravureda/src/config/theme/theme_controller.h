#pragma once
// Installs a theme on the whole application (palette, default font, style
// sheet) and installs it again whenever the interface zoom changes, so every
// widget takes the new sizes at once. The theme it applied is the current
// theme of the views (currentTheme()) while the controller lives.

#include "quelva_ravureda/src/config/theme/app_theme.h"

#include <QObject>
#include <QTemporaryDir>

#include <optional>

namespace ravureda {

class UiScale;

class ThemeController final : public QObject {
  Q_OBJECT

 public:
  explicit ThemeController(UiScale& scale, QObject* parent = nullptr);
  ~ThemeController() override;
  ThemeController(const ThemeController&) = delete;
  ThemeController& operator=(const ThemeController&) = delete;

  // Installs `theme` now; a theme equal in brightness and seed to the
  // installed one is installed again only when the zoom changed.
  void apply(const Theme& theme);

  [[nodiscard]] const std::optional<Theme>& current() const { return theme_; }

 signals:
  void themeApplied();

 private:
  void install();
  void drawImages(const Theme& theme);
  [[nodiscard]] QString imageFolder() const;

  UiScale& scale_;
  std::optional<Theme> theme_;
  double installedZoom_ = 0;
  // The check mark and arrow pictures that the style sheet points at.
  QTemporaryDir images_;
};

}  // namespace ravureda
