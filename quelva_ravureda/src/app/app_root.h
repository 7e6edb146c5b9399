#pragma once
// The root of the view tree: installs the themes, the locale and the zoom of
// the settings state on the whole application, shows the router's pages
// (behind the local-unlock blur, and behind the first-start language page
// until a language was chosen once) above the status bar, follows every new
// settings state and turns the links that open the app into navigation.

#include "quelva_ravureda/src/app/deep_links.h"

#include <QUrl>
#include <QWidget>

namespace quelva {
class Realtime;
}

namespace ravureda {

class AppLinksService;
class AppStatusBar;
class BlurFeature;
class FirstTimeSetupWrapper;
class LocalUnlock;
class LockPanelWidget;
class PageRegistry;
class PreferencesStore;
class Router;
class RouterView;
class SettingsBloc;
class SettingsState;
class ThemeController;

// What the root is built from; every part outlives the root.
struct AppRootParts {
  SettingsBloc& settings;
  ThemeController& themes;
  Router& router;
  const PageRegistry& pages;
  AppLinksService& links;
  DeepLinkRules linkRules;
  LocalUnlock& unlock;
  // Holds the first-start language choice.
  PreferencesStore& preferences;
  // The platform client's realtime service; null when the client's start did
  // not get as far, and the status bar then leaves its realtime item out.
  quelva::Realtime* realtime = nullptr;
};

class AppRoot final : public QWidget {
  Q_OBJECT
 public:
  explicit AppRoot(AppRootParts parts, QWidget* parent = nullptr);

  [[nodiscard]] RouterView* routerView() const { return routerView_; }
  [[nodiscard]] BlurFeature* unlockBlur() const { return blur_; }
  [[nodiscard]] LockPanelWidget* lockPanel() const { return lockPanel_; }
  [[nodiscard]] FirstTimeSetupWrapper* firstTimeSetup() const { return firstTimeSetup_; }
  [[nodiscard]] AppStatusBar* statusBar() const { return statusBar_; }
  // The first-start language page (its entrance ended), or else the routed
  // page, is shown whole: no loading page and no page transition on the way.
  [[nodiscard]] bool showsPageWhole() const;

 protected:
  bool event(QEvent* event) override;

 private:
  void build(const SettingsState& state);
  // Links of a foreign host or scheme are dropped; the rest replace the
  // current location, so of two links in a row the later one wins.
  void navigateToDeepLink(const QUrl& link);
  // The app title of the current locale on the window the root sits in.
  void applyTitle();

  AppRootParts parts_;
  RouterView* routerView_ = nullptr;
  LockPanelWidget* lockPanel_ = nullptr;
  BlurFeature* blur_ = nullptr;
  QWidget* statusStrip_ = nullptr;
  AppStatusBar* statusBar_ = nullptr;
  FirstTimeSetupWrapper* firstTimeSetup_ = nullptr;
};

}  // namespace ravureda
