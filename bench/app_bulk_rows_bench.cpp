// A carrier's bulk reply reaches the bulk-send dialog at once for the whole
// selection: 1,000 rows change together, the summary and error lines are
// drawn again and the painted list repaints. That must stay inside one frame
// (16 ms). Measured from the holder applying the reply to the event loop
// being quiet again, the list shown as in the dialog (in a scrolled column
// 500 pixels wide); the reply itself is prepared beforehand, so the network
// is not measured. The floor beside it is Qt's own list over a standard
// item model, its 1,000 texts changed and repainted.
#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QListView>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int kBulkBenchRows = 1000;

QList<ravureda::DispatchBulkRow> benchRows() {
  QList<ravureda::DispatchBulkRow> rows;
  for (int i = 0; i < kBulkBenchRows; ++i) {
    ravureda::DispatchBulkRow row;
    quelva::Order order;
    order.id = QStringLiteral("ord_%1").arg(i, 5, 10, QLatin1Char('0'));
    order.customerName = QStringLiteral("Customer %1").arg(i);
    order.total = quelva::Number(1500 + i);
    row.order = std::make_shared<const quelva::Order>(std::move(order));
    row.address = ravureda::DispatchBulkAddress{QStringLiteral("Alger"), QStringLiteral("Bab Ezzouar"), i % 3 == 0};
    rows.append(row);
  }
  return rows;
}

QList<quelva::Order> benchOrders() {
  QList<quelva::Order> orders;
  for (const ravureda::DispatchBulkRow& row : benchRows()) orders.append(*row.order);
  return orders;
}

// The bulk send of a carrier whose reply is already there: every other row
// created, the rest refused with a field message.
class BenchBulkSession final : public ravureda::CarrierBulkSend {
 public:
  BenchBulkSession()
      : CarrierBulkSend(benchOrders(), quelva::Store{}, QStringLiteral("BenchBulkSend"), quelva::qv().client()) {
    for (int i = 0; i < kBulkBenchRows; ++i) {
      quelva::JsonObject entry;
      entry.set(QStringLiteral("reference"), QStringLiteral("ord_%1").arg(i, 5, 10, QLatin1Char('0')));
      if (i % 2 == 0) {
        entry.set(QStringLiteral("tracking"), QStringLiteral("YAL-%1").arg(i));
        reply_.created.append(entry);
      } else {
        entry.set(QStringLiteral("message"), QStringLiteral("Invalid contact phone\ncontact_phone: The phone is required."));
        reply_.failed.append(entry);
      }
    }
  }
  [[nodiscard]] QString statusMessage(const ravureda::CarrierBulkRow& row) const override {
    return row.trackingNumber ? QStringLiteral("Sent - ") + *row.trackingNumber : row.errorMessage.value_or(QString());
  }

 private:
  [[nodiscard]] bool checksRows() const override { return false; }
  [[nodiscard]] ravureda::DispatchBulkAddress addressOf(int row) const override {
    return {QStringLiteral("Alger"), QStringLiteral("Bab Ezzouar"), row % 3 == 0};
  }
  QCoro::Task<quelva::DeliveryBulkSendApiResult> sendMany(QList<int>) override {
    quelva::DeliveryBulkSendApiResult ready = reply_;
    co_return ready;
  }
  QCoro::Task<std::optional<QString>> sendOne(int) override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> recordOne(int, quelva::UnrecordedParcel) override { co_return std::nullopt; }
  [[nodiscard]] QString skippedText(const quelva::JsonObject&) const override { return {}; }
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kYalidine); }
  [[nodiscard]] QString noReplyText() const override { return QStringLiteral("Order not found in response"); }
  [[nodiscard]] ravureda::CarrierFailureRules failureRules(FailureOf) const override { return {}; }
  [[nodiscard]] ravureda::CarrierBulkSummaryWords summaryWords() const override {
    return ravureda::carrierBulkSelectionWords(
        [](const QString& rows) { return QStringLiteral("Sent ") + rows; },
        [](const QString& sent, const QString& failed, const QString&) {
          return QStringLiteral("Sent %1 orders, %2 orders failed").arg(sent, failed);
        });
  }

  quelva::DeliveryBulkSendApiResult reply_;
};

// The dialog's body over `Session`, shown as in the dialog.
template <typename Session>
struct BulkBenchScreen {
  BulkBenchScreen() {
    view = new ravureda::DispatchBulkView(session, [] { return QStringLiteral("Forced"); });
    area.setWidgetResizable(true);
    area.setWidget(view);
    area.resize(500, 800);
    area.show();
    QApplication::processEvents();
  }
  Session session;
  QScrollArea area;
  ravureda::DispatchBulkView* view;
};

