/*
 * Checks how OrdersBloc keeps a store's order list: loading and paging, search and filters,
 * selection, changes of single orders, realtime pushes, status changes, and the Ecotrack sync and
 * labels. A test first sets the server's next reply, then adds an event, waits where a request is
 * involved, and compares the state or the request that arrived. The reply has to be set before the
 * event, since the event may send its request at once. List replies repeat one sample order under
 * chosen ids, so tests can compare plain id lists. Add, Edit and Delete are checked straight after
 * add(), which requires them to act synchronously.
 */
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"

#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"
#include "quelva/stores/store.h"
#include "quelva/realtime/order_events.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::qv;
using test_support::waitUntil;
namespace orders_ev = orders_event;

const QString kBlocStore = QStringLiteral("sto_atlas01");

// A sample order of the double under another id (and day).
quelva::Json blocOrderJson(const fake_platform::Json& sample, const QString& id) {
  // Only the id is replaced. The other fields, dates included, are equal in all orders made this
  // way, so a test that needs a difference has to set it itself.
  fake_platform::Json copy = sample;
  copy["id"] = id.toStdString();
  return quelva::Json(copy);
}

class OrdersBlocTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    // The realtime test waits for a channel joined on this host, so the address is given before
    // init.
    qv().setRealtimeBaseUrl(hostUrl());
    test_support::runTask(qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    // An order the server really holds. Tests that need a change to succeed use its own id; ids
    // such as "ord_a" exist only in the replies made below.
    sample = server().collection(QStringLiteral("orders"))[0];
  }

  quelva::Order order(const QString& id) { return quelva::Order::fromJson(blocOrderJson(sample, id)); }

  // A page reply of `ids` with the paging numbers, or a bare list.
  void answerList(const QStringList& ids, std::optional<std::array<int, 3>> pageOfTotal, int times = 1) {
    // The three numbers are current page, page size and total: {1, 2, 5} means page 1, two per
    // page, five in all. They are not derived from `ids`, so a reply can claim more orders than it
    // brings. `times` is the number of requests answered this way.
    fake_platform::Json data = fake_platform::Json::array();
    for (const QString& id : ids) data.push_back(blocOrderJson(sample, id).raw());
    fake_platform::Json body = data;
    if (pageOfTotal)
      body = {{"data", data},
              {"meta", {{"currentPage", (*pageOfTotal)[0]}, {"perPage", (*pageOfTotal)[1]}, {"total", (*pageOfTotal)[2]}}}};
    server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(200, body, times));
  }

  // A page of these orders as JSON (some of which may not read).
  void answerPage(const QList<quelva::Json>& orders, std::array<int, 3> pageOfTotal) {
    fake_platform::Json data = fake_platform::Json::array();
    for (const quelva::Json& o : orders) data.push_back(o.raw());
    fake_platform::Json body = {
        {"data", data}, {"meta", {{"currentPage", pageOfTotal[0]}, {"perPage", pageOfTotal[1]}, {"total", pageOfTotal[2]}}}};
    server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(200, body, 1));
  }
  // Differs from a readable order in its id and in the status "on_hold", which the order reader
  // does not accept.
  [[nodiscard]] quelva::Json unreadableJson(const QString& id) const {
    fake_platform::Json copy = sample;
    copy["id"] = id.toStdString();
    copy["status"] = "on_hold";
    return quelva::Json(copy);
  }
  // Opens the store (page 1 of `ids`) and waits until it is shown.
  void openWith(const QStringList& ids, std::array<int, 3> pageOfTotal) {
    // The reply comes first, since Open asks for page 1 itself. The wait needs both conditions:
    // being idle is also true of a bloc whose load failed, and such a load should end the wait as
    // a failure.
    answerList(ids, pageOfTotal);
    bloc.add(orders_ev::Open{kBlocStore});
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy() && bloc.state().status == FetchStatus::loaded; }));
  }
  // The query as sent, still percent-encoded. Without any list request it is empty, so a check on
  // its beginning fails instead of reading a missing request.
  [[nodiscard]] QString lastListQuery() {
    const auto request = server().lastRequest("GET", QStringLiteral("/v1/orders"));
    return request ? QString::fromUtf8(request->rawQuery) : QString();
  }
  // Waits only until the bloc is idle and does not ask for success, so it also serves events that
  // are meant to fail.
  void send(OrdersEvent event) {
    bloc.add(std::move(event));
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
  }

  // Loads and waits until the load ended.
  void load(qint64 page, OrderListFilters filters = {}, std::optional<QString> q = std::nullopt) {
    // Load names its store itself, so it works without an Open before it. As with send(), a failed
    // load also ends the wait.
    bloc.add(orders_ev::Load{kBlocStore, std::move(filters), page, std::move(q)});
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
  }

  // Reads the loaded orders, not the ones left visible by a search. A list that was never loaded
  // gives the same empty result as an empty one; tests that care look at `orders` directly.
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
  // The filters' own text must not reach the request: the q that is sent is "0550", from the Load
  // event.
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
  // Compared as one string, so the order of the keys counts as well as their values. "#meta" has
  // to arrive as %23meta, since a bare # would end the query, and customStatus comes after the
  // ordering keys.
  EXPECT_EQ(request->rawQuery.toStdString(),
            "page=1&store_id=sto_atlas01&status=pending&tags=%23meta&q=0550&shippingState=16"
            "&deliveryService=noest&paymentStatus=unpaid&orderBy%5Bcolumn%5D=created_at"
            "&orderBy%5Bdirection%5D=desc&customStatus=callback");
  EXPECT_EQ(bloc.state().status, FetchStatus::loaded);
}

