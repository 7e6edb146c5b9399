// The Zimou Express send over the platform test double: the refusals before
// any request, the body built from the form, the "zimou" mark every send
// leaves (awaited, and recorded alone by the next Save when it failed), the
// refusals kept in the form, and the bulk send's packages and reply.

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

const QString kZimouMarkRoute = QStringLiteral("/v1/stores/:storeId/orders/:orderId");

class ZimouSendPanelTest : public CarrierSendTest {
 protected:
  ZimouSendForm& form() { return *qobject_cast<ZimouSendForm*>(panel->formWidget()); }
  ZimouSendSession& session() { return static_cast<ZimouSendSession&>(panel->session()); }
  bool open() {
    panel = runTask(showSendToZimouExpressDialog(&screen->window, order, store));
    return panel;
  }
  qsizetype sends() { return posts(QStringLiteral("zimou/send")).size(); }
  quelva::Json storedMark() { return stored().metadata.value(QStringLiteral("zimou")); }
};

TEST_F(ZimouSendPanelTest, RefusesAnInactiveIntegrationAndAMarkedOrderBeforeAnyRequest) {
  quelva::Store inactive = store;
  inactive.integrations.zimou->active = false;
  EXPECT_FALSE(runTask(showSendToZimouExpressDialog(&screen->window, order, inactive)));
  EXPECT_EQ(snackText(), QStringLiteral("Zimou Express is not enabled or not configured"));
  SnackBarQueue::instance().clear();
  quelva::Order marked = order;
  marked.metadata = zimouSentMetadata(order, QStringLiteral("ZIM-1"));
  EXPECT_FALSE(runTask(showSendToZimouExpressDialog(&screen->window, marked, store)));
  EXPECT_EQ(snackText(), QStringLiteral("This order has already been sent to Zimou Express"));
  EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(ZimouSendPanelTest, TheBodyFollowsTheForm) {
  quelva::Order many = order;
  many.items.first().quantity = quelva::Number(qint64(20000));
  EXPECT_EQ(zimouQuantityOf(many), 10000);
  ZimouSendDraft draft = zimouDraftOf(order, QStringLiteral("Customer"), QStringLiteral("Order from store"));
  EXPECT_EQ(draft.firstName, QStringLiteral("أمين"));
  EXPECT_EQ(draft.lastName, QStringLiteral("علي"));
  EXPECT_EQ(draft.wilayaId, 6);
  const QList<quelva::places::ZimouState> wilayas{{6, QStringLiteral("Bejaia")}, {16, QStringLiteral("Alger")}};
  struct Case {
    qint64 deliveryType;
    const char* sent;
  };
  for (const Case& c : {Case{3, "point relais"}, Case{11, "Flexible"}, Case{2, "Express"}}) {
    draft.deliveryType = c.deliveryType;
    EXPECT_EQ(zimouSendBody(draft, wilayas, {}).value(QStringLiteral("delivery_type")).toString(),
              QString::fromLatin1(c.sent));
  }
  EXPECT_EQ(zimouSendBody(draft, wilayas, {}).value(QStringLiteral("commune")).toString(), QStringLiteral("Bejaia"));
  draft.weight = 0;
  draft.length = 0;
  draft.width = 0;
  draft.height = 0;
  const quelva::Json zeros = zimouSendBody(draft, wilayas, {});
  EXPECT_TRUE(zeros.value(QStringLiteral("weight")).isNull());
  EXPECT_TRUE(zeros.value(QStringLiteral("volumetric")).isNull());
  EXPECT_TRUE(zeros.value(QStringLiteral("client_phone2")).isNull());
  draft.width = 5;
  const quelva::Json volumetric = zimouSendBody(draft, wilayas, {}).value(QStringLiteral("volumetric"));
  EXPECT_TRUE(volumetric.value(QStringLiteral("length")).isNull());
  EXPECT_EQ(volumetric.value(QStringLiteral("width")).toInt(), 5);
}

TEST_F(ZimouSendPanelTest, ASendMarksTheOrderSoItCannotBeSentAgain) {
  ASSERT_TRUE(open());
  form().wilayaField()->choose(16);
  ASSERT_TRUE(waitUntil([&] { return !session().communes().isEmpty(); }));
  form().communeField()->choose(2);
  ASSERT_TRUE(session().draft().communeId);
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  ASSERT_EQ(sends(), 1);
  EXPECT_EQ(posts(QStringLiteral("zimou/send")).first().json["wilaya"], "Alger");
  const quelva::Json mark = storedMark();
  EXPECT_EQ(mark.value(QStringLiteral("status")).toString(), QStringLiteral("sent"));
  const QString tracking =
      QString::fromStdString(server().collection(QStringLiteral("carrier_parcels")).back()["tracking"].get<std::string>());
  EXPECT_EQ(mark.value(QStringLiteral("tracking_id")).toString(), tracking);
  EXPECT_EQ(mark.value(QStringLiteral("tracking_code")).toString(), tracking);
  EXPECT_FALSE(mark.value(QStringLiteral("sent_at")).toString().isEmpty());
  EXPECT_FALSE(runTask(showSendToZimouExpressDialog(&screen->window, stored(), store)));
  EXPECT_EQ(sends(), 1);
}

TEST_F(ZimouSendPanelTest, AFailedMarkIsWrittenByTheNextSaveWithoutASecondParcel) {
  ASSERT_TRUE(open());
  server().overrideRoute("PATCH", kZimouMarkRoute, Override::reply(500, QByteArray("{}"), 1));
  save();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(session().hasUnrecordedParcel());
  ASSERT_TRUE(session().validationError());
  EXPECT_TRUE(storedMark().isNull());
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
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
  EXPECT_EQ(form().field(QStringLiteral("client_phone"))->message(), QStringLiteral("A"));
  EXPECT_TRUE(form().field(QStringLiteral("client_phone"))->showsErrorBorder());
  EXPECT_EQ(cardLines(&form()), QStringLiteral("• ") + isolatedText(QStringLiteral("A, B")));
  // A connection lost once the request went out keeps the panel open and
  // the earlier field messages, and says the outcome is unknown.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/zimou/send"), Override::drop(2));
  save();
  ASSERT_TRUE(panel);
  EXPECT_EQ(form().field(QStringLiteral("client_phone"))->message(), QStringLiteral("A"));
  EXPECT_TRUE(cardTitle(&form()).contains(QStringLiteral("did not come in time")));
  EXPECT_TRUE(storedMark().isNull());
  grab(QStringLiteral("zimou_send_1400_en"));
}

TEST_F(ZimouSendPanelTest, ShowsInArabicOnANarrowWindow) {
  openWindow(AppLocale::ar, QSize(420, 900));
  ASSERT_TRUE(open());
  grab(QStringLiteral("zimou_send_420_ar"));
}

TEST_F(ZimouSendPanelTest, ABulkSendMarksEachCreatedOrderAndKeepsAFailedMarkOnItsRow) {
  QList<ZimouBulkRow> rows;
  for (const char* id : {"ord_0120", "ord_0119", "ord_0001"}) {
    ZimouBulkRow row;
    row.order = quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
    row.payload = buildZimouPayload(row.order, {}, QStringLiteral("Customer"), QStringLiteral("Order from store"));
    rows.append(row);
  }
  rows[2].payload.set(QStringLiteral("client_phone"), QString());
  server().overrideRoute("PATCH", kZimouMarkRoute, Override::reply(500, QByteArray("{}"), 1));
  const ZimouBulkTexts texts{QStringLiteral("Send failed"), QStringLiteral("Failed to connect to server"),
                             [](const QString& e) { return QStringLiteral("mark: ") + e; },
                             [](const QString& e) { return QStringLiteral("Error: ") + e; }};
  const ZimouBulkSendReport report = runTask(sendZimouBulk(store.id, rows, texts));
  EXPECT_FALSE(report.failure);
  EXPECT_EQ(report.packages, 3);
  EXPECT_EQ(report.outcome.created, 2);
  EXPECT_EQ(report.outcome.failed, 1);
  ASSERT_EQ(report.rows.size(), 3);
  EXPECT_TRUE(report.rows[0].isSent && report.rows[0].markError);
  EXPECT_TRUE(report.rows[1].isSent && !report.rows[1].markError);
  EXPECT_FALSE(report.rows[2].isSent);
  EXPECT_EQ(server().requests("PATCH", QStringLiteral("/v1/stores/sto_atlas01/orders/ord_0119")).size(), 1);
  const quelva::Order second = quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QStringLiteral("ord_0119"))));
  EXPECT_TRUE(zimouIsSent(second));
  // A 201 is a success like a 200: its created entry marks the row, and an
  // entry naming no row of the dialog is not counted.
  server().overrideRoute(
      "POST", QStringLiteral("/v1/stores/:storeId/integrations/zimou/sendMany"),
      Override::reply(201, QByteArray(R"({"data": {"created": [{"order_id": "ord_0001", "tracking_id": "Z-9"},)"
                                      R"( {"order_id": "ord_9999", "tracking_id": "Z-10"}]}})"),
                      1));
  const ZimouBulkSendReport accepted = runTask(sendZimouBulk(store.id, report.rows, texts));
  EXPECT_FALSE(accepted.failure);
  EXPECT_EQ(accepted.packages, 1);
  EXPECT_EQ(accepted.outcome.created, 1);
  EXPECT_TRUE(accepted.rows[2].isSent);
  const quelva::Order third = quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QStringLiteral("ord_0001"))));
  EXPECT_TRUE(zimouIsSent(third));
}

