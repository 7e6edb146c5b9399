/*
 * Drives OrdersBloc's link, bulk, dispatch and Zimou events against a fake platform server, then
 * checks both the notice left in the state and the requests that arrived. The bloc tests build
 * orders from one stored record, put them into events or the selection, and go through run(),
 * which returns once a newer notice is there and the bloc is idle. The store is a fixture member
 * which the bloc reads through a viewer callback, so it has to be in place before the first event.
 * A separate parameterised suite checks the body of a direct Zimou send without bloc or server.
 */
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"

#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/orders_bulk_dialogs.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::qv;
using test_support::waitUntil;
namespace actions_ev = orders_event;
using Kind = OrdersNotice::Kind;

const QString kActionsStore = QStringLiteral("sto_sahel02");

class OrdersBlocActionsTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    // Read from the server's own record, so the store id in the bloc's request paths is one the
    // double knows.
    store = quelva::Store::fromJson(quelva::Json(server().record(fake_platform::FakePlatform::kStores, kActionsStore)));
    // The first callback copies `store` at each call, so what a test changes in the member later
    // is what the next call returns. The second yields the user id expected in an order's history
    // entry.
    bloc.setViewer({[this] { return std::optional<quelva::Store>(store); },
                    [] { return std::optional<QString>(QStringLiteral("usr_merchant01")); }});
  }

  // A stored order of the store under `id`, its metadata replaced.
  OrderRef order(const QString& id, const char* metadata = "{}") {
    // Whatever `id` is, the content comes from ord_0118, and the server's record stays as it was.
    // An id the server does not hold, such as "ord_missing", therefore gives an order that looks
    // normal here but fails once a request names it.
    fake_platform::Json copy = server().record(QStringLiteral("orders"), QStringLiteral("ord_0118"));
    copy["id"] = id.toStdString();
    copy["metadata"] = fake_platform::Json::parse(metadata);
    return shareOrder(quelva::Order::fromJson(quelva::Json(copy)));
  }
  // ToggleSelection carries the order itself, so no list has to be loaded first. It also takes out
  // an order that is already selected: the lists passed here must name ids not yet selected, and a
  // second call adds to what is still held.
  void select(const QList<OrderRef>& orders) {
    for (const OrderRef& o : orders) bloc.add(actions_ev::ToggleSelection{o});
    ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy(); }));
  }
  // Sends the event and waits for its notice.
  OrdersNotice run(OrdersEvent event) {
    // Read before the event is added, as the notice could already be there when add() returns. The
    // serial is compared rather than the kind because two runs can end alike: the Ecotrack and
    // Ecomanager cancellations below both give linkCancelled.
    const quint64 before = bloc.state().notice.serial;
    bloc.add(std::move(event));
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value. After
    // a timeout the older notice is returned and the caller's own checks run against it.
    EXPECT_TRUE(waitUntil([&] { return bloc.state().notice.serial > before && !bloc.isBusy(); }));
    return bloc.state().notice;
  }

  // Declared before the bloc and so destroyed after it: the viewer callback reads this member for
  // as long as the bloc lives.
  quelva::Store store;
  OrdersBloc bloc;
};

// Each order given this metadata carries the same tracking, ECO-7. It becomes the last part of the
// carrier's DELETE path, and the selection test relies on two orders sharing it.
constexpr const char* kActionsEcotrackLinked =
    R"({"delivery": {"service": "ecotrack", "status": "pending", "payload": {"tracking": "ECO-7"}}})";

