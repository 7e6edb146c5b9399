// The first real page and the steps that hold the window after it, beside
// their floors, in one run of one program:
//
//   Floor          one window of the back office's size showing a line of
//                  text, shown until it is painted and the event loop is quiet
//   FirstPage      the back office as the shipped program builds it (its main
//                  window, its plugins, appMain) over the sample platform run
//                  as a program of its own: the language page, English chosen,
//                  the sample account typed into the sign-in form and signed
//                  in, until the stores list shows and the event loop is quiet
//   ThemeSwitch    in that window, on the products screen of the sample store:
//                  the profile menu's dark theme, then its light one, each
//                  pressed until the loop is quiet
//   RestyleFloor   a window holding as many visible widgets as the program's
//                  window showed (labels, buttons, fields), its palette and its
//                  style sheet switched between dark and light
//   LanguageSwitch on the same screen, the profile menu's Arabic, then English
//   LanguageFloor  the floor window's texts all set again and its direction
//                  turned
//   OpenProduct    a product's row pressed in the products list, until its
//                  editor's form shows and the loop is quiet (its back button
//                  after each, untimed)
//   PageFloor      a page of as many visible widgets as the editor showed,
//                  built and shown in the floor window's stack
//
// The floor runs first, so it pays the toolkit's first-window costs (the
// platform plugin, the fonts); the back office pays what is its own. The
// other floors run with the program's window hidden.
// Counters: cpu_ms, the process's user and system CPU over the step (the
// platform's process is not counted); wall_ms; longest_event_ms, the longest
// single main-thread event (bench_quiet.h); idle_cpu_ms_per_s, the CPU of
// one second with the page left alone after it (the sign-in form for the
// back office: what its moving parts cost while the merchant types); and
// for the back office signin_cpu_ms, from the sign-in click to the stores
// list quiet. The switches and the product are taken kSwitches times in a
// row: their counters are the min and the median of those (cpu_ms_min,
// cpu_ms_median, longest_event_ms_min, ..._median, ..._max), with widgets,
// the visible widgets of the window the step left. Each benchmark runs once
// a program: run the program again for more samples.
//
// The program's settings, data and cache go to a fresh folder of this run.

#include "bench/bench_platform_process.h"
#include "bench/bench_quiet.h"
#include "host/main_window.h"
#include "quelva_ravureda/src/app/plugin_registry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench_support::clickOn;
using bench_support::cpuMs;
using bench_support::PlatformProcess;
using bench_support::shown;
using bench_support::waitFor;

// Each switch and the product's opening, this many times (once in CI's
// quick run).
const int kSwitches = bench_support::quickSize(6, 1);