// With paging numbers, more is expected while page times page size is below the total: 2 * 20 = 40
// is not below 40, but it is below 41. A bare list gives no numbers, so the total is 0 and a
// further page is assumed.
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
    // Page 1 is requested in each case, yet two of them expect page 2: the page in the state is
    // the one the reply names.
    load(1);
    EXPECT_EQ(bloc.state().page, c.page) << c.name;
    EXPECT_EQ(bloc.state().total, c.total) << c.name;
    EXPECT_EQ(bloc.state().hasMore, c.hasMore) << c.name;
  }
}

TEST_F(OrdersBlocTest, BareListPagingEndsOnceAPageBringsNothingNew) {
  // The same two orders answer up to three requests, like a platform that ignores the page number.
  answerList({QStringLiteral("ord_a"), QStringLiteral("ord_b")}, std::nullopt, 3);
  load(1);
  EXPECT_TRUE(bloc.state().hasMore);
  // Page 2 brings ord_a and ord_b again. Nothing is added, and that is what ends the paging, as no
  // total could.
  load(bloc.state().page + 1);
  EXPECT_EQ(ids(), (QStringList{"ord_a", "ord_b"}));
  EXPECT_FALSE(bloc.state().hasMore);
}

TEST_F(OrdersBlocTest, LaterPagesAppendOnlyNewOrdersAndPageOneReplaces) {
  answerList({"ord_a", "ord_b"}, std::array<int, 3>{1, 2, 5});
  load(1);
  // ord_b is on both pages, as happens when a new order shifts the list between two requests. It
  // must keep its first place and not appear twice.
  answerList({"ord_b", "ord_c"}, std::array<int, 3>{2, 2, 5});
  load(2);
  EXPECT_EQ(ids(), (QStringList{"ord_a", "ord_b", "ord_c"}));
  // Page 1 replaces the list as it came: ord_d stays twice, so duplicates are dropped only when a
  // later page is appended.
  answerList({"ord_d", "ord_d"}, std::array<int, 3>{1, 2, 5});
  load(1);
  EXPECT_EQ(ids(), (QStringList{"ord_d", "ord_d"}));
}

// A store's whole list (a thousand orders and more, read and shared away
// from the window's thread) comes whole, in the platform's order.
TEST_F(OrdersBlocTest, ALongFirstPageComesWholeInItsOrder) {
  QStringList longList;
  // Counts down, so the expected order is neither ascending nor alphabetical and a list that was
  // sorted or put together wrongly would differ.
  for (int i = 1200; i > 0; --i) longList.append(QStringLiteral("ord_%1").arg(i));
  answerList(longList, std::array<int, 3>{1, 1200, 1200});
  load(1);
  EXPECT_EQ(bloc.state().status, FetchStatus::loaded);
  EXPECT_EQ(ids(), longList);
  ASSERT_TRUE(bloc.state().visible);
  EXPECT_EQ(bloc.state().visible->size(), longList.size());
}

// Keys typed before the search texts of a long list are made find what
// they find once the texts are made, whichever way the search changes.
TEST_F(OrdersBlocTest, ASearchFindsTheSameBeforeAndAfterItsTextsAreMade) {
  QStringList all;
  for (int i = 2600; i > 0; --i) all.append(QStringLiteral("ord_%1").arg(i));
  answerList(all, std::array<int, 3>{1, 2600, 2600});
  load(1);
  const auto shown = [&] {
    QStringList out;
    for (const OrderRef& o : bloc.state().visible.value_or(OrderList{})) out.append(o->id);
    return out;
  };
  // The expected result, worked out from the ids alone. That is valid as long as a searched text
  // does not occur in the sample's other fields, which all orders share; "ord" is in every id, so
  // it matches all of them anyway.
  const auto holding = [&](const QString& text) {
    QStringList out;
    for (const QString& id : all)
      if (id.contains(text, Qt::CaseInsensitive)) out.append(id);
    return out;
  };
  // The event loop is not run between this and the searches below, so they have to work while the
  // texts are still to be made.
  bloc.add(orders_ev::PrepareSearch{});
  // Typed at once, before any turn of the loop: the fields are read.
  for (const QString& text :
       {QStringLiteral("ord_1"), QStringLiteral("ord_12"), QStringLiteral("ORD_25"), QStringLiteral("ord")}) {
    bloc.add(orders_ev::SetSearch{text});
    EXPECT_EQ(shown(), holding(text)) << text.toStdString();
  }
  // Runs the pending work, after which the second round searches with the texts in place.
  test_support::drainEvents();
  // The texts made: each kind of change once more, the first narrowing
  // the whole store.
  for (const QString& text : {QStringLiteral("ord_2"), QStringLiteral("ORD_2"), QStringLiteral("ord_25"),
                              QStringLiteral("ord_259"), QStringLiteral("ord_25"), QStringLiteral("ord_1")}) {
    // The sequence covers a first search, the same text in another case, two rounds of typing on,
    // a character taken back, and a different text. Typing "ord_259" has to leave 11 orders:
    // ord_259 and ord_2590 to ord_2599.
    bloc.add(orders_ev::SetSearch{text});
    EXPECT_EQ(shown(), holding(text)) << text.toStdString();
  }
}

