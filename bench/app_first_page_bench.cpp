// The first real page, beside its floor, in one run of one program:
//
//   Floor      one window of the back office's size showing a line of text,
//              shown until it is painted and the event loop is quiet
//   FirstPage  the back office as the shipped program builds it (its main
//              window, its plugins, appMain) over the sample platform run as a
//              program of its own: the language page, English chosen, the
//              sample account typed into the sign-in form and signed in, until
//              the stores list shows and the event loop is quiet
//
// The floor runs first, so it pays the toolkit's first-window costs (the
// platform plugin, the fonts); the back office pays what is its own.
// Counters: cpu_ms, the process's user and system CPU over the step (the
// platform's process is not counted); wall_ms; longest_event_ms, the longest
// single main-thread event (bench_quiet.h); idle_cpu_ms_per_s, the CPU of
// one second with the page left alone after it (the sign-in form for the
// back office: what its moving parts cost while the merchant types); and
// for the back office signin_cpu_ms, from the sign-in click to the stores
// list quiet. Each benchmark runs once a program: run the program again for
// more samples (the figures of one run are the ones to set side by side).
//
// The program's settings, data and cache go to a fresh folder of this run.

#include "bench/bench_platform_process.h"
#include "bench/bench_quiet.h"
#include "host/application_rules.h"
#include "host/main_window.h"
#include "quelva_ravureda/src/app/app_main.h"
#include "quelva_ravureda/src/app/plugin_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Every event timed whole (bench_support::LongestEvent).
class TimedApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    return bench_support::timedNotify(receiver, event, [&] { return QApplication::notify(receiver, event); });
  }
};

// The process's user and system CPU so far, in milliseconds.
double cpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

using bench_support::deploymentOn;
using bench_support::PlatformProcess;

// The first visible widget of that object name in any window.
QWidget* shown(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (top->objectName() == name) return top;
    for (QWidget* widget : top->findChildren<QWidget*>(name))
      if (widget->isVisible()) return widget;
  }
  return nullptr;
}

void clickOn(QWidget* widget) {
  if (widget == nullptr) throw std::runtime_error("nothing to click");
  QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                    widget->mapTo(widget->window(), widget->rect().center()));
}

void waitFor(const std::function<bool()>& done, const char* what) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 120000) throw std::runtime_error(std::string("did not come: ") + what);
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// CPU of one second with the windows left alone.
double idleCpuOfASecond() {
  const double before = cpuMs();
  QEventLoop loop;
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec();
  return cpuMs() - before;
}

struct Figures {
  double cpu = 0;
  double wall = 0;
  double longest = 0;
};

// Times `step` (which returns when its page shows) until the loop is quiet.
Figures measure(const std::function<void()>& step) {
  bench_support::LongestEvent::reset();
  const double cpu = cpuMs();
  QElapsedTimer clock;
  clock.start();
  step();
  bench_support::untilQuiet();
  return {cpuMs() - cpu, static_cast<double>(clock.nsecsElapsed()) / 1e6, bench_support::LongestEvent::milliseconds()};
}

void report(benchmark::State& state, const Figures& figures) {
  state.SetIterationTime(figures.wall / 1e3);
  state.counters["cpu_ms"] = figures.cpu;
  state.counters["wall_ms"] = figures.wall;
  state.counters["longest_event_ms"] = figures.longest;
}

void BM_Floor(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    std::unique_ptr<QLabel> window;
    const Figures figures = measure([&window] {
      window = std::make_unique<QLabel>(QStringLiteral("Sign in"));
      window->setAlignment(Qt::AlignCenter);
      window->resize(1280, 800);
      window->show();
      if (!QTest::qWaitForWindowExposed(window.get())) throw std::runtime_error("the floor window never showed");
    });
    report(state, figures);
    state.counters["idle_cpu_ms_per_s"] = idleCpuOfASecond();
  }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

ravureda::PluginRegistry* registry = nullptr;

void BM_FirstPage(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    PlatformProcess platform;
    host::MainWindow window;
    double idle = 0;
    Figures signin;
    const Figures whole = measure([&] {
      window.setUp(*registry);
      ravureda::HostContext context{&window, registry, deploymentOn(platform.host()), {}};
      ravureda::appMain(context);
      window.show();
      waitFor([] { return shown(QStringLiteral("languageCard_en")) != nullptr; }, "the language page");
      clickOn(shown(QStringLiteral("languageCard_en")));
      waitFor([] { return shown(QStringLiteral("signin_form")) && !shown(QStringLiteral("languageCard_en")); },
              "the sign-in form");
      bench_support::untilQuiet();
      // A second on the form, as the merchant reads it: not in the step's CPU.
      idle = idleCpuOfASecond();
      QWidget* form = shown(QStringLiteral("signin_form"));
      const auto fill = [form](const char* field, const QString& text) {
        auto* edit = form->findChild<QWidget*>(QString::fromLatin1(field))->findChild<QLineEdit*>();
        clickOn(edit);
        for (const QChar key : text) QTest::keyClick(edit->window()->windowHandle(), key.toLatin1());
      };
      fill("formField_email", QStringLiteral("merchant@example.dz"));
      fill("formField_password", QStringLiteral("sample-merchant-2026"));
      signin = measure([form] {
        clickOn(form->findChild<QWidget*>(QStringLiteral("signinButton")));
        waitFor([] { return shown(QStringLiteral("storeCard_sto_atlas01")) != nullptr; }, "the stores list");
      });
    });
    // The idle second is the merchant's, not the page's.
    report(state, {whole.cpu - idle, whole.wall - 1000, whole.longest});
    state.counters["idle_cpu_ms_per_s"] = idle;
    state.counters["signin_cpu_ms"] = signin.cpu;
    state.counters["signin_wall_ms"] = signin.wall;
    state.counters["signin_longest_event_ms"] = signin.longest;
    window.close();
    bench_support::untilQuiet();
  }
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // A machine that has never run the program.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  bench_support::useFreshHome(home);
  bench_support::logAsTheProgram();
  // Outlives the application object, as in the program.
  ravureda::PluginRegistry plugins;
  int status = 0;
  {
    TimedApplication app(argc, argv);
    host::applyApplicationRules();
    QApplication::setQuitOnLastWindowClosed(false);
    registry = &plugins;
    benchmark::Initialize(&argc, argv);
    try {
      benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "app_first_page_bench: %s\n", error.what());
      status = 1;
    }
    benchmark::Shutdown();
  }
  return status;
}
