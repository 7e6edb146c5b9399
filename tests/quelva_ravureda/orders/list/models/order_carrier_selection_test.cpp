/*
 * Checks how a selection of orders is refreshed from the visible rows and split by the carrier
 * data in each order's metadata, then how the carrier table itself is ordered. Orders are built
 * from a JSON literal by carrierOrder, passed to the selection functions, and compared as plain id
 * lists, so a failure prints ids rather than whole orders. Carriers are looked up by service name
 * through carrierDispatchOf. The tests share only constant metadata literals and can run in any
 * order.
 */
#include "quelva_ravureda/src/orders/list/models/order_carrier_selection.h"

#include "quelva_ravureda/src/orders/list/views/order_carrier_dispatch.h"
#include "tests/quelva_ravureda/orders/order_samples.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using testing_orders::sampleOrder;

// The metadata text is pasted in as raw JSON, not quoted, so it must be a valid JSON value. Both
// places are filled by one arg call, so a "%1" inside the metadata would not be replaced by the
// id.
OrderRef carrierOrder(const QString& id, const char* metadata = "{}") {
  const QString extra = QStringLiteral(R"({"id": "%1", "metadata": %2})").arg(id, QString::fromUtf8(metadata));
  return shareOrder(sampleOrder(extra.toUtf8().constData()));
}

QStringList carrierOrderIds(const OrderList& orders) {
  QStringList ids;
  for (const OrderRef& order : orders) ids.append(order->id);
  return ids;
}

// Overload for the functions that return orders by value; the one above takes lists of shared
// references.
QStringList carrierOrderIds(const QList<quelva::Order>& orders) {
  QStringList ids;
  for (const quelva::Order& order : orders) ids.append(order.id);
  return ids;
}

// Throws instead of returning a fallback, so a misspelled service name fails the test that used
// it. The result refers into carrierDispatches(), whose elements must outlive the call.
const CarrierDispatch& carrierDispatchOf(const char* service) {
  for (const CarrierDispatch& dispatch : carrierDispatches())
    if (dispatch.service == QLatin1String(service)) return dispatch;
  throw std::logic_error("no such carrier");
}

const char* const kEcotrackLinked = R"({"delivery": {"service": "ecotrack", "payload": {"tracking": "ECO-1"}}})";
const char* const kYalidineLinked = R"({"delivery": {"service": "yalidine", "payload": {"tracking": "YAL-1"}}})";

// Selected copies are refreshed by the visible rows of their ids; the
// carrier's data is its non-empty key under a "delivery" naming it.
TEST(OrderCarrierSelectionTest, SelectedOrdersAreRefreshedByIdAndSplitByTheCarriersData) {
  // The selected copy of "a" has empty metadata, and "gone" has no visible row; "b" is the same in
  // both lists.
  const OrderList selected{carrierOrder("a"), carrierOrder("b", kYalidineLinked), carrierOrder("gone")};
  // Realtime linked "a" to Ecotrack after it was selected.
  const OrderList visible{carrierOrder("b", kYalidineLinked), carrierOrder("a", kEcotrackLinked)};
  // "a" counts only because its visible copy, with ECO-1, is read in place of the selected one.
  EXPECT_EQ(carrierOrderIds(selectedWithCarrierData(selected, visible, "ecotrack")), QStringList{"a"});
  EXPECT_EQ(carrierOrderIds(selectedWithoutCarrierData(selected, visible, "ecotrack")), (QStringList{"b", "gone"}))
      << "an order linked to another carrier has no Ecotrack data; one not visible stays";
  EXPECT_EQ(carrierOrderIds(selectedWithCarrierData(selected, std::nullopt, "ecotrack")), QStringList{})
      << "without a visible list the selection is read as it is";
  // The result follows the order of the selection (a, b), not that of the visible rows (b, a), and
  // "gone" is dropped.
  EXPECT_EQ(carrierOrderIds(visibleSelection(selected, visible)), (QStringList{"a", "b"}));
  // Without a visible list nothing is known to be visible, so the result is empty, unlike the
  // split above, which falls back to the selection.
  EXPECT_TRUE(visibleSelection(selected, std::nullopt).isEmpty());

  // Four shapes that name the carrier or hold a "delivery" without usable data: an empty tracking,
  // no payload, a string and a null. None may count as linked.
  for (const char* metadata : {R"({"delivery": {"service": "ecotrack", "payload": {"tracking": ""}}})",
                               R"({"delivery": {"service": "ecotrack"}})", R"({"delivery": "ecotrack"})",
                               R"({"delivery": null})"}) {
    SCOPED_TRACE(metadata);
    EXPECT_FALSE(orderHasCarrierData(*carrierOrder("x", metadata), "ecotrack"));
  }
  // The key that proves the link differs by carrier: "parcelId" here and "orderId" below, where
  // Ecotrack uses "tracking".
  EXPECT_TRUE(orderHasCarrierData(
      *carrierOrder("z", R"({"delivery": {"service": "zrexpress", "payload": {"parcelId": "P1"}}})"), "zrexpress"));
  EXPECT_TRUE(orderHasCarrierData(
      *carrierOrder("m", R"({"delivery": {"service": "maystroDelivery", "payload": {"orderId": "M1"}}})"),
      "maystroDelivery"));
}