// The search texts are made once a search runs, also when the box never
// had the focus, and not before.
TEST_F(OrdersBlocTest, TheSearchTextsAreMadeOnceASearchRuns) {
  QStringList all;
  for (int i = 2600; i > 0; --i) all.append(QStringLiteral("ord_%1").arg(i));
  answerList(all, std::array<int, 3>{1, 2600, 2600});
  load(1);
  // Work queued by the load would have run by now, which gives the 0 on the next line its meaning.
  test_support::drainEvents();
  EXPECT_EQ(bloc.searchTextsMade(), 0);
  // No PrepareSearch is sent: the search alone must cause the texts to be made, one for each of
  // the 2600 orders.
  bloc.add(orders_ev::SetSearch{QStringLiteral("ord_1")});
  test_support::drainEvents();
  EXPECT_EQ(bloc.searchTextsMade(), all.size());
}

TEST_F(OrdersBlocTest, FailedLoadKeepsTheOrdersOnDisplay) {
  answerList({"ord_a", "ord_b"}, std::array<int, 3>{1, 2, 5});
  load(1);
  // Answers the request for page 2. The failure sets the status to error but must not touch the
  // two orders of page 1.
  server().overrideRoute("GET", QStringLiteral("/v1/orders"), fake_platform::Override::reply(500, quelva::Json::object().raw(), 1));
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
  bloc.add(orders_ev::Load{kBlocStore, {}, 1, std::nullopt});
  // Waits until the first request has reached the server, so that it has taken the slow reply.
  // Without this the second load could be the one that gets it.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", QStringLiteral("/v1/orders")).size() == 1; }));
  answerList({"ord_new"}, std::array<int, 3>{1, 20, 1});
  QStringList seen;
  // Records the ids at each state change: a brief appearance of ord_old would be missed by a look
  // at the final list alone.
  QObject::connect(&bloc, &OrdersBloc::stateChanged, [&] {
    for (const QString& id : ids()) seen.append(id);
  });
  load(1, {}, QStringLiteral("new"));
  test_support::drainEvents();
  EXPECT_EQ(ids(), QStringList{"ord_new"});
  EXPECT_FALSE(seen.contains(QStringLiteral("ord_old")));
}

TEST_F(OrdersBlocTest, AddEditAndDeleteRules) {
  bloc.add(orders_ev::Add{order("ord_x")});
  EXPECT_FALSE(bloc.state().orders) << "nothing before a list is loaded";

  answerList({"ord_a", "ord_b"}, std::array<int, 3>{1, 20, 2});
  load(1);
  // An added order goes to the front, ahead of the two that were loaded.
  bloc.add(orders_ev::Add{order("ord_x")});
  EXPECT_EQ(ids(), (QStringList{"ord_x", "ord_a", "ord_b"}));

  // A known id is replaced where it stands, here at index 2, and the order of the list does not
  // change.
  quelva::Order changed = order("ord_b");
  changed.customerName = QStringLiteral("Changed");
  bloc.add(orders_ev::Edit{changed});
  EXPECT_EQ(ids(), (QStringList{"ord_x", "ord_a", "ord_b"}));
  EXPECT_EQ(bloc.state().orders->at(2)->customerName, QStringLiteral("Changed"));
  // Editing an id that is not in the list adds the order at the front, just as Add does.
  bloc.add(orders_ev::Edit{order("ord_y")});
  EXPECT_EQ(ids().first(), QStringLiteral("ord_y"));

  // The whole state is kept for comparison, so deleting an unknown id may not alter anything that
  // the state's equality covers.
  const OrdersState before = bloc.state();
  bloc.add(orders_ev::Delete{QStringLiteral("ord_unknown")});
  EXPECT_EQ(bloc.state(), before);
  bloc.add(orders_ev::Delete{QStringLiteral("ord_a")});
  EXPECT_EQ(ids(), (QStringList{"ord_y", "ord_x", "ord_b"}));
  EXPECT_EQ(bloc.state().status, FetchStatus::loaded);
}

