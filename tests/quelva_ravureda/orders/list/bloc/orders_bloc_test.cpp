#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"

#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::Json;
using quelva::qv;
using test_support::waitUntil;
namespace ev = orders_event;

const QString kBlocStore = QStringLiteral("sto_atlas01");

// A sample order of the double under another id (and day).
Json blocOrderJson(const fake_platform::Json& sample, const QString& id) {
  fake_platform::Json copy = sample;
  copy["id"] = id.toStdString();
  return Json(copy);
}

class OrdersBlocTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    sample = server().collection(QStringLiteral("orders"))[0];
  }

  quelva::Order order(const QString& id) { return quelva::Order::fromJson(blocOrderJson(sample, id)); }

  // A page reply of `ids` with the paging numbers, or a bare list.
  void answerList(const QStringList& ids, std::optional<std::array<int, 3>> pageOfTotal, int times = 1) {
    fake_platform::Json data = fake_platform::Json::array();
    for (const QString& id : ids) data.push_back(blocOrderJson(sample, id).raw());
    fake_platform::Json body = data;
    if (pageOfTotal)
      body = {{"data", data},
              {"meta", {{"currentPage", (*pageOfTotal)[0]}, {"perPage", (*pageOfTotal)[1]}, {"total", (*pageOfTotal)[2]}}}};
    server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(200, body, times));
  }

  // Loads and waits until the load ended.
  void load(qint64 page, OrderListFilters filters = {}, std::optional<QString> q = std::nullopt) {
    bloc.add(ev::Load{kBlocStore, std::move(filters), page, std::move(q)});
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
  }

  [[nodiscard]] QStringList ids() const {
    QStringList out;
    for (const OrderRef& o : bloc.state().orders.value_or(OrderList{})) out.append(o->id);
    return out;
  }

  fake_platform::Json sample;
  OrdersBloc bloc;
};

TEST_F(OrdersBlocTest, FilteredFirstPageSendsTheListRequestKeysInOrderWithoutLimit) {
  OrderListFilters filters;
  filters.q = QStringLiteral("filter text");
  filters.status = quelva::OrderStatus::pending;
  filters.deliveryService = DeliveryServiceFilter::noest;
  filters.paymentStatus = quelva::PaymentStatus::unpaid;
  filters.shippingState = QStringLiteral("16");
  filters.customStatus = QStringLiteral("callback");
  filters.tags = {QStringLiteral("#meta")};
  load(1, filters, QStringLiteral("0550"));

  const auto request = server().lastRequest("GET", QStringLiteral("/v1/orders"));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->rawQuery.toStdString(),
            "page=1&store_id=sto_atlas01&status=pending&tags=%23meta&q=0550&shippingState=16"
            "&deliveryService=noest&paymentStatus=unpaid&orderBy%5Bcolumn%5D=created_at"
            "&orderBy%5Bdirection%5D=desc&customStatus=callback");
  EXPECT_EQ(bloc.state().status, FetchStatus::loaded);
}

TEST_F(OrdersBlocTest, PagingFromTheReply) {
  struct Case {
    const char* name;
    std::optional<std::array<int, 3>> meta;
    qint64 page;
    qint64 total;
    bool hasMore;
  };
  const QList<Case> cases{
      {"bare list", std::nullopt, 1, 0, true},
      {"page 2 of 40 by 20", std::array<int, 3>{2, 20, 40}, 2, 40, false},
      {"page 2 of 41 by 20", std::array<int, 3>{2, 20, 41}, 2, 41, true},
  };
  for (const Case& c : cases) {
    answerList({QStringLiteral("ord_a")}, c.meta);
    load(1);
    EXPECT_EQ(bloc.state().page, c.page) << c.name;
    EXPECT_EQ(bloc.state().total, c.total) << c.name;
    EXPECT_EQ(bloc.state().hasMore, c.hasMore) << c.name;
  }
}

TEST_F(OrdersBlocTest, BareListPagingEndsOnceAPageBringsNothingNew) {
  answerList({QStringLiteral("ord_a"), QStringLiteral("ord_b")}, std::nullopt, 3);
  load(1);
  EXPECT_TRUE(bloc.state().hasMore);
  load(bloc.state().page + 1);
  EXPECT_EQ(ids(), (QStringList{"ord_a", "ord_b"}));
  EXPECT_FALSE(bloc.state().hasMore);
}

TEST_F(OrdersBlocTest, LaterPagesAppendOnlyNewOrdersAndPageOneReplaces) {
  answerList({"ord_a", "ord_b"}, std::array<int, 3>{1, 2, 5});
  load(1);
  answerList({"ord_b", "ord_c"}, std::array<int, 3>{2, 2, 5});
  load(2);
  EXPECT_EQ(ids(), (QStringList{"ord_a", "ord_b", "ord_c"}));
  answerList({"ord_d", "ord_d"}, std::array<int, 3>{1, 2, 5});
  load(1);
  EXPECT_EQ(ids(), (QStringList{"ord_d", "ord_d"}));
}

