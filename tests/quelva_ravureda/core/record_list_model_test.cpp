#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/core/record_list_model.h"

#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/src/core/record_list_model_rows.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/core/record_proxy_model.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCoro/QCoroSignal>
#include <QHash>
#include <QItemSelectionModel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <vector>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using quelva::CancelToken;
using quelva::HttpError;
using quelva::ListResponse;
using quelva::Number;
using quelva::Order;
using test_support::waitUntil;
using Tester = QAbstractItemModelTester;

Order orderNumbered(int n, const QString& customer = {}) {
  Order order;
  order.id = QStringLiteral("ord_%1").arg(n, 5, 10, QLatin1Char('0'));
  order.customerName = customer.isEmpty() ? QStringLiteral("Customer %1").arg(n) : customer;
  order.total = Number(qint64{1000 + n});
  order.storeId = QStringLiteral("sto_atlas01");
  return order;
}

QList<Order> ordersNumbered(int count) {
  QList<Order> orders;
  orders.reserve(count);
  for (int i = 0; i < count; ++i) orders.append(orderNumbered(i));
  return orders;
}

QString customerOf(const Order& order) { return order.customerName.value_or(QString()); }

// ---- the model on its own ---------------------------------------------------

TEST(RecordListModelTest, TenThousandRecordsResetOnceAndChangeOneRowAtATimeById) {
  RecordListModel<Order> model;
  model.setDisplayText(customerOf);
  Tester tester(&model, Tester::FailureReportingMode::Fatal);
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
  const auto noOtherSignals = [&](qsizetype expectedChanged, qsizetype expectedInserted, qsizetype expectedRemoved) {
    EXPECT_EQ(changed.size(), expectedChanged);
    EXPECT_EQ(inserted.size(), expectedInserted);
    EXPECT_EQ(removed.size(), expectedRemoved);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_TRUE(layouts.isEmpty());
  };
  const auto indexIsRight = [&] {
    for (int row = 0; row < model.rowCount(); ++row) {
      if (model.rowOfId(model.recordAt(row).id) != row || model.idAt(row) != model.recordAt(row).id) return false;
    }
    return true;
  };

  model.setRecords(ordersNumbered(10'000));
  EXPECT_EQ(resets.size(), 1);
  EXPECT_EQ(model.rowCount(), 10'000);
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_06000")), 6000);
  EXPECT_EQ(model.data(model.index(6000, 0)).toString(), QStringLiteral("Customer 6000"));
  EXPECT_EQ(model.data(model.index(6000, 0), RecordListModelBase::IdRole).toString(), QStringLiteral("ord_06000"));
  EXPECT_EQ(model.data(model.index(6000, 0), RecordListModelBase::RecordRole).value<const Order*>(),
            &model.recordAt(6000));
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_10000")), -1);

  Order renamed = orderNumbered(6000, QStringLiteral("Sara Saidi"));
  EXPECT_TRUE(model.update(renamed));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex(), model.index(6000, 0));
  EXPECT_EQ(changed[0][1].toModelIndex(), model.index(6000, 0));
  EXPECT_EQ(customerOf(model.recordAt(6000)), QStringLiteral("Sara Saidi"));
  // An update for a record that is not loaded changes nothing.
  EXPECT_FALSE(model.update(orderNumbered(20'000)));
  noOtherSignals(1, 0, 0);

  EXPECT_TRUE(model.removeById(QStringLiteral("ord_03000")));
  ASSERT_EQ(removed.size(), 1);
  EXPECT_EQ(removed[0][1].toInt(), 3000);
  EXPECT_EQ(removed[0][2].toInt(), 3000);
  EXPECT_EQ(model.rowCount(), 9'999);
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_03000")), -1);
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_03001")), 3000);
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_09999")), 9998);
  EXPECT_FALSE(model.removeById(QStringLiteral("ord_03000")));
  noOtherSignals(1, 0, 1);

  // A new record from a realtime event goes on top; one already shown is
  // updated where it is.
  EXPECT_TRUE(model.upsert(orderNumbered(10'000)));
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 0);
  EXPECT_EQ(inserted[0][2].toInt(), 0);
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_10000")), 0);
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_09999")), 9999);
  EXPECT_FALSE(model.upsert(orderNumbered(5000, QStringLiteral("Walid Brahimi")), 0));
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_05000")), 4999 + 1);
  noOtherSignals(2, 1, 1);

  // Removals and insertions in the middle, at both ends and of freed ids
  // leave every row findable by its id.
  model.upsert(orderNumbered(3000), 1234);
  model.removeById(QStringLiteral("ord_00000"));
  model.removeById(QStringLiteral("ord_09999"));
  model.upsert(orderNumbered(20'001), model.rowCount());
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_03000")), 1233);
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_20001")), model.rowCount() - 1);
  EXPECT_TRUE(indexIsRight());
}

// Many rows changed together: one dataChanged over their span, records
// without a row left out.
TEST(RecordListModelTest, ManyUpdatesAreAnnouncedOnceOverTheirSpan) {
  RecordListModel<Order> model;
  model.setDisplayText(customerOf);
  Tester tester(&model, Tester::FailureReportingMode::Fatal);
  model.setRecords(ordersNumbered(100));
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  EXPECT_EQ(model.updateMany({orderNumbered(70, QStringLiteral("Late")), orderNumbered(500),
                              orderNumbered(12, QStringLiteral("Early"))}),
            2);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex(), model.index(12, 0));
  EXPECT_EQ(changed[0][1].toModelIndex(), model.index(70, 0));
  EXPECT_EQ(customerOf(model.recordAt(12)), QStringLiteral("Early"));
  EXPECT_EQ(customerOf(model.recordAt(70)), QStringLiteral("Late"));
  EXPECT_EQ(model.rowCount(), 100);
  EXPECT_EQ(model.updateMany({orderNumbered(500)}), 0);
  EXPECT_EQ(changed.size(), 1);
}

TEST(RecordListModelTest, ARepeatedIdIsOneRowWithTheLaterRecordInTheEarlierPlace) {
  RecordListModel<Order> model;
  Tester tester(&model, Tester::FailureReportingMode::Fatal);
  model.setRecords({orderNumbered(1), orderNumbered(2), orderNumbered(1, QStringLiteral("Later")), orderNumbered(3)});
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.idAt(0), QStringLiteral("ord_00001"));
  EXPECT_EQ(customerOf(model.recordAt(0)), QStringLiteral("Later"));
  EXPECT_EQ(model.rowOfId(QStringLiteral("ord_00003")), 2);
  ASSERT_NE(model.recordById(QStringLiteral("ord_00002")), nullptr);
  EXPECT_EQ(model.recordById(QStringLiteral("ord_00009")), nullptr);

  // Records keyed by something else than their id.
  RecordListModel<Order> byCustomer([](const Order& order) { return customerOf(order); });
  byCustomer.setRecords({orderNumbered(1, QStringLiteral("Amine")), orderNumbered(2, QStringLiteral("Amine"))});
  ASSERT_EQ(byCustomer.rowCount(), 1);
  EXPECT_EQ(byCustomer.recordAt(0).id, QStringLiteral("ord_00002"));
  EXPECT_TRUE(byCustomer.removeById(QStringLiteral("Amine")));
}

// ---- paging over the platform test double -----------------------------------

// What the loader saw, for the test to wait on.
struct LoaderLog {
  int calls = 0;
  int finished = 0;
  bool sawCancel = false;
};

class RecordListPagingTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    client_.setHeader("Authorization", "Bearer " + server().issueToken(QStringLiteral("usr_merchant01")).toUtf8());
  }

  // Pages of `limit` orders; the first call waits for `gate` when one is
  // given. Without `passToken` the requests ignore the model's token.
  RecordListModel<Order>::PageLoader ordersPages(qint64 limit, std::shared_ptr<LoaderLog> log = {},
                                                 QAction* gate = nullptr, bool passToken = true) {
    if (!log) log = std::make_shared<LoaderLog>();
    return [client = &client_, limit, log, gate, passToken](qint64 page,
                                                            CancelToken token) -> QCoro::Task<ListResponse<Order>> {
      const int call = ++log->calls;
      if (gate && call == 1) co_await qCoro(gate, &QAction::triggered);
      quelva::Json query = quelva::Json::object();
      query.set(QStringLiteral("page"), page);
      query.set(QStringLiteral("limit"), limit);
      std::optional<CancelToken> sent;
      if (passToken) sent = token;
      try {
        quelva::HttpResponse reply = co_await client->get(QStringLiteral("/orders"), query, sent);
        ListResponse<Order> listing =
            ListResponse<Order>::fromReply(reply, [](const quelva::Json& json) { return Order::fromJson(json); });
        ++log->finished;
        co_return listing;
      } catch (const HttpError& error) {
        log->sawCancel = error.kind() == HttpError::Kind::cancel;
        ++log->finished;
        throw;
      }
    };
  }

  [[nodiscard]] QList<QByteArray> pageQueries() {
    QList<QByteArray> queries;
    for (const auto& request : server().requests("GET", QStringLiteral("/v1/orders"))) queries.append(request.rawQuery);
    return queries;
  }

  quelva::HttpClient client_{QUrl()};
};

TEST_F(RecordListPagingTest, AViewAsksForPagesOneAtATimeUntilTheLast) {
  // No model tester here: it calls fetchMore itself.
  RecordListModel<Order> model;
  model.setDisplayText(customerOf);
  QSignalSpy pages(&model, &RecordListModelBase::pageLoaded);
  model.setPageLoader(ordersPages(50));
  EXPECT_TRUE(model.canFetchMore());

  QListView view;
  view.setUniformItemSizes(true);
  view.resize(320, 300);
  view.setModel(&model);
  view.show();
  // The empty view asks for the first page itself, and for the next once
  // it is scrolled to the end.
  ASSERT_TRUE(waitUntil([&] { return model.loadedPage() == 1 && !model.isFetching(); }));
  EXPECT_EQ(model.rowCount(), 50);
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  ASSERT_TRUE(waitUntil([&] { return model.loadedPage() == 2 && !model.isFetching(); }));
  EXPECT_EQ(model.rowCount(), 100);

  // A second call while a page is on its way asks for nothing more.
  model.fetchMore();
  EXPECT_TRUE(model.isFetching());
  EXPECT_FALSE(model.canFetchMore());
  model.fetchMore();
  ASSERT_TRUE(waitUntil([&] { return !model.isFetching(); }));
  EXPECT_EQ(model.rowCount(), 120);
  EXPECT_FALSE(model.hasMorePages());
  EXPECT_FALSE(model.canFetchMore());
  EXPECT_EQ(pages.size(), 3);
  EXPECT_EQ(pageQueries(), (QList<QByteArray>{"page=1&limit=50", "page=2&limit=50", "page=3&limit=50"}));

  // The rows are the server's, in its order, each once.
  const quelva::Json::Raw sample = server().collection(QStringLiteral("orders"));
  for (int row : {0, 49, 50, 119})
    EXPECT_EQ(model.idAt(row), QString::fromStdString(sample[size_t(row)]["id"].get<std::string>())) << row;
}

TEST_F(RecordListPagingTest, APageThatCameBeforeIsOneRowAndAnEmptyPageEndsTheList) {
  RecordListModel<Order> model;
  Tester tester(&model, Tester::FailureReportingMode::Fatal);
  model.setPageLoader(ordersPages(50));
  model.fetchMore();
  ASSERT_TRUE(waitUntil([&] { return model.loadedPage() == 1; }));
  // A realtime event brought an order of page 2 first; page 2 then updates
  // it where it is instead of showing it twice.
  const quelva::Json::Raw sample = server().collection(QStringLiteral("orders"));
  Order early = Order::fromJson(quelva::Json(sample[60]));
  early.customerName = QStringLiteral("Old name");
  model.upsert(early, 0);
  model.fetchMore();
  ASSERT_TRUE(waitUntil([&] { return model.loadedPage() == 2; }));
  EXPECT_EQ(model.rowCount(), 100);
  EXPECT_EQ(model.rowOfId(early.id), 0);
  EXPECT_NE(customerOf(model.recordAt(0)), QStringLiteral("Old name"));

  // Numbers that promise more pages than there are: the empty page stops it.
  server().overrideRoute("GET", QStringLiteral("/v1/orders"),
                         fake_platform::Override::reply(
                             200, fake_platform::Json{{"data", fake_platform::Json::array()},
                                                      {"meta", {{"total", 500}, {"currentPage", 3}, {"perPage", 50}}}}));
  model.fetchMore();
  ASSERT_TRUE(waitUntil([&] { return model.loadedPage() == 3; }));
  EXPECT_FALSE(model.canFetchMore());
  EXPECT_EQ(model.rowCount(), 100);

  // A server that answers page 1 whatever is asked would be asked again for
  // ever: the page that is not the one asked for is the last.
  RecordListModel<Order> stuck;
  stuck.setPageLoader([](qint64 page, CancelToken) -> QCoro::Task<ListResponse<Order>> {
    ListResponse<Order> listing;
    listing.data = {orderNumbered(static_cast<int>(page))};
    listing.total = 500;
    listing.perPage = 1;
    listing.currentPage = 1;
    co_return listing;
  });
  stuck.fetchMore();
  EXPECT_TRUE(stuck.canFetchMore());
  stuck.fetchMore();
  EXPECT_EQ(stuck.loadedPage(), 2);
  EXPECT_FALSE(stuck.canFetchMore());
  EXPECT_EQ(stuck.rowCount(), 2);
}

TEST_F(RecordListPagingTest, AFailedPageKeepsTheRowsAndWaitsForARetry) {
  RecordListModel<Order> model;
  Tester tester(&model, Tester::FailureReportingMode::Fatal);
  QSignalSpy failures(&model, &RecordListModelBase::fetchFailed);
  model.setPageLoader(ordersPages(50));
  model.fetchMore();
  ASSERT_TRUE(waitUntil([&] { return model.loadedPage() == 1 && !model.isFetching(); }));

  server().overrideRoute("GET", QStringLiteral("/v1/orders"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "Server Error"}}, 1));
  model.fetchMore();
  ASSERT_TRUE(waitUntil([&] { return !failures.isEmpty(); }));
  EXPECT_EQ(failures[0][0].toLongLong(), 2);
  const auto error = failures[0][1].value<std::exception_ptr>();
  ASSERT_TRUE(error);
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& failure) {
    EXPECT_EQ(failure.statusCode(), 500);
  }
  EXPECT_EQ(model.rowCount(), 50);
  EXPECT_FALSE(model.isFetching());
  EXPECT_EQ(model.loadedPage(), 1);
  // A view's calls do not retry on their own: the owner offers the retry.
  EXPECT_FALSE(model.canFetchMore());
  model.fetchMore();
  EXPECT_FALSE(model.isFetching());

  model.retryFetch();
  ASSERT_TRUE(waitUntil([&] { return model.loadedPage() == 2 && !model.isFetching(); }));
  EXPECT_EQ(model.rowCount(), 100);
  EXPECT_FALSE(model.fetchError());
  EXPECT_EQ(failures.size(), 1);
  EXPECT_EQ(pageQueries(), (QList<QByteArray>{"page=1&limit=50", "page=2&limit=50", "page=2&limit=50"}));
}

// How a fetch is overtaken.
enum class Overtaken { restartedOverHttp, restartedWithTheTokenIgnored, replacedByAList, modelDestroyed };

struct OvertakenCase {
  const char* name;
  Overtaken how;
};

class RecordListOvertakenFetchTest : public RecordListPagingTest,
                                     public ::testing::WithParamInterface<OvertakenCase> {};

TEST_P(RecordListOvertakenFetchTest, DropsTheOldReplyAndReportsNothing) {
  const Overtaken how = GetParam().how;
  const bool overHttp = how == Overtaken::restartedOverHttp || how == Overtaken::replacedByAList;
  auto log = std::make_shared<LoaderLog>();
  QAction gate;
  auto model = std::make_unique<RecordListModel<Order>>();
  Tester tester(model.get(), Tester::FailureReportingMode::Fatal);
  QSignalSpy pages(model.get(), &RecordListModelBase::pageLoaded);
  QSignalSpy failures(model.get(), &RecordListModelBase::fetchFailed);
  if (overHttp) {
    // The first request is held on the server far beyond the test: only
    // the cancellation ends it.
    server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::delayed(60s, 1));
    model->setPageLoader(ordersPages(50, log));
  } else {
    model->setPageLoader(ordersPages(50, log, &gate, /*passToken=*/false));
  }
  model->fetchMore();
  if (overHttp) {
    ASSERT_TRUE(waitUntil([&] { return server().requests().size() == 1; }));
  }
  ASSERT_TRUE(model->isFetching());

  switch (how) {
    case Overtaken::restartedOverHttp:
    case Overtaken::restartedWithTheTokenIgnored:
      model->restart();
      model->fetchMore();
      ASSERT_TRUE(waitUntil([&] { return pages.size() == 1; }));
      break;
    case Overtaken::replacedByAList:
      model->setRecords({orderNumbered(7)});
      break;
    case Overtaken::modelDestroyed:
      model.reset();
      break;
  }
  if (!overHttp) {
    gate.trigger();
  }
  const int expectedCalls = how == Overtaken::replacedByAList || how == Overtaken::modelDestroyed ? 1 : 2;
  ASSERT_TRUE(waitUntil([&] { return log->finished == expectedCalls; }));
  QApplication::processEvents();

  EXPECT_EQ(log->sawCancel, overHttp);
  if (!model) return;
  EXPECT_FALSE(model->isFetching());
  EXPECT_TRUE(failures.isEmpty());
  if (how == Overtaken::replacedByAList) {
    EXPECT_TRUE(pages.isEmpty());
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->idAt(0), QStringLiteral("ord_00007"));
    EXPECT_FALSE(model->canFetchMore());
  } else {
    // The new first page only, not the old one on top of it.
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(model->rowCount(), 50);
    EXPECT_EQ(model->loadedPage(), 1);
    EXPECT_TRUE(model->canFetchMore());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordListOvertakenFetchTest,
                         ::testing::Values(OvertakenCase{"RestartedOverHttp", Overtaken::restartedOverHttp},
                                           OvertakenCase{"RestartedWithTheTokenIgnored",
                                                         Overtaken::restartedWithTheTokenIgnored},
                                           OvertakenCase{"ReplacedByAList", Overtaken::replacedByAList},
                                           OvertakenCase{"ModelDestroyed", Overtaken::modelDestroyed}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the table variant and the proxy ----------------------------------------

QList<RecordColumn<Order>> orderColumns() {
  RecordColumn<Order> customer;
  customer.header = [] { return QStringLiteral("Customer"); };
  customer.display = customerOf;
  RecordColumn<Order> total;
  total.header = [] { return QStringLiteral("Total"); };
  total.display = [](const Order& order) { return formatInteger(AppLocale::en, order.total.toInt()); };
  total.alignment = Qt::AlignTrailing | Qt::AlignVCenter;
  total.sortKey = [](const Order& order) { return QVariant(order.total.toDouble()); };
  RecordColumn<Order> status;
  status.header = [] { return QStringLiteral("Status"); };
  status.display = [](const Order& order) { return quelva::enumText(order.status); };
  status.decoration = [](const Order& order) {
    return QVariant(order.status == quelva::OrderStatus::cancelled ? QColor(Qt::red) : QColor(Qt::darkGreen));
  };
  return {customer, total, status};
}

Order orderTotalling(int n, const char* customer, qint64 total) {
  Order order = orderNumbered(n, QString::fromUtf8(customer));
  order.total = Number(total);
  return order;
}

TEST(RecordTableModelTest, EachColumnGivesItsHeaderCellAlignmentDecorationAndSortKey) {
  RecordTableModel<Order> model(orderColumns());
  Tester tester(&model, Tester::FailureReportingMode::Fatal);
  Order cancelled = orderTotalling(2, "Imane Ouali", 12500);
  cancelled.status = quelva::OrderStatus::cancelled;
  model.setRecords({orderTotalling(1, "Amine", 900), cancelled});

  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Total"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignTrailing | Qt::AlignVCenter));
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Imane Ouali"));
  EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("12,500"));
  EXPECT_EQ(model.data(model.index(1, 1), RecordListModelBase::SortKeyRole).toDouble(), 12500.0);
  // Without a sort key a column sorts by its text.
  EXPECT_EQ(model.data(model.index(1, 0), RecordListModelBase::SortKeyRole).toString(), QStringLiteral("Imane Ouali"));
  EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("cancelled"));
  EXPECT_EQ(model.data(model.index(1, 2), Qt::DecorationRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(model.data(model.index(1, 0), Qt::DecorationRole).isValid());
  // Every cell of a row gives the row's record and id.
  EXPECT_EQ(model.data(model.index(1, 2), RecordListModelBase::IdRole).toString(), QStringLiteral("ord_00002"));

  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
  model.update(orderTotalling(1, "Amine", 950));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 0));
  EXPECT_EQ(changed[0][1].toModelIndex(), model.index(0, 2));

  // Another language: every header and cell is asked again.
  model.retranslate();
  ASSERT_EQ(headers.size(), 1);
  EXPECT_EQ(headers[0][2].toInt(), 2);
  ASSERT_EQ(changed.size(), 2);
  EXPECT_EQ(changed[1][1].toModelIndex(), model.index(1, 2));
}

TEST(RecordProxyModelTest, SortsByTheKeyFiltersByRecordAndFollowsChangesById) {
  RecordTableModel<Order> source(orderColumns());
  source.setRecords({orderTotalling(1, "Samir", 900), orderTotalling(2, "Bilal", 10000),
                     orderTotalling(3, "Riad", 2500)});
  RecordProxyModel<Order> proxy;
  proxy.setSourceModel(&source);
  Tester tester(&proxy, Tester::FailureReportingMode::Fatal);
  const auto idsShown = [&] {
    QStringList ids;
    for (int row = 0; row < proxy.rowCount(); ++row) ids.append(proxy.recordAt(row)->id.right(1));
    return ids.join(QString());
  };

  // By number, not by text ("10,000" < "2,500" < "900").
  proxy.sort(1, Qt::AscendingOrder);
  EXPECT_EQ(idsShown(), QStringLiteral("132"));
  proxy.setPredicate([](const Order& order) { return order.total.toDouble() >= 1000; });
  EXPECT_EQ(idsShown(), QStringLiteral("32"));

  // Realtime changes reach the proxy row by row.
  source.update(orderTotalling(2, "Bilal", 500));
  EXPECT_EQ(idsShown(), QStringLiteral("3"));
  source.update(orderTotalling(1, "Samir", 5000));
  EXPECT_EQ(idsShown(), QStringLiteral("31"));
  source.upsert(orderTotalling(4, "Karim", 3000));
  EXPECT_EQ(idsShown(), QStringLiteral("341"));
  source.removeById(QStringLiteral("ord_00003"));
  EXPECT_EQ(idsShown(), QStringLiteral("41"));

  // An order of its own over whole records.
  proxy.setPredicate({});
  proxy.setLess([](const Order& a, const Order& b) { return customerOf(a) < customerOf(b); });
  proxy.sort(0, Qt::AscendingOrder);
  EXPECT_EQ(idsShown(), QStringLiteral("241"));
  proxy.sort(0, Qt::DescendingOrder);
  EXPECT_EQ(idsShown(), QStringLiteral("142"));
}

// ---- runs of rows taken out and put back ------------------------------------

// A step of a keystroke's edit: rows [row, row + count) taken out, or
// `count` rows put in at `row` (the rows taken out before, first taken
// first, then new ones).
struct RowRunStep {
  bool take = true;
  int row = 0;
  int count = 0;
};

struct RowRunsCase {
  const char* name;
  int rows;
  std::vector<RowRunStep> steps;
};

void PrintTo(const RowRunsCase& c, std::ostream* out) { *out << c.name; }

// Runs of `length` rows every `every` rows, taken from the bottom up, then
// put back from the top down where they were.
std::vector<RowRunStep> rowRunsOutAndBack(int rows, int every, int length) {
  std::vector<int> starts;
  for (int row = 0; row + length <= rows; row += every) starts.push_back(row);
  std::vector<RowRunStep> steps;
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) steps.push_back({true, *it, length});
  // Taken bottom up: the first run back is the last taken, so the rows come
  // back in the order they are put in (new rows, in the model's eyes).
  for (const int start : starts) steps.push_back({false, start, length});
  return steps;
}

class RecordListRowRunsTest : public ::testing::TestWithParam<RowRunsCase> {};

TEST_P(RecordListRowRunsTest, EveryRunIsAnnouncedAndEveryRowStaysFindable) {
  const RowRunsCase& c = GetParam();
  RecordListModel<Order> model;
  model.setDisplayText(customerOf);
  model.setRecords(ordersNumbered(c.rows));
  Tester tester(&model, Tester::FailureReportingMode::Fatal);
  // Selection and persistent indexes follow the rows through every run.
  QItemSelectionModel selection(&model);
  for (int row = 0; row < c.rows; row += 3)
    selection.select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QList<QPersistentModelIndex> held;
  for (int row = 1; row < c.rows; row += 5) held.append(QPersistentModelIndex(model.index(row, 0)));
  QStringList heldIds;
  for (const QPersistentModelIndex& index : held) heldIds.append(model.idAt(index.row()));

  QStringList expected;
  for (int row = 0; row < c.rows; ++row) expected.append(model.idAt(row));
  QSet<QString> selectedIds;
  for (int row = 0; row < c.rows; row += 3) selectedIds.insert(model.idAt(row));

  // What the model announces, as "-first:last" and "+first:last".
  QStringList announced;
  QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                   [&](const QModelIndex&, int first, int last) { announced.append(QStringLiteral("-%1:%2").arg(first).arg(last)); });
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                   [&](const QModelIndex&, int first, int last) { announced.append(QStringLiteral("+%1:%2").arg(first).arg(last)); });
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

  std::vector<std::unique_ptr<Order>> taken;
  QList<const Order*> takenAt;
  QStringList takenIds;
  QSet<QString> everTaken;
  QStringList expectedSignals;
  int fresh = 100'000;
  const auto rowsAreRight = [&]() -> ::testing::AssertionResult {
    if (model.rowCount() != expected.size()) return ::testing::AssertionFailure() << "rows " << model.rowCount();
    for (int row = 0; row < model.rowCount(); ++row) {
      const QString& id = expected[row];
      if (model.idAt(row) != id || model.recordAt(row).id != id || model.rowOfId(id) != row ||
          model.data(model.index(row, 0), RecordListModelBase::IdRole).toString() != id)
        return ::testing::AssertionFailure() << "row " << row << " is not " << id.toStdString();
    }
    return ::testing::AssertionSuccess();
  };

  for (const RowRunStep& step : c.steps) {
    if (step.take) {
      const size_t before = taken.size();
      model.takeRowRange(step.row, step.count, taken);
      ASSERT_EQ(taken.size(), before + static_cast<size_t>(step.count));
      for (int k = 0; k < step.count; ++k) {
        // The records come out in their order, the same holders.
        EXPECT_EQ(taken[before + static_cast<size_t>(k)]->id, expected[step.row + k]);
        takenAt.append(taken[before + static_cast<size_t>(k)].get());
        takenIds.append(expected[step.row + k]);
        everTaken.insert(expected[step.row + k]);
      }
      expected.remove(step.row, step.count);
      expectedSignals.append(QStringLiteral("-%1:%2").arg(step.row).arg(step.row + step.count - 1));
    } else {
      std::vector<std::unique_ptr<Order>> run;
      QList<const Order*> runAt;
      for (int k = 0; k < step.count; ++k) {
        if (!taken.empty()) {
          run.push_back(std::move(taken.back()));
          taken.pop_back();
          runAt.append(takenAt.takeLast());
          expected.insert(step.row + k, takenIds.takeLast());
        } else {
          run.push_back(std::make_unique<Order>(orderNumbered(++fresh)));
          runAt.append(run.back().get());
          expected.insert(step.row + k, run.back()->id);
        }
      }
      model.insertRecords(step.row, std::move(run));
      for (int k = 0; k < step.count; ++k) EXPECT_EQ(&model.recordAt(step.row + k), runAt[k]);
      expectedSignals.append(QStringLiteral("+%1:%2").arg(step.row).arg(step.row + step.count - 1));
    }
    ASSERT_TRUE(rowsAreRight());
  }
  EXPECT_EQ(announced, expectedSignals);
  EXPECT_TRUE(resets.isEmpty());

  // Rows that never left keep their selection and their persistent
  // indexes; rows taken out lose both, even when they came back.
  QSet<QString> selectedNow;
  for (const QModelIndex& index : selection.selectedRows()) selectedNow.insert(model.idAt(index.row()));
  QSet<QString> stayedSelected;
  for (const QString& id : std::as_const(selectedIds))
    if (!everTaken.contains(id)) stayedSelected.insert(id);
  EXPECT_EQ(selectedNow, stayedSelected);
  for (qsizetype i = 0; i < held.size(); ++i) {
    if (everTaken.contains(heldIds[i])) {
      EXPECT_FALSE(held[i].isValid()) << heldIds[i].toStdString();
    } else {
      ASSERT_TRUE(held[i].isValid()) << heldIds[i].toStdString();
      EXPECT_EQ(model.idAt(held[i].row()), heldIds[i]);
    }
  }
}