TEST(OrderCarrierSelectionTest, TwoOrdersSharingATrackingGiveItOnce) {
  const OrderList orders{carrierOrder("a", kEcotrackLinked), carrierOrder("b", kEcotrackLinked),
                         carrierOrder("c", R"({"delivery": {"service": "ecotrack", "payload": {"tracking": "ECO-2"}}})")};
  // "a" and "b" both hold ECO-1, which is kept at its first place, before ECO-2 from "c".
  EXPECT_EQ(distinctEcotrackTrackings(orders), (QStringList{"ECO-1", "ECO-2"}));
}

// A second carrier's send would overwrite the first one's "delivery" and
// orphan its parcel: a bulk send never gets an order another carrier holds.
TEST(OrderCarrierSelectionTest, ABulkSendLeavesOutOrdersAnotherCarrierHolds) {
  // "zim" has no "delivery" at all; its "zimou" member alone is enough to hold the order.
  const OrderList selected{carrierOrder("free"), carrierOrder("yal", kYalidineLinked),
                           carrierOrder("eco", kEcotrackLinked),
                           carrierOrder("zim", R"({"zimou": {"status": "sent"}})")};
  const OrderList visible = selected;
  // "eco" is left out of Ecotrack's own send too, since it already has that carrier's data.
  EXPECT_EQ(carrierOrderIds(carrierBulkOrders(carrierDispatchOf("ecotrack"), selected, visible)), QStringList{"free"});
  EXPECT_EQ(carrierOrderIds(carrierBulkOrders(carrierDispatchOf("yalidine"), selected, visible)), QStringList{"free"});
  EXPECT_EQ(carrierOrderIds(carrierBulkOrders(carrierDispatchOf("zrexpress"), selected, visible)), QStringList{"free"});
}

// The carrier section lists the sends in one fixed order; the bar's carrier
// menu puts ZR Express and Maystro after Ecomanager.
TEST(OrderCarrierSelectionTest, TheCarriersComeInTheSectionsOrderAndTheBarsOwn) {
  QStringList section;
  QStringList bar;
  for (const CarrierDispatch& dispatch : carrierDispatches()) section.append(dispatch.service);
  EXPECT_EQ(section, (QStringList{"yalidine", "ecotrack", "procolis", "noest", "orderdz", "zimou", "zrexpress",
                                  "maystroDelivery", "ecomanager"}));
  QList<const CarrierDispatch*> ranked;
  // Pointers are ranked rather than copies, so the shared table keeps its own order.
  for (const CarrierDispatch& dispatch : carrierDispatches()) ranked.append(&dispatch);
  // The sort must be stable: carriers with an equal barRank then stay in the section's order.
  std::stable_sort(ranked.begin(), ranked.end(), [](auto* a, auto* b) { return a->barRank < b->barRank; });
  for (const CarrierDispatch* dispatch : ranked) bar.append(dispatch->service);
  EXPECT_EQ(bar, (QStringList{"yalidine", "ecotrack", "procolis", "noest", "orderdz", "zimou", "ecomanager",
                              "zrexpress", "maystroDelivery"}));
  EXPECT_EQ(carrierBulkEntryName(carrierDispatchOf("yalidine")), QStringLiteral("bulkSendToYalidine"));
}

}  // namespace
}  // namespace ravureda
