#pragma once
// Installs a theme on the whole application (palette, default font, style
// sheet) and installs it again whenever the interface zoom changes, so every
// widget takes the new sizes at once. The theme it applied is the current
// theme of the views (currentTheme()) while the controller lives.
//
// A switch while a theme is installed (switchTo(): the merchant's light or
// dark choice) puts every widget of the window, shown or not, through two
// changes of style: the bare style (the palette and the font reach the
// widgets only without a sheet: with one, each widget's change repolishes
// its whole subtree again), then the new sheet. Each walks every widget.
//
// Rule: a switch makes at most one change of style a turn, each step a
// slice of the window thread's one queue (timing/turn_slices.h), none in the
// event that asked for it: the bare style with the palette and the font; the
// new sheet; the views' own theme bindings. The painting of every shown
// window is held from the call to the last slice, so that no frame shows a
// widget half restyled. A newer switch before the last slice takes over:
// the older one's slices are dropped. apply() installs at once (the first
// theme, the zoom, the tests that draw in each theme).

#include "quelva_ravureda/src/config/theme/app_theme.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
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
  // As apply(), in slices once a theme is installed (see above).
  void switchTo(const Theme& theme);

  [[nodiscard]] const std::optional<Theme>& current() const { return theme_; }

 signals:
  void themeApplied();

 private:
  void install();
  // Whether `theme` is the one installed, at the current zoom.
  [[nodiscard]] bool installed(const Theme& theme) const;
  void adopt(const Theme& theme);
  // Makes step `step` of a switch (see above); true after the last.
  bool switchStep(int step);
  void dropSheet();
  void setSheet();
  void holdPaints();
  void releasePaints();
  void drawImages(const Theme& theme);
  [[nodiscard]] QString imageFolder() const;

  UiScale& scale_;
  std::optional<Theme> theme_;
  double installedZoom_ = 0;
  // The switch whose slices are to come; a newer one drops them.
  int switchSerial_ = 0;
  // The windows whose painting the switch holds.
  QList<QPointer<QWidget>> held_;
  // The check mark and arrow pictures that the style sheet points at.
  QTemporaryDir images_;
};

}  // namespace ravureda
