#include "tests/audio_devices/test_private_sound_server.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <csignal>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ravureda::test {

namespace {

// The server's own environment: its home, runtime and configuration folders
// inside the temporary folder, so nothing of the machine's user is read or
// written and its pid file tells this instance apart.
QProcessEnvironment soundServerEnvironment(const QString& root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), root);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
  env.remove(QStringLiteral("PULSE_SERVER"));
  return env;
}

QString soundServerLog(const QString& root) {
  QFile log(root + QStringLiteral("/pulseaudio.log"));
  if (!log.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(log.readAll()).trimmed();
}

}  // namespace

std::unique_ptr<PrivateSoundServer> PrivateSoundServer::start(QString& problem) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
  if (program.isEmpty()) {
    problem = QStringLiteral("pulseaudio is not installed (scripts/install-deps installs it)");
    return nullptr;
  }
  std::unique_ptr<PrivateSoundServer> server(new PrivateSoundServer);
  if (!server->dir_.isValid()) {
    problem = QStringLiteral("no temporary folder for the sound server");
    return nullptr;
  }
  const QString root = server->dir_.path();
  const QString runtime = root + QStringLiteral("/runtime");
  QDir().mkpath(runtime);
  QDir().mkpath(root + QStringLiteral("/config"));
  // Clients refuse a runtime folder that others may read.
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString socket = runtime + QStringLiteral("/native");

  QProcess daemon;
  daemon.setProcessEnvironment(soundServerEnvironment(root));
  // With --daemonize the command returns once the server is ready (or has
  // failed), so nothing waits on a timer; the server leaves by itself when no
  // client has been connected for a while, should this program die first.
  daemon.start(program, {QStringLiteral("--daemonize=yes"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=20"),
                         QStringLiteral("--use-pid-file=yes"), QStringLiteral("--disable-shm=yes"),
                         QStringLiteral("--log-target=file:") + root + QStringLiteral("/pulseaudio.log"),
                         QStringLiteral("-L"),
                         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                         QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=test_output"),
                         QStringLiteral("-L"), QStringLiteral("module-null-source source_name=test_input")});
  if (!daemon.waitForFinished(30'000) || daemon.exitStatus() != QProcess::NormalExit || daemon.exitCode() != 0) {
    daemon.kill();
    daemon.waitForFinished(5'000);
    const QString log = soundServerLog(root);
    problem = QStringLiteral("pulseaudio did not start (exit %1): %2")
                  .arg(daemon.exitCode())
                  .arg(log.isEmpty() ? daemon.errorString() : log);
    return nullptr;
  }
  if (!QFile::exists(socket)) {
    problem = QStringLiteral("pulseaudio started but made no socket at ") + socket;
    return nullptr;
  }
  server->previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
  qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  return server;
}

PrivateSoundServer::~PrivateSoundServer() {
  // Ends the instance its pid file names, this one and no other, and waits
  // for its exit (through a descriptor of the process, since it is no child
  // of this one), so that it removes none of its files while the folder goes.
  QFile pidFile(dir_.path() + QStringLiteral("/runtime/pulse/pid"));
  const pid_t pid = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toInt() : 0;
  if (pid > 0) {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (::kill(pid, SIGTERM) == 0 && process >= 0) {
      pollfd exited{process, POLLIN, 0};
      ::poll(&exited, 1, 10'000);
    }
    if (process >= 0) ::close(process);
  }
  qunsetenv("PULSE_SERVER");
  if (previousRuntime_.isEmpty()) {
    qunsetenv("XDG_RUNTIME_DIR");
  } else {
    qputenv("XDG_RUNTIME_DIR", previousRuntime_);
  }
}

}  // namespace ravureda::test