// One order changed by the holder itself changes the visible list at that
// order, tells which order it was, and keeps the total in step.
TEST_F(OrdersBlocTest, AChangeOfOneOrderIsToldByIdAndCountedInTheTotal) {
  openWith({"ord_a", "ord_b"}, {1, 20, 2});
  const auto visibleIds = [&] {
    QStringList out;
    for (const OrderRef& o : bloc.state().visible.value_or(OrderList{})) out.append(o->id);
    return out;
  };
  // Narrows the full list from scratch. The visible list is updated order by order, so comparing
  // the two after each step shows whether such an update went astray.
  const auto narrowedIds = [&] {
    QStringList out;
    const OrdersState& s = bloc.state();
    for (const OrderRef& o : narrowOrders(*s.orders, s.filters, s.search, std::nullopt)) out.append(o->id);
    return out;
  };
  // `shown` tells whether the row change carries an order: it does when the changed order is
  // visible afterwards as an added or edited row, and is null after a deletion or when the search
  // hides the order.
  struct Step {
    std::function<void()> act;
    QStringList visible;
    QString changed;
    bool shown;
    qint64 total;
  };
  quelva::Order renamed = order("ord_b");
  renamed.customerName = QStringLiteral("Zubeyda Changed");
  quelva::Order renamedAgain = renamed;
  renamedAgain.customerName = QStringLiteral("Other");
  // The steps build on each other and must stay in this order. The total goes 2, 3, 3, 2: only the
  // addition and the deletion move it. A search is no change of an order, so step 4 still finds
  // the row change of the deletion before it.
  const QList<Step> steps{
      {[&] { bloc.add(orders_ev::Add{order("ord_x")}); }, {"ord_x", "ord_a", "ord_b"}, "ord_x", true, 3},
      {[&] { bloc.add(orders_ev::Edit{renamed}); }, {"ord_x", "ord_a", "ord_b"}, "ord_b", true, 3},
      {[&] { bloc.add(orders_ev::Delete{QStringLiteral("ord_a")}); }, {"ord_x", "ord_b"}, "ord_a", false, 2},
      {[&] { send(orders_ev::SetSearch{QStringLiteral("zubeyda")}); }, {"ord_b"}, "ord_a", false, 2},
      // Narrowed away by the search: it leaves the visible list alone.
      {[&] { bloc.add(orders_ev::Edit{renamedAgain}); }, {}, "ord_b", false, 2},
      // Matching the search again, it is back among the visible ones.
      {[&] { bloc.add(orders_ev::Edit{renamed}); }, {"ord_b"}, "ord_b", false, 2},
  };
  for (const Step& step : steps) {
    step.act();
    SCOPED_TRACE(step.visible.join(u',').toStdString());
    EXPECT_EQ(visibleIds(), step.visible);
    EXPECT_EQ(visibleIds(), narrowedIds());
    EXPECT_EQ(bloc.state().total, step.total);
    const OrdersRowChange& change = bloc.state().rowChange;
    EXPECT_EQ(change.orderId, step.changed);
    EXPECT_EQ(change.order != nullptr, step.shown);
  }
  // Addition, first edit, deletion and the edit that took ord_b out of view make 4. The last edit
  // brings ord_b back into view without a new row change, which is why its step still expects the
  // values of the step before.
  EXPECT_EQ(bloc.state().rowChange.serial, 4u) << "one serial for each change of one order";

  // A selected order's change reaches the selection, which keeps its place.
  send(orders_ev::SetSearch{QString()});
  send(orders_ev::ToggleSelection{bloc.state().orders->at(0)});
  send(orders_ev::ToggleSelection{bloc.state().orders->at(1)});
  // The earlier steps left ord_x and ord_b, so index 1 is ord_b in the list and in the selection.
  // A copy is edited, as the list's order is shared with the selection.
  quelva::Order selectedAgain = *bloc.state().orders->at(1);
  selectedAgain.customerName = QStringLiteral("Selected Changed");
  bloc.add(orders_ev::Edit{selectedAgain});
  ASSERT_EQ(bloc.state().selected.size(), 2);
  // The selection must hold the list's new order and not the version that was picked, or a later
  // bulk action would work with old data.
  EXPECT_EQ(bloc.state().selected.at(1), bloc.state().orders->at(1));
  EXPECT_EQ(bloc.state().selected.at(1)->customerName, QStringLiteral("Selected Changed"));
  EXPECT_EQ(bloc.state().selected.at(0), bloc.state().orders->at(0));
}

