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
// Each step is a benchmark of its own (BM_MerchantsDay/<step>), in the day's
// order, timed from the action until what it brings shows and the event
// loop is quiet, replies of the platform included (it works in its own
// process), beside its floor (bench_quiet.h's timeBesideFloor()): the
// requests the step sent, read from the platform's log and sent again
// straight, all at once, their replies read by the bare parse of the JSON
// library the client reads with, and, once they are in, a page of as many
// visible widgets as the step left shown, built and shown in a floor window
// (for the language, that page's texts set again and its direction turned).
// The floor waits for every reply, the screen only for what it shows: a
// step that shows before its pictures come in can be faster than its floor.
// With QUELVA_BENCH_SLOW_MS set, each step's requests are told too. A step
// and its floor may take ten minutes: at 50,000 orders the status change of
// 1,111 takes the double more than a minute and a half of requests.
// Each step starts where the step before it ends; a step taken again (a
// repetition) walks the day from the stores list up to it first, untimed.
// Beside the counters of timeBesideFloor(): requests, what the step sent;
// widgets, what it left shown. With QUELVA_BENCH_SLOW_MS set, the long
// events are told under their step's name (bench_quiet.h).
//
// The program's settings, data and cache go to a fresh folder of this run.

#include "bench/bench_floors.h"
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
#include "testing/fake_platform/http_message.h"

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
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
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
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// One step of the day: `act`, then the loop turned until `reached` holds
// and it is quiet.
struct DayStep {
  std::string name;
  std::function<void()> act;
  std::function<bool()> reached;
  // The step is the language's: its floor retranslates.
  bool language = false;
};

// Which day it is: the statuses and the language alternate.
int& dayNumber() {
  static int day = 1;
  return day;
}

