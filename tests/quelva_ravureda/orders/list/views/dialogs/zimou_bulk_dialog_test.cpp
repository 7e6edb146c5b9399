// The Zimou Express bulk-send dialog over the platform test double: the
// refusals before it opens, the counters and tabs around the shared painted
// rows, one send of the pending rows with its marks and its partial result,
// every success status applied, and a send that outlives its dialog.

#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "testing/fake_platform/carrier_host_controls.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"

#include <QPushButton>
#include <QTabBar>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

const QString kZimouBulkSendMany = QStringLiteral("/v1/stores/:storeId/integrations/zimou/sendMany");

class ZimouBulkDialogTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    for (const char* id : {"ord_0120", "ord_0119", "ord_0001"})
      orders << quelva::Order::fromJson(
          quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
    // The third cannot be sent: the carrier wants a phone.
    orders[2].customerPhone = QString();
  }
  // The dialog as the selection bar opens it, its packages built.
  bool open() {
    dialog = runTask(openBulkSendToZimouExpressDialog(&screen->window, orders, store, quelva::qv().client()));
    return dialog && bulkPrepared(dialog);
  }
  ZimouBulkView& view() { return *dialog->findChild<ZimouBulkView*>(); }
  ZimouBulkSend& session() { return *dialog->findChild<ZimouBulkSend*>(); }
  DispatchSubmitButton* sendButton() { return dialog->findChild<DispatchSubmitButton*>(QStringLiteral("zimouBulkSend")); }
  QString counters() {
    return view().counter(0)->text() + u'/' + view().counter(1)->text() + u'/' + view().counter(2)->text();
  }
  void send() {
    sendButton()->press();
    ASSERT_TRUE(waitUntil([&] { return !session().isProcessing() && !sendButton()->isBusy(); }));
  }
  bool marked(const QString& id) {
    return zimouIsSent(quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), id))));
  }

  QList<quelva::Order> orders;
  QPointer<FormDialog> dialog;
};

TEST_F(ZimouBulkDialogTest, RefusesBeforeAnyRequestAndDropsOrdersSentBefore) {
  quelva::Store inactive = store;
  inactive.integrations.zimou->active = false;
  EXPECT_FALSE(runTask(openBulkSendToZimouExpressDialog(&screen->window, orders, inactive, quelva::qv().client())));
  EXPECT_EQ(snackText(), QStringLiteral("Zimou Express is not enabled or not configured"));
  SnackBarQueue::instance().clear();
  EXPECT_FALSE(runTask(openBulkSendToZimouExpressDialog(&screen->window, {}, store, quelva::qv().client())));
  EXPECT_EQ(snackText(), QStringLiteral("No orders selected to send"));
  SnackBarQueue::instance().clear();
  QList<quelva::Order> marked = orders;
  for (quelva::Order& order : marked) order.metadata = zimouSentMetadata(order, QStringLiteral("ZIM-1"));
  EXPECT_FALSE(runTask(openBulkSendToZimouExpressDialog(&screen->window, marked, store, quelva::qv().client())));
  EXPECT_EQ(snackText(), QStringLiteral("All selected orders have already been sent to Zimou Express"));
  EXPECT_TRUE(server().requests().isEmpty());

  orders[0].metadata = marked[0].metadata;
  ASSERT_TRUE(open());
  EXPECT_EQ(session().rows().size(), 2);
  EXPECT_EQ(counters(), QStringLiteral("2/2/0"));
}

// A row ends its title line with the order's total cut to whole dinars, in
// every language.
TEST_F(ZimouBulkDialogTest, ARowShowsTheTotalCutToWholeDinars) {
  orders[0].total = quelva::Number(2500.75);
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    openWindow(locale, QSize(1400, 900));
    ASSERT_TRUE(open());
    EXPECT_EQ(view().pendingList()->rows().recordAt(0).total, QStringLiteral("2500 دج"));
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
}

