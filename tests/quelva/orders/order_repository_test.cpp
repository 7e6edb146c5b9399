/*
 * Runs the order repository through a real HTTP client against a fake platform server and checks
 * both directions: the exact query or body that went out, and the typed result read from the
 * reply. Most replies come from the server's own sample data, and overrides stand in where a test
 * needs a malformed or failing one. Failures surface as three exception types: a format error for
 * a reply that cannot be read, a validation error for a rejected request, and an HTTP error
 * carrying the status for a server failure. Single orders that cannot be read do not fail a list;
 * they are left out and reported beside it.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/orders/order_repository.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

class OrderRepositoryTest : public test_support::FakePlatformTest {
 protected:
  // The client is constructed with an empty URL, before SetUp runs, so the server's address and
  // the merchant's authorization are filled in here, after the base fixture's own setup.
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    client_.setHeader("Authorization", sampleMerchantBearer());
  }
  // Sets only the four members given. The rest keep their defaults, which the calculation body
  // below shows as null variantPath, offerCode and addons and a discount of 0.
  OrderItem item(const char* productId, Number price, Number quantity) {
    OrderItem line;
    line.productId = QString::fromLatin1(productId);
    line.productName = QStringLiteral("Caftan");
    line.price = price;
    line.quantity = quantity;
    return line;
  }
  HttpClient client_{QUrl()};
  // Must stay below client_: members are initialised in declaration order, and the repository is
  // built from the client.
  OrderRepository orders_{client_};
};

TEST_F(OrderRepositoryTest, FilteredListSendsItsQueryInOrder) {
  OrderListQuery query;
  query.page = 2;
  query.storeId = QStringLiteral("sto_atlas01");
  // A list filter is sent as a repeated key, status=pending&status=accepted, not as one joined
  // value.
  query.status = QList{OrderStatus::pending, OrderStatus::accepted};
  // One bound is UTC and the other local on purpose of comparison: the UTC time is sent with a
  // trailing Z, the local one without any zone mark.
  query.createdAfter = DateTime::utc(2026, 12, 1);
  query.createdBefore = DateTime::local(2026, 12, 14, 23, 59, 59);
  query.products = QStringList{QStringLiteral("prd_001")};
  query.deliveryStatus = DeliveryStatus::delivering;
  query.q = QStringLiteral("bab ezzouar");
  // Extra parameters follow the typed filters, and the brackets in their names are
  // percent-encoded.
  query.params.set(QStringLiteral("orderBy[column]"), QStringLiteral("created_at"));
  query.params.set(QStringLiteral("orderBy[direction]"), QStringLiteral("desc"));
  const ListResponse<Order> page = runTask(orders_.list(query));
  EXPECT_EQ(page.currentPage, 2);
  // The sent order is fixed and does not follow the assignments above: created_before goes out
  // ahead of created_after although it was set later. A space is written as %20, not as a plus
  // sign.
  EXPECT_EQ(server().lastRequest("GET", QStringLiteral("/v1/orders"))->rawQuery,
            "page=2&store_id=sto_atlas01&status=pending&status=accepted"
            "&created_before=2026-12-14T23%3A59%3A59.000&created_after=2026-12-01T00%3A00%3A00.000Z"
            "&q=bab%20ezzouar&products=prd_001&deliveryStatus=delivering"
            "&orderBy%5Bcolumn%5D=created_at&orderBy%5Bdirection%5D=desc");
}

TEST_F(OrderRepositoryTest, ListWithOnlyAStoreAndAnExtraKeyReplacingAFilter) {
  OrderListQuery query;
  query.storeId = QStringLiteral("sto_atlas01");
  query.status = QList{OrderStatus::pending};
  // An extra parameter with a typed filter's name replaces that filter. Sending both would leave
  // status=pending in the query beside status=completed.
  query.params.set(QStringLiteral("status"), QStringLiteral("completed"));
  const ListResponse<Order> page = runTask(orders_.list(query));
  EXPECT_EQ(server().lastRequest()->rawQuery, "store_id=sto_atlas01&status=completed");
  // Without this check an empty page would let the loop below pass without testing anything.
  ASSERT_FALSE(page.data.isEmpty());
  for (const Order& order : page.data) EXPECT_EQ(order.status, OrderStatus::completed);
}

// A short reply is read at once; a long one (a whole store's list) on a
// worker: both read the same, their failures included.
TEST_F(OrderRepositoryTest, OrdersThatDoNotReadAreLeftOutOneByOneAndLoggedWithTheirIds) {
  OrderListQuery query;
  query.storeId = QStringLiteral("sto_atlas01");
  // Taken before any order is altered, so it gives the expected ids and the total for both passes.
  const ListResponse<Order> whole = runTask(orders_.list(query));
  // The orders at index 1 and 2 are about to be spoiled, so fewer than three would read past the
  // end or leave none intact.
  ASSERT_GE(whole.data.size(), 3);
  const QString unknownStatus = whole.data[1].id;
  const QString noTotal = whole.data[2].id;
  const Json::Raw stored = server().collection(QStringLiteral("orders"));

  // Each order carries a member the reader does not know, so long that
  // the reply passes half a megabyte.
  for (const std::size_t padding : {std::size_t{0}, std::size_t{512 * 1024} / stored.size()}) {
    // The second pass shares 512 KiB out among the stored orders: with 100 of them each would get
    // 524288 / 100 = 5242 characters. The trace tells which pass a failure belongs to.
    SCOPED_TRACE(padding);
    // Each pass starts from the untouched copy, so padding and damage do not carry over.
    Json::Raw orders = stored;
    for (Json::Raw& order : orders) {
      const QString id = QString::fromStdString(order["id"].get<std::string>());
      // The two orders fail in different ways: one has a status value the reader does not know,
      // the other lacks a required member.
      if (id == unknownStatus) order["status"] = "on_hold";
      if (id == noTotal) order.erase("total");
      if (padding > 0) order["padding"] = std::string(padding, 'x');
    }
    server().setCollection(QStringLiteral("orders"), orders);
    // Created anew in each pass, after the baseline read, so the lines found below come from this
    // pass alone.
    test_support::LogCapture logs;
    const OrderListPage page = runTask(orders_.list(query));

    QStringList kept;
    for (const Order& order : page.data) kept.append(order.id);
    QStringList expected;
    for (const Order& order : whole.data)
      if (order.id != unknownStatus && order.id != noTotal) expected.append(order.id);
    EXPECT_EQ(kept, expected);
    // The total is the server's count and is not lowered by the two orders left out, so it can
    // exceed the number of orders a caller can show.
    EXPECT_EQ(page.total, whole.total);
    ASSERT_EQ(page.unreadable.size(), 2);
    // Unreadable orders are reported in the order they had in the reply, each with its id and a
    // reason.
    EXPECT_EQ(page.unreadable[0].id, unknownStatus);
    EXPECT_EQ(page.unreadable[1].id, noTotal);
    EXPECT_FALSE(page.unreadable[0].reason.isEmpty());
    const QStringList lines = logs.texts(QStringLiteral("quelva"));
    for (const QString& id : {unknownStatus, noTotal})
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(id); }))
          << id.toStdString();

    // A reply that is not a list page still fails as a whole, and one that
    // is not JSON says so, naming the request.
    const QByteArray pad(static_cast<qsizetype>(padding * stored.size()), ' ');
    // Valid JSON, but data is an object where a list is needed. The added spaces are whitespace
    // after the value, so they lengthen the reply in the second pass without changing its meaning.
    server().overrideRoute("GET", QStringLiteral("/v1/orders"),
                           fake_platform::Override::reply(200, QByteArrayLiteral(R"({"data":{}})") + pad, 1));
    EXPECT_THROW(runTask(orders_.list(query)), FormatException);
    // The array is never closed, so this one fails in parsing. The error must still name the
    // method and path, even when the reply is long.
    server().overrideRoute("GET", QStringLiteral("/v1/orders"),
                           fake_platform::Override::reply(200, QByteArrayLiteral(R"({"data":[)") + pad, 1));
    try {
      runTask(orders_.list(query));
      // Records the failure without leaving the test, so the long reply is still tried after a
      // failed short one.
      ADD_FAILURE() << "a cut reply read";
    } catch (const FormatException& error) {
      EXPECT_TRUE(error.message().contains(QStringLiteral("GET"))) << error.message().toStdString();
      EXPECT_TRUE(error.message().contains(QStringLiteral("/orders"))) << error.message().toStdString();
    }
  }
}

TEST_F(OrderRepositoryTest, CalculateSendsItsBodyAndReadsThePricing) {
  OrderItem line = item("prd_001", 4500, 2);
  line.variantPath = QStringLiteral("size/M");
  OrderItem withAddons = item("prd_002", 1200.5, 1);
  withAddons.addons = QMap<QString, Number>{{QStringLiteral("gift"), 1}};
  // The absent country is left out of the body altogether, while absent members of an item line
  // are written as null.
  OrderCalculation calculation{.items = {line, withAddons},
                               .shippingAddress = QStringLiteral("Cité 5 juillet"),
                               .shippingCountry = std::nullopt,
                               .shippingState = QStringLiteral("16"),
                               .shippingType = ShippingType::pickup,
                               .storeId = QStringLiteral("sto_atlas01")};
  const OrderPricing pricing = runTask(orders_.calculate(calculation));
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/orders/calculate"))->body,
            R"({"storeId":"sto_atlas01","items":[)"
            R"({"productId":"prd_001","quantity":2,"variantPath":"size/M","offerCode":null,"addons":null,"price":4500,"discount":0},)"
            R"({"productId":"prd_002","quantity":1,"variantPath":null,"offerCode":null,"addons":{"gift":1},"price":1200.5,"discount":0}],)"
            R"("shippingState":"16","shippingType":"pickup","shippingAddress":"Cité 5 juillet"})");
  // 4500 x 2 + 1200.5 x 1 = 10200.5. The prices sent with the lines are used, and the "gift"
  // add-on contributes nothing.
  EXPECT_EQ(pricing.subtotal, Number(10200.5));
  ASSERT_TRUE(pricing.shippingPrice);  // the store's desk rate of state 16
  EXPECT_EQ(pricing.calculatedTotal, Number(pricing.subtotal.toDouble() + pricing.shippingPrice->toDouble()));

  // Once set, the country does appear in the body, unlike in the first request.
  calculation.shippingCountry = QStringLiteral("DZ");
  (void)runTask(orders_.calculate(calculation));
  EXPECT_EQ(server().lastRequest()->json["shippingCountry"], "DZ");
}

// The sample caftan (prd_001, 12500) has one add-on, "Boîte cadeau" at 500.
TEST_F(OrderRepositoryTest, TheCalculationPricesAddOnsFromTheProductAndCollectionNeedsNoState) {
  // With two caftans the base is 2 x 12500 = 25000. An add-on is charged by its own count and not
  // multiplied by the line's quantity: one box gives 25500 and two give 26000. A title unknown to
  // the product adds nothing.
  struct Case {
    const char* name;
    std::optional<QMap<QString, Number>> addons;
    double subtotal;
  } cases[] = {{"none", std::nullopt, 25000},
               {"one box", QMap<QString, Number>{{QStringLiteral("Boîte cadeau"), 1}}, 25500},
               {"two boxes, once per line", QMap<QString, Number>{{QStringLiteral("Boîte cadeau"), 2}}, 26000},
               {"a title the product lacks", QMap<QString, Number>{{QStringLiteral("Ruban"), 3}}, 25000}};
  for (const Case& c : cases) {
    OrderItem line = item("prd_001", 12500, 2);
    line.addons = c.addons;
    // Collection at the store is priced without a shippingState, and its shipping price is a real
    // 0 rather than an absent value.
    const OrderCalculation calculation{
        .items = {line}, .shippingType = ShippingType::store, .storeId = QStringLiteral("sto_atlas01")};
    const OrderPricing pricing = runTask(orders_.calculate(calculation));
    EXPECT_EQ(pricing.subtotal, Number(c.subtotal)) << c.name;
    EXPECT_EQ(pricing.shippingPrice, Number(0)) << c.name;
  }
  // Neither a shipping type nor a state is given here, and the calculation is rejected as a
  // validation error.
  const OrderCalculation home{.items = {item("prd_001", 12500, 1)}, .storeId = QStringLiteral("sto_atlas01")};
  EXPECT_THROW(runTask(orders_.calculate(home)), QuelvaValidationException) << "home delivery needs a state";
}

TEST_F(OrderRepositoryTest, CalculationRepliesOfTheWrongShapeFail) {
  const OrderCalculation calculation{.items = {item("prd_001", 900, 1)},
                                     .shippingState = QStringLiteral("16"),
                                     .storeId = QStringLiteral("sto_atlas01")};
  const QString path = QStringLiteral("/v1/orders/calculate");
  server().overrideRoute("POST", path,
                         fake_platform::Override::reply(
                             200, QByteArray(R"({"pricing":{"subtotal":900,"shippingPrice":null,"calculatedTotal":900}})")));
  const OrderPricing pricing = runTask(orders_.calculate(calculation));
  // A null shipping price stays absent and is not turned into 0, so callers can tell an unknown
  // price from free shipping.
  EXPECT_EQ(pricing.shippingPrice, std::nullopt);
  EXPECT_EQ(pricing.calculatedTotal, Number(900));
  // One reply lacks the pricing object; the other two hold a number as text. "900" and "400" are
  // refused, not converted.
  for (const char* bad : {R"({"total":900})", R"({"pricing":{"subtotal":900,"calculatedTotal":"900"}})",
                          R"({"pricing":{"subtotal":900,"shippingPrice":"400","calculatedTotal":900}})"}) {
    server().overrideRoute("POST", path, fake_platform::Override::reply(200, QByteArray(bad)));
    EXPECT_THROW(runTask(orders_.calculate(calculation)), FormatException) << bad;
  }
}

TEST_F(OrderRepositoryTest, AssignOneAndMany) {
  // The member comes first and the order second, the reverse of their order in the body. Both are
  // strings, so the compiler would not notice a swap.
  const Order assigned = runTask(orders_.assign(QStringLiteral("usr_confirmer02"), QStringLiteral("ord_0120"),
                                                QStringLiteral("sto_atlas01")));
  EXPECT_EQ(server().lastRequest()->body,
            R"({"orderId":"ord_0120","memberId":"usr_confirmer02","storeId":"sto_atlas01"})");
  EXPECT_EQ(assigned.confirmerId, QStringLiteral("usr_confirmer02"));

  const Json reply = runTask(orders_.assignMany(QStringLiteral("usr_confirmer02"),
                                                {QStringLiteral("ord_0119"), QStringLiteral("ord_0117")},
                                                QStringLiteral("sto_atlas01")));
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/orders/assignMany"))->body,
            R"({"orderIds":["ord_0119","ord_0117"],"memberId":"usr_confirmer02","storeId":"sto_atlas01"})");
  // The bulk form returns the reply as plain JSON, not as orders, so the count is read by its key.
  EXPECT_EQ(reply.value(QStringLiteral("assignedCount")).toInt(), 2);
}

TEST_F(OrderRepositoryTest, DispatchSendsTheStrategyAndPassesFailuresOn) {
  const QString path = QStringLiteral("/v1/stores/sto_atlas01/integrations/dispatcher/dispatch");
  const Json reply = runTask(orders_.dispatch({QStringLiteral("ord_0120"), QStringLiteral("ord_0119")},
                                              QStringLiteral("sto_atlas01"), OrdersDispatchStrategyRoundRobin{}));
  // A default round-robin strategy still writes all its members, with null for the last assigned
  // confirmer and sorting by name.
  EXPECT_EQ(server().lastRequest("POST", path)->body,
            R"({"orderIds":["ord_0120","ord_0119"],"strategy":{"lastAssignedConfirmerId":null,"sortBy":"name","type":"roundRobin"}})");
  EXPECT_EQ(OrderRepository::dispatchedCount(reply), 2);
  // A reply without a count is read as 0 and does not throw.
  EXPECT_EQ(OrderRepository::dispatchedCount(Json::object()), 0);

  // The empty order list below is still sent, so the rejection comes from the server's reply and
  // its message reaches the caller unchanged.
  server().overrideRoute("POST", path,
                         fake_platform::Override::validation(Json::Raw::parse(
                             R"([{"message":"No confirmer is available","rule":null,"field":null}])")));
  try {
    (void)runTask(orders_.dispatch({}, QStringLiteral("sto_atlas01"), OrdersDispatchStrategyRandom{}));
    FAIL() << "a rejected dispatch succeeded";
  } catch (const QuelvaValidationException& error) {
    EXPECT_EQ(error.messages(), QStringList{QStringLiteral("No confirmer is available")});
  }
  // A plain 500 is not a validation error: it arrives as an HttpError from which the status can be
  // read.
  server().overrideRoute("POST", path, fake_platform::Override::reply(500, QByteArray("{}")));
  try {
    (void)runTask(orders_.dispatch({}, QStringLiteral("sto_atlas01"), OrdersDispatchStrategyRandom{}));
    FAIL() << "a failed dispatch succeeded";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.statusCode(), 500);
  }
}

TEST_F(OrderRepositoryTest, CreateAndUpdateRoundTripThroughTheDouble) {
  OrderCreate create;
  create.id = QStringLiteral("ord_new_1");
  create.storeId = QStringLiteral("sto_atlas01");
  create.shippingState = QStringLiteral("16");
  create.items = {item("prd_001", 4500, 1)};
  const Order created = runTask(orders_.create(create));
  EXPECT_EQ(created.id, "ord_new_1");
  EXPECT_EQ(created.status, OrderStatus::pending);
  const auto body = server().lastRequest("POST", QStringLiteral("/v1/orders"))->json;
  // A create sends all 32 members, writing null for those not set, such as tags and references.
  // Adding a member to the body means changing this count.
  EXPECT_EQ(body.size(), 32u);
  EXPECT_TRUE(body["tags"].is_null() && body["references"].is_null());

  OrderUpdate update;
  update.deliveryStatus = DeliveryStatus::delivered;
  // An update sends only what was set, so clearing a value has to be asked for by name. Here
  // trackingCode goes out as null beside the new delivery status, and no other member is sent.
  update.setToNull = {QStringLiteral("trackingCode")};
  const Order updated = runTask(orders_.update(update, created.id));
  EXPECT_EQ(server().lastRequest("PUT", QStringLiteral("/v1/orders/ord_new_1"))->body,
            R"({"trackingCode":null,"deliveryStatus":"delivered"})");
  EXPECT_EQ(updated.deliveryStatus, DeliveryStatus::delivered);
}

// A rejected create throws the same exception type as a rejected dispatch or calculation, so
// callers can handle them alike.
TEST_F(OrderRepositoryTest, ARejectedCreateIsAValidationError) {
  OrderCreate create;
  create.storeId = QStringLiteral("sto_atlas01");
  EXPECT_THROW(runTask(orders_.create(create)), QuelvaValidationException);  // no items
}

}  // namespace