const std::vector<DayStep>& daySteps() {
  static const std::vector<DayStep> steps = [] {
    std::vector<DayStep> day;
    day.push_back({// On the store's name, which the card takes in either direction.
                   "open_store",
                   [] { clickOn(shown(QStringLiteral("storeCard_sto_atlas01"))->findChild<QWidget*>(QStringLiteral("storeName"))); },
                   [] { return navigationEntry(QStringLiteral("orders")) != nullptr; }});
    day.push_back({"orders", [] { clickOn(navigationEntry(QStringLiteral("orders"))); },
                   [] { return ordersListed(kStoreOrders + kSampleOrders) && rowsShown(QStringLiteral("ordersList")) > 0; }});
    day.push_back({"search",
                   [] {
                     auto* search = shown<QLineEdit>(QStringLiteral("ordersSearch"));
                     clickOn(search);
                     typeKeys(search, QStringLiteral("atlas01_12"));
                   },
                   // The platform is asked once the typing pauses; its answer
                   // replaces the list.
                   [] { return ordersListed(kSearchedOrders) && ordersShown()->search == QStringLiteral("atlas01_12"); }});
    day.push_back({"select_all", [] { clickOn(shown<QCheckBox>(QStringLiteral("selectAll"))); },
                   [] {
                     auto* count = shown<QLabel>(QStringLiteral("ordersSelectedCount"));
                     return count && ordersShown()->selected.size() == kSearchedOrders &&
                            count->text().contains(QString::number(kSearchedOrders));
                   }});
    const auto status = [] { return dayNumber() % 2 == 1 ? quelva::OrderStatus::processing : quelva::OrderStatus::accepted; };
    day.push_back({"status_change",
                   [status] {
                     clickOn(shown(QStringLiteral("ordersMoreButton")));
                     waitFor([] { return shown<QMenu>(QStringLiteral("ordersMoreMenu")) != nullptr; }, "the more menu");
                     clickMenuEntry(shown<QMenu>(QStringLiteral("ordersMoreMenu")), QStringLiteral("ordersChangeStatus"));
                     waitFor([] { return shown<QMenu>(QStringLiteral("ordersChangeStatusMenu")) != nullptr; }, "the statuses");
                     clickMenuEntry(shown<QMenu>(QStringLiteral("ordersChangeStatusMenu")),
                                    QStringLiteral("ordersStatusTo_") + quelva::enumText(status()));
                     waitFor([] { return shown(QStringLiteral("ordersChangeStatusDialog")) != nullptr; }, "the question");
                     clickOn(shown(QStringLiteral("ordersChangeStatusDialog"))->findChild<QWidget*>(QStringLiteral("formSubmitButton")));
                   },
                   // Every order changed, the platform's echo of each shown.
                   [status] {
                     const ravureda::OrdersState* orders = ordersShown();
                     if (!orders || !orders->selected.isEmpty() || !orders->orders) return false;
                     return std::all_of(orders->orders->begin(), orders->orders->end(),
                                        [want = status()](const auto& order) { return order->status == want; });
                   }});
    const auto arabic = [] { return dayNumber() % 2 == 1; };
    day.push_back({"language",
                   [arabic] {
                     clickOn(shown(QStringLiteral("profileAvatar")));
                     const QString choice = arabic() ? QStringLiteral("language_ar") : QStringLiteral("language_en");
                     waitFor([choice] { return shown<QAbstractButton>(choice) != nullptr; }, "the languages");
                     clickOn(shown<QAbstractButton>(choice));
                   },
                   [arabic] {
                     return QGuiApplication::layoutDirection() == (arabic() ? Qt::RightToLeft : Qt::LeftToRight) &&
                            shown<QAbstractButton>(QStringLiteral("language_ar")) == nullptr;
                   },
                   true});
    day.push_back({"products", [] { clickOn(navigationEntry(QStringLiteral("products"))); },
                   [] { return shown(QStringLiteral("productsStatusTabBar")) != nullptr && rowsShown() > 0; }});
    // Back leads to the page before the store's screens: its overview.
    day.push_back({"back", [] { clickOn(shown(QStringLiteral("productsStatusBack"))); },
                   [] { return !shown(QStringLiteral("productsStatusTabBar")) && shown(QStringLiteral("overviewGreeting")); }});
    return day;
  }();
  return steps;
}

// `step` acted and waited for, untimed, as the walk to a later step takes it.
void walkThrough(const DayStep& step) {
  closeAnnouncements();
  try {
    step.act();
  } catch (const std::exception& error) {
    saveWindows(step.name.c_str());
    throw std::runtime_error(step.name + ": " + error.what());
  }
  waitFor(step.reached, step.name.c_str(), std::chrono::seconds(90));
  bench_support::untilQuiet();
  // What trails the step (late echoes, a fading notice) settles.
  passTime(std::chrono::milliseconds(300));
  bench_support::untilQuiet();
}

// The stores list, reached by the program's link to it (a new day).
void toStoresList() {
  ravureda::AppLinksService::instance().deliver(QUrl(QStringLiteral("quelva://app.quelva.dz/stores")));
  waitFor(
      [] {
        return !shown(QStringLiteral("overviewGreeting")) && !shown(QStringLiteral("storePlaceholder")) &&
               shown(QStringLiteral("storeCard_sto_atlas01"));
      },
      "the stores list again");
  bench_support::untilQuiet();
  ++dayNumber();
}

// The window where step `index` starts: where the step before it ended,
// unless it was taken already there (a repetition), or else the day walked
// from the stores list.
void startOf(std::size_t index) {
  const std::vector<DayStep>& steps = daySteps();
  const bool there = index == 0 ? shown(QStringLiteral("storeCard_sto_atlas01")) != nullptr && !steps[0].reached()
                                : steps[index - 1].reached() && !steps[index].reached();
  if (!there) {
    toStoresList();
    for (std::size_t i = 0; i < index; ++i) walkThrough(steps[i]);
  }
  closeAnnouncements();
  if (qEnvironmentVariableIsSet("QUELVA_BENCH_SLOW_MS")) std::fprintf(stderr, "step %s\n", steps[index].name.c_str());
}

