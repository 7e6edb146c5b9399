// The host program: starts the application object, opens the main window,
// registers the native plugins and hands over to the application library.

#include "host/main_window.h"
#include "quelva_ravureda/src/app/app_main.h"
#include "quelva_ravureda/src/app/application.h"
#include "quelva_ravureda/src/app/plugin_registry.h"

#include <QCommandLineParser>

int main(int argc, char** argv) {
  ravureda::Application app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quelva"));
  QApplication::setApplicationName(QStringLiteral("quelva_ravureda"));
  QApplication::setQuitOnLastWindowClosed(true);

  QCommandLineParser parser;
  parser.addHelpOption();
  QCommandLineOption apiHost(QStringLiteral("api-host"),
                             QStringLiteral("Platform API host (scheme and host), for example http://127.0.0.1:8787"),
                             QStringLiteral("URL"));
  parser.addOption(apiHost);
  parser.process(app);

  QString host = ravureda::defaultApiHost();
  if (!qEnvironmentVariableIsEmpty("QUELVA_API_HOST")) host = qEnvironmentVariable("QUELVA_API_HOST");
  if (parser.isSet(apiHost)) host = parser.value(apiHost);

  host::MainWindow window;
  ravureda::PluginRegistry plugins;
  window.setUp(plugins);
  ravureda::appMain({&window, &plugins, QUrl(host)});
  window.show();
  return app.exec();
}
