// fake_platform --port N --data DIR: the platform test double as a program,
// for running the back office against sample data without an account.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/fake_platform_data_dir.h"
#include "testing/fake_platform/image_generation_control.h"
#include "testing/fake_platform/order_generator.h"
#include "testing/fake_platform/update_feed_control.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Exits with 2 for a bad argument, with 1 when the platform cannot start, and otherwise with the
// event loop's result. The page size and the order entries are checked only after the start, so an
// error in them ends a platform that has already started.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("fake_platform"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Local stand-in of the store platform's API and event stream."));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: a free one)."),
                                      QStringLiteral("N"), QStringLiteral("8787"));
  const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder of the sample data."),
                                      QStringLiteral("DIR"), fake_platform::defaultDataDir());
  parser.addOption(portOption);
  const QCommandLineOption ordersOption(
      QStringLiteral("generate-orders"),
      QStringLiteral("Adds N generated orders to a store before serving (repeatable), e.g. sto_atlas01:10000."),
      QStringLiteral("STORE:N"));
  const QCommandLineOption updateOption(
      QStringLiteral("offer-update"),
      QStringLiteral("Offers the sample builds of data/updates as an update (by default the feed lists none)."));
  const QCommandLineOption aiRunsOption(
      QStringLiteral("ai-runs"),
      QStringLiteral("How AI runs end: finish (a drawn result after a few seconds, the default), fail (a failure "
                     "after the same pause), hold (never, as in the tests)."),
      QStringLiteral("MODE"), QStringLiteral("finish"));
  const QCommandLineOption pageSizeOption(
      QStringLiteral("page-size"),
      QStringLiteral("Records in a list reply whose request asks for no page size (default 20), e.g. 60000 for "
                     "a screen that holds a big store's orders in one reply."),
      QStringLiteral("N"));
  parser.addOption(dataOption);
  parser.addOption(ordersOption);
  parser.addOption(pageSizeOption);
  parser.addOption(updateOption);
  parser.addOption(aiRunsOption);
  // Options have to be added before this call, which parses the arguments and itself ends the
  // program for --help or an unknown option.
  parser.process(app);

  const QString aiRuns = parser.value(aiRunsOption);
  // Rejecting other words here lets the mapping further down treat whatever is neither finish nor
  // fail as hold.
  if (aiRuns != u"finish" && aiRuns != u"fail" && aiRuns != u"hold") {
    std::fprintf(stderr, "fake_platform: --ai-runs takes finish, fail or hold, not \"%s\"\n", qPrintable(aiRuns));
    return 2;
  }

  bool ok = false;
  const uint port = parser.value(portOption).toUInt(&ok);
  // toUInt() accepts numbers wider than a port, and the cast to quint16 below would wrap them:
  // 70000 would become 4464. Port 0 passes and asks for a free one.
  if (!ok || port > 65535) {
    std::fprintf(stderr, "fake_platform: invalid port %s\n", qPrintable(parser.value(portOption)));
    return 2;
  }

  fake_platform::FakePlatform platform;
  if (!platform.start(static_cast<quint16>(port), parser.value(dataOption))) {
    std::fprintf(stderr, "fake_platform: %s\n", qPrintable(platform.errorString()));
    return 1;
  }
  // Without the option the platform's own default page size stays untouched.
  if (parser.isSet(pageSizeOption)) {
    const int pageSize = parser.value(pageSizeOption).toInt(&ok);
    if (!ok || pageSize <= 0) {
      std::fprintf(stderr, "fake_platform: invalid page size %s\n", qPrintable(parser.value(pageSizeOption)));
      return 2;
    }
    platform.setDefaultPageSize(pageSize);
  }
  fake_platform::setUpdateOffered(platform, parser.isSet(updateOption));
  fake_platform::setAiRunEnding(platform, aiRuns == u"finish" ? fake_platform::AiRunEnding::finished
                                          : aiRuns == u"fail" ? fake_platform::AiRunEnding::failed
                                                              : fake_platform::AiRunEnding::held);
  // This must follow setAiRunEnding(), because it ends the sample data's running generations in
  // the way that was just chosen.
  fake_platform::endRunningGenerationsAsPlanned(platform);
  for (const QString& entry : parser.values(ordersOption)) {
    // "sto_atlas01:10000" splits into the store "sto_atlas01" and the count 10000. An entry
    // without a colon has an empty count, which toInt() turns into 0.
    const QString store = entry.section(QLatin1Char(':'), 0, 0);
    const int count = entry.section(QLatin1Char(':'), 1).toInt();
    // An unknown store adds 0 orders and so differs from the count asked for. The separate test
    // for count <= 0 is needed because 0 added would equal 0 requested.
    if (fake_platform::addGeneratedOrders(platform, store, count) != count || count <= 0) {
      std::fprintf(stderr, "fake_platform: cannot add orders \"%s\"\n", qPrintable(entry));
      return 2;
    }
  }
  // The address is read from the running platform rather than from the arguments, since with port
  // 0 the real port is known only after the start.
  std::printf("fake_platform listening on %s\n", qPrintable(platform.hostUrl()));
  // Output to a pipe is usually held in a buffer, so without the flush a program waiting for this
  // line might not see it while the event loop runs.
  std::fflush(stdout);
  return app.exec();
}
