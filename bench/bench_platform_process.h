#pragma once
// The sample platform in a process of its own, for the benchmarks that drive
// the program's own window (its main window, its plugins, appMain): the
// double listens on a free port and the program's addresses all point at it.
// The program that includes this defines FAKE_PLATFORM_PROGRAM and
// FAKE_PLATFORM_DATA_DIR (bench/CMakeLists.txt).

#include "quelva_ravureda/src/app/app_main.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QCommandLineParser>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace bench_support {

// The platform in its own process, listening on a free port, with the sample
// data and `arguments` after them.
class PlatformProcess {
 public:
  explicit PlatformProcess(const QStringList& arguments = {}) {
    process_.setProgram(QStringLiteral(FAKE_PLATFORM_PROGRAM));
    process_.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                      QStringLiteral(FAKE_PLATFORM_DATA_DIR)} +
                          arguments);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted()) throw std::runtime_error("fake_platform did not start");
    const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    QByteArray out;
    while (host_.isEmpty()) {
      if (!process_.waitForReadyRead(120000)) throw std::runtime_error("fake_platform said nothing");
      out += process_.readAllStandardOutput();
      const QRegularExpressionMatch match = listening.match(QString::fromUtf8(out));
      if (match.hasMatch()) host_ = match.captured(1);
    }
  }
  ~PlatformProcess() {
    process_.terminate();
    if (!process_.waitForFinished(10000)) process_.kill();
  }
  PlatformProcess(const PlatformProcess&) = delete;
  PlatformProcess& operator=(const PlatformProcess&) = delete;

  [[nodiscard]] const QString& host() const { return host_; }

 private:
  QProcess process_;
  QString host_;
};

// The program's addresses, all on the platform at `host`.
inline ravureda::DeploymentSettings deploymentOn(const QString& host) {
  QCommandLineParser parser;
  ravureda::addDeploymentOptions(parser);
  parser.process(QStringList{QStringLiteral("bench"), QStringLiteral("--api-host"), host,
                             QStringLiteral("--storage-url"), host + QStringLiteral("/storage/"),
                             QStringLiteral("--template-service-url"), host, QStringLiteral("--photo-service-url"), host,
                             QStringLiteral("--screenshot-service-url"), host});
  return ravureda::readDeploymentSettings(parser, QProcessEnvironment());
}

// A machine that has never run the program: its home, settings, data, cache
// and runtime folders in `home`, and the offscreen display unless one is set.
inline void useFreshHome(const QTemporaryDir& home) {
  for (const char* folder : {"home", "config", "data", "cache", "runtime"})
    QDir(home.path()).mkpath(QString::fromLatin1(folder));
  QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("HOME", home.filePath(QStringLiteral("home")).toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toLocal8Bit());
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace bench_support