TEST_F(OrdersBlocTest, UpdateReplacesTheOrderAndKeepsAnEarlierError) {
  // The sample's own id is used because the second update has to find a record on the server.
  const QString id = QString::fromStdString(sample["id"].get<std::string>());
  answerList({id}, std::array<int, 3>{1, 20, 1});
  load(1);
  // Refuses one request; the same update sent again below is handled by the double's own route.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"),
                         fake_platform::Override::validation(
                             fake_platform::Json::array({{{"message", "Bad status"}, {"rule", "enum"}, {"field", "status"}}}), 1));
  quelva::OrderUpdate update;
  update.status = quelva::OrderStatus::review;
  bloc.add(orders_ev::Update{id, update});
  // Waits for the failure's notice itself, since the idle state alone would not tell how the
  // change ended.
  ASSERT_TRUE(waitUntil([&] { return bloc.state().notice.kind == OrdersNotice::Kind::statusChangeFailed; }));
  ASSERT_TRUE(bloc.state().exception);
  EXPECT_EQ(bloc.state().exception->messages(), QStringList{"Bad status"});
  EXPECT_EQ(bloc.state().status, FetchStatus::loaded) << "a failed change leaves the list's paging alone";

  bloc.add(orders_ev::Update{id, update});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().orders->at(0)->status == quelva::OrderStatus::review; }));
  // A successful update does not clear the exception, so its presence does not mean that the
  // latest change failed.
  EXPECT_TRUE(bloc.state().exception) << "the earlier error stays";
}

TEST_F(OrdersBlocTest, OrdersThatDoNotReadAreLeftOutAndCountedOverThePages) {
  // Three orders arrive and one does not read: two are shown and one is counted. The page still
  // counts as full, 1 * 3 being below 6, so there is more to load.
  answerPage({blocOrderJson(sample, "ord_a"), unreadableJson("ord_bad1"), blocOrderJson(sample, "ord_b")}, {1, 3, 6});
  load(1);
  EXPECT_EQ(ids(), (QStringList{"ord_a", "ord_b"}));
  EXPECT_EQ(bloc.state().unreadable, 1);
  EXPECT_EQ(bloc.state().status, FetchStatus::loaded);
  EXPECT_TRUE(bloc.state().hasMore);

  answerPage({unreadableJson("ord_bad2"), blocOrderJson(sample, "ord_c")}, {2, 3, 6});
  // The count runs on over the pages: one from page 1 and one from page 2 make 2.
  load(2);
  EXPECT_EQ(ids(), (QStringList{"ord_a", "ord_b", "ord_c"}));
  EXPECT_EQ(bloc.state().unreadable, 2);

  answerList({"ord_a"}, std::array<int, 3>{1, 3, 1});
  load(1);
  EXPECT_EQ(bloc.state().unreadable, 0) << "page 1 starts the count again";
}

TEST_F(OrdersBlocTest, AFailedFurtherPageIsKeptWithItsPageAndLoadMoreAsksForItAgain) {
  openWith({"ord_a", "ord_b"}, {1, 2, 5});
  server().overrideRoute("GET", QStringLiteral("/v1/orders"),
                         fake_platform::Override::reply(500, QByteArrayLiteral("<html><body>Server Error</body></html>"), 1));
  // Page 1 is held, so LoadMore asks for page 2. The reply is an HTML page instead of JSON, as a
  // failing server may send.
  send(orders_ev::LoadMore{});
  EXPECT_EQ(bloc.state().status, FetchStatus::error);
  EXPECT_TRUE(bloc.state().loadFailure);
  EXPECT_EQ(bloc.state().failedPage, 2);
  EXPECT_EQ(ids(), (QStringList{"ord_a", "ord_b"}));

  // Paging numbers for page 2 again, because the failed page must be repeated. Going on to page 3
  // would leave out ord_c and ord_d.
  answerList({"ord_c", "ord_d"}, std::array<int, 3>{2, 2, 5});
  send(orders_ev::LoadMore{});
  // The & belongs to the check: without it, page=20 would pass too.
  EXPECT_TRUE(lastListQuery().startsWith("page=2&")) << lastListQuery().toStdString();
  EXPECT_FALSE(bloc.state().loadFailure);
  EXPECT_EQ(ids(), (QStringList{"ord_a", "ord_b", "ord_c", "ord_d"}));
}

TEST_F(OrdersBlocTest, AStatusChangeEndsInANoticeAndLeavesPagingAlone) {
  const QString id = QString::fromStdString(sample["id"].get<std::string>());
  openWith({id}, {1, 1, 3});
  // Keeps the order as it was before any change, to compare with after the failure and to pass to
  // both attempts.
  const OrderRef held = bloc.state().orders->first();
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"),
                         fake_platform::Override::reply(500, QByteArrayLiteral("<html>oops</html>"), 1));
  bloc.add(orders_ev::ChangeStatus{held, quelva::OrderStatus::review});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().notice.kind == OrdersNotice::Kind::statusChangeFailed; }));
  // The second attempt must raise the serial beyond this, so whoever watches the notices can tell
  // a new one from the old.
  const quint64 failedSerial = bloc.state().notice.serial;
  EXPECT_TRUE(bloc.state().notice.error);
  EXPECT_EQ(bloc.state().status, FetchStatus::loaded);
  EXPECT_EQ(bloc.state().orders->first()->status, held->status);

  // One order per page and three in all, so page 2 is still to come, and the failed status change
  // must not have altered that.
  answerList({"ord_next"}, std::array<int, 3>{2, 1, 3});
  send(orders_ev::LoadMore{});
  EXPECT_TRUE(lastListQuery().startsWith("page=2&")) << "paging goes on after a failed change";

  // The override was used up by the first attempt, so this one reaches the server's record and
  // succeeds.
  bloc.add(orders_ev::ChangeStatus{held, quelva::OrderStatus::review});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().notice.kind == OrdersNotice::Kind::statusChanged; }));
  EXPECT_GT(bloc.state().notice.serial, failedSerial);
  EXPECT_EQ(bloc.state().notice.statusName, QStringLiteral("review"));
  EXPECT_EQ(bloc.state().orders->first()->status, quelva::OrderStatus::review);
}