std::vector<RowRunStep> rowRunsBackAndForth() {
  // The gap moves down and up, the rows run out of room and grow.
  return {{true, 30, 5}, {false, 2, 3}, {true, 10, 2}, {false, 30, 6}, {true, 0, 4}, {false, 38, 12},
          {true, 20, 20}, {false, 0, 1}, {false, 31, 30}, {true, 60, 1}};
}

INSTANTIATE_TEST_SUITE_P(
    RunPatterns, RecordListRowRunsTest,
    ::testing::Values(RowRunsCase{"EveryOtherRowOutAndBack", 40, rowRunsOutAndBack(40, 2, 1)},
                      RowRunsCase{"RunsOfThreeEverySevenRows", 40, rowRunsOutAndBack(40, 7, 3)},
                      RowRunsCase{"EveryRowOutAndBack", 40, {{true, 0, 40}, {false, 0, 40}}},
                      RowRunsCase{"FirstAndLastRows", 40, {{true, 39, 1}, {true, 0, 1}, {false, 0, 1}, {false, 39, 1}}},
                      RowRunsCase{"TopDownRemovalsThenBottomUpInserts", 30,
                                  {{true, 0, 2}, {true, 3, 2}, {true, 6, 2}, {false, 24, 1}, {false, 12, 3}, {false, 0, 2}}},
                      RowRunsCase{"NewRowsBetweenOldOnes", 20, {{false, 0, 2}, {false, 5, 3}, {false, 12, 1}, {false, 26, 4}}},
                      RowRunsCase{"BackAndForth", 40, rowRunsBackAndForth()},
                      RowRunsCase{"ALongListInManyRuns", 3000, rowRunsOutAndBack(3000, 7, 2)},
                      RowRunsCase{"IntoAnEmptyList", 0, {{false, 0, 5}, {false, 5, 3}, {true, 1, 6}, {false, 1, 2}}}),
    [](const ::testing::TestParamInfo<RowRunsCase>& info) { return std::string(info.param.name); });