// From the run to the event loop being quiet again, the list repainted.
template <typename Session>
void runBulkBench(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_unique<BulkBenchScreen<Session>>();
    state.ResumeTiming();
    const ravureda::DispatchBulkNotice notice = QCoro::waitFor(screen->session.sendOrders());
    benchmark::DoNotOptimize(notice);
    screen->area.viewport()->repaint();
    QApplication::processEvents();
    state.PauseTiming();
    screen.reset();
    state.ResumeTiming();
  }
}

void BM_BulkRowsApplySendManyResult(benchmark::State& state) { runBulkBench<BenchBulkSession>(state); }
BENCHMARK(BM_BulkRowsApplySendManyResult)->Unit(benchmark::kMillisecond);

// Ecomanager's reply for the same 1,000 rows, as the platform sends it:
// every other order under "successes", the rest under "failures" with a
// field message. Matched to the rows by "orderId" through an index, so the
// cost stays linear in the rows. The packages and the body are built as in
// the dialog; only the request itself is left out.
QList<quelva::Order> ecomanagerBenchOrders() { return benchOrders(); }

class EcomanagerBenchSession final : public ravureda::EcomanagerBulkSession {
 public:
  EcomanagerBenchSession() : EcomanagerBulkSession(ecomanagerBenchOrders(), quelva::Store{}, quelva::qv().client()) {
    quelva::Json successes = quelva::Json::array();
    quelva::Json failures = quelva::Json::array();
    for (int i = 0; i < kBulkBenchRows; ++i) {
      const QString id = QStringLiteral("ord_%1").arg(i, 5, 10, QLatin1Char('0'));
      quelva::Json entry = quelva::Json::object();
      entry.set(QStringLiteral("orderId"), id);
      if (i % 2 == 0) {
        successes.append(entry);
        continue;
      }
      entry.set(QStringLiteral("message"), QStringLiteral("The given data was invalid."));
      quelva::Json errors = quelva::Json::object();
      quelva::Json messages = quelva::Json::array();
      messages.append(QStringLiteral("The telephone field is required."));
      errors.set(QStringLiteral("orders.%1.payload.telephone").arg(i), messages);
      entry.set(QStringLiteral("validationErrors"), errors);
      failures.append(entry);
    }
    quelva::Json results = quelva::Json::object();
    results.set(QStringLiteral("successes"), successes);
    results.set(QStringLiteral("failures"), failures);
    reply_ = quelva::Json::object();
    reply_.set(QStringLiteral("results"), results);
  }

 protected:
  // The reply reaches the session as the client's parsed value; each
  // session (one per run) hands its prepared reply over once.
  QCoro::Task<quelva::Json> post(quelva::Json, QStringList) override {
    quelva::Json ready = std::move(reply_);
    co_return ready;
  }

 private:
  quelva::Json reply_;
};

void BM_BulkRowsApplyEcomanagerReply(benchmark::State& state) { runBulkBench<EcomanagerBenchSession>(state); }
BENCHMARK(BM_BulkRowsApplyEcomanagerReply)->Unit(benchmark::kMillisecond);

// The Ecotrack, ZR Express and Maystro dialogs: 2,000 rows through one
// run, the reply ready at once (its copy is counted) (every other row created with its tracking,
// the rest refused with two field messages), the counts, the bar and the
// painted list drawn again, as in the dialog.
constexpr int kCarrierBulkBenchRows = 2000;

QString carrierBulkBenchId(int i) { return QStringLiteral("ord_%1").arg(i, 5, 10, QLatin1Char('0')); }

class CarrierBulkBenchSend final : public ravureda::CarrierBulkSend {
 public:
  CarrierBulkBenchSend()
      : CarrierBulkSend(carrierBulkBenchOrders(), quelva::Store{}, QStringLiteral("BenchBulkSend"),
                        quelva::qv().client()) {
    for (int i = 0; i < kCarrierBulkBenchRows; ++i) {
      quelva::JsonObject entry;
      entry.set(QStringLiteral("reference"), carrierBulkBenchId(i));
      if (i % 2 == 0) {
        entry.set(QStringLiteral("tracking"), QStringLiteral("ECO-%1").arg(i));
        reply_.created.append(entry);
        continue;
      }
      entry.set(QStringLiteral("message"), QStringLiteral("The given data was invalid."));
      quelva::Json fields = quelva::Json::object();
      for (const char* field : {"telephone", "commune"}) {
        quelva::Json messages = quelva::Json::array();
        messages.append(QStringLiteral("The %1 field is required.").arg(QString::fromLatin1(field)));
        fields.set(QString::fromLatin1(field), messages);
      }
      entry.set(QStringLiteral("fields"), fields);
      reply_.failed.append(entry);
    }
  }
  // Called as the reply is handed over.
  std::function<void()> onReply;