TEST_F(OrdersBlocTest, FiltersSearchAndSelectionLiveInTheHolder) {
  openWith({"ord_a", "ord_b"}, {1, 20, 2});
  // With no filter set, orderBy follows store_id directly: an unset filter leaves no empty key in
  // the query.
  EXPECT_TRUE(lastListQuery().startsWith("page=1&store_id=sto_atlas01&orderBy")) << lastListQuery().toStdString();

  OrderListFilters filters;
  filters.paymentStatus = quelva::PaymentStatus::unpaid;
  // Setting filters loads the list anew, so it needs a reply of its own.
  answerList({"ord_a", "ord_b"}, std::array<int, 3>{1, 20, 2});
  send(orders_ev::SetFilters{filters});
  EXPECT_EQ(bloc.state().filters, filters);
  EXPECT_TRUE(lastListQuery().contains("paymentStatus=unpaid"));

  // The search narrows what is shown at once, without a request.
  const qsizetype requests = server().requests("GET", QStringLiteral("/v1/orders")).size();
  send(orders_ev::SetSearch{QStringLiteral("no order holds this")});
  ASSERT_TRUE(bloc.state().visible);
  EXPECT_TRUE(bloc.state().visible->isEmpty());
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/orders")).size(), requests);
  send(orders_ev::SetSearch{QString()});
  EXPECT_EQ(bloc.state().visible->size(), 2);

  send(orders_ev::SelectAll{true});
  EXPECT_EQ(bloc.state().selected.size(), 2);
  // Both orders are selected at this point, so the toggle takes ord_a out and leaves ord_b.
  send(orders_ev::ToggleSelection{bloc.state().orders->first()});
  ASSERT_EQ(bloc.state().selected.size(), 1);
  EXPECT_EQ(bloc.state().selected.first()->id, QStringLiteral("ord_b"));
  bloc.add(orders_ev::Delete{QStringLiteral("ord_b")});
  EXPECT_TRUE(bloc.state().selected.isEmpty()) << "a deleted order leaves the selection";
}

// A character taken back shows the list its text showed before, without a
// pass over every order; an order changed or gone meanwhile is shown as it
// is now, not as that earlier list had it.
TEST_F(OrdersBlocTest, ACharacterTakenBackShowsTheOrdersAsTheyAreNow) {
  const auto visibleIds = [&] {
    QStringList ids;
    for (const OrderRef& o : *bloc.state().visible) ids.append(o->id);
    return ids;
  };
  openWith({"ord_a", "ord_b", "ord_c"}, {1, 20, 3});
  send(orders_ev::SetSearch{QStringLiteral("ord")});
  // Going from "ord" to "ord_a" and back leaves an earlier result for "ord" that could be shown
  // again; the steps below change the orders behind it.
  send(orders_ev::SetSearch{QStringLiteral("ord_a")});
  EXPECT_EQ(visibleIds(), QStringList{"ord_a"});
  send(orders_ev::SetSearch{QStringLiteral("ord")});
  EXPECT_EQ(visibleIds(), (QStringList{"ord_a", "ord_b", "ord_c"}));

  send(orders_ev::SetSearch{QStringLiteral("ord_a")});
  // ord_b is renamed and ord_c deleted while the search shows only ord_a. Neither change touches a
  // visible row, so they come to light only when the search is widened again.
  quelva::Order renamed = *bloc.state().orders->at(1);
  renamed.customerName = QStringLiteral("Zubeyda");
  send(orders_ev::Edit{renamed});
  send(orders_ev::Delete{QStringLiteral("ord_c")});
  send(orders_ev::SetSearch{QStringLiteral("ord")});
  // An ASSERT, because the next line reads index 1. A stale list for "ord" would still have ord_c
  // or the old name.
  ASSERT_EQ(visibleIds(), (QStringList{"ord_a", "ord_b"}));
  EXPECT_EQ(bloc.state().visible->at(1)->customerName, QStringLiteral("Zubeyda"));
  send(orders_ev::SetSearch{QString()});
  EXPECT_EQ(visibleIds(), (QStringList{"ord_a", "ord_b"}));

  // The search reads each order as it is now, typed on or typed anew.
  send(orders_ev::SetSearch{QStringLiteral("zub")});
  EXPECT_EQ(visibleIds(), QStringList{"ord_b"});
  // Types on from "zub", which narrows an earlier result. The rename to "Yanis" then has to empty
  // the visible list at once, without a new search.
  send(orders_ev::SetSearch{QStringLiteral("zube")});
  EXPECT_EQ(visibleIds(), QStringList{"ord_b"});
  renamed.customerName = QStringLiteral("Yanis");
  send(orders_ev::Edit{renamed});
  EXPECT_TRUE(visibleIds().isEmpty());
  send(orders_ev::SetSearch{QStringLiteral("yan")});
  EXPECT_EQ(visibleIds(), QStringList{"ord_b"});
  send(orders_ev::SetSearch{QStringLiteral("yanis")});
  EXPECT_EQ(visibleIds(), QStringList{"ord_b"});
  // The name from before the last rename must find nothing, so a search text made for an order may
  // not outlive a change of that order.
  send(orders_ev::SetSearch{QStringLiteral("zub")});
  EXPECT_TRUE(visibleIds().isEmpty());
}

