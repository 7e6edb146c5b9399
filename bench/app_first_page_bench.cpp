// The first real page and the steps that hold the window after it, beside
// their floors, in one run of one program:
//
//   FirstPage      the back office as the shipped program builds it (its main
//                  window, its plugins, appMain) over the sample platform run
//                  as a program of its own: the language page, English chosen,
//                  the sample account typed into the sign-in form and signed
//                  in, until the stores list shows and the event loop is quiet;
//                  its floor, one window of the back office's size showing a
//                  line of text, shown until it is painted and the loop is quiet
//   ThemeSwitch    in that window, on the products screen of the sample store:
//                  the profile menu's dark theme, then its light one, each
//                  pressed until the loop is quiet; its floor,
//                  a window holding as many visible widgets as the program's
//                  window showed (labels, buttons, fields), its palette and its
//                  style sheet switched between dark and light
//   LanguageSwitch on the same screen, the profile menu's Arabic, then English;
//                  its floor, the floor window's texts all set again and its direction
//                  turned
//   OpenProduct    a product's row pressed in the products list, until its
//                  editor's form shows and the loop is quiet (its back button
//                  after each, untimed); its floor, a page of as many visible widgets as the editor showed,
//                  built and shown in the floor window's stack
//
// Each step is timed beside its floor in the same iteration (bench_quiet.h's
// timeBesideFloor()). The first page's floor runs first, so it pays the
// toolkit's first-window costs (the platform plugin, the fonts); the back
// office pays what is its own. The other floors run with the program's
// window hidden. Beside the counters of timeBesideFloor() (cpu_ms, the
// process's CPU over the step: the platform's process is not counted):
// idle_cpu_ms_per_s, the CPU of one second with the page left alone after
// it (the sign-in form for the back office: what its moving parts cost while
// the merchant types; that second is not the page's and is left out of its
// figures), floor_idle_cpu_ms_per_s the floor window's; signin_cpu_ms,
// signin_wall_ms and signin_longest_event_ms, from the sign-in click to the
// stores list quiet; widgets and floor_widgets, the visible widgets of the
// window the step left and of its floor. The switches are taken there and
// back kSwitches times, the product opened kSwitches times; the first page
// once a program: run the program again for more samples.
//
// The program's settings, data and cache go to a fresh folder of this run.

#include "bench/bench_floors.h"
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
using bench_support::FloorWindow;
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

// The visible widgets of `top` and its children.
int visibleWidgets(QWidget* top) {
  int count = 0;
  for (QWidget* widget : top->findChildren<QWidget*>())
    if (widget->isVisible()) ++count;
  return count + 1;
}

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
  if (backOffice().window) {
    state.SkipWithError("the back office is open already");
    return;
  }
  double idle = 0;
  bench_support::StepTime signin;
  const bench_support::Step page{
      .run =
          [&idle, &signin] {
            signedIn(
                // A second on the form, as the merchant reads it: not the page's.
                [&idle] { bench_support::outsideTheStep([&idle] { idle = idleCpuOfASecond(); }); },
                [&signin](const std::function<void()>& press) { signin = bench_support::timePart(press); });
          },
      .undo = {},
      .done = {},
      .prepare = {},
      .timedByItsEvents = true};
  double floorIdle = 0;
  auto window = std::make_shared<std::unique_ptr<QLabel>>();
  const bench_support::Step floor{
      .run =
          [window] {
            *window = std::make_unique<QLabel>(QStringLiteral("Sign in"));
            (*window)->setAlignment(Qt::AlignCenter);
            (*window)->resize(1280, 800);
            (*window)->show();
            if (!QTest::qWaitForWindowExposed(window->get())) throw std::runtime_error("the floor window never showed");
          },
      .undo =
          [window, &floorIdle] {
            floorIdle = idleCpuOfASecond();
            window->reset();
          },
      .done = {},
      .prepare = {},
      .timedByItsEvents = true};
  bench_support::timeBesideFloor(state, page, floor, bench_support::Order::floorFirst);
  state.counters["idle_cpu_ms_per_s"] = idle;
  state.counters["floor_idle_cpu_ms_per_s"] = floorIdle;
  state.counters["signin_cpu_ms"] = signin.cpuMs;
  state.counters["signin_wall_ms"] = signin.ms;
  state.counters["signin_longest_event_ms"] = signin.longestEventMs;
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

// The step of the profile menu's entry `entry(there)`, there and back in
// turns (there first), pressed until `reached(there)` holds and the loop is
// quiet; the menu's opening before it and a trailing animation after it are
// not timed. Counts the window's visible widgets into `widgets`.
bench_support::Step fromProfileMenu(const std::function<QString(bool there)>& entry,
                                    const std::function<bool(bool there)>& reached, int& widgets) {
  auto there = std::make_shared<bool>(false);
  return {.run = [entry, there] { clickOn(shown<QAbstractButton>(entry(*there))); },
          .undo =
              [&widgets] {
                widgets = visibleWidgets(backOffice().window.get());
                bench_support::passTime(std::chrono::milliseconds(200));
              },
          .done = [reached, there] { return reached(*there); },
          .prepare =
              [entry, there] {
                onProducts();
                *there = !*there;
                bench_support::closeAnnouncements();
                clickOn(shown(QStringLiteral("profileAvatar")));
                const QString name = entry(*there);
                waitFor([name] { return shown<QAbstractButton>(name) != nullptr; }, "the profile menu");
              },
          .timedByItsEvents = true};
}