  [[nodiscard]] QString statusMessage(const ravureda::CarrierBulkRow& row) const override {
    return row.trackingNumber ? QStringLiteral("Sent - ") + *row.trackingNumber : row.errorMessage.value_or(QString());
  }

 protected:
  [[nodiscard]] ravureda::DispatchBulkAddress addressOf(int row) const override {
    return {QStringLiteral("Alger"), QStringLiteral("Bab Ezzouar"), row % 3 == 0};
  }
  QCoro::Task<quelva::DeliveryBulkSendApiResult> sendMany(QList<int>) override {
    quelva::DeliveryBulkSendApiResult ready = reply_;
    if (onReply) onReply();
    co_return ready;
  }
  QCoro::Task<std::optional<QString>> sendOne(int) override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> recordOne(int, quelva::UnrecordedParcel) override { co_return std::nullopt; }
  [[nodiscard]] QString skippedText(const quelva::JsonObject&) const override { return QStringLiteral("Skipped"); }
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kYalidine); }
  [[nodiscard]] QString noReplyText() const override { return QStringLiteral("No reply"); }
  [[nodiscard]] ravureda::CarrierFailureRules failureRules(FailureOf) const override { return {}; }

 private:
  static QList<quelva::Order> carrierBulkBenchOrders() {
    QList<quelva::Order> orders;
    for (int i = 0; i < kCarrierBulkBenchRows; ++i) {
      quelva::Order order;
      order.id = carrierBulkBenchId(i);
      order.customerName = QStringLiteral("Customer %1").arg(i);
      order.total = quelva::Number(1500 + i);
      orders.append(order);
    }
    return orders;
  }

  quelva::DeliveryBulkSendApiResult reply_;
};

// The whole run (the checks and their redraw, then the reply), or from the
// reply on only (`fromReply`): the frame the reply itself costs.
void runCarrierBulkBench(benchmark::State& state, bool fromReply) {
  // The run's log lines are the carrier's record; their cost is not the
  // frame's, and a terminal would dominate it.
  QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
  for (auto _ : state) {
    state.PauseTiming();
    auto send = std::make_unique<CarrierBulkBenchSend>();
    if (fromReply) send->onReply = [&state] { state.ResumeTiming(); };
    auto area = std::make_unique<QScrollArea>();
    area->setWidgetResizable(true);
    area->setWidget(new ravureda::CarrierBulkView(*send, {[](const ravureda::CarrierBulkSend&) { return QString(); }, {}, true, true}));
    area->resize(600, 800);
    area->show();
    QApplication::processEvents();
    if (!fromReply) state.ResumeTiming();
    QCoro::waitFor(send->sendAll());
    area->viewport()->repaint();
    QApplication::processEvents();
    state.PauseTiming();
    area.reset();
    send.reset();
    state.ResumeTiming();
  }
}

void BM_CarrierBulkRowsRun(benchmark::State& state) { runCarrierBulkBench(state, false); }
BENCHMARK(BM_CarrierBulkRowsRun)->Unit(benchmark::kMillisecond);
void BM_CarrierBulkRowsApplyReply(benchmark::State& state) { runCarrierBulkBench(state, true); }
BENCHMARK(BM_CarrierBulkRowsApplyReply)->Unit(benchmark::kMillisecond);

// The floor: Qt's list and item model, 1,000 texts changed, repainted.
void BM_BulkRowsFloorStandardModel(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<QStandardItemModel>();
    for (int i = 0; i < kBulkBenchRows; ++i) model->appendRow(new QStandardItem(QStringLiteral("Customer %1").arg(i)));
    QScrollArea area;
    auto* list = new QListView;
    list->setModel(model.get());
    area.setWidgetResizable(true);
    area.setWidget(list);
    area.resize(500, 800);
    area.show();
    QApplication::processEvents();
    state.ResumeTiming();
    for (int i = 0; i < kBulkBenchRows; ++i) model->item(i)->setText(QStringLiteral("Sent - YAL-%1").arg(i));
    area.viewport()->repaint();
    QApplication::processEvents();
    state.PauseTiming();
    delete area.takeWidget();
    model.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BulkRowsFloorStandardModel)->Unit(benchmark::kMillisecond);

}  // namespace
