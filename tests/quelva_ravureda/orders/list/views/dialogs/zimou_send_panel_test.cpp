// The Zimou Express send over the platform test double: the refusals before
// any request, the body built from the form, the "zimou" mark every send
// leaves (awaited, and recorded alone by the next Save when it failed), the
// refusals kept in the form, and the bulk send's packages and reply.

#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_session.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// The mark is a PATCH on the order itself, apart from the POST that creates the parcel, so a test
// can fail the recording alone by overriding this route.
const QString kZimouMarkRoute = QStringLiteral("/v1/stores/:storeId/orders/:orderId");

// Drives one send panel at a time over the fixture's order and store. The helpers below
// dereference the panel, so they need an open() that succeeded and a panel that has not closed
// yet; a completed send closes it.
class ZimouSendPanelTest : public CarrierSendTest {
 protected:
  ZimouSendForm& form() { return *qobject_cast<ZimouSendForm*>(panel->formWidget()); }
  ZimouSendSession& session() { return static_cast<ZimouSendSession&>(panel->session()); }
  // Runs the asynchronous opener to its end. A refused order or store gives no panel, which reads
  // as false here.
  bool open() {
    panel = runTask(showSendToZimouExpressDialog(&screen->window, order, store, quelva::qv().client()));
    return panel;
  }
  qsizetype sends() { return posts(QStringLiteral("zimou/send")).size(); }
  // Reads the order held by the server, not the test's own copy, so it shows what a send really
  // wrote. It is null while no mark was recorded.
  quelva::Json storedMark() { return stored().metadata.value(QStringLiteral("zimou")); }
};

// Both refusals are decided from the store and order passed in. The single check at the end covers
// the two calls: neither may have reached the server.
TEST_F(ZimouSendPanelTest, RefusesAnInactiveIntegrationAndAMarkedOrderBeforeAnyRequest) {
  quelva::Store inactive = store;
  inactive.integrations.zimou->active = false;
  EXPECT_FALSE(runTask(showSendToZimouExpressDialog(&screen->window, order, inactive, quelva::qv().client())));
  EXPECT_EQ(snackText(), QStringLiteral("Zimou Express is not enabled or not configured"));
  // The snack bar queue is one shared instance; emptied here, it can only show the second
  // refusal's text below.
  SnackBarQueue::instance().clear();
  quelva::Order marked = order;
  // Only this local copy carries the mark, and the server's order stays unmarked, so the refusal
  // has to come from the metadata handed to the opener.
  marked.metadata = zimouSentMetadata(order, QStringLiteral("ZIM-1"));
  EXPECT_FALSE(runTask(showSendToZimouExpressDialog(&screen->window, marked, store, quelva::qv().client())));
  EXPECT_EQ(snackText(), QStringLiteral("This order has already been sent to Zimou Express"));
  EXPECT_TRUE(server().requests().isEmpty());
}

// Works on the draft and body functions directly, without opening a panel: the draft is taken from
// the order, then changed field by field to see what each value becomes in the body.
TEST_F(ZimouSendPanelTest, TheBodyFollowsTheForm) {
  quelva::Order many = order;
  many.items.first().quantity = quelva::Number(qint64(20000));
  // The quantity is capped: 20000 pieces go out as 10000.
  EXPECT_EQ(zimouQuantityOf(many), 10000);
  // The two texts are fallbacks for a missing customer name and note. This order has a name, so
  // the draft splits it into first and last name instead of using "Customer".
  ZimouSendDraft draft = zimouDraftOf(order, QStringLiteral("Customer"), QStringLiteral("Order from store"));
  EXPECT_EQ(draft.firstName, QStringLiteral("أمين"));
  EXPECT_EQ(draft.lastName, QStringLiteral("علي"));
  EXPECT_EQ(draft.wilayaId, 6);
  const QList<quelva::places::ZimouState> wilayas{{6, QStringLiteral("Bejaia")}, {16, QStringLiteral("Alger")}};
  struct Case {
    qint64 deliveryType;
    const char* sent;
  };
  // The body carries the carrier's wording for a delivery type, not the number the form holds: 3
  // becomes "point relais", 11 "Flexible" and 2 "Express".
  for (const Case& c : {Case{3, "point relais"}, Case{11, "Flexible"}, Case{2, "Express"}}) {
    draft.deliveryType = c.deliveryType;
    EXPECT_EQ(zimouSendBody(draft, wilayas, {}).value(QStringLiteral("delivery_type")).toString(),
              QString::fromLatin1(c.sent));
  }
  // With an empty commune list no commune name can be found, so the wilaya's name stands in: id 6
  // gives "Bejaia".
  EXPECT_EQ(zimouSendBody(draft, wilayas, {}).value(QStringLiteral("commune")).toString(), QStringLiteral("Bejaia"));
  // Zero means not given. A zero weight is sent as null, and three zero dimensions make the whole
  // volumetric entry null rather than an object of zeros.
  draft.weight = 0;
  draft.length = 0;
  draft.width = 0;
  draft.height = 0;
  const quelva::Json zeros = zimouSendBody(draft, wilayas, {});
  EXPECT_TRUE(zeros.value(QStringLiteral("weight")).isNull());
  EXPECT_TRUE(zeros.value(QStringLiteral("volumetric")).isNull());
  EXPECT_TRUE(zeros.value(QStringLiteral("client_phone2")).isNull());
  // One dimension is enough to bring the volumetric object back: width 5 is sent as 5, while the
  // length, still 0, is null inside it.
  draft.width = 5;
  const quelva::Json volumetric = zimouSendBody(draft, wilayas, {}).value(QStringLiteral("volumetric"));
  EXPECT_TRUE(volumetric.value(QStringLiteral("length")).isNull());
  EXPECT_EQ(volumetric.value(QStringLiteral("width")).toInt(), 5);
}