TEST_F(OrdersBlocTest, TheStoresOrderChangesReachTheListThroughTheHolder) {
  openWith({"ord_a"}, {1, 20, 1});
  ASSERT_NE(bloc.orderEvents(), nullptr);
  // A push goes out only to channels that are joined, so the test waits for the join or the first
  // event could be lost.
  ASSERT_TRUE(waitUntil([&] { return bloc.orderEvents()->isJoined(); }));
  fake_platform::Json created = blocOrderJson(sample, "ord_live").raw();
  server().push(QStringLiteral("stores/%1/orders").arg(kBlocStore), fake_platform::Json{{"event", "created"}, {"data", created}});
  // A created order arrives at the front, as with Add. first() needs a list that is not empty,
  // which ord_a provides.
  ASSERT_TRUE(waitUntil([&] { return ids().first() == QStringLiteral("ord_live"); }));
  // A deletion needs no more than the id in its data.
  server().push(QStringLiteral("stores/%1/orders").arg(kBlocStore),
                fake_platform::Json{{"event", "deleted"}, {"data", {{"id", "ord_live"}}}});
  ASSERT_TRUE(waitUntil([&] { return ids() == QStringList{"ord_a"}; }));
}

// An order that realtime changed after it was selected is the same order:
// toggling its new copy unselects it, and it is never held twice.
TEST_F(OrdersBlocTest, TheSelectionHoldsOneEntryPerIdWhateverItsVersion) {
  openWith({"ord_a", "ord_b"}, {1, 20, 2});
  send(orders_ev::ToggleSelection{bloc.state().orders->first()});
  // The same id with another status, as a realtime change would leave it.
  quelva::Order changed = *bloc.state().orders->first();
  changed.status = quelva::OrderStatus::cancelled;
  send(orders_ev::ToggleSelection{shareOrder(changed)});
  EXPECT_TRUE(bloc.state().selected.isEmpty());
  // The changed ord_a goes in, then ord_b, then the list's older ord_a is toggled. It matches by
  // id and takes the changed one out, so ord_b is left alone.
  send(orders_ev::ToggleSelection{shareOrder(changed)});
  send(orders_ev::ToggleSelection{bloc.state().orders->at(1)});
  send(orders_ev::ToggleSelection{bloc.state().orders->first()});
  ASSERT_EQ(bloc.state().selected.size(), 1);
  EXPECT_EQ(bloc.state().selected.first()->id, QStringLiteral("ord_b"));
}

// The selection bar's status change: one order after another; the first
// failure stops it with the earlier orders changed and the selection kept.
TEST_F(OrdersBlocTest, TheSelectedOrdersChangeStatusOneAfterAnotherUntilTheFirstFailure) {
  // Ids of orders the server holds: the changes to these succeed, while the unknown id between
  // them fails.
  const auto real = [&](int at) { return QString::fromStdString(server().collection(QStringLiteral("orders"))[at]["id"].get<std::string>()); };
  const QString first = real(0);
  const QString third = real(1);
  openWith({first, QStringLiteral("ord_unknown"), third}, {1, 20, 3});
  send(orders_ev::SelectAll{true});
  bloc.add(orders_ev::ChangeSelectedStatus{quelva::OrderStatus::completed});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().notice.kind == OrdersNotice::Kind::selectedStatusFailed; }));
  EXPECT_TRUE(bloc.state().notice.error);
  EXPECT_EQ(bloc.state().selected.size(), 3) << "a failure keeps the selection";
  const auto firstPut = server().lastRequest("PUT", QStringLiteral("/v1/orders/") + first);
  ASSERT_TRUE(firstPut);
  EXPECT_EQ(quelva::Json::parse(firstPut->body).value(QStringLiteral("status")).toString(), QStringLiteral("completed"));
  // This also gives the last check of the test its meaning: a PUT for the third order can then
  // come only from the second run.
  EXPECT_FALSE(server().lastRequest("PUT", QStringLiteral("/v1/orders/") + third)) << "the third is not sent";

  // Takes the unknown order out of the selection that was kept, so the second run has two orders
  // and counts both.
  send(orders_ev::ToggleSelection{bloc.state().orders->at(1)});
  bloc.add(orders_ev::ChangeSelectedStatus{quelva::OrderStatus::review});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().notice.kind == OrdersNotice::Kind::selectedStatusChanged; }));
  EXPECT_EQ(bloc.state().notice.count, 2);
  EXPECT_TRUE(bloc.state().selected.isEmpty());
  EXPECT_TRUE(server().lastRequest("PUT", QStringLiteral("/v1/orders/") + third));
}

