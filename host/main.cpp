// The host program: starts the application object, hands a link to the
// program already running (and exits) or becomes the running one, opens the
// main window, registers the native plugins and hands over to the
// application library.

#include "host/application_rules.h"
#include "host/host_log.h"
#include "host/main_window.h"
#include "host/startup_probe.h"
#include "quelva_ravureda/src/app/app_link_channel.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/app/app_main.h"
#include "quelva_ravureda/src/app/application.h"
#include "quelva_ravureda/src/app/plugin_registry.h"

#include <QCommandLineParser>
#include <QLoggingCategory>
#include <QProcessEnvironment>

int main(int argc, char** argv) {
  // Outlives the application object: the app's objects, which go with it,
  // hold facilities that the plugins own (the preferences store).
  ravureda::PluginRegistry plugins;
  ravureda::Application app(argc, argv);
  // Debug lines are for developers who ask for them (QT_LOGGING_RULES, which
  // wins over this rule); a merchant's terminal gets the start-up trace and
  // the informational lines only.
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
  host::applyApplicationRules();

  QCommandLineParser parser;
  parser.addHelpOption();
  ravureda::addDeploymentOptions(parser);
  QCommandLineOption reportFirstFrame(
      QStringLiteral("report-first-frame"),
      QStringLiteral("Print the time, resident memory and CPU time at the first frame that shows the start's own "
                     "page whole, then quit"));
  reportFirstFrame.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(reportFirstFrame);
  QCommandLineOption firstFramePng(QStringLiteral("first-frame-png"),
                                   QStringLiteral("With --report-first-frame, save that frame as a PNG file"),
                                   QStringLiteral("file"));
  firstFramePng.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(firstFramePng);
  parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A link to open in the back office"),
                               QStringLiteral("[link]"));
  parser.process(app);

  const ravureda::DeepLinkRules rules = ravureda::appLinkRules();
  const std::optional<QUrl> link = ravureda::linkFromArguments(app.arguments(), rules.appScheme);

  // A measuring run takes this step too: it is part of every start. The
  // measurement gives each run a runtime folder of its own, so that it does
  // not hand its start to a program the user has open.
  const bool measuring = parser.isSet(reportFirstFrame);
  ravureda::AppLinkChannel channel;
  switch (channel.start(ravureda::AppLinkChannel::defaultName(), link)) {
    case ravureda::AppLinkChannel::Start::handedOver:
      return 0;
    case ravureda::AppLinkChannel::Start::alone:
      qCWarning(host::lcHost).noquote() << "links from later starts will not arrive:" << channel.errorString();
      break;
    case ravureda::AppLinkChannel::Start::listening:
      break;
  }
  ravureda::AppLinksService::instance().setInitialLink(link);
  QObject::connect(&channel, &ravureda::AppLinkChannel::linkReceived, &ravureda::AppLinksService::instance(),
                   &ravureda::AppLinksService::deliver);

  host::MainWindow window;
  QObject::connect(&channel, &ravureda::AppLinkChannel::activationRequested, &window, [&window] {
    window.showNormal();
    window.raise();
    window.activateWindow();
  });
  // Every plugin is registered before appMain builds the first screen.
  window.setUp(plugins);
  const auto deployment = ravureda::readDeploymentSettings(parser, QProcessEnvironment::systemEnvironment());
  ravureda::HostContext context{&window, &plugins, deployment, {}};
  if (measuring) {
    context.startPagePainted = [&window, png = parser.value(firstFramePng)] { host::reportStartupProbe(&window, png); };
  }
  ravureda::appMain(context);
  window.show();
  return app.exec();
}
