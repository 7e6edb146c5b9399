#pragma once
// The application library's entry point, called by the host program once its
// window exists and its native plugins are registered.

#include <QString>
#include <QUrl>

class QMainWindow;

namespace ravureda {

class PluginRegistry;

struct HostContext {
  QMainWindow* window = nullptr;   // the host's main window; the app fills its central area
  PluginRegistry* plugins = nullptr;
  QUrl apiHost;                    // scheme and host of the platform, no path
};

// The platform host this build talks to unless --api-host or QUELVA_API_HOST
// say otherwise.
QString defaultApiHost();

// Builds the application inside the host's window. Returns once the first
// screen is in place; the host then runs the event loop.
void appMain(const HostContext& context);

}  // namespace ravureda