// Follows a whole send: form choices, one POST, the mark on the stored order, and the refusal that
// mark causes at the next opening.
TEST_F(ZimouSendPanelTest, ASendMarksTheOrderSoItCannotBeSentAgain) {
  ASSERT_TRUE(open());
  form().wilayaField()->choose(16);
  // The communes are loaded after the wilaya is chosen, so the commune can only be picked once the
  // list has arrived.
  ASSERT_TRUE(waitUntil([&] { return !session().communes().isEmpty(); }));
  form().communeField()->choose(2);
  ASSERT_TRUE(session().draft().communeId);
  save();
  // The panel closes at the end of a successful save. Waiting for that, and not just for the POST,
  // means the mark can be read below.
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  ASSERT_EQ(sends(), 1);
  EXPECT_EQ(posts(QStringLiteral("zimou/send")).first().json["wilaya"], "Alger");
  const quelva::Json mark = storedMark();
  EXPECT_EQ(mark.value(QStringLiteral("status")).toString(), QStringLiteral("sent"));
  // The tracking is made up by the server double, so the expected value is read from the newest
  // parcel. The mark keeps it under both tracking_id and tracking_code.
  const QString tracking =
      QString::fromStdString(server().collection(QStringLiteral("carrier_parcels")).back()["tracking"].get<std::string>());
  EXPECT_EQ(mark.value(QStringLiteral("tracking_id")).toString(), tracking);
  EXPECT_EQ(mark.value(QStringLiteral("tracking_code")).toString(), tracking);
  EXPECT_FALSE(mark.value(QStringLiteral("sent_at")).toString().isEmpty());
  // Opens with the order read back from the server, because the refusal depends on the mark that
  // the send stored there. The count after it shows that no second POST went out.
  EXPECT_FALSE(runTask(showSendToZimouExpressDialog(&screen->window, stored(), store, quelva::qv().client())));
  EXPECT_EQ(sends(), 1);
}

TEST_F(ZimouSendPanelTest, AFailedMarkIsWrittenByTheNextSaveWithoutASecondParcel) {
  ASSERT_TRUE(open());
  // The final 1 limits the failure to one reply: the first save's mark gets the 500, and the
  // second save reaches the normal route.
  server().overrideRoute("PATCH", kZimouMarkRoute, Override::reply(500, QByteArray("{}"), 1));
  save();
  ASSERT_TRUE(panel);
  // The parcel exists at the carrier but the order has no mark. The session remembers this, and it
  // is what makes the next save write the mark instead of sending again.
  EXPECT_TRUE(session().hasUnrecordedParcel());
  ASSERT_TRUE(session().validationError());
  EXPECT_TRUE(storedMark().isNull());
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  // Two saves, one POST and one parcel: the second save did nothing but record.
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(parcels("zimou"), 1);
  EXPECT_EQ(storedMark().value(QStringLiteral("status")).toString(), QStringLiteral("sent"));
}