// The row vector read back after edits anywhere, against a plain vector.
TEST(RecordRowVectorTest, EditsAnywhereReadAsAPlainVector) {
  RecordRowVector<int> rows;
  std::vector<int> plain;
  std::mt19937 random(120);
  int next = 0;
  for (int step = 0; step < 4000; ++step) {
    const int size = static_cast<int>(plain.size());
    const int at = std::uniform_int_distribution<int>(0, size)(random);
    const int kind = std::uniform_int_distribution<int>(0, 9)(random);
    if (kind < 4) {
      std::vector<int> run(static_cast<size_t>(std::uniform_int_distribution<int>(1, 40)(random)));
      for (int& value : run) value = ++next;
      rows.insert(static_cast<size_t>(at), run.begin(), run.end());
      plain.insert(plain.begin() + at, run.begin(), run.end());
    } else if (kind < 6) {
      rows.insert(static_cast<size_t>(at), ++next);
      plain.insert(plain.begin() + at, next);
    } else if (kind < 9 && at < size) {
      const int count = std::uniform_int_distribution<int>(1, size - at)(random) % 50 + 1;
      const int taken = std::min(count, size - at);
      rows.erase(static_cast<size_t>(at), static_cast<size_t>(taken));
      plain.erase(plain.begin() + at, plain.begin() + at + taken);
    } else if (kind == 9 && step % 500 == 0) {
      rows.clear();
      plain.clear();
    }
    ASSERT_EQ(rows.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(rows[i], plain[i]) << "step " << step << " row " << i;
  }
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

// The row index filled from nothing (an id repeated in the list takes the
// row of its first), then through rows inserted and removed one at a time
// and in runs, with its hash made in parts between them: every id is found
// at its row, as a reading of the rows finds it, and a gone one nowhere.
RC_GTEST_PROP(RecordRowIndexParts, FindsEveryIdAtItsRow, ()) {
  RecordRowIndex index;
  QStringList rows;
  constexpr int kFilledIds = 8;
  QStringList filled;
  for (int i = *rc::gen::inRange(0, 12); i > 0; --i)
    filled.append(QStringLiteral("r%1").arg(*rc::gen::inRange(0, kFilledIds)));
  const std::vector<int> placed = index.fill(filled);
  for (const QString& id : filled)
    if (!rows.contains(id)) rows.append(id);
  RC_ASSERT(index.size() == static_cast<int>(rows.size()));
  for (qsizetype i = 0; i < filled.size(); ++i)
    RC_ASSERT(placed[static_cast<size_t>(i)] == static_cast<int>(rows.indexOf(filled[i])));
  int next = kFilledIds;
  const int steps = *rc::gen::inRange(1, 30);
  for (int step = 0; step < steps; ++step) {
    const int at = *rc::gen::inRange(0, static_cast<int>(rows.size()) + 1);
    switch (*rc::gen::inRange(0, 6)) {
      case 0: {
        const QString id = QStringLiteral("r%1").arg(next++);
        index.insert(at, id);
        rows.insert(at, id);
        break;
      }
      case 1: {
        QStringList run;
        for (int i = *rc::gen::inRange(1, 8); i > 0; --i) run.append(QStringLiteral("r%1").arg(next++));
        index.insert(at, run);
        for (qsizetype i = 0; i < run.size(); ++i) rows.insert(at + i, run[i]);
        break;
      }
      case 2:
        if (at < rows.size()) {
          index.remove(at);
          rows.removeAt(at);
        }
        break;
      case 3:
        if (at < rows.size()) {
          const int count = *rc::gen::inRange(1, static_cast<int>(rows.size()) - at + 1);
          index.remove(at, count);
          rows.remove(at, count);
        }
        break;
      case 4: (void)index.hashSome(*rc::gen::inRange(1, 6)); break;
      default: {
        const int probe = *rc::gen::inRange(0, next + 1);
        const QString id = QStringLiteral("r%1").arg(probe);
        RC_ASSERT(index.rowOf(id) == rows.indexOf(id));
        break;
      }
    }
  }
  for (qsizetype row = 0; row < rows.size(); ++row) RC_ASSERT(index.rowOf(rows[row]) == static_cast<int>(row));
}

// A look-up by id after a run of rows moved (a change right after a search
// keystroke) finds its row and hashes one part of the index more, not the
// whole index in the event that asks; an empty id finds no free slot.
TEST(RecordRowIndexParts, ALookUpBeforeTheHashIsWholeMakesOnePartOfIt) {
  constexpr int kRows = 30'000;
  RecordRowIndex index;
  QStringList ids;
  for (int i = 0; i < kRows; ++i) ids.append(QStringLiteral("r%1").arg(i));
  (void)index.fill(ids);
  index.remove(0, 2);
  index.insert(0, QStringList{QStringLiteral("n0"), QStringLiteral("n1")});
  index.remove(5);
  ASSERT_FALSE(index.hashed());
  for (const auto& [id, row] : {std::pair{QStringLiteral("n1"), 1}, std::pair{QStringLiteral("r29999"), kRows - 2},
                                std::pair{QStringLiteral("r6"), 5}, std::pair{QStringLiteral("r5"), -1},
                                std::pair{QString(), -1}}) {
    EXPECT_EQ(index.rowOf(id), row) << id.toStdString();
  }
  EXPECT_FALSE(index.hashed()) << "a look-up hashed the whole index";
  while (!index.hashSome(4000)) {
  }
  EXPECT_EQ(index.rowOf(QStringLiteral("r29999")), kRows - 2);
}

}  // namespace
}  // namespace ravureda

