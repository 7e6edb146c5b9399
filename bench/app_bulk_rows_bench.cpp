// A carrier's bulk reply reaches the bulk-send dialog at once for the whole
// selection: 1,000 rows change together, the summary and error lines are
// drawn again and the painted list repaints. That must stay inside one frame
// (16 ms). Measured from the holder applying the reply to the event loop
// being quiet again, the list shown as in the dialog (in a scrolled column
// 500 pixels wide); the reply itself is prepared beforehand, so the network
// is not measured. The floor beside it, in the same iterations, is Qt's own
// list over a standard item model, its 1,000 texts changed and repainted.
#include "bench/bench_quiet.h"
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
#include <optional>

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
    return row.trackingNumber ? QStringLiteral("Sent - ") + *row.trackingNumber : row.errorMessage().value_or(QString());
  }

 private:
  // Its rows carry no request of their own.
  bool buildRequest(int) override { return true; }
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
  [[nodiscard]] ravureda::CarrierLine skippedText(const quelva::JsonObject&) const override { return {}; }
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
    bench_support::untilQuiet();
  }
  Session session;
  QScrollArea area;
  ravureda::DispatchBulkView* view;
};

// The floor: Qt's list over a standard item model of as many rows, shown
// as in the dialog (a scrolled column 500 pixels wide); its step changes
// every row's text, which repaints the list.
struct FloorRows {
  int rows = 0;
  std::unique_ptr<QStandardItemModel> model;
  std::unique_ptr<QScrollArea> area;

  explicit FloorRows(int count) : rows(count) { build(); }
  void build() {
    area.reset();
    model = std::make_unique<QStandardItemModel>();
    for (int i = 0; i < rows; ++i) model->appendRow(new QStandardItem(QStringLiteral("Customer %1").arg(i)));
    area = std::make_unique<QScrollArea>();
    auto* list = new QListView;
    list->setModel(model.get());
    area->setWidgetResizable(true);
    area->setWidget(list);
    area->resize(500, 800);
    area->show();
  }
  [[nodiscard]] bench_support::Step step() {
    return {[this] {
              for (int i = 0; i < rows; ++i) model->item(i)->setText(QStringLiteral("Sent - YAL-%1").arg(i));
            },
            [this] { build(); },
            {}};
  }
};

// From the reply handed to the dialog to the event loop being quiet again,
// the list repainted; a new dialog for each step, made untimed.
template <typename Session>
void runBulkBench(benchmark::State& state) {
  auto screen = std::make_unique<BulkBenchScreen<Session>>();
  std::optional<QCoro::Task<ravureda::DispatchBulkNotice>> sending;
  FloorRows floor(kBulkBenchRows);
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state,
                                 {[&] { sending.emplace(screen->session.sendOrders()); },
                                  [&] {
                                    sending.reset();
                                    screen = std::make_unique<BulkBenchScreen<Session>>();
                                  },
                                  [&] { return sending && sending->isReady(); }},
                                 floor.step());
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
    return row.trackingNumber ? QStringLiteral("Sent - ") + *row.trackingNumber : row.errorMessage().value_or(QString());
  }

 protected:
  // Its rows carry no request of their own.
  bool buildRequest(int) override { return true; }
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
  [[nodiscard]] ravureda::CarrierLine skippedText(const quelva::JsonObject&) const override {
    return ravureda::CarrierLine::asCame(QStringLiteral("Skipped"));
  }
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

// The whole run (the checks and their redraw, then the reply), until the
// event loop is quiet; its longest event is the frame the reply itself
// costs. A new dialog for each step, made untimed.
struct CarrierBulkBenchScreen {
  CarrierBulkBenchSend send;
  QScrollArea area;

  CarrierBulkBenchScreen() {
    area.setWidgetResizable(true);
    area.setWidget(new ravureda::CarrierBulkView(send, {[](const ravureda::CarrierBulkSend&) { return QString(); }, {}, true, true}));
    area.resize(600, 800);
    area.show();
    bench_support::untilQuiet();
  }
};

void BM_CarrierBulkRowsRun(benchmark::State& state) {
  // The run's log lines are the carrier's record; their cost is not the
  // frame's, and a terminal would dominate it.
  QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
  auto screen = std::make_unique<CarrierBulkBenchScreen>();
  std::optional<QCoro::Task<void>> sending;
  FloorRows floor(kCarrierBulkBenchRows);
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state,
                                 {[&] { sending.emplace(screen->send.sendAll()); },
                                  [&] {
                                    sending.reset();
                                    screen = std::make_unique<CarrierBulkBenchScreen>();
                                  },
                                  [&] { return sending && sending->isReady(); }},
                                 floor.step());
  bench_support::logAsTheProgram();
}
BENCHMARK(BM_CarrierBulkRowsRun)->Unit(benchmark::kMillisecond);

}  // namespace