// The Ecotrack sync: at the start only with "autoSync" true; asked for by
// the merchant it runs anyway, and its failure is told.
TEST_F(OrdersBlocTest, TheEcotrackSyncRunsOnAutoSyncOrWhenForcedAndTellsItsFailure) {
  // This store is used because its record has an Ecotrack integration, which the test needs to
  // switch autoSync off and on.
  const QString sahel = QStringLiteral("sto_sahel02");
  quelva::Store store =
      quelva::Store::fromJson(quelva::Json(server().record(fake_platform::FakePlatform::kStores, sahel)));
  ASSERT_TRUE(store.integrations.ecotrack);
  // Emptying the metadata removes any autoSync setting the record may have.
  store.integrations.ecotrack->metadata = {};
  // Captures `store` by reference, so the autoSync set further down is seen without setting the
  // viewer again.
  bloc.setViewer({[&] { return std::optional<quelva::Store>(store); }, {}});
  const QString parcels = QStringLiteral("/v1/stores/%1/integrations/ecotrack/orders").arg(sahel);
  send(orders_ev::SyncOrders{false});
  EXPECT_FALSE(server().lastRequest("GET", parcels)) << "no autoSync, no request";
  EXPECT_EQ(bloc.state().notice.kind, OrdersNotice::Kind::none);

  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/orders"),
                         fake_platform::Override::reply(500, QByteArrayLiteral("<html>down</html>"), 1));
  // True forces the sync while autoSync is still missing; the request goes out and meets the
  // prepared failure.
  send(orders_ev::SyncOrders{true});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().notice.kind == OrdersNotice::Kind::syncFailed; }));
  EXPECT_TRUE(bloc.state().notice.error);
  EXPECT_FALSE(bloc.state().syncing);

  // Now the unforced sync runs as well. The override is used up, so it gets the double's own
  // reply.
  store.integrations.ecotrack->metadata.set(QStringLiteral("autoSync"), quelva::Json(true));
  send(orders_ev::SyncOrders{false});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().notice.kind == OrdersNotice::Kind::synced; }));
  const auto asked = server().lastRequest("GET", parcels);
  ASSERT_TRUE(asked);
  EXPECT_TRUE(QString::fromUtf8(asked->rawQuery).contains(QStringLiteral("api_token=")));
}

// One document for many Ecotrack labels: empty trackings are left out, the
// double checks the session, the JSON body and the caller's store.
TEST_F(OrdersBlocTest, TheMergedEcotrackLabelsAskForTheNonEmptyTrackingsInOrder) {
  // The empty tracking stands in the middle, so leaving it out must not disturb the order: the
  // file name joins ECO-1 and ECO-3 with one underscore.
  const QString url = test_support::runTask(
      bloc.ecotrackLabelsUrl(QStringLiteral("sto_sahel02"), {QStringLiteral("ECO-1"), QString(), QStringLiteral("ECO-3")}));
  EXPECT_TRUE(url.endsWith(QStringLiteral("/labels/merged-ECO-1_ECO-3.pdf"))) << url.toStdString();
  const auto sent = server().lastRequest("POST", QStringLiteral("/v1/stores/sto_sahel02/integrations/ecotrack/labels"));
  ASSERT_TRUE(sent);
  EXPECT_TRUE(sent->header("Authorization").startsWith("Bearer "));
  // Compares the whole body, so any key besides the trackings would fail it too.
  EXPECT_EQ(sent->json, (fake_platform::Json{{"trackings", {"ECO-1", "ECO-3"}}}));

  EXPECT_ANY_THROW(test_support::runTask(bloc.ecotrackLabelsUrl(QStringLiteral("sto_of_someone_else"), {QStringLiteral("ECO-1")})));
  // A 200 reply whose only key is "link": a successful status is not enough, the call must throw
  // when the address is not found.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/labels"),
                         fake_platform::Override::reply(200, fake_platform::Json{{"link", "x"}}, 1));
  EXPECT_ANY_THROW(test_support::runTask(bloc.ecotrackLabelsUrl(QStringLiteral("sto_sahel02"), {QStringLiteral("ECO-1")})))
      << "a reply without an address fails";
}

TEST(OrdersStateTest, JsonWriterOfTheInitialState) {
  // Fixes both the keys and their order. The total is null until a list is loaded, which differs
  // from the 0 of a bare list, and hasMore starts as true so that a first page can be asked for.
  // Search, selection and notice are not written.
  EXPECT_EQ(OrdersState::initial().toJson().dumpString().toStdString(),
            R"({"orders":null,"page":1,"total":null,"createdAfter":null,"hasMore":true,"status":"initial","exception":null})");
}

}  // namespace
}  // namespace ravureda