TEST_F(ZimouBulkDialogTest, ASendMarksTheCreatedOrdersAndShowsTheFailedOneOnThePendingTab) {
  ASSERT_TRUE(open());
  EXPECT_EQ(counters(), QStringLiteral("3/3/0"));
  EXPECT_EQ(view().tabs()->tabText(0), QStringLiteral("Pending (3)"));
  EXPECT_EQ(sendButton()->text(), QStringLiteral("Send 3 order(s)"));
  EXPECT_EQ(view().pendingList()->rows().rowCount(), 3);
  view().tabs()->setCurrentIndex(1);
  EXPECT_EQ(session().tab(), 1);

  send();
  EXPECT_EQ(posts(QStringLiteral("zimou/sendMany")).size(), 1);
  EXPECT_EQ(counters(), QStringLiteral("3/1/2"));
  EXPECT_EQ(snackText(), QStringLiteral("2 of 3 order(s) sent. 1 order(s) failed."));
  // A failure brings the Pending tab back, the failed row on it with its
  // message and field.
  EXPECT_EQ(view().tabs()->currentIndex(), 0);
  ASSERT_EQ(view().pendingList()->rows().rowCount(), 1);
  const DispatchBulkRow& failed = view().pendingList()->rows().recordAt(0);
  EXPECT_EQ(failed.order->id, QStringLiteral("ord_0001"));
  EXPECT_EQ(failed.statusMessage, QStringLiteral("The given data was invalid."));
  ASSERT_TRUE(failed.validationError);
  EXPECT_EQ(failed.validationError->errors().size(), 1);
  EXPECT_EQ(view().sentList()->rows().rowCount(), 2);
  EXPECT_TRUE(marked(QStringLiteral("ord_0120")));
  EXPECT_TRUE(marked(QStringLiteral("ord_0119")));
  EXPECT_FALSE(marked(QStringLiteral("ord_0001")));
  EXPECT_EQ(sendButton()->text(), QStringLiteral("Send 1 order(s)"));
  EXPECT_EQ(dialog->shell().cancelButton()->text(), QStringLiteral("Cancel"));
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("zimou_bulk_after_send_1400_en"));

  // The next send carries the pending row alone.
  send();
  const auto last = posts(QStringLiteral("zimou/sendMany"));
  ASSERT_EQ(last.size(), 2);
  EXPECT_EQ(last.back().json["packages"].size(), 1u);
}

// Rows whose send had no clear answer stay on the Pending tab, which counts
// them apart as to check, also in a new dialog over what the journal kept.
TEST_F(ZimouBulkDialogTest, ThePendingTabCountsTheRowsToCheck) {
  orders.removeLast();
  ASSERT_TRUE(open());
  fake_platform::answerCarrierSendsWith(server(), QStringLiteral("zimou"), fake_platform::CarrierFault::closeUnanswered);
  send();
  fake_platform::clearCarrierControls(server());
  EXPECT_EQ(view().tabs()->tabText(0), QStringLiteral("Pending (2, 2 to check)"));
  EXPECT_EQ(view().tabs()->tabText(1), QStringLiteral("Sent (0)"));
  for (const auto& [locale, pending] : {std::pair{AppLocale::fr, u"En attente (2, dont 2 à vérifier)"},
                                        std::pair{AppLocale::ar, u"قيد الانتظار (2، منها 2 للتحقق)"}}) {
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    openWindow(locale, QSize(1400, 900));
    ASSERT_TRUE(open());
    EXPECT_EQ(view().tabs()->tabText(0), QString::fromUtf16(pending));
  }
}

// A 201 reply used to count as "Failed to connect to server": the rows
// stayed pending and the next Send posted the same orders again.
TEST_F(ZimouBulkDialogTest, A201ReplyMarksItsRowsAndAllSentLeavesOnlyClose) {
  orders[2].customerPhone = QStringLiteral("0550123456");
  ASSERT_TRUE(open());
  fake_platform::answerCarrierSendsWith(server(), QStringLiteral("zimou"), 201);
  send();
  EXPECT_EQ(snackText(), QStringLiteral("3 order(s) sent to Zimou Express successfully"));
  EXPECT_EQ(counters(), QStringLiteral("3/0/3"));
  for (const char* id : {"ord_0120", "ord_0119", "ord_0001"}) EXPECT_TRUE(marked(QString::fromLatin1(id))) << id;
  EXPECT_EQ(parcels("zimou"), 3);
  EXPECT_FALSE(sendButton()->isVisibleTo(dialog));
  EXPECT_EQ(dialog->shell().cancelButton()->text(), QStringLiteral("Close"));
}

TEST_F(ZimouBulkDialogTest, ASendOutlivesItsDialogAndStillReportsOnTheOrdersScreen) {
  ASSERT_TRUE(open());
  server().overrideRoute("POST", kZimouBulkSendMany, Override::delayed(std::chrono::milliseconds(200), 1));
  sendButton()->press();
  ASSERT_TRUE(waitUntil([&] { return session().isProcessing(); }));
  EXPECT_FALSE(dialog->shell().cancelButton()->isEnabled());
  dialog->deleteLater();
  ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
  EXPECT_EQ(snackText(), QStringLiteral("2 of 3 order(s) sent. 1 order(s) failed."));
  EXPECT_TRUE(marked(QStringLiteral("ord_0120")));
}

TEST_F(ZimouBulkDialogTest, ShowsInBothLanguagesAndWidths) {
  for (const auto& [locale, size, name] :
       {std::tuple{AppLocale::ar, QSize(420, 900), "zimou_bulk_420_ar"},
        std::tuple{AppLocale::en, QSize(1400, 900), "zimou_bulk_1400_en"}}) {
    openWindow(locale, size);
    ASSERT_TRUE(open());
    QApplication::processEvents();
    test_support::keepScreenshot(screen->window.grab().toImage(), QString::fromLatin1(name));
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
}

}  // namespace
}  // namespace ravureda
