#pragma once
// The benchmarks that drive the program's own window (its main window, its
// plugins, appMain): the sample platform in a process of its own (the double
// listens on a free port and the program's addresses all point at it), the
// program's start as such a benchmark's main makes it (runProgramWindow():
// a fresh home, the program's log rules and application rules, the plugins,
// every main-thread event timed), and the pointer and keys on the window at
// the controls' places. The program that includes this defines
// FAKE_PLATFORM_PROGRAM and FAKE_PLATFORM_DATA_DIR (bench/CMakeLists.txt).

#include "bench/bench_quiet.h"
#include "host/application_rules.h"
#include "host/main_window.h"
#include "quelva_ravureda/src/app/app_main.h"
#include "quelva_ravureda/src/app/plugin_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QCommandLineParser>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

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

// Every event the event loop hands out on the main thread timed whole
// (timedNotify()).
class TimedApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    return timedNotify(receiver, event, [&] { return QApplication::notify(receiver, event); });
  }
};

// The main of a benchmark of the program's window: a machine that has never
// run the program (a fresh home), the program's log rules, the plugins
// (which outlive the application object, as in the program), the
// application with the program's rules, then the benchmarks registered, with
// `plugins` handed to `ready` first and `done` called before the
// application ends (what the benchmarks kept of the program goes there).
inline int runProgramWindow(int argc, char** argv, const char* program,
                            const std::function<void(ravureda::PluginRegistry& plugins)>& ready,
                            const std::function<void()>& done = {}) {
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  useFreshHome(home);
  logAsTheProgram();
  ravureda::PluginRegistry plugins;
  int status = 0;
  {
    TimedApplication app(argc, argv);
    host::applyApplicationRules();
    QApplication::setQuitOnLastWindowClosed(false);
    ready(plugins);
    benchmark::Initialize(&argc, argv);
    try {
      benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s: %s\n", program, error.what());
      status = 1;
    }
    benchmark::Shutdown();
    if (done) done();
  }
  return status;
}

// The process's user and system CPU so far, in milliseconds.
inline double cpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The first visible widget of that object name in any window.
template <typename T = QWidget>
T* shown(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (top->objectName() == name)
      if (auto* self = qobject_cast<T*>(top)) return self;
    for (T* widget : top->findChildren<T*>(name))
      if (widget->isVisible()) return widget;
  }
  return nullptr;
}

// A press and a release of the left button on the widget's window at the
// widget's place (its centre unless told), as the pointer makes them.
inline void clickOn(QWidget* widget, std::optional<QPoint> at = std::nullopt) {
  if (widget == nullptr) throw std::runtime_error("nothing to click");
  QWindow* window = widget->window()->windowHandle();
  if (window == nullptr) throw std::runtime_error("the control has no window");
  QTest::mouseClick(window, Qt::LeftButton, {}, widget->mapTo(widget->window(), at.value_or(widget->rect().center())));
}

// Keys typed on the window that has the focus.
inline void typeKeys(QWidget* into, const QString& text) {
  for (const QChar key : text) QTest::keyClick(into->window()->windowHandle(), key.toLatin1());
}

// With QUELVA_DAY_PNG_DIR set, what the windows show when a step does not
// come, one picture a window.
inline void saveWindows(const char* step) {
  const QString folder = qEnvironmentVariable("QUELVA_DAY_PNG_DIR");
  if (folder.isEmpty()) return;
  int n = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible())
      top->grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(QString::fromLatin1(step)).arg(n++)));
}

// Turns the event loop for `pause`, waiting for events.
inline void passTime(std::chrono::milliseconds pause) {
  QEventLoop loop;
  QTimer::singleShot(pause, &loop, &QEventLoop::quit);
  loop.exec();
}

// Turns the event loop, waiting for events, until `done` holds.
inline void waitFor(const std::function<bool()>& done, const char* what,
                    std::chrono::milliseconds limit = std::chrono::minutes(3)) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limit.count()) {
      saveWindows(what);
      throw std::runtime_error(std::string("did not come: ") + what);
    }
    passTime(std::chrono::milliseconds(2));
  }
}

// Closes the platform's announcement when one covers the window, as the
// merchant does before going on.
inline void closeAnnouncements() {
  while (QWidget* close = shown(QStringLiteral("popupCloseButton"))) {
    clickOn(close);
    waitFor([close] { return shown(QStringLiteral("popupCloseButton")) != close; }, "the announcement closed");
    untilQuiet();
  }
}

// The visible entry of the store's navigation named `key`.
inline QAbstractButton* navigationEntry(const QString& key) {
  QWidget* bar = shown(QStringLiteral("navigationSidebar"));
  if (bar == nullptr) bar = shown(QStringLiteral("bottomNavigationBar"));
  if (bar == nullptr) return nullptr;
  for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->property("entryKey").toString() == key) return button;
  return nullptr;
}

// The back office as the shipped program opens it, on `window` over the
// platform at `host`: appMain, the language page, English chosen, the sample
// account typed into the sign-in form and signed in, until the stores list
// shows. `onForm` runs once the form shows and the loop is quiet, before the
// typing; `press` is handed the sign-in press with the wait for the stores
// list (and times it, where it will).
inline void signInToStores(host::MainWindow& window, ravureda::PluginRegistry& plugins, const QString& host,
                           const std::function<void()>& onForm = {},
                           const std::function<void(const std::function<void()>&)>& press = {}) {
  window.setUp(plugins);
  ravureda::HostContext context{&window, &plugins, deploymentOn(host), {}};
  ravureda::appMain(context);
  window.show();
  waitFor([] { return shown<QAbstractButton>(QStringLiteral("languageCard_en")) != nullptr; }, "the language page");
  clickOn(shown(QStringLiteral("languageCard_en")));
  waitFor([] { return shown(QStringLiteral("signin_form")) && !shown(QStringLiteral("languageCard_en")); },
          "the sign-in form");
  untilQuiet();
  if (onForm) onForm();
  QWidget* form = shown(QStringLiteral("signin_form"));
  const auto fill = [form](const char* field, const QString& text) {
    auto* edit = form->findChild<QWidget*>(QString::fromLatin1(field))->findChild<QLineEdit*>();
    clickOn(edit);
    typeKeys(edit, text);
  };
  fill("formField_email", QStringLiteral("merchant@example.dz"));
  fill("formField_password", QStringLiteral("sample-merchant-2026"));
  const std::function<void()> signIn = [form] {
    clickOn(form->findChild<QWidget*>(QStringLiteral("signinButton")));
    waitFor([] { return shown(QStringLiteral("storeCard_sto_atlas01")) != nullptr; }, "the stores list");
  };
  if (press) press(signIn);
  else signIn();
}

}  // namespace bench_support