// ---- the sync of a model to a newer list ------------------------------------

namespace ravureda {
namespace {

struct SyncRow {
  QString id;
  int value = 0;
  bool operator==(const SyncRow&) const = default;
};

QString syncRowKey(const SyncRow& row) { return row.id; }

QList<SyncRow> syncRowsOf(int count) {
  QList<SyncRow> rows;
  for (int i = 0; i < count; ++i) rows.append({QStringLiteral("r%1").arg(i, 5, 10, QLatin1Char('0')), i});
  return rows;
}

// What a model tells its views, as the ids of the rows each signal names
// (read when it is sent).
struct SyncSignals final : QObject {
  explicit SyncSignals(RecordListModel<SyncRow>& model) {
    QObject::connect(&model, &QAbstractItemModel::dataChanged, this,
                     [this, &model](const QModelIndex& from, const QModelIndex& to) {
                       ++changes;
                       for (int row = from.row(); row <= to.row(); ++row) changed.append(model.idAt(row));
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                     [this, &model](const QModelIndex&, int first, int last) {
                       ++removals;
                       for (int row = first; row <= last; ++row) removed.append(model.idAt(row));
                     });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, this,
                     [this, &model](const QModelIndex&, int first, int last) {
                       ++insertions;
                       for (int row = first; row <= last; ++row) inserted.append(model.idAt(row));
                     });
    QObject::connect(&model, &QAbstractItemModel::modelReset, this, [this] { ++resets; });
  }
  int changes = 0;
  int removals = 0;
  int insertions = 0;
  int resets = 0;
  QStringList changed;
  QStringList removed;
  QStringList inserted;
};

const std::function<QString(const SyncRow&)> kSyncRowKey = &syncRowKey;

// A store's bulk action over ten thousand rows: the rows of a batch change,
// then go, and only they are told, in one signal each run.
TEST(RecordListSyncTest, TenThousandRowsTakeABatchOfChangesAndRemovalsInRunsWithoutAReset) {
  RecordListModel<SyncRow> model(kSyncRowKey);
  model.setRecords(syncRowsOf(10'000));
  Tester tester(&model, Tester::FailureReportingMode::Fatal);
  const QPersistentModelIndex held(model.index(9000, 0));
  auto told = std::make_unique<SyncSignals>(model);

  QList<SyncRow> target = syncRowsOf(10'000);
  for (int row = 2500; row < 3750; ++row) target[row].value = -1;
  EXPECT_EQ(syncRecordList(model, target, kSyncRowKey, {}), RecordListSync::updated);
  EXPECT_EQ(told->changes, 1);
  EXPECT_EQ(told->changed.size(), 1250);
  EXPECT_EQ(told->changed.first(), target[2500].id);
  EXPECT_EQ(model.recordAt(3749).value, -1);

  // The first 1,250 go, ten in the middle go, 30 new come near the top.
  QList<SyncRow> next = target.mid(1250);
  next.remove(3750, 10);
  for (int i = 0; i < 30; ++i) next.insert(100 + i, SyncRow{QStringLiteral("new%1").arg(i), i});
  next[200].value = -2;
  told = std::make_unique<SyncSignals>(model);
  EXPECT_EQ(syncRecordList(model, next, kSyncRowKey, {}), RecordListSync::edited);
  EXPECT_EQ(told->resets, 0);
  EXPECT_EQ(told->removals, 2);
  EXPECT_EQ(told->removed.size(), 1260);
  EXPECT_EQ(told->insertions, 1);
  EXPECT_EQ(told->changes, 1);
  ASSERT_EQ(model.rowCount(), next.size());
  for (int row = 0; row < model.rowCount(); ++row) ASSERT_EQ(model.recordAt(row), next[row]) << row;
  EXPECT_EQ(model.rowOfId(QStringLiteral("new29")), 129);
  // A row that stayed keeps what the views hold of it.
  ASSERT_TRUE(held.isValid());
  EXPECT_EQ(model.idAt(held.row()), syncRowsOf(10'000)[9000].id);
}

// Random edits of a list (rows gone, new, changed, moved, a key twice) at
// any limits of what is played: the model's rows are those a full rebuild
// gives, and it tells no row that neither changed nor went nor came; only
// rows that moved, a repeated key or a list emptied or filled from nothing
// take a reset.
RC_GTEST_PROP(RecordListSyncProperty, RandomEditsGiveTheRowsOfAFullRebuild, ()) {
  const int length = *rc::gen::inRange(0, 60);
  const QList<SyncRow> before = syncRowsOf(length);
  QList<SyncRow> target;
  int fresh = 0;
  for (const SyncRow& row : before) {
    switch (*rc::gen::inRange(0, 8)) {
      case 0: break;  // gone
      case 1: target.append({row.id, row.value + 1000}); break;
      case 2: target.append({QStringLiteral("n%1").arg(fresh++), 0}); [[fallthrough]];
      default: target.append(row);
    }
  }
  if (*rc::gen::inRange(0, 4) == 0)
    for (int i = *rc::gen::inRange(1, 30); i > 0; --i)
      target.insert(*rc::gen::inRange(0, static_cast<int>(target.size()) + 1), {QStringLiteral("n%1").arg(fresh++), 0});
  if (target.size() > 1 && *rc::gen::inRange(0, 6) == 0)
    std::swap(target[*rc::gen::inRange(0, static_cast<int>(target.size()))],
              target[*rc::gen::inRange(0, static_cast<int>(target.size()))]);
  bool repeated = false;
  if (!target.isEmpty() && *rc::gen::inRange(0, 8) == 0) {
    target.insert(*rc::gen::inRange(0, static_cast<int>(target.size()) + 1),
                  target[*rc::gen::inRange(0, static_cast<int>(target.size()))]);
    repeated = true;
  }
  RecordListSyncLimits limits;
  limits.maxAnimatedChanges = *rc::gen::inRange(0, 25);
  limits.maxAnimatedRows = *rc::gen::inRange(0, 80);

  RecordListModel<SyncRow> model(kSyncRowKey);
  model.setRecords(before);
  Tester tester(&model, Tester::FailureReportingMode::Fatal);
  auto told = std::make_unique<SyncSignals>(model);
  syncRecordList(model, target, kSyncRowKey, limits);

  RecordListModel<SyncRow> rebuilt(kSyncRowKey);
  rebuilt.setRecords(target);
  RC_ASSERT(model.rowCount() == rebuilt.rowCount());
  for (int row = 0; row < model.rowCount(); ++row) {
    RC_ASSERT(model.recordAt(row) == rebuilt.recordAt(row));
    RC_ASSERT(model.rowOfId(model.idAt(row)) == row);
  }
  QSet<QString> beforeIds;
  for (const SyncRow& row : before) beforeIds.insert(row.id);
  QSet<QString> targetIds;
  for (const SyncRow& row : target) targetIds.insert(row.id);
  const bool emptiedOrFilled = before.isEmpty() != target.isEmpty();
  if (repeated || emptiedOrFilled) return;
  // Moved: the rows that stay come in another order than before.
  QStringList stayBefore;
  for (const SyncRow& row : before)
    if (targetIds.contains(row.id)) stayBefore.append(row.id);
  QStringList stayAfter;
  for (const SyncRow& row : target)
    if (beforeIds.contains(row.id)) stayAfter.append(row.id);
  const bool moved = stayBefore != stayAfter;
  // A reset only for rows that moved.
  RC_ASSERT((told->resets > 0) == moved);
  if (moved) return;
  // Only rows whose record changed are told changed.
  QHash<QString, SyncRow> beforeById;
  for (const SyncRow& row : before) beforeById.insert(row.id, row);
  for (const QString& id : std::as_const(told->changed)) {
    const int row = rebuilt.rowOfId(id);
    RC_ASSERT(row >= 0);
    RC_ASSERT(beforeById.contains(id));
    RC_ASSERT(!(beforeById.value(id) == rebuilt.recordAt(row)));
  }
  RC_ASSERT(QSet<QString>(told->removed.begin(), told->removed.end()) == beforeIds - targetIds);
  RC_ASSERT(told->removed.size() == (beforeIds - targetIds).size());
  RC_ASSERT(QSet<QString>(told->inserted.begin(), told->inserted.end()) == targetIds - beforeIds);
  RC_ASSERT(told->inserted.size() == (targetIds - beforeIds).size());
}

}  // namespace
}  // namespace ravureda
