// A merchant's day at a big store, in the program's own window: the sample
// platform runs in a process of its own (fake_platform with 50,000 orders
// generated for sto_atlas01 and list replies that hold a whole store, as the
// orders screen reads it), and this program builds the back office as the
// shipped program does (its main window, its plugins, appMain) and signs in
// with the sample account once. Each day then walks, with the mouse and the
// keyboard on the window at the controls' places:
//
//   open_store     the store's card in the stores list, until its navigation shows
//   orders         the navigation's orders entry, until the whole store is listed
//   search         "atlas01_12" typed key by key into the orders search (1,111
//                  orders hold it in their id), until the platform's answer is shown
//   select_all     the filter bar's select-all box, until the bar counts them
//   status_change  more, change status, a status, the dialog's button: every
//                  selected order changed, until the selection is gone and the
//                  platform's echoes are shown
//   language       the profile menu's language (Arabic, then English the next day)
//   products       the navigation's products entry, until its rows show
//   back           the products screen's back button, until the store's overview
//                  shows (the page before); the next day starts from the stores
//                  list, which the program's link to it brings back
//
// Each step is timed from the action until what it brings shows and the
// event loop is quiet; "<step>_ms" is that wall time (replies of the platform
// included, which works in its own process) and "<step>_longest_ms" the
// longest single event handled on the way: what held the window. Every event
// is timed whole, as in the other benchmarks' application (with
// QUELVA_BENCH_SLOW_MS set, the long ones are told under their step's name,
// bench_quiet.h). A day takes half
// a minute. The days follow one another in one run of the program (one a
// repetition), each starting from the stores list the day before left.
//
// The program's settings, data and cache go to a fresh folder of this run.

#include "bench/bench_platform_process.h"
#include "bench/bench_quiet.h"
#include "host/application_rules.h"
#include "host/main_window.h"
#include "quelva/core/enum.h"
#include "quelva_ravureda/src/app/app_main.h"
#include "quelva_ravureda/src/app/plugin_registry.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/views/orders_page.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <time.h>

namespace {

using bench_support::clickOn;
using bench_support::closeAnnouncements;
using bench_support::navigationEntry;
using bench_support::passTime;
using bench_support::PlatformProcess;
using bench_support::saveWindows;
using bench_support::shown;
using bench_support::typeKeys;
using bench_support::waitFor;

// 2,000 in CI's quick run (bench_quiet.h).
const int kStoreOrders = bench_support::quickSize(50000, 2000);
// The store's sample orders besides the generated ones.
constexpr int kSampleOrders = 80;
// Generated orders whose id holds "atlas01_12": 12, 120-129, 1200-1299 and
// 12000-12999 (of 2,000: the first three).
const int kSearchedOrders = kStoreOrders >= 13000 ? 1111 : 111;

// The entry of an open menu named `name`, clicked at its place.
void clickMenuEntry(QMenu* menu, const QString& name) {
  if (menu == nullptr) throw std::runtime_error("no menu shows");
  for (QAction* action : menu->actions())
    if (action->objectName() == name) {
      clickOn(menu, menu->actionGeometry(action).center());
      return;
    }
  throw std::runtime_error("the menu has no entry " + name.toStdString());
}

// The visible item view with the most rows in the window, which is the
// screen's list; 0 when none shows.
int rowsShown(const QString& name = {}) {
  int most = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (QAbstractItemView* list : top->findChildren<QAbstractItemView*>())
      if (list->isVisible() && list->model() && (name.isEmpty() || list->objectName() == name))
        most = std::max(most, list->model()->rowCount());
  }
  return most;
}

// The holder of the orders screen on show, whose state the steps read to
// know that what they brought is there; null while none shows.
const ravureda::OrdersState* ordersShown() {
  auto* page = shown<ravureda::OrdersPage>(QString());
  return page ? &page->bloc().state() : nullptr;
}

