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

}  // namespace ravureda
