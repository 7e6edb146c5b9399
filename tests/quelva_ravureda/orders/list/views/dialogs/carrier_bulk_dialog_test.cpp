// The bulk-send dialogs of Ecotrack, ZR Express and Maystro over the
// platform test double: a run from the Send button with its result on the
// orders screen, the buttons each state allows, and the pictures.

#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"

#include <QPushButton>

#include <tuple>

namespace ravureda {
namespace {

using test_support::runTask;
using test_support::waitUntil;

class CarrierBulkDialogTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    for (const char* id : {"ord_0120", "ord_0119", "ord_0001"})
      orders << quelva::Order::fromJson(
          quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  }
  QPointer<FormDialog> open(const QString& carrier) {
    if (carrier == u"ecotrack") return runTask(openBulkSendToEcotrackDialog(&screen->window, orders, store));
    if (carrier == u"zrexpress") return runTask(openBulkSendToZrexpressDialog(&screen->window, orders, store));
    return runTask(openBulkSendToMaystroDialog(&screen->window, orders, store));
  }
  static QPushButton* button(FormDialog* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
  }

  QList<quelva::Order> orders;
};

TEST_F(CarrierBulkDialogTest, ASendFromTheButtonReportsOnTheOrdersScreen) {
  orders[1].customerPhone = QString();
  for (const auto& [carrier, notice, counts] :
       {std::tuple{"ecotrack", "2 sent, 1 failed", "Orders count: 3"},
        std::tuple{"zrexpress", "", "3 orders"},
        std::tuple{"maystro", "", "2 sent, 1 failed, 0 skipped"}}) {
    SCOPED_TRACE(carrier);
    SnackBarQueue::instance().clear();
    QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
    ASSERT_TRUE(dialog);
    auto* view = dialog->findChild<CarrierBulkView*>();
    EXPECT_EQ(view->rowList()->rows().rowCount(), 3);
    button(dialog, "carrierBulkSend")->click();
    auto* send = dialog->findChild<CarrierBulkSend*>();
    ASSERT_TRUE(waitUntil([&] { return send->processedCount() == 3 && !send->isProcessing(); }));
    EXPECT_EQ(view->countLabel()->text(), QString::fromLatin1(counts));
    if (QString::fromLatin1(carrier) != u"zrexpress") EXPECT_EQ(send->count(CarrierBulkStatus::failed), 1);
    if (*notice) {
      EXPECT_EQ(snackText(), QString::fromLatin1(notice));
    }
    EXPECT_FALSE(button(dialog, "carrierBulkSend")->isVisibleTo(dialog));
    // Maystro offers no retry.
    EXPECT_EQ(button(dialog, "carrierBulkRetry")->isVisibleTo(dialog), QString::fromLatin1(carrier) != u"maystro");
    test_support::keepScreenshot(screen->window.grab().toImage(),
                                 QStringLiteral("%1_bulk_after_send_1400_en").arg(QString::fromLatin1(carrier)));
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
}

TEST_F(CarrierBulkDialogTest, ShowsInBothLanguagesAndWidths) {
  for (const char* carrier : {"ecotrack", "zrexpress", "maystro"}) {
    for (const auto& [locale, size, suffix] : {std::tuple{AppLocale::ar, QSize(420, 900), "420_ar"},
                                               std::tuple{AppLocale::en, QSize(1400, 900), "1400_en"}}) {
      openWindow(locale, size);
      QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
      ASSERT_TRUE(dialog);
      QApplication::processEvents();
      test_support::keepScreenshot(screen->window.grab().toImage(),
                                   QStringLiteral("%1_bulk_%2").arg(QString::fromLatin1(carrier), QString::fromLatin1(suffix)));
      dialog->deleteLater();
      ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    }
  }
}

}  // namespace
}  // namespace ravureda
