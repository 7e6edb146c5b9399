// What every bulk send dialog says after a run, over the platform test
// double: the orders sent, those refused, and those to check (the carrier
// gave no clear answer, or made a parcel the order does not show), each
// counted apart and never the last called failed. The six dialogs are each
// driven from their Send button; the list of them is checked against the
// sources, so that a new bulk dialog must be added here. Then Maystro's
// dialog under a double press: the second press never lands on Close.

#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "testing/fake_platform/carrier_host_controls.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/bulk_dialog_cases.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTest>

#include <functional>
#include <tuple>

namespace ravureda {
namespace {

using bulk_dialogs_test::BulkDialogCase;
using bulk_dialogs_test::carrierBulkCounters;
using bulk_dialogs_test::bulkDialogCases;
using bulk_dialogs_test::bulkSendClassesInSources;
using common_views_test::pressOnScreen;
using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

class CarrierBulkSummaryTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store.integrations.yalidine = sahel.integrations.yalidine;
    for (const char* id : {"ord_0120", "ord_0119"})
      orders << quelva::Order::fromJson(
          quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  }
  void TearDown() override {
    for (const QPointer<FormDialog>& dialog : std::as_const(dialogs))
      if (dialog) dialog->dismiss();
    fake_platform::clearCarrierControls(server());
    CarrierSendTest::TearDown();
  }

  // Opens the dialog, presses its Send on screen and waits until the run
  // has told its result.
  QPointer<FormDialog> run(const BulkDialogCase& dialogCase, const QList<quelva::Order>& sent) {
    SnackBarQueue::instance().clear();
    QPointer<FormDialog> dialog = dialogCase.open(&screen->window, sent, store);
    dialogs << dialog;
    if (!dialog) return dialog;
    auto* send = dialog->findChild<CarrierBulkSend*>();
    EXPECT_TRUE(send);
    auto* start = dialog->findChild<QPushButton*>(QString::fromLatin1(dialogCase.startButton));
    EXPECT_NO_FATAL_FAILURE(pressOnScreen(start));
    EXPECT_TRUE(waitUntil([&] { return send->isProcessing(); }) || send->processedCount() == send->rows().size());
    EXPECT_TRUE(waitUntil([&] { return !send->isProcessing(); })) << dialogCase.sendClass;
    test_support::drainEvents();
    return dialog;
  }

  QList<quelva::Order> orders;
  QList<QPointer<FormDialog>> dialogs;
};

// Every bulk send of the sources is one of the six dialogs below; each, its
// request going out whole and getting no answer, counts its two orders to
// check, after the run and inside the dialog, and none failed.
TEST_F(CarrierBulkSummaryTest, EveryBulkDialogCountsTheOrdersToCheckApartFromTheFailedOnes) {
  QSet<QString> driven;
  for (const BulkDialogCase& dialogCase : bulkDialogCases()) driven << QString::fromLatin1(dialogCase.sendClass);
  EXPECT_EQ(bulkSendClassesInSources(), driven) << "a bulk send dialog is missing from this test";

  const QString toCheck = QStringLiteral(" · 2 to check (outcome unknown or parcel not recorded)");
  // The carrier's own line, its failures being the refused orders.
  const std::tuple<const char*, const char*, const char*> expected[] = {
      {"EcotrackBulkSend", "0 sent, 0 failed", "Pending 0, Sent 0, Failed 0, Skipped 0, To check 2"},
      {"ZrexpressBulkSend", "Sent 0 orders, 0 orders failed", "Pending 0, Sent 0, Failed 0, Skipped 0, To check 2"},
      {"MaystroBulkSend", "", "0 sent, 0 failed, 0 skipped · 2 to check (outcome unknown or parcel not recorded)"},
      {"YalidineBulkSession", "Sent 0 orders, 0 orders failed",
       "Sent successfully: 0\nSend failed: 0\nTo check (outcome unknown or parcel not recorded): 2"},
      // Zimou tells a request that got no answer as such, in its own words.
      {"ZimouBulkSend", "", ""},
      {"EcomanagerBulkSession", "0 of 2 order(s) sent",
       "Sent successfully: 0\nSend failed: 0\nTo check (outcome unknown or parcel not recorded): 2"},
  };
  for (const BulkDialogCase& dialogCase : bulkDialogCases()) {
    SCOPED_TRACE(dialogCase.sendClass);
    fake_platform::answerCarrierSendsWith(server(), QString::fromLatin1(dialogCase.carrier),
                                          fake_platform::CarrierFault::closeUnanswered);
    QPointer<FormDialog> dialog = run(dialogCase, orders);
    ASSERT_TRUE(dialog);
    for (const auto& [sendClass, notice, inside] : expected) {
      if (QString::fromLatin1(sendClass) != QString::fromLatin1(dialogCase.sendClass)) continue;
      // Maystro tells its run in its count line alone.
      if (*notice) {
        EXPECT_EQ(snackText().toStdString(), (QString::fromUtf8(notice) + toCheck).toStdString());
      }
      if (dialogCase.inDialog) {
        EXPECT_EQ(dialogCase.inDialog(dialog).toStdString(), std::string(inside));
      }
      // The longer lines wrap: nothing widens the dialog past its window.
      if (auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("formScroll"))) {
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
      }
    }
    test_support::keepScreenshot(screen->window.grab().toImage(),
                                 QStringLiteral("bulk_summary_%1_1400_en").arg(QString::fromLatin1(dialogCase.sendClass)));
    dialog->dismiss();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    fake_platform::clearCarrierControls(server());
    for (const quelva::Order& sent : std::as_const(orders)) quelva::DispatchLedger::current().clear(sent.id);
  }
}