TEST_F(ZimouSendPanelTest, ARefusalIsShownInTheFormAndInASnackBar) {
  ASSERT_TRUE(open());
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/zimou/send"),
                         Override::reply(422, QByteArray(R"({"message": "M", "errors": {"client_phone": ["A", "B"]}})"), 1));
  save();
  ASSERT_TRUE(panel);
  // A field has room for its first message only, "A"; the card at the top joins all of that
  // field's messages into one line, "A, B".
  EXPECT_EQ(form().field(QStringLiteral("client_phone"))->message(), QStringLiteral("A"));
  EXPECT_TRUE(form().field(QStringLiteral("client_phone"))->showsErrorBorder());
  EXPECT_EQ(cardLines(&form()), QStringLiteral("• ") + isolatedText(QStringLiteral("A, B")));
  // A connection lost once the request went out keeps the panel open and
  // the earlier field messages, and says the outcome is unknown.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/zimou/send"), Override::drop(2));
  save();
  ASSERT_TRUE(panel);
  EXPECT_EQ(form().field(QStringLiteral("client_phone"))->message(), QStringLiteral("A"));
  EXPECT_TRUE(cardTitle(&form()).contains(QStringLiteral("no clear answer")));
  // An unknown outcome must not be stored as sent, so the order stays without a mark.
  EXPECT_TRUE(storedMark().isNull());
  grab(QStringLiteral("zimou_send_1400_en"));
}

TEST_F(ZimouSendPanelTest, ShowsInArabicOnANarrowWindow) {
  // The window is set up first because open() shows the panel over the current screen's window.
  openWindow(AppLocale::ar, QSize(420, 900));
  ASSERT_TRUE(open());
  grab(QStringLiteral("zimou_send_420_ar"));
}

// Uses the bulk session without its dialog, over two runs. The first leaves one row sent, one
// created but unrecorded and one refused; the second has to finish the last two without sending
// the unrecorded one again.
TEST_F(ZimouSendPanelTest, ABulkSendMarksEachCreatedOrderAndKeepsAFailedMarkOnItsRow) {
  QList<quelva::Order> orders;
  for (const char* id : {"ord_0120", "ord_0119", "ord_0001"})
    orders << quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  // Without a phone the carrier refuses this order, which gives the first run its plain failure.
  orders[2].customerPhone = QString();
  ZimouBulkSend send(orders, {}, store, quelva::qv().client());
  // Fails one mark only, the first to be written, which is that of ord_0120 in row 0.
  server().overrideRoute("PATCH", kZimouMarkRoute, Override::reply(500, QByteArray("{}"), 1));
  const DispatchBulkNotice partial = runTask(send.sendOrders());
  // Created at the carrier are two of three packages, the mark of one
  // failed: that one is to check, not sent.
  EXPECT_EQ(partial.text.toStdString(),
            "1 of 3 order(s) sent. 1 order(s) failed. · 1 to check (outcome unknown or parcel not recorded)");
  ASSERT_EQ(send.rows().size(), 3);
  // Rows 0 and 2 both have the failed status; the unrecorded flag tells a parcel that exists from
  // one that was refused, and so decides whether the next run marks or sends.
  EXPECT_TRUE(send.rows()[0].status == CarrierBulkStatus::failed && send.rows()[0].unrecorded);
  EXPECT_EQ(send.rows()[1].status, CarrierBulkStatus::success);
  EXPECT_TRUE(send.rows()[2].status == CarrierBulkStatus::failed && !send.rows()[2].unrecorded);
  // The failed mark before it neither stops nor repeats this one: ord_0119 is patched exactly
  // once.
  EXPECT_EQ(server().requests("PATCH", QStringLiteral("/v1/stores/sto_atlas01/orders/ord_0119")).size(), 1);
  const quelva::Order second = quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QStringLiteral("ord_0119"))));
  EXPECT_TRUE(zimouIsSent(second));
  // A 201 is a success like a 200: its created entry marks the row, and an
  // entry naming no row of the dialog is not counted. The parcel whose mark
  // failed is marked first, without being sent again.
  server().overrideRoute(
      "POST", QStringLiteral("/v1/stores/:storeId/integrations/zimou/sendMany"),
      Override::reply(201, QByteArray(R"({"data": {"created": [{"order_id": "ord_0001", "tracking_id": "Z-9"},)"
                                      R"( {"order_id": "ord_9999", "tracking_id": "Z-10"}]}})"),
                      1));
  const DispatchBulkNotice accepted = runTask(send.sendOrders());
  // The two are ord_0120, whose missing mark is now written, and ord_0001 from the reply. ord_9999
  // is left out, otherwise the text would say 3.
  EXPECT_EQ(accepted.text, QStringLiteral("2 order(s) sent to Zimou Express successfully"));
  const auto sent = posts(QStringLiteral("zimou/sendMany"));
  ASSERT_EQ(sent.size(), 2);
  // Only ord_0001 is in the second body: ord_0119 was done, and ord_0120 needed its mark alone.
  EXPECT_EQ(sent.back().json["packages"].size(), 1u);
  for (const CarrierBulkRow& row : send.rows()) EXPECT_EQ(row.status, CarrierBulkStatus::success) << row.order->id.toStdString();
  for (const char* id : {"ord_0120", "ord_0001"})
    EXPECT_TRUE(zimouIsSent(quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))))))
        << id;
}

