// The wallet sheet's transfers with 1,500 rows loaded, goal under 16 ms a
// step: Load More pressed at the end of the list, the page of 15 that comes
// back appended (its ids looked up among the rows, so that none is listed
// twice), until the event loop is quiet (the list's delayed layout and its
// paint included). The floor beside it, in the same iterations: a bare
// QListView over a QStringListModel of 1,500 lines, 15 appended, until
// quiet the same way.

#include "bench/bench_quiet.h"
#include "quelva/core/cancel_token.h"
#include "quelva/core/list_response.h"
#include "quelva/deposits/deposit.h"
#include "quelva/transfers/transfer.h"
#include "quelva/users/user.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/stores/views/widgets/wallet.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

constexpr int kWalletBenchRows = 1500;
constexpr int kWalletBenchPage = 15;
const QString kWalletBenchUser = QStringLiteral("usr_merchant01");

quelva::Transfer walletBenchTransfer(int i) {
  static const quelva::TransferType types[] = {quelva::TransferType::deposit, quelva::TransferType::userTransfer,
                                               quelva::TransferType::aiGeneration, quelva::TransferType::refund,
                                               quelva::TransferType::adjustment};
  quelva::Transfer transfer;
  transfer.id = QStringLiteral("trf_%1").arg(i, 6, 10, QLatin1Char('0'));
  transfer.createdAt = quelva::DateTime::local(2026, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0);
  const bool debit = i % 3 == 0;
  transfer.debitAccountId = debit ? kWalletBenchUser : QStringLiteral("usr_other%1").arg(i % 7);
  transfer.creditAccountId = debit ? QStringLiteral("usr_other%1").arg(i % 7) : kWalletBenchUser;
  transfer.amount = quelva::Number(1500.0 + i);
  transfer.type = types[i % 5];
  transfer.description = QStringLiteral("Transfer %1").arg(i);
  return transfer;
}

quelva::ListResponse<quelva::Transfer> walletBenchPage(int first, int count) {
  quelva::ListResponse<quelva::Transfer> page;
  for (int i = first; i < first + count; ++i) page.data.append(walletBenchTransfer(i));
  page.perPage = kWalletBenchPage;
  return page;
}

// The sheet over in-memory pages: each Load More brings 15 transfers not
// listed yet.
struct WalletBenchSheet {
  WalletBenchSheet() {
    WalletSheetServices services;
    services.source.walletActive = [] { return true; };
    services.source.user = [this]() -> const quelva::User* { return &user; };
    services.source.watch = [](QObject*, std::function<void()>) {};
    services.transfers = [this](qint64, QString, quelva::CancelToken) -> QCoro::Task<quelva::ListResponse<quelva::Transfer>> {
      const int first = next;
      next += kWalletBenchPage;
      co_return walletBenchPage(first, kWalletBenchPage);
    };
    services.deposits = [](qint64, QString, quelva::CancelToken) -> QCoro::Task<quelva::ListResponse<quelva::Deposit>> {
      co_return quelva::ListResponse<quelva::Deposit>{};
    };
    user.id = kWalletBenchUser;
    user.wallet.balance = 12450;
    sheet = std::make_unique<WalletSheet>(kWalletBenchUser, std::move(services));
    sheet->resize(480, 900);
    sheet->show();
    list = sheet->findChild<QListView*>(QStringLiteral("walletTransfers"));
    settle();
  }
  // 1,500 rows, the list scrolled to its end, where Load More is.
  void reset() {
    sheet->transfers().setFirstPage(walletBenchPage(0, kWalletBenchRows));
    next = kWalletBenchRows;
    settle();
    list->scrollToBottom();
    bench_support::untilQuiet();
  }
  void settle() {
    while (sheet->transfers().isFetching()) QApplication::processEvents();
    bench_support::untilQuiet();
  }

  quelva::User user;
  int next = 0;
  std::unique_ptr<WalletSheet> sheet;
  QListView* list = nullptr;
};

// The floor: a bare list of as many lines, scrolled to its end.
struct FloorList {
  QStringList lines;
  QStringListModel model;
  QListView view;

  FloorList() {
    for (int i = 0; i < kWalletBenchRows; ++i) lines.append(QStringLiteral("Transfer %1").arg(i));
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(480, 900);
    view.show();
    reset();
  }
  void reset() {
    model.setStringList(lines);
    view.scrollToBottom();
    bench_support::untilQuiet();
  }
  void appendPage() {
    const int at = model.rowCount();
    model.insertRows(at, kWalletBenchPage);
    for (int i = 0; i < kWalletBenchPage; ++i) model.setData(model.index(at + i), QStringLiteral("New %1").arg(i));
  }
};

void BM_WalletTransfersLoadMoreAppendsAPageAndPaints(benchmark::State& state) {
  WalletBenchSheet bench;
  FloorList floor;
  QPushButton* more = bench.sheet->loadMoreButton(0);
  bench.reset();
  int rows = 0;
  bench_support::timeBesideFloor(state,
                                 {[&] { more->click(); },
                                  [&] {
                                    rows = bench.sheet->transfers().rowCount();
                                    bench.reset();
                                  },
                                  [&] { return !bench.sheet->transfers().isFetching(); }},
                                 {[&] { floor.appendPage(); }, [&] { floor.reset(); }, {}});
  state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_WalletTransfersLoadMoreAppendsAPageAndPaints)->Unit(benchmark::kMillisecond);
