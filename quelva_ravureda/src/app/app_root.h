#pragma once
// The root of the view tree: installs the themes, the locale and the zoom of
// the settings state on the whole application, shows the router's pages above
// the status strip, and follows every new settings state.

#include <QWidget>

namespace ravureda {

class Router;
class RouterView;
class PageRegistry;
class SettingsBloc;
class SettingsState;
class ThemeController;

class AppRoot final : public QWidget {
  Q_OBJECT
 public:
  // All arguments outlive the root.
  AppRoot(SettingsBloc& settings, ThemeController& themes, Router& router, const PageRegistry& pages,
          QWidget* parent = nullptr);

  [[nodiscard]] RouterView* routerView() const { return routerView_; }

 private:
  void build(const SettingsState& state);

  SettingsBloc& settings_;
  ThemeController& themes_;
  RouterView* routerView_ = nullptr;
  QWidget* statusStrip_ = nullptr;
};

}  // namespace ravureda