// One order's cancelled link: the parcel goes at the carrier, then the
// dispatch; a carrier that refuses to delete keeps the link, and the
// failure goes to the dialog instead of "Link cancelled successfully".
TEST_F(OrdersBlocActionsTest, ACancelledLinkDeletesTheParcelFirstAndAFailedDeletionKeepsTheLink) {
  const OrderRef linked = order(QStringLiteral("ord_0118"), kActionsEcotrackLinked);
  const QString put = QStringLiteral("/v1/orders/ord_0118");
  // The closing 1 limits the override to one request, so the second cancellation below reaches the
  // double's own route.
  server().overrideRoute("DELETE", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/orders/:tracking"),
                         fake_platform::Override::reply(500, QByteArrayLiteral("{\"message\":\"down\"}"), 1));
  OrdersNotice notice = run(actions_ev::CancelLink{linked, QStringLiteral("ecotrack")});
  EXPECT_EQ(notice.kind, Kind::linkCancelFailed);
  EXPECT_TRUE(notice.escapes) << "Ecotrack's failure stays in its dialog";
  EXPECT_FALSE(server().lastRequest("PUT", put)) << "the link stays while the carrier keeps the parcel";

  // Carrier, store and tracking match the DELETE path expected below, so this time there is a
  // parcel to delete.
  server().putRecord(QStringLiteral("carrier_parcels"),
                     fake_platform::Json{{"carrier", "ecotrack"}, {"storeId", "sto_sahel02"}, {"tracking", "ECO-7"}});
  notice = run(actions_ev::CancelLink{linked, QStringLiteral("ecotrack")});
  EXPECT_EQ(notice.kind, Kind::linkCancelled);
  // This shows that the DELETE was sent, not when. Its place before the PUT follows from the first
  // half, where a failed DELETE was followed by no PUT at all.
  EXPECT_TRUE(server().lastRequest("DELETE", QStringLiteral("/v1/stores/sto_sahel02/integrations/ecotrack/orders/ECO-7")));
  const auto update = server().lastRequest("PUT", put);
  ASSERT_TRUE(update);
  const quelva::Json metadata = quelva::Json::parse(update->body).value(QStringLiteral("metadata"));
  // A single PUT does both jobs: its metadata has no delivery left and its history records the
  // detachment.
  EXPECT_TRUE(metadata.value(QStringLiteral("delivery")).isNull());
  EXPECT_EQ(metadata.value(QStringLiteral("history")).at(0).value(QStringLiteral("code")).toString(),
            QStringLiteral("order.detach:ecotrack"));

  // Ecomanager: nothing sent to the carrier, only its map cleared.
  const OrderRef ecomanager = order(QStringLiteral("ord_0115"), R"({"ecomanager": {"id": "E-1"}})");
  notice = run(actions_ev::CancelLink{ecomanager, QStringLiteral("ecomanager")});
  EXPECT_EQ(notice.kind, Kind::linkCancelled);
  const auto cleared = server().lastRequest("PUT", QStringLiteral("/v1/orders/ord_0115"));
  ASSERT_TRUE(cleared);
  // The code ends in the service name given with the event, and userId equals what the viewer's
  // second callback returns.
  const quelva::Json entry = quelva::Json::parse(cleared->body).value(QStringLiteral("metadata")).value(QStringLiteral("history")).at(0);
  EXPECT_EQ(entry.value(QStringLiteral("code")).toString(), QStringLiteral("order.detach:ecomanager"));
  EXPECT_EQ(entry.value(QStringLiteral("userId")).toString(), QStringLiteral("usr_merchant01"));
}

// The selection's cancelled links: Ecotrack asks once per tracking and
// counts what the reply's summary says; Maystro detaches one order after
// another and counts a failed one without stopping.
TEST_F(OrdersBlocActionsTest, TheSelectionsLinksAreCancelledOncePerTrackingOrOrderByOrder) {
  // Two orders share ECO-7 and the third has no link at all, so three selected orders come down to
  // one tracking in the request.
  select({order(QStringLiteral("ord_0118"), kActionsEcotrackLinked), order(QStringLiteral("ord_0115"), kActionsEcotrackLinked),
          order(QStringLiteral("ord_0114"))});
  // A 200 reply without a summary: the run counts as done, but the count must come out as 0 and
  // not as the number of orders or trackings asked for.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/orders/deleteMany"),
                         fake_platform::Override::reply(200, fake_platform::Json{{"results", fake_platform::Json::array()}}, 1));
  OrdersNotice notice = run(actions_ev::CancelSelectedLinks{QStringLiteral("ecotrack")});
  EXPECT_EQ(notice.kind, Kind::selectedLinksCancelled);
  EXPECT_EQ(notice.count, 0) << "no summary, nothing counted";
  const auto asked = server().lastRequest("POST", QStringLiteral("/v1/stores/sto_sahel02/integrations/ecotrack/orders/deleteMany"));
  ASSERT_TRUE(asked);
  EXPECT_EQ(quelva::Json::parse(asked->body).value(QStringLiteral("trackings")).size(), 1) << "the shared tracking goes once";
  // The selection is emptied even with nothing counted. The next select() needs that, because
  // toggling ord_0118 again would otherwise take it out.
  EXPECT_TRUE(bloc.state().selected.isEmpty());

  constexpr const char* maystro =
      R"({"delivery": {"service": "maystroDelivery", "status": "pending", "payload": {"orderId": "M-1"}}})";
  // The order that fails stands in the middle, so a request for ord_0115 can go out only if the
  // loop went past the failure.
  select({order(QStringLiteral("ord_0118"), maystro), order(QStringLiteral("ord_missing"), maystro),
          order(QStringLiteral("ord_0115"), maystro)});
  notice = run(actions_ev::CancelSelectedLinks{QStringLiteral("maystroDelivery")});
  EXPECT_EQ(notice.kind, Kind::selectedLinksCancelled);
  // Three orders tried: ord_0118 and ord_0115 succeed, ord_missing fails, giving count 2 and
  // failed 1. One failure does not turn the notice into a failed kind.
  EXPECT_EQ(notice.count, 2);
  EXPECT_EQ(notice.failed, 1);
  EXPECT_TRUE(server().lastRequest("PUT", QStringLiteral("/v1/orders/ord_0115"))) << "the loop goes on after a failure";
}