// What the floor's widgets count: the program's screen when it was measured,
// 600 otherwise.
int floorWidgets(int measured) { return measured > 0 ? measured : 600; }

// The floor's step: `change(window, there)` on a floor window of `widgets()`
// widgets, there and back in turns, as one event; the window shown before
// it (`fromTheOtherSide`: with the change the other way made first, so that
// the timed one changes what it sets) and gone after it, untimed.
bench_support::Step onFloorWindow(const std::function<int()>& widgets,
                                  const std::function<void(FloorWindow&, bool there)>& change, int& shownWidgets,
                                  bool fromTheOtherSide) {
  auto floor = std::make_shared<std::unique_ptr<FloorWindow>>();
  auto there = std::make_shared<bool>(false);
  return {.run = [floor, there, change] { change(**floor, *there); },
          .undo =
              [floor, &shownWidgets] {
                shownWidgets = visibleWidgets(&(*floor)->window());
                floor->reset();
              },
          .done = {},
          .prepare =
              [floor, there, widgets, change, fromTheOtherSide] {
                *there = !*there;
                *floor = std::make_unique<FloorWindow>(widgets(), backOffice().window.get());
                if (fromTheOtherSide) change(**floor, !*there);
              }};
}

void reportWidgets(benchmark::State& state, int widgets, int floorWidgets) {
  state.counters["widgets"] = widgets;
  state.counters["floor_widgets"] = floorWidgets;
}

bool darkPalette() { return QApplication::palette().color(QPalette::Window).lightness() < 128; }

void BM_ThemeSwitch(benchmark::State& state) {
  BackOffice& office = backOffice();
  int floorShown = 0;
  const auto restyle = [](FloorWindow& floor, bool dark) {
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
  bench_support::timeBesideFloor(
      state,
      fromProfileMenu([](bool dark) { return dark ? QStringLiteral("theme_dark") : QStringLiteral("theme_light"); },
                      [](bool dark) { return darkPalette() == dark; }, office.screenWidgets),
      onFloorWindow([&office] { return floorWidgets(office.screenWidgets); }, restyle, floorShown, true));
  reportWidgets(state, office.screenWidgets, floorShown);
}
BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2 * kSwitches);

void BM_LanguageSwitch(benchmark::State& state) {
  BackOffice& office = backOffice();
  int floorShown = 0;
  const auto retranslate = [](FloorWindow& floor, bool arabic) {
    int i = 0;
    for (QWidget* widget : floor.window().findChildren<QWidget*>()) {
      if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(FloorWindow::text(i++, arabic));
      else if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(FloorWindow::text(i++, arabic));
      else if (auto* field = qobject_cast<QLineEdit*>(widget)) field->setPlaceholderText(FloorWindow::text(i++, arabic));
    }
    floor.window().setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
  };
  bench_support::timeBesideFloor(
      state,
      fromProfileMenu([](bool arabic) { return arabic ? QStringLiteral("language_ar") : QStringLiteral("language_en"); },
                      [](bool arabic) {
                        return QGuiApplication::layoutDirection() == (arabic ? Qt::RightToLeft : Qt::LeftToRight) &&
                               shown<QAbstractButton>(QStringLiteral("language_ar")) == nullptr;
                      },
                      office.screenWidgets),
      onFloorWindow([&office] { return floorWidgets(office.screenWidgets); }, retranslate, floorShown, true));
  reportWidgets(state, office.screenWidgets, floorShown);
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2 * kSwitches);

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
  BackOffice& office = backOffice();
  const bench_support::Step open{
      .run = pressFirstProduct,
      .undo =
          [&office] {
            office.editorWidgets = visibleWidgets(shown(QStringLiteral("productsCreateOrEditView")));
            clickOn(shown(QStringLiteral("productEditorBack")));
            waitFor([] { return listShown(QStringLiteral("productsList")) != nullptr; }, "the products again");
            bench_support::untilQuiet();
            bench_support::passTime(std::chrono::milliseconds(200));
          },
      .done = [] { return shown(QStringLiteral("productEditorForm")) != nullptr; },
      .prepare = [] { onProducts(); },
      .timedByItsEvents = true};
  const auto showPage = [&office](FloorWindow& floor, bool) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    for (int field = 0; field < std::max(floorWidgets(office.editorWidgets) / 2, 1); ++field)
      form->addRow(FloorWindow::text(field, false), new QLineEdit);
    floor.stack().addWidget(page);
    floor.stack().setCurrentWidget(page);
  };
  int floorShown = 0;
  bench_support::timeBesideFloor(state, open, onFloorWindow([] { return 3; }, showPage, floorShown, false));
  reportWidgets(state, office.editorWidgets, floorShown);
}
BENCHMARK(BM_OpenProduct)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kSwitches);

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
