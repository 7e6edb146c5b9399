#pragma once
// The personal controls of the stores list, which has no store shell around
// it: on a wide window a narrow column at its end side (profile, language,
// notifications, theme), on a narrow one the actions of its top bar
// (language, theme, profile). Settings change only through the settings
// holder.

#include <QToolButton>
#include <QWidget>

namespace ravureda {

class MenuController;
class SettingsBloc;
struct StoreShellContext;

// Finds, once, the fonts that draw the symbols of the utility buttons (the
// theme modes' glyphs and the bell) at the buttons' size: fontconfig's
// fallback looks for each symbol the first time a font of that size meets it,
// which took a quarter of the event that shows the stores list. Run in quiet
// time before the first screen that shows the buttons, as
// prepareFlagGlyphs() is for the language button.
void prepareUtilityGlyphs();

// One icon per theme mode, the mode's name as tooltip; a press moves the mode
// on (system, light, dark, system ...).
class StoresThemeToggle final : public QToolButton {
  Q_OBJECT

 public:
  explicit StoresThemeToggle(SettingsBloc& settings, QWidget* parent = nullptr);

 private:
  void render();

  SettingsBloc& settings_;
};

// The bell of the wide layout's column and its popup, which tells that there
// is nothing to show.
class StoresNotificationsButton final : public QWidget {
  Q_OBJECT

 public:
  explicit StoresNotificationsButton(QWidget* parent = nullptr);
  [[nodiscard]] MenuController* controller() const { return controller_; }

 private:
  MenuController* controller_;
};

// The column of the wide layout. Without a settings holder the language and
// theme controls are left out.
class RightUtilityBar final : public QWidget {
  Q_OBJECT

 public:
  explicit RightUtilityBar(StoreShellContext& context, QWidget* parent = nullptr);
};

// The trailing actions of the narrow top bar, in that order.
class StoresTopBarActions final : public QWidget {
  Q_OBJECT

 public:
  explicit StoresTopBarActions(StoreShellContext& context, QWidget* parent = nullptr);
};

}  // namespace ravureda