// The platform's log read over HTTP from `from` on: its requests, and the
// log's length.
struct LoggedRequests {
  QList<fake_platform::Json> requests;
  qsizetype next = 0;
};

LoggedRequests loggedSince(QNetworkAccessManager& network, const QString& host, qsizetype from) {
  QNetworkReply* reply = network.get(QNetworkRequest(QUrl(host + QStringLiteral("/__requests?from=%1").arg(from))));
  waitFor([reply] { return reply->isFinished(); }, "the platform's log");
  const QByteArray body = reply->readAll();
  reply->deleteLater();
  const auto read = fake_platform::Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
  LoggedRequests logged;
  if (!read.is_object()) throw std::runtime_error("the platform's log did not read");
  logged.next = read.value("next", qsizetype(0));
  for (const auto& request : read.at("requests"))
    // Its own reads, and the realtime stream, are not the step's work.
    if (!QString::fromStdString(request.at("target").get<std::string>()).startsWith(QStringLiteral("/__")))
      logged.requests.append(request);
  return logged;
}

// The floor of a step: `requests` sent again at once (as many at a time as
// the network layer takes), each reply read by the bare parse, then a page
// of `widgets` visible widgets built and shown in `floor`'s stack, or (for
// the language) the floor window's texts set again and its direction turned.
class DayFloor {
 public:
  DayFloor(QNetworkAccessManager& network, const QString& host) : network_(network), host_(host) {}

  // The floor window shown, untimed: of the step's widgets for the
  // language, whose texts the step sets again; else of a few, the page
  // built by the step.
  void open(int widgets, bool language) {
    widgets_ = widgets;
    language_ = language;
    floor_ = std::make_unique<bench_support::FloorWindow>(language ? std::max(widgets, 3) : 3, backOffice().window);
  }

  void send(const QList<fake_platform::Json>& requests) {
    pending_ = static_cast<int>(requests.size());
    shown_ = false;
    for (const fake_platform::Json& logged : requests) {
      QNetworkRequest request(QUrl(host_ + QString::fromStdString(logged.at("target").get<std::string>())));
      for (const auto& header : logged.at("headers")) {
        const QByteArray name = QByteArray::fromStdString(header.at(0).get<std::string>());
        // The network layer writes these of its own.
        if (name.compare("host", Qt::CaseInsensitive) == 0 || name.compare("content-length", Qt::CaseInsensitive) == 0 ||
            name.compare("connection", Qt::CaseInsensitive) == 0)
          continue;
        request.setRawHeader(name, QByteArray::fromStdString(header.at(1).get<std::string>()));
      }
      const QByteArray body = QByteArray::fromBase64(QByteArray::fromStdString(logged.at("body").get<std::string>()));
      QNetworkReply* reply =
          network_.sendCustomRequest(request, QByteArray::fromStdString(logged.at("method").get<std::string>()), body);
      QObject::connect(reply, &QNetworkReply::finished, &context_, [this, reply] {
        const QByteArray read = reply->readAll();
        reply->deleteLater();
        parsed_ += fake_platform::Json::parse(read.constBegin(), read.constEnd(), nullptr, false).is_discarded() ? 0 : 1;
        if (--pending_ == 0) showPage();
      });
    }
    if (pending_ == 0) showPage();
  }
  [[nodiscard]] bool done() const { return shown_; }
  void close() { floor_.reset(); }

