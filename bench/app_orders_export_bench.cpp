// An export of every order of a busy store: 10,000 orders turned into the
// file's bytes must stay under 200 ms (the pages' download aside), so that
// the dialog does not freeze the window once the last page is in. Timed on
// the export dialog itself, from the press of its button until the file is
// handed over and the event loop is quiet, beside a floor (see exportPass).
#include "bench/bench_quiet.h"
#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/orders/export/export_orders_dialog.h"
#include "quelva_ravureda/src/orders/export/order_export_format.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

namespace {

ravureda::OrderList exportBenchOrders() {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/orders.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const quelva::Json samples = quelva::Json::parse(file.readAll());
  ravureda::OrderList orders;
  const int count = bench_support::quickSize(10'000, 500);
  orders.reserve(count);
  for (int i = 0; orders.size() < count; ++i) {
    quelva::Json json = samples.at(i % samples.size());
    json.set(QStringLiteral("id"), QStringLiteral("ord_export_%1").arg(i, 5, 10, QLatin1Char('0')));
    orders.append(ravureda::shareOrder(quelva::Order::fromJson(json)));
  }
  return orders;
}

// Where the exported file goes: handed back at once, as a save dialog
// answered without a pause.
class ExportBenchShare final : public ravureda::FileShareService {
 public:
  QCoro::Task<std::optional<QString>> share(ravureda::SharedFile file) override {
    ++shared;
    co_return std::optional<QString>(file.path);
  }
  void openContainingFolder(const QString&) override {}
  int shared = 0;
};

// The export dialog over the screen's 10,000 shown orders, "Shown orders"
// and the format chosen, its export button pressed, until the file is
// written and handed over and the event loop is quiet. A new dialog for
// each step, made untimed. The floor beside it, in the same iterations: a
// plain button whose press joins the same orders' fields into lines and
// writes them to a file of the same folder.
void exportPass(benchmark::State& state, ravureda::ExportFormat format) {
  const ravureda::OrderList orders = exportBenchOrders();
  if (orders.isEmpty()) {
    state.SkipWithError("sample orders not found");
    return;
  }
  QTemporaryDir folder;
  ExportBenchShare share;
  QWidget window;
  window.resize(1280, 800);
  window.show();
  QPointer<ravureda::ExportOrdersDialog> dialog;
  qsizetype exported = 0;
  const auto open = [&] {
    ravureda::ExportOrdersParams params;
    params.visible = orders;
    params.storeId = QStringLiteral("sto_atlas01");
    params.share = &share;
    params.temporaryRoot = folder.path();
    dialog = new ravureda::ExportOrdersDialog(&window, std::move(params));
    QObject::connect(dialog, &ravureda::ExportOrdersDialog::exported, &window, [&exported](qsizetype count) { exported = count; });
    dialog->setScope(ravureda::ExportScope::current);
    dialog->setFormat(format);
    dialog->show();
    bench_support::untilQuiet();
  };
  open();
  QWidget floorWindow;
  auto* floorButton = new QPushButton(QStringLiteral("Export"), &floorWindow);
  QObject::connect(floorButton, &QPushButton::clicked, &floorWindow, [&] {
    QStringList lines;
    lines.reserve(orders.size());
    for (const ravureda::OrderRef& order : orders)
      lines.append(QStringList{order->id, order->customerName.value_or(QString()), order->customerPhone.value_or(QString())}
                       .join(QLatin1Char(',')));
    QFile file(folder.filePath(QStringLiteral("floor.csv")));
    if (file.open(QIODevice::WriteOnly)) file.write(lines.join(QLatin1Char('\n')).toUtf8());
  });
  floorWindow.resize(1280, 800);
  floorWindow.show();
  bench_support::untilQuiet();
  const int before = share.shared;
  bench_support::timeBesideFloor(state,
                                 {[&] { QTest::mouseClick(dialog->exportButton(), Qt::LeftButton); },
                                  [&] {
                                    delete dialog.data();
                                    open();
                                  },
                                  [&] { return share.shared > before && exported > 0; }},
                                 {[&] { QTest::mouseClick(floorButton, Qt::LeftButton); }, {}, {}});
  state.SetItemsProcessed(state.iterations() * orders.size());
  state.counters["exported"] = double(exported);
}
void BM_OrdersExportCsv10000(benchmark::State& state) { exportPass(state, ravureda::ExportFormat::csv); }
void BM_OrdersExportJson10000(benchmark::State& state) { exportPass(state, ravureda::ExportFormat::json); }

BENCHMARK(BM_OrdersExportCsv10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdersExportJson10000)->Unit(benchmark::kMillisecond);

}  // namespace