// The bulk deletion stops at its first failure with the earlier orders
// gone, the later ones untried and the selection kept.
TEST_F(OrdersBlocActionsTest, TheSelectionIsDeletedOneAfterAnotherUntilTheFirstFailure) {
  // The unknown order is second of three: one deletion succeeds before it and one would follow it.
  select({order(QStringLiteral("ord_0118")), order(QStringLiteral("ord_missing")), order(QStringLiteral("ord_0115"))});
  const OrdersNotice notice = run(actions_ev::DeleteSelected{});
  EXPECT_EQ(notice.kind, Kind::selectedDeleteFailed);
  EXPECT_TRUE(notice.error);
  EXPECT_TRUE(server().lastRequest("DELETE", QStringLiteral("/v1/orders/ord_0118")));
  EXPECT_FALSE(server().lastRequest("DELETE", QStringLiteral("/v1/orders/ord_0115")));
  // All three remain selected, including ord_0118, whose deletion was already sent.
  EXPECT_EQ(bloc.state().selected.size(), 3);
}

// Assignment of one selected order uses the single request; dispatch sends
// the chosen strategy as the store configured it.
TEST_F(OrdersBlocActionsTest, AssignmentAndDispatchSendTheSelectionAndEmptyIt) {
  // With one order the request goes to /assign; the check on /assignMany makes sure the request
  // for several orders is not used as well.
  select({order(QStringLiteral("ord_0118"))});
  OrdersNotice notice = run(actions_ev::AssignSelected{QStringLiteral("usr_merchant01")});
  EXPECT_EQ(notice.kind, Kind::selectedAssigned);
  EXPECT_EQ(notice.count, 1);
  EXPECT_TRUE(server().lastRequest("POST", QStringLiteral("/v1/orders/assign")));
  EXPECT_FALSE(server().lastRequest("POST", QStringLiteral("/v1/orders/assignMany")));
  EXPECT_TRUE(bloc.state().selected.isEmpty());

  quelva::DispatcherIntegration dispatcher;
  // Both values are set so that they can be recognised in the request body: a round robin built
  // from defaults would not carry "userId" and "usr_b".
  quelva::OrdersDispatchStrategyRoundRobin configured;
  configured.sortBy = QStringLiteral("userId");
  configured.lastAssignedConfirmerId = QStringLiteral("usr_b");
  dispatcher.strategy = configured;
  store.integrations.dispatcher = dispatcher;
  const QList<quelva::OrdersDispatchStrategy> options = dispatchStrategyOptions(store);
  // An ASSERT, because the lines below index into the list. Entry 0 must be Random, and entry 2 is
  // the one that has to carry the configured round robin.
  ASSERT_EQ(options.size(), 4);
  EXPECT_TRUE(std::holds_alternative<quelva::OrdersDispatchStrategyRandom>(options[0])) << "the dialog opens on Random";
  select({order(QStringLiteral("ord_0118")), order(QStringLiteral("ord_0115"))});
  notice = run(actions_ev::DispatchSelected{options[2]});
  EXPECT_EQ(notice.kind, Kind::selectedDispatched);
  const auto sent = server().lastRequest("POST", QStringLiteral("/v1/stores/sto_sahel02/integrations/dispatcher/dispatch"));
  ASSERT_TRUE(sent);
  const quelva::Json strategy = quelva::Json::parse(sent->body).value(QStringLiteral("strategy"));
  EXPECT_EQ(strategy.value(QStringLiteral("sortBy")).toString(), QStringLiteral("userId"));
  EXPECT_EQ(strategy.value(QStringLiteral("lastAssignedConfirmerId")).toString(), QStringLiteral("usr_b"));

  // The owner's own confermer entry is no confirmer.
  store.members.clear();
  // The only member left has the confermer role but also the store's own user id. A count of 0
  // shows that the owner is left out by id, whatever the role says.
  quelva::StoreMember owner;
  owner.userId = store.userId;
  owner.role = quelva::StoreMemberRole::confermer;
  store.members.insert(owner.userId, owner);
  EXPECT_EQ(storeConfirmerCount(store), 0);
}