// Needs no server or window: the name lookup, package builder and reply reader are called directly
// with hand-made values.
TEST(ZimouBulkReplyTest, PackagesAndTheReplyReadForTheOrdersSent) {
  const QList<quelva::places::ZimouState> wilayas{{16, QStringLiteral("Alger")}};
  // A code missing from the list is padded to two digits, "7" to "07". No value at all gives the
  // Arabic name, text that is no code passes unchanged, and a listed code becomes its name.
  EXPECT_EQ(zimouWilayaName(QStringLiteral("7"), wilayas), QStringLiteral("07"));
  EXPECT_EQ(zimouWilayaName(std::nullopt, wilayas), QStringLiteral("الجزائر"));
  EXPECT_EQ(zimouWilayaName(QStringLiteral("Oran"), wilayas), QStringLiteral("Oran"));
  EXPECT_EQ(zimouWilayaName(QStringLiteral("16"), wilayas), QStringLiteral("Alger"));

  // An order with nothing but an id makes the package use its fallbacks: both texts passed in, and
  // a quantity of 1 although there are no items.
  quelva::Order order;
  order.id = QStringLiteral("o1");
  const quelva::Json package = buildZimouPayload(order, wilayas, QStringLiteral("Customer"), QStringLiteral("Order from store"));
  EXPECT_EQ(package.value(QStringLiteral("client_first_name")).toString(), QStringLiteral("Customer"));
  EXPECT_EQ(package.value(QStringLiteral("observation")).toString(), QStringLiteral("Order from store"));
  EXPECT_EQ(package.value(QStringLiteral("quantity_items")).toInt(), 1);
  // One entry for each shape the reader has to cope with: created with a tracking, without one and
  // for an unknown order; failed with a message and field errors, with only an error text, and
  // with neither.
  const quelva::Json body = quelva::Json::parse(QByteArrayLiteral(R"({"data": {
      "created": [{"order_id": "o1", "tracking_id": "T1"}, {"order_id": "o2"}, {"order_id": "nobody"}],
      "failed": [{"order_id": "o3", "message": "Invalid", "errors": {"a": ["1"], "b": ["2"], "c": ["3"], "d": ["4"]}},
                 {"order_id": "o4", "error": "Refused"}, {"order_id": "o5"}]}})"));
  const QSet<QString> sent{QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("o3"), QStringLiteral("o4"),
                           QStringLiteral("o5")};
  // The last argument is the message for a failed entry that brings none of its own, as o5 does.
  const quelva::DeliveryBulkSendApiResult read = readZimouBulkReply(body, sent, QStringLiteral("Send failed"));
  // "nobody" names no order sent: it is passed over.
  ASSERT_EQ(read.created.size(), 2);
  // Entries are renamed on the way in: order_id becomes reference and tracking_id becomes
  // tracking.
  EXPECT_EQ(read.created[0].value(QStringLiteral("reference")).toString(), QStringLiteral("o1"));
  EXPECT_EQ(read.created[0].value(QStringLiteral("tracking")).toString(), QStringLiteral("T1"));
  // A created entry without a tracking is still created, with none.
  EXPECT_FALSE(read.created[1].contains(QStringLiteral("tracking")));
  ASSERT_EQ(read.failed.size(), 3);
  EXPECT_EQ(read.failed[0].value(QStringLiteral("message")).toString(), QStringLiteral("Invalid"));
  // All four field errors are kept, not shortened to the first few.
  EXPECT_EQ(read.failed[0].value(QStringLiteral("errors")).keys().size(), 4);
  // Where there is no message, the entry's error text takes its place.
  EXPECT_EQ(read.failed[1].value(QStringLiteral("message")).toString(), QStringLiteral("Refused"));
  EXPECT_EQ(read.failed[2].value(QStringLiteral("message")).toString(), QStringLiteral("Send failed"));
}

}  // namespace
}  // namespace ravureda