 private:
  void showPage() {
    if (language_) {
      arabic_ = !arabic_;
      int i = 0;
      for (QWidget* widget : floor_->window().findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(bench_support::FloorWindow::text(i++, arabic_));
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
          field->setPlaceholderText(bench_support::FloorWindow::text(i++, arabic_));
      }
      floor_->window().setLayoutDirection(arabic_ ? Qt::RightToLeft : Qt::LeftToRight);
    } else {
      auto* page = new QWidget;
      auto* form = new QGridLayout(page);
      for (int i = 0; i < std::max(widgets_ - 3, 1); ++i)
        form->addWidget(new QLabel(bench_support::FloorWindow::text(i, false)), i / 12, i % 12);
      floor_->stack().addWidget(page);
      floor_->stack().setCurrentWidget(page);
    }
    shown_ = true;
  }

  QNetworkAccessManager& network_;
  QString host_;
  QObject context_;
  std::unique_ptr<bench_support::FloorWindow> floor_;
  int pending_ = 0;
  int parsed_ = 0;
  int widgets_ = 0;
  bool language_ = false;
  bool arabic_ = false;
  bool shown_ = false;
};

// The visible widgets of the program's window.
int visibleWidgets() {
  int count = 1;
  for (QWidget* widget : backOffice().window->findChildren<QWidget*>())
    if (widget->isVisible()) ++count;
  return count;
}

void BM_MerchantsDay(benchmark::State& state, std::size_t index) {
  BackOffice& office = backOffice();
  try {
    if (office.window == nullptr) openAndSignIn(office);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  const DayStep& step = daySteps()[index];
  QNetworkAccessManager network;
  const QString host = office.platform->host();
  auto from = std::make_shared<qsizetype>(0);
  auto sent = std::make_shared<QList<fake_platform::Json>>();
  int widgets = 0;
  std::string failure;
  const bench_support::Step onScreen{
      .run =
          [&step] {
            try {
              step.act();
            } catch (const std::exception& error) {
              saveWindows(step.name.c_str());
              throw std::runtime_error(step.name + ": " + error.what());
            }
          },
      .undo =
          [&network, host, from, sent, &widgets] {
            // What trails the step (late echoes, a fading notice) is not its
            // time, nor are its requests the floor's.
            passTime(std::chrono::milliseconds(300));
            widgets = visibleWidgets();
            *sent = loggedSince(network, host, *from).requests;
            if (qEnvironmentVariableIsSet("QUELVA_BENCH_SLOW_MS"))
              for (const fake_platform::Json& request : *sent)
                std::fprintf(stderr, "request %s %s\n", request.at("method").get<std::string>().c_str(),
                             request.at("target").get<std::string>().c_str());
          },
      .done = step.reached,
      .prepare =
          [index, &network, host, from, &failure] {
            try {
              startOf(index);
            } catch (const std::exception& error) {
              failure = error.what();
            }
            *from = loggedSince(network, host, std::numeric_limits<qsizetype>::max()).next;
          },
      .timedByItsEvents = true,
      .limit = std::chrono::minutes(10)};
  DayFloor floor(network, host);
  const bench_support::Step beside{.run = [&floor, sent] { floor.send(*sent); },
                                   .undo = [&floor] { floor.close(); },
                                   .done = [&floor] { return floor.done(); },
                                   .prepare = [&floor, &widgets, &step] { floor.open(widgets, step.language); },
                                   .timedByItsEvents = false,
                                   .limit = std::chrono::minutes(10)};
  try {
    bench_support::timeBesideFloor(state, onScreen, beside);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  state.counters["requests"] = static_cast<double>(sent->size());
  state.counters["widgets"] = widgets;
}

void registerTheDay() {
  for (std::size_t index = 0; index < daySteps().size(); ++index)
    benchmark::RegisterBenchmark(("BM_MerchantsDay/" + daySteps()[index].name).c_str(),
                                 [index](benchmark::State& state) { BM_MerchantsDay(state, index); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
  return bench_support::runProgramWindow(
      argc, argv, "app_merchant_day_bench",
      [](ravureda::PluginRegistry& plugins) {
        backOffice().plugins = &plugins;
        registerTheDay();
      },
      [] {
        delete backOffice().window;
        delete backOffice().platform;
      });
}