TEST(ZimouBulkReplyTest, PackagesAndTheReplyAppliedToTheRows) {
  const QList<quelva::places::ZimouState> wilayas{{16, QStringLiteral("Alger")}};
  EXPECT_EQ(zimouWilayaName(QStringLiteral("7"), wilayas), QStringLiteral("07"));
  EXPECT_EQ(zimouWilayaName(std::nullopt, wilayas), QStringLiteral("الجزائر"));
  EXPECT_EQ(zimouWilayaName(QStringLiteral("Oran"), wilayas), QStringLiteral("Oran"));
  EXPECT_EQ(zimouWilayaName(QStringLiteral("16"), wilayas), QStringLiteral("Alger"));

  QList<ZimouBulkRow> rows;
  for (const char* id : {"o1", "o2", "o3"}) {
    ZimouBulkRow row;
    row.order.id = QString::fromLatin1(id);
    row.payload = buildZimouPayload(row.order, wilayas, QStringLiteral("Customer"), QStringLiteral("Order from store"));
    rows.append(row);
  }
  EXPECT_EQ(rows[0].payload.value(QStringLiteral("client_first_name")).toString(), QStringLiteral("Customer"));
  EXPECT_EQ(rows[0].payload.value(QStringLiteral("observation")).toString(), QStringLiteral("Order from store"));
  EXPECT_EQ(rows[0].payload.value(QStringLiteral("quantity_items")).toInt(), 1);
  const quelva::Json body = quelva::Json::parse(QByteArrayLiteral(R"({"data": {
      "created": [{"order_id": "o1", "tracking_id": "T1"}, {"order_id": "o2"}, {"order_id": "nobody"}],
      "failed": [{"order_id": "o3", "message": "Invalid", "errors": {"a": ["1"], "b": ["2"], "c": ["3"], "d": ["4"]}}]}})"));
  const ZimouBulkOutcome outcome = applyZimouBulkReply(rows, body, QStringLiteral("Send failed"));
  // "nobody" names no row: it is not counted.
  EXPECT_EQ(outcome.created, 2);
  EXPECT_EQ(outcome.failed, 1);
  // A created entry without a tracking is still marked, with none.
  ASSERT_EQ(outcome.marks.size(), 2);
  EXPECT_EQ(outcome.marks[0].tracking, QStringLiteral("T1"));
  EXPECT_EQ(outcome.marks[1].row, 1);
  EXPECT_EQ(outcome.marks[1].tracking, std::nullopt);
  EXPECT_TRUE(rows[0].isSent && rows[1].isSent);
  EXPECT_FALSE(rows[2].isSent);
  EXPECT_EQ(rows[2].errorMessage, QStringLiteral("Invalid"));
  ASSERT_TRUE(rows[2].validationError);
  EXPECT_EQ(rows[2].validationError->errors().size(), 4);
  const quelva::Json next = zimouBulkRequest(rows);
  ASSERT_EQ(next.value(QStringLiteral("packages")).size(), 1);
  EXPECT_EQ(next.value(QStringLiteral("packages")).at(0).value(QStringLiteral("order_id")).toString(), QStringLiteral("o3"));
}

}  // namespace
}  // namespace ravureda
