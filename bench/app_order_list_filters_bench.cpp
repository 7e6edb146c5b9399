// The orders search on the screen of a store of 10,000 orders
// (bench_orders_screen.h): the search field focused (the screen prepares
// its search texts while idle), a text typed, and the last key pressed and
// timed until the list shows the kept orders and the event loop is quiet;
// it must stay well inside one frame (16 ms). The platform's answer to the
// search, once the typing pauses, comes after the step, untimed. Three
// keys: one that leaves no order ("zzq" then "x": every field of every
// order read), one that keeps most ("a", most orders stopping at an early
// field) and an Arabic one over the pending orders ("ب" then "ن", the
// status filter chosen before).
//
// The floor beside each: a bare QLineEdit into
// QSortFilterProxyModel::setFilterFixedString (without case) over a
// QStringListModel of the same orders' twelve searched fields, one line an
// order, shown in a QListView of the screen's size, the same keys typed.

#include "bench/bench_orders_screen.h"
#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

using namespace ravureda;

const int kSearchOrders = bench_support::quickSize(10'000, 200);

// The fields the screen's search reads.
constexpr const char* kSearchedFields[] = {"customerName",    "id",           "customerPhone", "customerEmail",
                                           "customerIp",      "customerNote", "internalNote",  "shippingNote",
                                           "shippingAddress", "shippingCity", "shippingState", "shippingCountry"};

// The floor's lines: the store's orders (of `status`, if given) as the
// double holds them.
QStringList floorLines(const std::optional<std::string>& status) {
  QStringList lines;
  const std::string store = bench_support::kOrdersBenchStore.toStdString();
  for (const fake_platform::Json& order : bench_support::benchPlatform().collection(QStringLiteral("orders"))) {
    if (!order.is_object() || order.value("storeId", std::string()) != store) continue;
    if (status && order.value("status", std::string()) != *status) continue;
    QString line;
    for (const char* field : kSearchedFields) {
      const auto value = order.find(field);
      if (value != order.end() && value->is_string())
        line += QString::fromStdString(value->get<std::string>()) + QChar(0x1F);
    }
    lines.append(line);
  }
  return lines;
}

struct FloorSearch {
  QWidget window;
  QLineEdit* field = new QLineEdit;
  QListView* list = new QListView;
  QStringListModel rows;
  QSortFilterProxyModel kept;

  explicit FloorSearch(const QStringList& lines) {
    auto* column = new QVBoxLayout(&window);
    column->addWidget(field);
    column->addWidget(list);
    rows.setStringList(lines);
    kept.setSourceModel(&rows);
    kept.setFilterCaseSensitivity(Qt::CaseInsensitive);
    list->setModel(&kept);
    QObject::connect(field, &QLineEdit::textChanged, &kept, &QSortFilterProxyModel::setFilterFixedString);
    window.resize(1280, 800);
    window.show();
    field->setFocus();
    bench_support::untilQuiet();
  }
};

// The keys of `text` pressed and released on `field`, each carrying its
// character, as a keyboard of any layout sends them (the toolkit's test
// keys know Latin letters only).
void typeKeys(QWidget* field, const QString& text) {
  for (const QChar character : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QCoreApplication::sendEvent(field, &release);
  }
}

// The screen once for the program: the store's orders load once.
bench_support::OrdersBenchScreen& ordersScreen() {
  static auto* screen = new bench_support::OrdersBenchScreen(kSearchOrders);
  return *screen;
}

void searchKey(benchmark::State& state, const QString& typed, const QString& key, bool pending) {
  bench_support::OrdersBenchScreen& screen = ordersScreen();
  const OrderListFilters before = screen.bloc.state().filters;
  OrderListFilters filters = before;
  filters.q.reset();
  if (pending) filters.status = quelva::OrderStatus::pending;
  screen.bloc.add(orders_event::SetFilters{filters});
  screen.settle();
  screen.search->setFocus();
  bench_support::untilQuiet(100'000);
  FloorSearch floor(floorLines(pending ? std::optional<std::string>("pending") : std::nullopt));

  const auto typeBefore = [&](QLineEdit* field) {
    field->setText(typed);
    bench_support::untilQuiet();
  };
  typeBefore(screen.search);
  typeBefore(floor.field);
  qsizetype shown = 0;
  bench_support::timeBesideFloor(
      state,
      {[&] { typeKeys(screen.search, key); },
       [&] {
         shown = screen.bloc.state().visible ? screen.bloc.state().visible->size() : 0;
         screen.search->clear();
         screen.settle();
         typeBefore(screen.search);
       },
       {}},
      {[&] { typeKeys(floor.field, key); }, [&] { typeBefore(floor.field); }, {}});
  screen.search->clear();
  screen.bloc.add(orders_event::SetFilters{before});
  screen.settle();
  state.counters["rows"] = static_cast<double>(shown);
  state.counters["floor_rows"] = floor.kept.rowCount();
}

// A text no order holds: every field of every order is searched.
void BM_OrderSearchNoMatch(benchmark::State& state) {
  searchKey(state, QStringLiteral("zzq"), QStringLiteral("x"), false);
}
// A common fragment: most orders stop at an early field.
void BM_OrderSearchCommon(benchmark::State& state) { searchKey(state, QString(), QStringLiteral("a"), false); }
void BM_OrderSearchArabicWithStatus(benchmark::State& state) {
  searchKey(state, QStringLiteral("ب"), QStringLiteral("ن"), true);
}

const int kSearchSteps = bench_support::quickSize(10, 1);

BENCHMARK(BM_OrderSearchNoMatch)->Unit(benchmark::kMillisecond)->Iterations(kSearchSteps);
BENCHMARK(BM_OrderSearchCommon)->Unit(benchmark::kMillisecond)->Iterations(kSearchSteps);
BENCHMARK(BM_OrderSearchArabicWithStatus)->Unit(benchmark::kMillisecond)->Iterations(kSearchSteps);

}  // namespace
