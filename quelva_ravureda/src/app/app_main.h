#pragma once
// The application library's entry point, called by the host program once its
// window exists and its native plugins are registered.

#include "quelva_ravureda/src/app/deep_links.h"
#include "quelva_ravureda/src/app/deployment_settings.h"

#include <QString>
#include <QUrl>

#include <functional>

class QMainWindow;

namespace ravureda {

class PluginRegistry;

struct HostContext {
  QMainWindow* window = nullptr;   // the host's main window; the app fills its central area
  PluginRegistry* plugins = nullptr;
  DeploymentSettings deployment;   // the platform's addresses
  // Called once, after the first frame that shows the start's own page whole
  // (the language page at a first start, else the sign-in form): the
  // start-up measurement. May be empty.
  std::function<void()> startPagePainted;
};

// The app's own link scheme and the platform's web-app host, settings of the
// deployment.
[[nodiscard]] DeepLinkRules appLinkRules();

// Builds the application inside the host's window. Returns once the first
// screen is in place; the host then runs the event loop.
void appMain(const HostContext& context);

}  // namespace ravureda
