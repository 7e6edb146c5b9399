// Every carrier's bulk-send dialog shows at once, its count and a waiting
// line in place of its rows, and builds its requests after it shows; its
// Send waits until they are built. Driven through the window over the
// platform's test double.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_bulk_send.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/bulk_dialog_cases.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/window_click.h"

#include <QPushButton>
#include <QSet>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

class CarrierBulkPreparingTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    store.integrations.yalidine =
        quelva::Store::fromJson(
            quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))))
            .integrations.yalidine;
    for (const char* id : {"ord_0120", "ord_0119", "ord_0116", "ord_0113"}) orders << storedOrder(QString::fromLatin1(id));
  }
  // Shown in the dialog's body (which the overlay shows on a later turn).
  static QWidget* body(FormDialog* dialog) { return dialog->findChild<QWidget*>(QStringLiteral("formShell")); }
  static bool shownWaiting(FormDialog* dialog) {
    auto* waiting = dialog->findChild<QWidget*>(QStringLiteral("carrierBulkPreparing"));
    if (waiting == nullptr || !waiting->isVisibleTo(body(dialog))) return false;
    for (QLabel* line : waiting->findChildren<QLabel*>())
      if (line->text() == QStringLiteral("Preparing orders and address data…")) return true;
    return false;
  }
  // The rows every list of the dialog shows.
  static int shownRows(FormDialog* dialog) {
    int rows = 0;
    for (DispatchBulkRowList* list : dialog->findChildren<DispatchBulkRowList*>())
      if (list->isVisibleTo(body(dialog))) rows += list->model()->rowCount();
    return rows;
  }

  QList<quelva::Order> orders;
};

// Every bulk dialog of the sources shows in the event that opens it, its
// count, its waiting line and no row, Send held; its requests are built in
// the turns after. Yalidine's come built (its communes are matched before
// its dialog opens).
TEST_F(CarrierBulkPreparingTest, EveryBulkDialogShowsItsCountAtOnceAndBuildsItsRequestsAfter) {
  QSet<QString> opened;
  for (const bulk_dialogs_test::BulkDialogCase& each : bulk_dialogs_test::bulkDialogCases()) {
    SCOPED_TRACE(each.sendClass);
    opened << QString::fromLatin1(each.sendClass);
    const bool built = QByteArray(each.sendClass) == "YalidineBulkSession";
    QPointer<FormDialog> dialog = each.open(&screen->window, orders, store);
    ASSERT_TRUE(dialog);
    auto* send = dialog->findChild<CarrierBulkSend*>();
    auto* sendButton = dialog->findChild<QPushButton*>(QString::fromLatin1(each.startButton));
    ASSERT_TRUE(send && sendButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(send->rows().size(), orders.size());
    if (!built) {
      EXPECT_TRUE(send->isPreparing());
      EXPECT_TRUE(shownWaiting(dialog));
      EXPECT_EQ(shownRows(dialog), 0);
      EXPECT_FALSE(sendButton->isEnabled());
    }
    // Then built, a slice per turn: every row drawn, Send free.
    ASSERT_TRUE(waitUntil([&] { return send->isPrepared(); }));
    EXPECT_FALSE(shownWaiting(dialog));
    EXPECT_EQ(shownRows(dialog), orders.size());
    EXPECT_TRUE(sendButton->isEnabled());
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
  EXPECT_EQ(opened, bulk_dialogs_test::bulkSendClassesInSources()) << "a bulk send dialog is missing from this test";
}

// An Ecotrack selection whose commune the built-in table lacks waits for the
// platform's communes: a press on Send meanwhile sends nothing, and once the
// parcels are built the same press sends them all.
TEST_F(CarrierBulkPreparingTest, SendWaitsUntilEveryParcelIsBuilt) {
  orders[0].shippingState = QStringLiteral("16");
  orders[0].shippingCity = QStringLiteral("999");
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::hold(1));
  QPointer<FormDialog> dialog = runTask(openBulkSendToEcotrackDialog(
      &screen->window, orders, store, quelva::qv().client(), [] { return quelva::qv().signedInUserId(); }));
  ASSERT_TRUE(dialog);
  auto* send = dialog->findChild<CarrierBulkSend*>();
  auto* sendButton = dialog->findChild<QPushButton*>(QStringLiteral("carrierBulkSend"));
  ASSERT_TRUE(send && sendButton);
  ASSERT_TRUE(waitUntil([&] { return !server().requests("GET", QStringLiteral("/v1/cities")).isEmpty(); }));
  EXPECT_TRUE(send->isPreparing());
  EXPECT_TRUE(shownWaiting(dialog));
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("carrierBulkCounts"))->text(), QStringLiteral("4 orders"));
  const QString sendMany = QStringLiteral("/v1/stores/") + store.id + QStringLiteral("/integrations/ecotrack/sendMany");
  test_support::clickThroughWindow(sendButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(server().requests("POST", sendMany).isEmpty());
  EXPECT_EQ(send->count(CarrierBulkStatus::pending), orders.size());

  server().releaseHeldReplies();
  ASSERT_TRUE(waitUntil([&] { return send->isPrepared(); }));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(sendButton));
  ASSERT_TRUE(waitUntil([&] { return send->processedCount() == send->rows().size() && !send->isProcessing(); }));
  ASSERT_EQ(server().requests("POST", sendMany).size(), 1);
  EXPECT_EQ(send->count(CarrierBulkStatus::success) + send->count(CarrierBulkStatus::failed), orders.size());
}

}  // namespace
}  // namespace ravureda