// The three outcomes in one run, in each language: a refused order (no
// phone), a parcel made whose recording failed, one sent.
TEST_F(CarrierBulkSummaryTest, ARunWithTheThreeOutcomesCountsEachInEveryLanguage) {
  orders << quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QStringLiteral("ord_0001"))));
  orders[1].customerPhone = QString();
  const BulkDialogCase ecotrack = bulkDialogCases().first();
  for (const auto& [locale, size, notice, counters] :
       {std::tuple{AppLocale::en, QSize(1400, 900), "1 sent, 1 failed · 1 to check (outcome unknown or parcel not recorded)",
                   "Pending 0, Sent 1, Failed 1, Skipped 0, To check 1"},
        std::tuple{AppLocale::fr, QSize(420, 900),
                   "1 envoyée(s), 1 en échec · 1 à vérifier (issue inconnue ou colis non enregistré)",
                   "En attente 0, Envoyé 1, Échoué 1, Ignoré 0, À vérifier 1"},
        std::tuple{AppLocale::ar, QSize(420, 900), "", ""}}) {
    SCOPED_TRACE(int(locale));
    openWindow(locale, size);
    // The first order's recording fails once.
    server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
    QPointer<FormDialog> dialog = run(ecotrack, orders);
    ASSERT_TRUE(dialog);
    auto* send = dialog->findChild<CarrierBulkSend*>();
    const CarrierBulkOutcomes outcomes = carrierBulkOutcomesOf(*send);
    EXPECT_EQ(outcomes, (CarrierBulkOutcomes{1, 1, 1, 3}));
    if (*notice) {
      EXPECT_EQ(snackText().toStdString(), std::string(notice));
      EXPECT_EQ(carrierBulkCounters(dialog).toStdString(), std::string(counters));
    } else {
      EXPECT_TRUE(snackText().contains(QStringLiteral("1 للتحقق"))) << snackText().toStdString();
    }
    test_support::keepScreenshot(screen->window.grab().toImage(),
                                 QStringLiteral("bulk_summary_three_outcomes_%1_%2")
                                     .arg(size.width())
                                     .arg(locale == AppLocale::ar ? "ar" : locale == AppLocale::fr ? "fr" : "en"));
    dialog->dismiss();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    server().clearOverrides();
    for (const quelva::Order& sent : std::as_const(orders)) quelva::DispatchLedger::current().clear(sent.id);
  }
}

// Maystro's Send pressed twice at the same place: the second press lands
// while the run is out, and after it, on the send button or on its empty
// room, never on Close; the dialog stays open with the run's result.
TEST_F(CarrierBulkSummaryTest, AMaystroDoublePressNeverClosesTheDialog) {
  for (const auto& [locale, size] :
       {std::pair{AppLocale::en, QSize(1400, 900)}, std::pair{AppLocale::ar, QSize(420, 900)}}) {
    SCOPED_TRACE(int(locale));
    openWindow(locale, size);
    server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/maystroDelivery/sendMany"),
                           Override::delayed(std::chrono::milliseconds(300), 1));
    QPointer<FormDialog> dialog = runTask(openBulkSendToMaystroDialog(&screen->window, orders, store, quelva::qv().client()));
    ASSERT_TRUE(dialog);
    dialogs << dialog;
    // Held weakly: a press that closes the dialog takes the run along.
    const QPointer<CarrierBulkSend> send = dialog->findChild<CarrierBulkSend*>();
    ASSERT_TRUE(send);
    auto* sendButton = dialog->findChild<QPushButton*>(QStringLiteral("carrierBulkSend"));
    ASSERT_NO_FATAL_FAILURE(common_views_test::waitUntilPressable(sendButton));
    QWidget* window = sendButton->window();
    const QPoint at = sendButton->mapTo(window, sendButton->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(send->isProcessing());
    // The second press of a double press, while the run is out.
    QWidget* under = window->childAt(at);
    EXPECT_NE(under ? under->objectName() : QString(), QStringLiteral("carrierBulkCancel"));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(dialog && !dialog->isClosed()) << "the second press closed the dialog";
    ASSERT_TRUE(waitUntil([&] { return !dialog || !send || !send->isProcessing(); }));
    ASSERT_TRUE(dialog && send);
    EXPECT_EQ(send->count(CarrierBulkStatus::success), 2);
    // Once the run has ended its button is gone, and its room is empty.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    test_support::drainEvents();
    ASSERT_TRUE(dialog && !dialog->isClosed()) << "a press where Send stood closed the dialog";
    under = window->childAt(at);
    EXPECT_NE(under ? under->objectName() : QString(), QStringLiteral("carrierBulkCancel"));
    test_support::keepScreenshot(window->grab().toImage(),
                                 QStringLiteral("maystro_bulk_after_double_press_%1").arg(size.width()));
    dialog->dismiss();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    server().clearOverrides();
  }
}

}  // namespace
}  // namespace ravureda