// The orders screen shows a list the platform answered, of `count` orders.
bool ordersListed(qsizetype count) {
  const ravureda::OrdersState* orders = ordersShown();
  return orders && orders->status == ravureda::FetchStatus::loaded && orders->orders && orders->orders->size() == count;
}


// The window as the program opens it, signed in, showing the stores list.
struct BackOffice {
  ravureda::PluginRegistry* plugins = nullptr;
  PlatformProcess* platform = nullptr;
  host::MainWindow* window = nullptr;
};

BackOffice& backOffice() {
  static BackOffice office;
  return office;
}

void openAndSignIn(BackOffice& office) {
  office.platform = new PlatformProcess({QStringLiteral("--generate-orders"), QStringLiteral("sto_atlas01:%1").arg(kStoreOrders),
                                         QStringLiteral("--page-size"), QString::number(kStoreOrders + 1000),
                                         QStringLiteral("--ai-runs"), QStringLiteral("hold")});
  office.window = new host::MainWindow;
  bench_support::signInToStores(*office.window, *office.plugins, office.platform->host());
  // The announcement of the platform's configuration comes over it.
  waitFor([] { return shown(QStringLiteral("popupCloseButton")) != nullptr; }, "the announcement",
          std::chrono::seconds(20));
  closeAnnouncements();
}

// One step of the day: `act`, then the loop turned until `reached` holds and
// it is quiet; its wall time and its longest event go to the counters.
class DaySteps {
 public:
  explicit DaySteps(benchmark::State& state) : state_(state) {}

  void step(const std::string& name, const std::function<void()>& act, const std::function<bool()>& reached) {
    closeAnnouncements();
    if (qEnvironmentVariableIsSet("QUELVA_BENCH_SLOW_MS")) std::fprintf(stderr, "step %s\n", name.c_str());
    bench_support::LongestEvent::reset();
    QElapsedTimer clock;
    clock.start();
    try {
      act();
    } catch (const std::exception& error) {
      saveWindows(name.c_str());
      throw std::runtime_error(name + ": " + error.what());
    }
    waitFor(reached, name.c_str(), std::chrono::seconds(90));
    bench_support::untilQuiet();
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // What trails the step (late echoes, a fading notice) counts in its
    // longest event, not in its time.
    passTime(std::chrono::milliseconds(300));
    bench_support::untilQuiet();
    state_.counters[name + "_ms"] = wall;
    state_.counters[name + "_longest_ms"] = bench_support::LongestEvent::milliseconds();
  }

 private:
  benchmark::State& state_;
};

void walkOneDay(benchmark::State& state, int day);