// One row of the Zimou table: customerName and state go into the order, while first, last and
// destination are expected in the body. An absent name and an empty name are different inputs,
// hence the optionals.
struct ZimouBodyCase {
  // Becomes part of the gtest name, so it has to be unique and made of letters and digits.
  const char* name;
  std::optional<QString> customerName;
  std::optional<QString> state;
  QString first;
  QString last;
  qint64 destination;
};

class ZimouDirectBodyTest : public ::testing::TestWithParam<ZimouBodyCase> {};

TEST_P(ZimouDirectBodyTest, NamesAndDestination) {
  quelva::Order order;
  order.id = QStringLiteral("ord_z");
  order.customerName = GetParam().customerName;
  order.shippingState = GetParam().state;
  // Two lines, the first with quantity 3: counting pieces would give at least 3, counting lines
  // gives the 2 expected below. The product names are joined in line order.
  order.items = {quelva::OrderItem{}, quelva::OrderItem{}};
  order.items[0].productName = QStringLiteral("Tea");
  order.items[0].quantity = 3;
  order.items[1].productName = QStringLiteral("Cup");
  const quelva::Json body = zimouDirectSendBody(order, QStringLiteral("No name"));
  EXPECT_EQ(body.value(QStringLiteral("client_first_name")).toString(), GetParam().first);
  EXPECT_EQ(body.value(QStringLiteral("client_last_name")).toString(), GetParam().last);
  EXPECT_EQ(body.value(QStringLiteral("destination_id")).toInt(), GetParam().destination);
  EXPECT_EQ(body.value(QStringLiteral("type")).toInt(), 1);
  EXPECT_EQ(body.value(QStringLiteral("quantity")).toInt(), 2) << "the lines, not the pieces";
  EXPECT_EQ(body.value(QStringLiteral("product")).toString(), QStringLiteral("Tea, Cup"));
}

// "Sara" has no space and fills both names; "Sara " splits at its space and leaves the last name
// empty. An absent name puts the whole fallback "No name" into the first name, unsplit, whereas an
// empty name is a value and keeps the fallback out. State "07" gives 7; "Alger", which is no
// number, and an absent state both give 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZimouDirectBodyTest,
    ::testing::Values(ZimouBodyCase{"OneWord", QStringLiteral("Sara"), QStringLiteral("07"), "Sara", "Sara", 7},
                      ZimouBodyCase{"TrailingSpace", QStringLiteral("Sara "), QStringLiteral("Alger"), "Sara", "", 16},
                      ZimouBodyCase{"NoName", std::nullopt, std::nullopt, "No name", "", 16},
                      ZimouBodyCase{"EmptyName", QString(), QStringLiteral("16"), "", "", 16}),
    [](const auto& info) { return std::string(info.param.name); });

// The form-less Zimou send marks the order; pressed twice, one parcel.
TEST_F(OrdersBlocActionsTest, TheDirectZimouSendMarksTheOrderAndNeverSendsItTwice) {
  // Both sends pass this same OrderRef, like a second press on a row that has not been refreshed.
  const OrderRef unsent = order(QStringLiteral("ord_0118"));
  OrdersNotice notice = run(actions_ev::SendToZimou{unsent, QStringLiteral("No name")});
  EXPECT_EQ(notice.kind, Kind::zimouSent);
  EXPECT_FALSE(notice.error);
  const auto mark = server().lastRequest("PATCH", QStringLiteral("/v1/stores/sto_sahel02/orders/ord_0118"));
  ASSERT_TRUE(mark) << "the order is marked as sent";
  notice = run(actions_ev::SendToZimou{unsent, QStringLiteral("No name")});
  EXPECT_EQ(notice.kind, Kind::zimouAlreadySent);
  // Counts all sends over both runs, so a second parcel would show here even if the notice were
  // right.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/stores/sto_sahel02/integrations/zimou/send")).size(), 1);
}

}  // namespace
}  // namespace ravureda