// CPU of one second with the windows left alone.
double idleCpuOfASecond() {
  const double before = cpuMs();
  bench_support::passTime(std::chrono::seconds(1));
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

// The figures of the repeated steps: their min, median and max.
void reportSamples(benchmark::State& state, const std::vector<Figures>& samples) {
  const auto counters = [&state, &samples](const char* name, double Figures::*field) {
    std::vector<double> values;
    for (const Figures& figures : samples) values.push_back(figures.*field);
    std::sort(values.begin(), values.end());
    state.counters[std::string(name) + "_min"] = values.front();
    state.counters[std::string(name) + "_median"] = values[values.size() / 2];
    state.counters[std::string(name) + "_max"] = values.back();
  };
  double wall = 0;
  for (const Figures& figures : samples) wall += figures.wall;
  state.SetIterationTime(wall / 1e3 / static_cast<double>(samples.size()));
  counters("cpu_ms", &Figures::cpu);
  counters("wall_ms", &Figures::wall);
  counters("longest_event_ms", &Figures::longest);
}

// `step` there and back (true, then false), kSwitches times.
std::vector<Figures> thereAndBack(const std::function<Figures(bool there)>& step) {
  std::vector<Figures> samples;
  for (int i = 0; i < kSwitches; ++i) {
    samples.push_back(step(true));
    samples.push_back(step(false));
  }
  return samples;
}

// `change` timed as one event until the loop is quiet.
Figures asOneStep(const std::function<void()>& change) {
  return measure([&change] { bench_support::asOneEvent(change); });
}

// The visible widgets of `top` and its children.
int visibleWidgets(QWidget* top) {
  int count = 0;
  for (QWidget* widget : top->findChildren<QWidget*>())
    if (widget->isVisible()) ++count;
  return count + 1;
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

// The program's window and its platform, kept from the first page to the
// steps after it; the widgets its screens showed, for the floors.
struct BackOffice {
  std::unique_ptr<PlatformProcess> platform;
  std::unique_ptr<host::MainWindow> window;
  int screenWidgets = 0;
  int editorWidgets = 0;
};

BackOffice& backOffice() {
  static BackOffice office;
  return office;
}

// The back office signed in, showing the stores list, with `onForm` and
// `press` as signInToStores() takes them.
BackOffice& signedIn(const std::function<void()>& onForm = {},
                     const std::function<void(const std::function<void()>&)>& press = {}) {
  BackOffice& office = backOffice();
  if (office.window) return office;
  office.platform = std::make_unique<PlatformProcess>();
  office.window = std::make_unique<host::MainWindow>();
  bench_support::signInToStores(*office.window, *registry, office.platform->host(), onForm, press);
  return office;
}

void BM_FirstPage(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    if (backOffice().window) {
      state.SkipWithError("the back office is open already");
      return;
    }
    double idle = 0;
    Figures signin;
    const Figures whole = measure([&] {
      signedIn(
          // A second on the form, as the merchant reads it: not in the step's CPU.
          [&idle] { idle = idleCpuOfASecond(); },
          [&signin](const std::function<void()>& press) { signin = measure(press); });
    });
    // The idle second is the merchant's, not the page's.
    report(state, {whole.cpu - idle, whole.wall - 1000, whole.longest});
    state.counters["idle_cpu_ms_per_s"] = idle;
    state.counters["signin_cpu_ms"] = signin.cpu;
    state.counters["signin_wall_ms"] = signin.wall;
    state.counters["signin_longest_event_ms"] = signin.longest;
  }
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The visible item view of that name.
QAbstractItemView* listShown(const QString& name) {
  auto* list = shown<QAbstractItemView>(name);
  return list && list->model() && list->model()->rowCount() > 0 ? list : nullptr;
}

// The back office on the sample store's products screen, its rows shown.
BackOffice& onProducts() {
  BackOffice& office = signedIn();
  bench_support::closeAnnouncements();
  if (listShown(QStringLiteral("productsList"))) return office;
  if (shown(QStringLiteral("storeCard_sto_atlas01"))) {
    clickOn(shown(QStringLiteral("storeCard_sto_atlas01"))->findChild<QWidget*>(QStringLiteral("storeName")));
    waitFor([] { return bench_support::navigationEntry(QStringLiteral("products")) != nullptr; }, "the store");
    bench_support::untilQuiet();
    bench_support::closeAnnouncements();
  }
  clickOn(bench_support::navigationEntry(QStringLiteral("products")));
  waitFor([] { return listShown(QStringLiteral("productsList")) != nullptr; }, "the products");
  bench_support::untilQuiet();
  // The pictures of the rows and what else trails the screen.
  bench_support::passTime(std::chrono::milliseconds(300));
  bench_support::untilQuiet();
  return office;
}

// The profile menu's entry `name`, pressed and timed until `reached` holds
// and the loop is quiet (the menu's opening is not timed).
Figures fromProfileMenu(const QString& name, const std::function<bool()>& reached) {
  bench_support::closeAnnouncements();
  clickOn(shown(QStringLiteral("profileAvatar")));
  waitFor([name] { return shown<QAbstractButton>(name) != nullptr; }, "the profile menu");
  bench_support::untilQuiet();
  const Figures figures = measure([&] {
    clickOn(shown<QAbstractButton>(name));
    waitFor(reached, "the profile menu's choice");
  });
  // A trailing animation settles before the next press.
  bench_support::passTime(std::chrono::milliseconds(200));
  bench_support::untilQuiet();
  return figures;
}

bool darkPalette() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

void BM_ThemeSwitch(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    BackOffice& office = onProducts();
    const std::vector<Figures> samples = thereAndBack([](bool dark) {
      return fromProfileMenu(dark ? QStringLiteral("theme_dark") : QStringLiteral("theme_light"),
                             [dark] { return darkPalette() == dark; });
    });
    office.screenWidgets = visibleWidgets(office.window.get());
    reportSamples(state, samples);
    state.counters["widgets"] = office.screenWidgets;
  }
}
BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A window of `widgets` visible widgets (labels, buttons and fields in a
// grid) and a stack to show pages in, with the program's window hidden while
// it lives.
class FloorWindow {
 public:
  explicit FloorWindow(int widgets) {
    if (QWidget* program = backOffice().window.get()) program->hide();
    window_.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window_);
    stack_ = new QStackedWidget;
    layout->addWidget(stack_);
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    for (int i = 0; i < std::max(widgets - 3, 1); ++i) {
      QWidget* cell = nullptr;
      switch (i % 3) {
        case 0: cell = new QLabel(text(i, false)); break;
        case 1: cell = new QPushButton(text(i, false)); break;
        default: cell = new QLineEdit(text(i, false)); break;
      }
      cells->addWidget(cell, i / 12, i % 12);
    }
    stack_->addWidget(grid);
    window_.show();
    if (!QTest::qWaitForWindowExposed(&window_)) throw std::runtime_error("the floor window never showed");
    bench_support::untilQuiet();
  }
  ~FloorWindow() {
    window_.hide();
    if (QWidget* program = backOffice().window.get()) program->show();
    bench_support::untilQuiet();
  }
  FloorWindow(const FloorWindow&) = delete;
  FloorWindow& operator=(const FloorWindow&) = delete;

  static QString text(int i, bool arabic) {
    return arabic ? QStringLiteral("المنتج %1").arg(i) : QStringLiteral("Product %1").arg(i);
  }

  QWidget& window() { return window_; }
  QStackedWidget& stack() { return *stack_; }

 private:
  QWidget window_;
  QStackedWidget* stack_ = nullptr;
};

// What the floor's widgets count: the program's screen when it was measured,
// 600 otherwise.
int floorWidgets(int measured) { return measured > 0 ? measured : 600; }

void BM_RestyleFloor(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    FloorWindow floor(floorWidgets(backOffice().screenWidgets));
    const auto restyle = [&floor](bool dark) {
      QPalette palette = floor.window().palette();
      palette.setColor(QPalette::Window, dark ? QColor(0x1c1b1f) : QColor(0xfffbfe));
      palette.setColor(QPalette::WindowText, dark ? QColor(0xe6e1e5) : QColor(0x1c1b1f));
      palette.setColor(QPalette::Base, dark ? QColor(0x2b2930) : QColor(0xffffff));
      palette.setColor(QPalette::Text, dark ? QColor(0xe6e1e5) : QColor(0x1c1b1f));
      floor.window().setPalette(palette);
      floor.window().setStyleSheet(
          QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 8px; padding: 4px 8px; }"
                         " QLineEdit { border: 1px solid %2; border-radius: 4px; }")
              .arg(dark ? QStringLiteral("#d0bcff") : QStringLiteral("#6750a4"),
                   dark ? QStringLiteral("#381e72") : QStringLiteral("#ffffff")));
    };
    const std::vector<Figures> samples = thereAndBack([&restyle](bool dark) { return asOneStep([&] { restyle(dark); }); });
    reportSamples(state, samples);
    state.counters["widgets"] = visibleWidgets(&floor.window());
  }
}
BENCHMARK(BM_RestyleFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_LanguageSwitch(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    BackOffice& office = onProducts();
    const auto to = [](const char* code, Qt::LayoutDirection direction) {
      return fromProfileMenu(QStringLiteral("language_") + QString::fromLatin1(code), [direction] {
        return QGuiApplication::layoutDirection() == direction &&
               shown<QAbstractButton>(QStringLiteral("language_ar")) == nullptr;
      });
    };
    const std::vector<Figures> samples = thereAndBack(
        [&to](bool arabic) { return arabic ? to("ar", Qt::RightToLeft) : to("en", Qt::LeftToRight); });
    office.screenWidgets = visibleWidgets(office.window.get());
    reportSamples(state, samples);
    state.counters["widgets"] = office.screenWidgets;
  }
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_LanguageFloor(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    FloorWindow floor(floorWidgets(backOffice().screenWidgets));
    const auto retranslate = [&floor](bool arabic) {
      int i = 0;
      for (QWidget* widget : floor.window().findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(FloorWindow::text(i++, arabic));
        else if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(FloorWindow::text(i++, arabic));
        else if (auto* field = qobject_cast<QLineEdit*>(widget)) field->setPlaceholderText(FloorWindow::text(i++, arabic));
      }
      floor.window().setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    };
    const std::vector<Figures> samples =
        thereAndBack([&retranslate](bool arabic) { return asOneStep([&] { retranslate(arabic); }); });
    reportSamples(state, samples);
    state.counters["widgets"] = visibleWidgets(&floor.window());
  }
}
BENCHMARK(BM_LanguageFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The first product's row pressed on its name, in either direction.
void pressFirstProduct() {
  QAbstractItemView* list = listShown(QStringLiteral("productsList"));
  if (list == nullptr) throw std::runtime_error("no products listed");
  const QRect row = list->visualRect(list->model()->index(0, 0));
  const int x = list->layoutDirection() == Qt::RightToLeft ? row.right() - row.width() * 3 / 10
                                                            : row.left() + row.width() * 3 / 10;
  clickOn(list->viewport(), QPoint(x, row.center().y()));
}

void BM_OpenProduct(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    BackOffice& office = onProducts();
    std::vector<Figures> samples;
    for (int i = 0; i < kSwitches; ++i) {
      samples.push_back(measure([] {
        pressFirstProduct();
        waitFor([] { return shown(QStringLiteral("productEditorForm")) != nullptr; }, "the product's editor");
      }));
      office.editorWidgets = visibleWidgets(shown(QStringLiteral("productsCreateOrEditView")));
      clickOn(shown(QStringLiteral("productEditorBack")));
      waitFor([] { return listShown(QStringLiteral("productsList")) != nullptr; }, "the products again");
      bench_support::untilQuiet();
      bench_support::passTime(std::chrono::milliseconds(200));
      bench_support::untilQuiet();
    }
    reportSamples(state, samples);
    state.counters["widgets"] = office.editorWidgets;
  }
}
BENCHMARK(BM_OpenProduct)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_PageFloor(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    FloorWindow floor(3);
    const int widgets = floorWidgets(backOffice().editorWidgets);
    std::vector<Figures> samples;
    for (int i = 0; i < kSwitches; ++i) {
      samples.push_back(asOneStep([&] {
        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        for (int field = 0; field < std::max(widgets / 2, 1); ++field)
          form->addRow(FloorWindow::text(field, false), new QLineEdit);
        floor.stack().addWidget(page);
        floor.stack().setCurrentWidget(page);
      }));
      delete floor.stack().currentWidget();
      bench_support::untilQuiet();
    }
    reportSamples(state, samples);
    state.counters["widgets"] = widgets;
  }
}
BENCHMARK(BM_PageFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::runProgramWindow(
      argc, argv, "app_first_page_bench", [](ravureda::PluginRegistry& plugins) { registry = &plugins; },
      [] {
        BackOffice& office = backOffice();
        if (office.window) office.window->close();
        bench_support::untilQuiet();
        office.window.reset();
        office.platform.reset();
      });
}
