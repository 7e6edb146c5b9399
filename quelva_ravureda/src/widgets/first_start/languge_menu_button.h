#pragma once
// The compact language switch: a button showing the flag of the interface
// language that opens a menu of the three languages. It follows the settings
// holder and switches the language by sending it SetLocale.

#include <QToolButton>

class QMenu;

namespace ravureda {

class SettingsBloc;

class LangugeMenuButton final : public QToolButton {
  Q_OBJECT

 public:
  // `settings` must outlive the button.
  explicit LangugeMenuButton(SettingsBloc& settings, QWidget* parent = nullptr);

  [[nodiscard]] QMenu* languageMenu() const { return menu_; }

 private:
  void render();

  SettingsBloc& settings_;
  QMenu* menu_;
};

// Finds, once, the font that draws the flags at the button's and its menu's
// sizes: an emoji font that fontconfig's fallback looks for the first time a
// font of that size meets a flag (some 40 ms). Run in quiet time before the
// first screen that shows the button, so that building it does not.
void prepareFlagGlyphs();

}  // namespace ravureda