TEST_F(OrdersBlocTest, FailedLoadKeepsTheOrdersOnDisplay) {
  answerList({"ord_a", "ord_b"}, std::array<int, 3>{1, 2, 5});
  load(1);
  server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(500, Json::object().raw(), 1));
  load(2);
  EXPECT_EQ(bloc.state().status, FetchStatus::error);
  EXPECT_EQ(ids(), (QStringList{"ord_a", "ord_b"}));
}

TEST_F(OrdersBlocTest, ReplyOfASupersededLoadIsNeverShown) {
  // The first reply comes late; the second load, asked meanwhile, wins.
  fake_platform::Json slowBody = {{"data", fake_platform::Json::array({blocOrderJson(sample, "ord_old").raw()})},
                                  {"meta", {{"currentPage", 1}, {"perPage", 20}, {"total", 1}}}};
  fake_platform::Override slow = fake_platform::Override::reply(200, slowBody, 1);
  slow.delay = std::chrono::milliseconds(300);
  server().overrideRoute("GET", QStringLiteral("/v1/orders"), slow);
  bloc.add(ev::Load{kBlocStore, {}, 1, std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", QStringLiteral("/v1/orders")).size() == 1; }));
  answerList({"ord_new"}, std::array<int, 3>{1, 20, 1});
  QStringList seen;
  QObject::connect(&bloc, &OrdersBloc::stateChanged, [&] {
    for (const QString& id : ids()) seen.append(id);
  });
  load(1, {}, QStringLiteral("new"));
  test_support::drainEvents();
  EXPECT_EQ(ids(), QStringList{"ord_new"});
  EXPECT_FALSE(seen.contains(QStringLiteral("ord_old")));
}

TEST_F(OrdersBlocTest, AddEditAndDeleteRules) {
  bloc.add(ev::Add{order("ord_x")});
  EXPECT_FALSE(bloc.state().orders) << "nothing before a list is loaded";

  answerList({"ord_a", "ord_b"}, std::array<int, 3>{1, 20, 2});
  load(1);
  bloc.add(ev::Add{order("ord_x")});
  EXPECT_EQ(ids(), (QStringList{"ord_x", "ord_a", "ord_b"}));

  quelva::Order changed = order("ord_b");
  changed.customerName = QStringLiteral("Changed");
  bloc.add(ev::Edit{changed});
  EXPECT_EQ(ids(), (QStringList{"ord_x", "ord_a", "ord_b"}));
  EXPECT_EQ(bloc.state().orders->at(2)->customerName, QStringLiteral("Changed"));
  bloc.add(ev::Edit{order("ord_y")});
  EXPECT_EQ(ids().first(), QStringLiteral("ord_y"));

  const OrdersState before = bloc.state();
  bloc.add(ev::Delete{QStringLiteral("ord_unknown")});
  EXPECT_EQ(bloc.state(), before);
  bloc.add(ev::Delete{QStringLiteral("ord_a")});
  EXPECT_EQ(ids(), (QStringList{"ord_y", "ord_x", "ord_b"}));
  EXPECT_EQ(bloc.state().status, FetchStatus::loaded);
}

TEST_F(OrdersBlocTest, UpdateReplacesTheOrderAndKeepsAnEarlierError) {
  const QString id = QString::fromStdString(sample["id"].get<std::string>());
  answerList({id}, std::array<int, 3>{1, 20, 1});
  load(1);
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"),
                         fake_platform::Override::validation(
                             fake_platform::Json::array({{{"message", "Bad status"}, {"rule", "enum"}, {"field", "status"}}}), 1));
  quelva::OrderUpdate update;
  update.status = quelva::OrderStatus::review;
  bloc.add(ev::Update{id, update});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().notice.kind == OrdersNotice::Kind::statusChangeFailed; }));
  ASSERT_TRUE(bloc.state().exception);
  EXPECT_EQ(bloc.state().exception->messages(), QStringList{"Bad status"});
  EXPECT_EQ(bloc.state().status, FetchStatus::loaded) << "a failed change leaves the list's paging alone";

  bloc.add(ev::Update{id, update});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().orders->at(0)->status == quelva::OrderStatus::review; }));
  EXPECT_TRUE(bloc.state().exception) << "the earlier error stays";
}

TEST(OrdersStateTest, JsonWriterOfTheInitialState) {
  EXPECT_EQ(OrdersState::initial().toJson().dumpString().toStdString(),
            R"({"orders":null,"page":1,"total":null,"createdAfter":null,"hasMore":true,"status":"initial","exception":null})");
}

}  // namespace
}  // namespace ravureda