void BM_MerchantsDay(benchmark::State& state) {
  BackOffice& office = backOffice();
  if (office.window == nullptr) {
    try {
      openAndSignIn(office);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
  static int day = 0;
  for (auto _ : state) {
    ++day;
    try {
      walkOneDay(state, day);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
}

void walkOneDay(benchmark::State& state, int day) {
  {
    DaySteps steps(state);
    steps.step(
        // On the store's name, which the card takes in either direction.
        "open_store",
        [] { clickOn(shown(QStringLiteral("storeCard_sto_atlas01"))->findChild<QWidget*>(QStringLiteral("storeName"))); },
        [] { return navigationEntry(QStringLiteral("orders")) != nullptr; });
    steps.step(
        "orders", [] { clickOn(navigationEntry(QStringLiteral("orders"))); },
        [] { return ordersListed(kStoreOrders + kSampleOrders) && rowsShown(QStringLiteral("ordersList")) > 0; });
    steps.step(
        "search",
        [] {
          auto* search = shown<QLineEdit>(QStringLiteral("ordersSearch"));
          clickOn(search);
          typeKeys(search, QStringLiteral("atlas01_12"));
        },
        // The platform is asked once the typing pauses; its answer replaces
        // the list.
        [] { return ordersListed(kSearchedOrders) && ordersShown()->search == QStringLiteral("atlas01_12"); });
    steps.step(
        "select_all", [] { clickOn(shown<QCheckBox>(QStringLiteral("selectAll"))); },
        [] {
          auto* count = shown<QLabel>(QStringLiteral("ordersSelectedCount"));
          return count && ordersShown()->selected.size() == kSearchedOrders &&
                 count->text().contains(QString::number(kSearchedOrders));
        });
    const auto status = day % 2 == 1 ? quelva::OrderStatus::processing : quelva::OrderStatus::accepted;
    steps.step(
        "status_change",
        [status] {
          clickOn(shown(QStringLiteral("ordersMoreButton")));
          waitFor([] { return shown<QMenu>(QStringLiteral("ordersMoreMenu")) != nullptr; }, "the more menu");
          clickMenuEntry(shown<QMenu>(QStringLiteral("ordersMoreMenu")), QStringLiteral("ordersChangeStatus"));
          waitFor([] { return shown<QMenu>(QStringLiteral("ordersChangeStatusMenu")) != nullptr; }, "the statuses");
          clickMenuEntry(shown<QMenu>(QStringLiteral("ordersChangeStatusMenu")),
                         QStringLiteral("ordersStatusTo_") + quelva::enumText(status));
          waitFor([] { return shown(QStringLiteral("ordersChangeStatusDialog")) != nullptr; }, "the question");
          clickOn(shown(QStringLiteral("ordersChangeStatusDialog"))->findChild<QWidget*>(QStringLiteral("formSubmitButton")));
        },
        // Every order changed, the platform's echo of each shown.
        [status] {
          const ravureda::OrdersState* orders = ordersShown();
          if (!orders || !orders->selected.isEmpty() || !orders->orders) return false;
          return std::all_of(orders->orders->begin(), orders->orders->end(),
                             [status](const auto& order) { return order->status == status; });
        });
    const bool arabic = day % 2 == 1;
    steps.step(
        "language",
        [arabic] {
          clickOn(shown(QStringLiteral("profileAvatar")));
          const QString choice = arabic ? QStringLiteral("language_ar") : QStringLiteral("language_en");
          waitFor([choice] { return shown<QAbstractButton>(choice) != nullptr; }, "the languages");
          clickOn(shown<QAbstractButton>(choice));
        },
        [arabic] {
          return QGuiApplication::layoutDirection() == (arabic ? Qt::RightToLeft : Qt::LeftToRight) &&
                 shown<QAbstractButton>(QStringLiteral("language_ar")) == nullptr;
        });
    steps.step(
        "products", [] { clickOn(navigationEntry(QStringLiteral("products"))); },
        [] { return shown(QStringLiteral("productsStatusTabBar")) != nullptr && rowsShown() > 0; });
    // Back leads to the page before the store's screens: its overview.
    steps.step(
        "back", [] { clickOn(shown(QStringLiteral("productsStatusBack"))); },
        [] { return !shown(QStringLiteral("productsStatusTabBar")) && shown(QStringLiteral("overviewGreeting")); });
  }
  // The next day starts from the stores list, reached by the program's link
  // to it (outside the day's steps).
  ravureda::AppLinksService::instance().deliver(QUrl(QStringLiteral("quelva://app.quelva.dz/stores")));
  waitFor(
      [] {
        return !shown(QStringLiteral("overviewGreeting")) && !shown(QStringLiteral("storePlaceholder")) &&
               shown(QStringLiteral("storeCard_sto_atlas01"));
      },
      "the stores list again");
  bench_support::untilQuiet();
}
BENCHMARK(BM_MerchantsDay)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace

int main(int argc, char** argv) {
  return bench_support::runProgramWindow(
      argc, argv, "app_merchant_day_bench", [](ravureda::PluginRegistry& plugins) { backOffice().plugins = &plugins; },
      [] {
        delete backOffice().window;
        delete backOffice().platform;
      });
}
