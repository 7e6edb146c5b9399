/*
 * Checks that one set of order criteria behaves consistently in its two uses: as query parameters,
 * and as a local filter over orders already loaded. Sample orders come from a JSON base with a few
 * members replaced, and results are compared as ids or row numbers. The later tests cover
 * OrderSearchKeys, search texts prepared per order, which must find the same rows as reading the
 * fields directly. Those keys follow a list that changes, so the tests alter the list between
 * calls to follow or followSome and check which rows still have a key.
 */
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

namespace ravureda {
namespace {

using quelva::Order;

// A small order with the fields the criteria read; `extra` members replace
// or add to them.
Order sampleFilterOrder(const QString& id, const char* extra = "{}") {
  quelva::Json json = quelva::Json::parse(QStringLiteral(R"({
    "id": "%1", "createdAt": "2024-01-15T10:00:00.000Z", "updatedAt": "2024-01-15T10:00:00.000Z",
    "items": [{"productId": "prd_1", "productName": "Robe"}],
    "subtotal": 100, "total": 100, "calculatedTotal": 100, "storeId": "st_1", "status": "pending"})").arg(id));
  const quelva::Json more = quelva::Json::parse(QString::fromUtf8(extra));
  // Members are replaced whole at the top level, not merged: an extra "items" takes the place of
  // the default list.
  for (const auto& key : more.keys()) json.set(key, more.value(key));
  return Order::fromJson(json);
}

QStringList idsOf(const QList<Order>& orders) {
  QStringList ids;
  for (const auto& order : orders) ids.append(order.id);
  return ids;
}

TEST(OrderListFilters, EmptyRecordSendsNothingAndKeepsEveryOrder) {
  const OrderListFilters empty;
  EXPECT_EQ(empty.toQueryParams().size(), 0);
  EXPECT_FALSE(empty.hasActiveFilters());
  const QList<Order> orders{sampleFilterOrder("a"), sampleFilterOrder("b")};
  EXPECT_EQ(empty.applyTo(orders), orders);
  OrderListFilters emptySearch;
  // Assigning even a null string sets the criterion. It then counts as active and is sent as an
  // empty "q", yet still filters out no order.
  emptySearch.q = QString();
  EXPECT_TRUE(emptySearch.hasActiveFilters());
  EXPECT_EQ(emptySearch.toQueryParams().dumpString(), QStringLiteral(R"({"q":""})"));
  EXPECT_EQ(emptySearch.applyTo(orders), orders);
}

// Sets the single and the list form of tag and source together, to show which one is sent.
TEST(OrderListFilters, QueryParamsInOrderWithListFormsWinning) {
  OrderListFilters f;
  f.q = QStringLiteral("x");
  f.status = quelva::OrderStatus::pending;
  f.paymentStatus = quelva::PaymentStatus::paid;
  f.createdAfter = quelva::DateTime::utc(2024, 1, 14, 23);
  f.tag = quelva::CustomOrderTag{std::nullopt, QStringLiteral("vip"), std::nullopt, 0};
  f.tags = QStringList{QStringLiteral("urgent")};
  f.member = quelva::StoreMember{};
  f.member->userId = QStringLiteral("usr_9");
  f.deliveryService = DeliveryServiceFilter::noest;
  f.source = QStringLiteral("tiktok");
  f.sources = QStringList{QStringLiteral("meta"), QStringLiteral("google")};
  // "vip" and "tiktok" are absent because the lists win. The member is sent as "confirmer" with
  // its user id, and the date in UTC with milliseconds.
  EXPECT_EQ(f.toQueryParams().dumpString(),
            QStringLiteral(R"({"q":"x","status":"pending","paymentStatus":"paid","createdAfter":"2024-01-14T23:00:00.000Z",)"
                           R"("tags":["urgent"],"confirmer":"usr_9","deliveryService":"noest","source":["meta","google"]})"));
  // Once the lists are empty the single forms return, in different shapes: the tag as a list of
  // one, the source as a bare string.
  f.tags.clear();
  f.sources.clear();
  EXPECT_EQ(f.toQueryParams().value(QStringLiteral("tags")).dumpString(), QStringLiteral(R"(["vip"])"));
  EXPECT_EQ(f.toQueryParams().value(QStringLiteral("source")).dumpString(), QStringLiteral(R"("tiktok")"));
  // Only the criteria without a clear call in this chain are left.
  EXPECT_EQ(f.clearTag().clearSource().clearMember().clearDeliveryService().clearDates().toQueryParams().keys(),
            (QStringList{"q", "status", "paymentStatus"}));
}

TEST(OrderListFilters, SearchComparesNamesWithoutCaseAndCitiesAsStored) {
  const QList<Order> orders{
      sampleFilterOrder("ord_addr", R"({"shippingAddress":"cité des oliviers"})"),
      sampleFilterOrder("ord_city", R"({"shippingCity":"Oliviers"})"),
      sampleFilterOrder("ord_name", R"({"customerName":"Amine OLIVIERS"})"),
      sampleFilterOrder("ord_phone", R"({"customerPhone":"0550123456"})"),
      sampleFilterOrder("ord_none"),
      sampleFilterOrder("ord_ar", R"({"customerName":"أمين بن علي"})"),
      sampleFilterOrder("ord_fr", R"({"customerNote":"Près de l'ÉCOLE"})"),
  };
  OrderListFilters f;
  f.q = QStringLiteral("OLIVIERS");
  // "ord_city" is missing because its city "Oliviers" differs in case from the search, while the
  // address and the name match in any case.
  EXPECT_EQ(idsOf(f.applyTo(orders)), (QStringList{"ord_addr", "ord_name"}));
  // Row numbers index the list that was passed in, so the two hits are 0 and 2, not 0 and 1.
  EXPECT_EQ(f.matchingRows(orders), (QList<qsizetype>{0, 2}));
  // Matches inside the phone number 0550123456, not just at its start.
  f.q = QStringLiteral("0123");
  EXPECT_EQ(idsOf(f.applyTo(orders)), QStringList{"ord_phone"});
  // Ids are searched too, without regard to case.
  f.q = QStringLiteral("ORD_N");
  EXPECT_EQ(idsOf(f.applyTo(orders)), (QStringList{"ord_name", "ord_none"}));
  f.q = QStringLiteral("بن");  // no case: the plain search
  EXPECT_EQ(idsOf(f.applyTo(orders)), QStringList{"ord_ar"});
  f.q = QStringLiteral("l'école");  // cased beyond A to Z: case folding
  EXPECT_EQ(idsOf(f.applyTo(orders)), QStringList{"ord_fr"});
  EXPECT_TRUE(searchInOrder(orders[0], QStringLiteral("oliviers")));
}

// The search texts made once per order find what the fields read one by
// one find, for every kind of search text, never across two fields, and
// follow a list in which one order changed.
TEST(OrderListFilters, SearchKeysFindWhatTheFieldsFind) {
  // Shared pointers matter here: replacing an order means putting a new pointer in its row.
  QList<std::shared_ptr<const Order>> orders;
  for (const Order& order : {
           sampleFilterOrder("ord_addr", R"({"shippingAddress":"cité des oliviers"})"),
           sampleFilterOrder("ord_city", R"({"shippingCity":"Oliviers","shippingState":"Alger"})"),
           sampleFilterOrder("ord_name", R"({"customerName":"Amine OLIVIERS","customerEmail":"A.B@Mail.DZ"})"),
           sampleFilterOrder("ord_phone", R"({"customerPhone":"0550123456","customerIp":"41.2.3.4"})"),
           sampleFilterOrder("ord_ar", R"({"customerName":"أمين بن علي","customerNote":"قرب المسجد"})"),
           sampleFilterOrder("ord_fr", R"({"customerNote":"Près de l'ÉCOLE","shippingCountry":"DZ"})"),
           sampleFilterOrder("ord_gr", R"({"internalNote":"ΣΟΦΊΑ 𐐀","shippingNote":"Straße"})"),
           sampleFilterOrder("ord_gap", R"({"customerName":"Nour","customerNote":"Ahmed"})"),
       })
    orders.append(std::make_shared<const Order>(order));
  OrderSearchKeys keys;
  keys.follow(orders);
  ASSERT_EQ(keys.size(), orders.size());
  // "nourahmed" could only match if the name "Nour" and the note "Ahmed" of one order were run
  // together. The Greek, "ß" and surrogate pair searches exercise case folding beyond Latin
  // letters.
  const QStringList searches{"oliviers", "OLIVIERS", "Alger", "alger", "0123", "41.2", "ORD_", "بن", "المسجد",
                             "l'école", "ÉCOLE", "dz", "σοφία", "𐐨", "STRASSE", "straße", "nourahmed", "r",
                             QString(QChar(0xFFFF))};
  for (const QString& search : searches) {
    OrderListFilters f;
    f.q = search;
    // No expected rows are written out: the search without keys is the reference, so both paths
    // must change together if the matching rules do.
    EXPECT_EQ(f.matchingRows(orders, keys), f.matchingRows(orders)) << search.toStdString();
  }
  // No order holds this name yet; it is used to detect the changes made below.
  OrderListFilters byName;
  byName.q = QStringLiteral("yasmine");
  EXPECT_TRUE(byName.matchingRows(orders, keys).isEmpty());
  // One order changed: its texts are made again, the others kept.
  const QString keptText = keys.at(orders, 0)->text;
  // Row 3 now points at another order, so the key made for the old one must no longer be handed
  // out.
  orders[3] = std::make_shared<const Order>(sampleFilterOrder("ord_phone", R"({"customerName":"Yasmine"})"));
  EXPECT_EQ(keys.at(orders, 3), nullptr);
  // A row without a current key must still be searched, so the new order is found before follow
  // has run again.
  EXPECT_EQ(byName.matchingRows(orders, keys), QList<qsizetype>{3});
  keys.follow(orders);
  ASSERT_NE(keys.at(orders, 3), nullptr);
  // QString copies share their buffer, so this proves that the text of row 0 was kept and not
  // rebuilt as an equal one.
  EXPECT_TRUE(keys.at(orders, 0)->text.isSharedWith(keptText));
  EXPECT_EQ(byName.matchingRows(orders, keys), QList<qsizetype>{3});
  // One order put first and one taken out.
  orders.prepend(std::make_shared<const Order>(sampleFilterOrder("ord_new", R"({"customerName":"Yasmine B"})")));
  // After the prepend, row 5 is "ord_ar", formerly row 4. The changed "ord_phone" moves from row 3
  // to row 4, hence the expected rows 0 and 4.
  orders.removeAt(5);
  keys.follow(orders);
  for (qsizetype row = 0; row < orders.size(); ++row) ASSERT_NE(keys.at(orders, row), nullptr) << row;
  EXPECT_EQ(byName.matchingRows(orders, keys), (QList<qsizetype>{0, 4}));
}

TEST(OrderListFilters, CriteriaOnMetadataItemsDatesAndSources) {
  const QList<Order> orders{
      sampleFilterOrder("early", R"({"createdAt":"2024-01-14T23:00:00.000Z"})"),
      sampleFilterOrder("tagged", R"({"metadata":{"customOrderTagHistories":[{"tag":{"name":"vip","color":1},"createdAt":"2024-01-15T10:00:00Z"}]}})"),
      sampleFilterOrder("handled", R"({"metadata":{"history":[{"userId":"usr_9"}]}})"),
      sampleFilterOrder("orderdz", R"({"metadata":{"orderdz":{},"delivery":{"service":"yalidine"}}})"),
      sampleFilterOrder("noest", R"({"metadata":{"delivery":{"service":"noest"}},"source":"meta"})"),
      sampleFilterOrder("other", R"({"items":[{"productId":"prd_2","productName":"Caftan"}],"source":"google"})"),
  };
  // One case of the table: set changes a fresh filter, and kept lists the ids that remain, in list
  // order.
  struct Row {
    const char* name;
    std::function<void(OrderListFilters&)> set;
    QStringList kept;
  };
  // The date limits equal stored dates on purpose: "early" sits exactly on the first limit and the
  // default createdAt exactly on the second, so a comparison that allowed equality would fail.
  const Row rows[] = {
      {"created after is strict", [](auto& f) { f.createdAfter = quelva::DateTime::utc(2024, 1, 14, 23); },
       {"tagged", "handled", "orderdz", "noest", "other"}},
      {"created before is strict", [](auto& f) { f.createdBefore = quelva::DateTime::utc(2024, 1, 15, 10); },
       {"early"}},
      {"tag by name", [](auto& f) { f.tag = quelva::CustomOrderTag{std::nullopt, "vip", std::nullopt, 0}; }, {"tagged"}},
      {"tags list wins over tag",
       [](auto& f) {
         // "tagged" matches the single tag but not the list, so the empty result shows that the
         // single tag is ignored.
         f.tag = quelva::CustomOrderTag{std::nullopt, "vip", std::nullopt, 0};
         f.tags = {"other"};
       },
       {}},
      {"member in history", [](auto& f) { f.member = quelva::StoreMember{}; f.member->userId = "usr_9"; }, {"handled"}},
      {"orderdz whatever the carrier", [](auto& f) { f.deliveryService = DeliveryServiceFilter::orderdz; }, {"orderdz"}},
      {"named carrier", [](auto& f) { f.deliveryService = DeliveryServiceFilter::noest; }, {"noest"}},
      {"product in items", [](auto& f) { f.product = quelva::Product{}; f.product->id = "prd_2"; }, {"other"}},
      {"sources list wins", [](auto& f) { f.source = "tiktok"; f.sources = {"meta", "google"}; }, {"noest", "other"}},
      {"single source", [](auto& f) { f.source = "meta"; }, {"noest"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new filter per row keeps criteria from adding up across cases.
    OrderListFilters f;
    row.set(f);
    EXPECT_EQ(idsOf(f.applyTo(orders)), row.kept);
  }
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

// Texts made ahead, a part at a time, while the list changes between the
// parts (an order replaced, one put first, one taken out): a search then
// reads, row by row, the texts of the orders as they are.
RC_GTEST_PROP(OrderSearchKeysAhead, AreThoseOfTheOrdersAsTheyAre, ()) {
  QList<std::shared_ptr<const quelva::Order>> orders;
  // The number goes into both the id and the name, so two orders with different numbers never have
  // the same text.
  const auto orderOf = [](int n) {
    quelva::Order order;
    order.id = QStringLiteral("ord_%1").arg(n);
    order.customerName = QStringLiteral("Customer %1").arg(n);
    return std::make_shared<const quelva::Order>(order);
  };
  // The upper bound is exclusive: 0 to 39 orders, so starting from an empty list is covered.
  const int start = *rc::gen::inRange(0, 40);
  for (int i = 0; i < start; ++i) orders.append(orderOf(i));
  OrderSearchKeys keys;
  // Numbers continue after the initial ones and are not reused, so a text left over from a
  // replaced order cannot pass for the new one's.
  int next = start;
  const int steps = *rc::gen::inRange(1, 20);
  for (int step = 0; step < steps; ++step) {
    // Only case 0 touches the keys, with a limit of 1 to 9; the other cases change the list
    // without telling them.
    switch (*rc::gen::inRange(0, 4)) {
      case 0: keys.followSome(orders, *rc::gen::inRange<qsizetype>(1, 10)); break;
      case 1:
        // An empty list has no row to pick, so the step then does nothing; the removal below has
        // the same guard.
        if (!orders.isEmpty()) orders[*rc::gen::inRange<qsizetype>(0, orders.size())] = orderOf(next++);
        break;
      case 2: orders.prepend(orderOf(next++)); break;
      default:
        if (!orders.isEmpty()) orders.removeAt(*rc::gen::inRange<qsizetype>(0, orders.size()));
        break;
    }
  }
  // Completes whatever the partial steps left undone or out of date; only after this must each row
  // have a key.
  keys.follow(orders);
  RC_ASSERT(keys.size() == orders.size());
  for (qsizetype row = 0; row < orders.size(); ++row) {
    const OrderSearchKeys::Entry* entry = keys.at(orders, row);
    // Checked before the entry is read, since at gives null for a row without a current key.
    RC_ASSERT(entry != nullptr);
    // Compares with a text made afresh from the order now in that row, which catches a key that is
    // stale or was shifted to a neighbouring row.
    RC_ASSERT(entry->text == OrderSearchKeys::entryOf(orders[row]).text);
  }
}

}  // namespace
}  // namespace ravureda
