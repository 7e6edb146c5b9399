// The bulk-send dialogs of Ecotrack, ZR Express and Maystro over the
// platform test double: a run from the Send button with its result on the
// orders screen, the buttons each state allows, and the pictures.

#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "timing/test_clock.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <tuple>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// A reply in which the first order failed on `fields` fields and the others
// were created.
QByteArray carrierBulkReplyFailingFirst(int fields) {
  // Builds the members of one JSON object, separated by commas but with none in front of the
  // first: for two fields, "field0": ["bad 0"], "field1": ["bad 1"]. For zero fields it stays
  // empty and the object is still valid.
  QByteArray errors;
  for (int i = 0; i < fields; ++i)
    errors += (i ? ", " : "") + QByteArray("\"field") + QByteArray::number(i) + "\": [\"bad " + QByteArray::number(i) + "\"]";
  // The three references are those SetUp loads, so the failed ord_0120 lands on row 0 and the
  // created ones on rows 1 and 2, though the reply names the created orders first. The fields
  // object opens at the end of this literal and closes at the start of the last one, around the
  // text built above.
  return R"({"data": {"created": [{"reference": "ord_0119", "tracking": "T-19", "trackingNumber": "T-19"},
      {"reference": "ord_0001", "tracking": "T-01", "trackingNumber": "T-01"}],
      "failed": [{"reference": "ord_0120", "message": "Invalid data", "fields": {)" +
         errors + R"(}}], "skipped": []}})";
}

// Tests change orders as they need, call open() for one carrier, and drive the dialog through its
// buttons or its row list. Where one test opens several dialogs, it deletes the current one and
// waits for its pointer to turn null before opening the next, so that two bulk dialogs never lie
// over each other.
class CarrierBulkDialogTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    // The order of the ids fixes the row numbers the tests use: row 0 is ord_0120, row 1 is
    // ord_0119 and row 2 is ord_0001. Reordering them breaks the checks made by index and the
    // reply that fails the first order.
    for (const char* id : {"ord_0120", "ord_0119", "ord_0001"})
      orders << quelva::Order::fromJson(
          quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  }
  // The dialog as the selection bar opens it, its requests built.
  QPointer<FormDialog> open(const QString& carrier) {
    // A QPointer turns null when the dialog is deleted, which is what the tests wait for after
    // deleteLater(). Any carrier name other than the first two opens the Maystro dialog, so a
    // misspelt name does not fail here.
    QPointer<FormDialog> dialog;
    if (carrier == u"ecotrack")
      dialog = runTask(openBulkSendToEcotrackDialog(&screen->window, orders, store, quelva::qv().client(),
                                                    [] { return quelva::qv().signedInUserId(); }));
    else if (carrier == u"zrexpress")
      dialog = runTask(openBulkSendToZrexpressDialog(&screen->window, orders, store, quelva::qv().client()));
    else
      dialog = runTask(openBulkSendToMaystroDialog(&screen->window, orders, store, quelva::qv().client()));
    // A null dialog skips this check and goes back to the caller, whose own assertion then reports
    // it.
    if (dialog) EXPECT_TRUE(bulkPrepared(dialog));
    return dialog;
  }
  // Finds the button by its object name, not by its label, so it works in any language. The result
  // is null when the dialog has no such child.
  static QPushButton* button(FormDialog* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
  }

  // Sends from the button and waits until the run has ended.
  static CarrierBulkSend* sendFromButton(FormDialog* dialog) {
    pressOnScreen(button(dialog, "carrierBulkSend"));
    auto* send = dialog->findChild<CarrierBulkSend*>();
    // Both conditions are needed. Before the run starts nothing is processing, so that half alone
    // could pass too early, and the last row can be counted while the run is still finishing.
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value. The
    // returned object is a child of the dialog and must not be used after the dialog is deleted.
    EXPECT_TRUE(waitUntil([&] { return send->processedCount() == send->rows().size() && !send->isProcessing(); }));
    return send;
  }
  // The edit dialog opened over the bulk dialog.
  FormDialog* editDialog(FormDialog* bulk) {
    FormDialog* found = nullptr;
    // The edit opens some time after the click, so the search is repeated until it appears. A
    // dialog already closed but not yet deleted is passed over, which matters when a second edit
    // is opened after the first was dismissed. If none appears the result stays null, and callers
    // assert on it.
    waitUntil([&] {
      for (FormDialog* dialog : screen->window.findChildren<FormDialog*>())
        if (dialog != bulk && !dialog->isClosed()) found = dialog;
      return found != nullptr;
    });
    return found;
  }
  static void tap(DispatchBulkRowList* list, int row) {
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself. Both offsets come from the row's height: a row 80 high is clicked 20 in and
    // 20 down from its top left corner, whatever its width.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.topLeft() + QPoint(rect.height() / 4, rect.height() / 4));
  }

  // The selection handed to open(). A change to an order has to be made before the dialog is
  // opened to count in it.
  QList<quelva::Order> orders;
};

TEST_F(CarrierBulkDialogTest, TheResultSnackBarsAndTheFieldMessagesAFailedRowLists) {
  // Each entry gives the number of fields the reply complains about and the number of lines the
  // row then shows: 8 messages give 6 lines for Ecotrack, 4 give 2 for ZR Express. The notice is
  // the text for two sent and one failed.
  for (const auto& [carrier, route, fields, listed, notice] :
       {std::tuple{"ecotrack", "ecotrack", 8, 6, "2 sent, 1 failed"},
        std::tuple{"zrexpress", "zrexpress", 4, 2, "Sent 2 orders, 1 orders failed"}}) {
    SCOPED_TRACE(carrier);
    // The queue is one instance shared by all passes, so a message left from the previous carrier
    // could be read as this one's.
    SnackBarQueue::instance().clear();
    // The status is 200 although an order fails: the failure is told per order in the body, so
    // this takes the path of a partly successful batch and not that of a failed request.
    server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/") + QString::fromLatin1(route) +
                                       QStringLiteral("/sendMany"),
                           Override::reply(200, carrierBulkReplyFailingFirst(fields), 1));
    QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
    ASSERT_TRUE(dialog);
    CarrierBulkSend* send = sendFromButton(dialog);
    // This has to stop the test on a mismatch, because the next line reads through fieldErrors,
    // which a row that did not fail need not have.
    ASSERT_EQ(send->rows().at(0).status, CarrierBulkStatus::failed);
    // The row keeps every message of the reply, 8 or 4; the shortening to 6 or 2 happens in the
    // layout checked below.
    EXPECT_EQ(send->rows().at(0).fieldErrors->errors().size(), fields);
    EXPECT_EQ(snackText(), QString::fromLatin1(notice));
    auto* list = dialog->findChild<CarrierBulkView*>()->rowList();
    const DispatchBulkRow painted = list->rows().recordAt(0);
    EXPECT_EQ(list->delegate().layoutFor(painted, 400).fieldLines.size(), listed);
    // A sent row offers its tracking, a failed one does not.
    EXPECT_FALSE(list->copyButtonRect(1).isEmpty());
    EXPECT_TRUE(list->copyButtonRect(0).isEmpty());
    dialog->deleteLater();
    // deleteLater() takes effect when events are processed, which the wait allows. The pointer
    // turning null is the proof that the dialog is gone.
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
  // All sent: green.
  for (const auto& [carrier, notice] : {std::pair{"ecotrack", "3 order(s) sent successfully"},
                                        std::pair{"zrexpress", "Successfully sent 3 orders"}}) {
    // No reply is overridden in this loop, and the texts count three sent orders, so it relies on
    // the failing replies set above no longer answering.
    SnackBarQueue::instance().clear();
    QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
    sendFromButton(dialog);
    EXPECT_EQ(snackText(), QString::fromLatin1(notice));
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
}

// Ecotrack and ZR Express end a row's title line with the order's total in
// whole dinars, each in its own words; Maystro's rows show none. A long name
// is cut before the total, which keeps its whole width.
TEST_F(CarrierBulkDialogTest, ARowEndsItsTitleLineWithTheOrdersTotalAsItsCarrierWritesIt) {
  // A half is chosen to pin the rounding: 2500.5 must read 2501, while cutting the fraction or
  // rounding a half to the even number would give 2500.
  orders[0].total = quelva::Number(2500.5);
  orders[0].customerName = QString(80, u'x');
  // Ecotrack writes the same unit in all three languages, whereas ZR Express changes its unit in
  // Arabic alone. That is why the two carriers are tried in each language.
  for (const auto& [carrier, locale, total] :
       {std::tuple{"ecotrack", AppLocale::en, u"2501 دج"}, std::tuple{"ecotrack", AppLocale::fr, u"2501 دج"},
        std::tuple{"ecotrack", AppLocale::ar, u"2501 دج"}, std::tuple{"zrexpress", AppLocale::en, u"2501 DZD"},
        std::tuple{"zrexpress", AppLocale::fr, u"2501 DZD"}, std::tuple{"zrexpress", AppLocale::ar, u"2501 دج"},
        std::tuple{"maystro", AppLocale::en, u""}}) {
    SCOPED_TRACE(std::string(carrier) + " " + std::to_string(static_cast<int>(locale)));
    // The window comes first, since open() places the dialog on the current screen's window and
    // the language has to be set by then.
    openWindow(locale, QSize(1400, 900));
    QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
    ASSERT_TRUE(dialog);
    auto* list = dialog->findChild<CarrierBulkView*>()->rowList();
    ASSERT_GE(list->rows().rowCount(), 1);
    const DispatchBulkRow painted = list->rows().recordAt(0);
    const QString expected = QString::fromUtf16(total);
    if (expected.isEmpty()) {
      EXPECT_FALSE(painted.total);
    } else {
      EXPECT_EQ(painted.total.value_or(QString()), expected);
      const DispatchBulkCardLayout layout = list->delegate().layoutFor(painted, 400);
      QFont bold;
      bold.setBold(true);
      // The total is measured in the bold default font, so a rectangle at least this wide holds
      // the whole text, however long the name beside it is.
      EXPECT_GE(layout.total.width(), QFontMetrics(bold).horizontalAdvance(expected));
      EXPECT_FALSE(layout.total.intersects(layout.lines[0]));
      // The total ends where the second line ends, so it sits at the right edge of the text area
      // and the first line gives up the room for it.
      EXPECT_EQ(layout.total.right(), layout.lines[1].right());
    }
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
}

TEST_F(CarrierBulkDialogTest, AFailedRowOpensItsEditAndEditAndResendSendsItAloneOnceSaved) {
  // Without a phone the first order fails in the run, while the other two are sent. This gives one
  // row of each kind to tap.
  orders[0].customerPhone = QString();
  QPointer<FormDialog> dialog = open(QStringLiteral("ecotrack"));
  // The cast gives access to request(), which is read at the end to see what the row now holds.
  auto* send = qobject_cast<EcotrackBulkSend*>(sendFromButton(dialog));
  ASSERT_EQ(send->rows().at(0).status, CarrierBulkStatus::failed);
  auto* list = dialog->findChild<CarrierBulkView*>()->rowList();

  // A sent row's tap does nothing; a failed row's opens the edit with the
  // row's messages; leaving it changes nothing.
  tap(list, 1);
  // Pending events are run first, so that a dialog opened by the tap would be there to count. The
  // one found is the bulk dialog itself.
  test_support::drainEvents();
  EXPECT_EQ(screen->window.findChildren<FormDialog*>().size(), 1);
  tap(list, 0);
  FormDialog* edit = editDialog(dialog);
  ASSERT_TRUE(edit);
  auto* form = edit->findChild<EcotrackSendForm*>();
  EXPECT_FALSE(form->field(QStringLiteral("telephone"))->message().isEmpty());
  // The label tells the two ways into the edit apart: a tap on the row opens it with "Save", while
  // "Edit and resend" opens it with "Send".
  EXPECT_EQ(edit->findChild<DispatchSubmitButton*>()->text(), QStringLiteral("Save"));
  // After dismissal the dialog may be deleted or merely closed, and the guarded pointer lets the
  // wait accept either without touching a deleted object.
  QPointer<FormDialog> left(edit);
  edit->dismiss();
  ASSERT_TRUE(waitUntil([&] { return !left || left->isClosed(); }));
  EXPECT_EQ(send->rows().at(0).status, CarrierBulkStatus::failed);

  // "Edit and resend": the corrected phone goes alone.
  const QRect resend = list->resendButtonRect(0);
  ASSERT_FALSE(resend.isEmpty());
  // The bulk run has already posted to sendMany. Forgetting those requests here makes the counts
  // at the end cover the resend alone.
  server().clearRequests();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, resend.center());
  edit = editDialog(dialog);
  ASSERT_TRUE(edit);
  auto* submit = edit->findChild<DispatchSubmitButton*>();
  EXPECT_EQ(submit->text(), QStringLiteral("Send"));
  edit->findChild<EcotrackSendForm*>()->field(QStringLiteral("telephone"))->typeText(QStringLiteral("0555123456"));
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("ecotrack_bulk_edit_and_resend_1400_en"));
  submit->press();
  ASSERT_TRUE(waitUntil([&] { return send->rows().at(0).status == CarrierBulkStatus::success; }));
  // The corrected order goes through the single-order route: no new batch is posted, so the two
  // orders already sent are not sent again.
  EXPECT_EQ(posts(QStringLiteral("ecotrack/sendMany")).size(), 0);
  EXPECT_EQ(posts(QStringLiteral("ecotrack/send")).size(), 1);
  // The edit is also kept in the run's own request for row 0, not just in the form that was sent.
  EXPECT_EQ(send->request(0).contact.phones.value(0), QStringLiteral("0555123456"));
}

TEST_F(CarrierBulkDialogTest, CopyingATrackingPutsItOnTheClipboardAndSaysSoInEachLanguage) {
  for (const auto& [locale, copied] : {std::pair{AppLocale::en, "Tracking number copied"},
                                       std::pair{AppLocale::fr, "Numéro de suivi copié"},
                                       std::pair{AppLocale::ar, "تم نسخ رقم التتبع"}}) {
    openWindow(locale, QSize(1400, 900));
    for (const char* carrier : {"ecotrack", "zrexpress"}) {
      SCOPED_TRACE(carrier);
      QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
      CarrierBulkSend* send = sendFromButton(dialog);
      auto* list = dialog->findChild<CarrierBulkView*>()->rowList();
      // Row 2 gets its copy button once it is sent and has a tracking, so the wait makes sure
      // there is a rectangle to click.
      ASSERT_TRUE(waitUntil([&] { return !list->copyButtonRect(2).isEmpty(); }));
      // Both are emptied after the run and before the click. Otherwise the clipboard could still
      // hold an earlier number, and the snack bar read below could be the run's result instead of
      // the copy message.
      systemClipboard().setText(QString());
      SnackBarQueue::instance().clear();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->copyButtonRect(2).center());
      // The fallback word makes a row without a tracking fail here. With an empty fallback, an
      // untouched clipboard would match it and pass.
      EXPECT_EQ(systemClipboard().text(), send->rows().at(2).trackingNumber.value_or(QStringLiteral("none")));
      ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
      EXPECT_EQ(snackText(), QString::fromUtf8(copied));
      dialog->deleteLater();
      ASSERT_TRUE(waitUntil([&] { return !dialog; }));
    }
  }
}

TEST_F(CarrierBulkDialogTest, TheProgressBarMovesToEachNewShareOver300Milliseconds) {
  // An Ecotrack tracking already stored on the order makes its row skipped from the start, and a
  // skipped row counts as processed. The bar therefore has progress to show before anything is
  // sent.
  orders[2].metadata.set(QStringLiteral("delivery"),
                         quelva::Json::parse(QByteArrayLiteral(R"({"service": "ecotrack", "payload": {"tracking": "E-1"}})")));
  auto send = runTask(EcotrackBulkSend::create(orders, store, quelva::qv().client(), QStringLiteral("usr_merchant01")));
  // The clock is in place before the view is built, so the animation started by the view runs on
  // test time and moves when advance() is called, not while the test waits.
  timing::TestClock clock;
  CarrierBulkView view(*send, {[](const CarrierBulkSend&) { return QString(); }, {}, true, false});
  // One row of three is skipped: a third, reached over the 300 ms.
  EXPECT_EQ(view.progressBar()->value(), 0);
  // One row of three gives 333, a third counted in thousandths. Halfway through, the value is
  // checked between bounds and not exactly, which leaves the shape of the curve free.
  clock.advance(std::chrono::milliseconds(150));
  EXPECT_GT(view.progressBar()->value(), 0);
  EXPECT_LT(view.progressBar()->value(), 333);
  clock.advance(std::chrono::milliseconds(150));
  EXPECT_EQ(view.progressBar()->value(), 333);
  // The end is reached at exactly 300 ms, 150 and 150, and the animation has stopped by then, not
  // one step later.
  EXPECT_FALSE(view.progressAnimation().isAnimating());
}

TEST_F(CarrierBulkDialogTest, ASendFromTheButtonReportsOnTheOrdersScreen) {
  // The missing phone makes the middle order fail without any overridden reply, which gives two
  // sent and one failed out of three.
  orders[1].customerPhone = QString();
  // The counters after the run: pending, sent, failed, skipped and to
  // check (none for Maystro, whose count line says it all).
  using Counters = QList<int>;
  for (const auto& [carrier, notice, counts, counters] :
       {std::tuple{"ecotrack", "2 sent, 1 failed", "3 orders", Counters{0, 2, 1, 0, 0}},
        std::tuple{"zrexpress", "", "3 orders", Counters{0, 2, 1, 0, 0}},
        std::tuple{"maystro", "", "2 sent, 1 failed, 0 skipped", Counters{}}}) {
    SCOPED_TRACE(carrier);
    SnackBarQueue::instance().clear();
    QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
    ASSERT_TRUE(dialog);
    auto* view = dialog->findChild<CarrierBulkView*>();
    EXPECT_EQ(view->rowList()->rows().rowCount(), 3);
    EXPECT_EQ(view->summaryCards().size(), counters.size());
    // Before the run the first counter, pending, holds the whole selection; after it the same card
    // must read 0.
    if (!counters.isEmpty()) { EXPECT_EQ(view->summaryCards().at(0)->count(), 3); }
    // isVisibleTo() asks whether the label would show with its dialog, so the answer does not
    // depend on the window being on screen. The label must be hidden before the run and again
    // after it.
    EXPECT_FALSE(view->sendingLabel()->isVisibleTo(dialog));
    pressOnScreen(button(dialog, "carrierBulkSend"));
    auto* send = dialog->findChild<CarrierBulkSend*>();
    ASSERT_TRUE(waitUntil([&] { return send->processedCount() == 3 && !send->isProcessing(); }));
    EXPECT_EQ(view->countLabel()->text(), QString::fromLatin1(counts));
    EXPECT_FALSE(view->sendingLabel()->isVisibleTo(dialog));
    // The cards are read in the order they are shown, so this checks their sequence as well as
    // their numbers. Maystro has no cards, and its two empty lists compare equal.
    Counters shown;
    for (const CarrierBulkSummaryCard* card : view->summaryCards()) shown << card->count();
    EXPECT_EQ(shown, counters);
    if (QString::fromLatin1(carrier) != u"zrexpress") { EXPECT_EQ(send->count(CarrierBulkStatus::failed), 1); }
    if (*notice) {
      EXPECT_EQ(snackText(), QString::fromLatin1(notice));
    }
    // Nothing is left to send: Maystro's button goes, the others' reads 0.
    QPushButton* sendButton = button(dialog, "carrierBulkSend");
    EXPECT_FALSE(sendButton->isEnabled());
    EXPECT_EQ(sendButton->isVisibleTo(dialog), QString::fromLatin1(carrier) != u"maystro");
    if (QString::fromLatin1(carrier) != u"maystro") { EXPECT_EQ(sendButton->text(), QStringLiteral("Send (0)")); }
    // The cancel button changes its label once the run is over, as there is nothing left to
    // cancel.
    EXPECT_EQ(button(dialog, "carrierBulkCancel")->text(), QStringLiteral("Close"));
    // Maystro offers no retry.
    EXPECT_EQ(button(dialog, "carrierBulkRetry")->isVisibleTo(dialog), QString::fromLatin1(carrier) != u"maystro");
    test_support::keepScreenshot(screen->window.grab().toImage(),
                                 QStringLiteral("%1_bulk_after_send_1400_en").arg(QString::fromLatin1(carrier)));
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
}

TEST_F(CarrierBulkDialogTest, ASelectionSentBeforeOffersNoSendAndReportsNothing) {
  // Each carrier recognises its earlier sends by the service named in the order's delivery data:
  // Ecotrack's entry carries a tracking, Maystro's an orderId. The second pass replaces what the
  // first one stored.
  for (const auto& [carrier, payload, counts] :
       {std::tuple{"ecotrack", R"({"service": "ecotrack", "payload": {"tracking": "E-1"}})", "3 orders"},
        std::tuple{"maystro", R"({"service": "maystroDelivery", "payload": {"orderId": "M-1"}})",
                   "0 sent, 0 failed, 3 skipped"}}) {
    SCOPED_TRACE(carrier);
    for (quelva::Order& order : orders)
      order.metadata.set(QStringLiteral("delivery"), quelva::Json::parse(QByteArray(payload)));
    SnackBarQueue::instance().clear();
    QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
    ASSERT_TRUE(dialog);
    auto* send = dialog->findChild<CarrierBulkSend*>();
    EXPECT_EQ(send->count(CarrierBulkStatus::skipped), 3);
    EXPECT_FALSE(button(dialog, "carrierBulkSend")->isEnabled());
    EXPECT_EQ(dialog->findChild<CarrierBulkView*>()->countLabel()->text(), QString::fromLatin1(counts));
    // The button is disabled, so the run is started directly. With three skipped rows it must
    // still come to an end, and show no result.
    runTask(send->sendAll());
    test_support::drainEvents();
    EXPECT_TRUE(snackText().isEmpty());
    EXPECT_TRUE(posts(QStringLiteral("ecotrack/sendMany")).isEmpty());
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
  // The count lines and the counters in Arabic: all three skipped.
  openWindow(AppLocale::ar, QSize(420, 900));
  // The orders still carry the Maystro delivery data of the loop's last pass, which is why this
  // dialog opens with three skipped. The data is replaced further down before the Ecotrack dialog
  // opens.
  QPointer<FormDialog> dialog = open(QStringLiteral("maystro"));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->findChild<CarrierBulkView*>()->countLabel()->text(), QStringLiteral("أُرسل 0، فشل 0، تم تخطي 3"));
  dialog->deleteLater();
  ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  for (quelva::Order& order : orders)
    order.metadata.set(QStringLiteral("delivery"),
                       quelva::Json::parse(QByteArrayLiteral(R"({"service": "ecotrack", "payload": {"tracking": "E-1"}})")));
  dialog = open(QStringLiteral("ecotrack"));
  ASSERT_TRUE(dialog);
  auto* view = dialog->findChild<CarrierBulkView*>();
  EXPECT_EQ(view->countLabel()->text(), QStringLiteral("3 طلب"));
  QStringList labels;
  QList<int> counts;
  for (const CarrierBulkSummaryCard* card : view->summaryCards()) {
    labels << card->label();
    counts << card->count();
  }
  EXPECT_EQ(labels, (QStringList{QStringLiteral("في الانتظار"), QStringLiteral("تم الإرسال"), QStringLiteral("فشل"),
                                 QStringLiteral("تخطي"), QStringLiteral("للتحقق")}));
  // The fourth place is the skipped counter, matching the fourth label above; pending is 0 because
  // a skipped row does not wait to be sent.
  EXPECT_EQ(counts, (QList<int>{0, 0, 0, 3, 0}));
  dialog->deleteLater();
  ASSERT_TRUE(waitUntil([&] { return !dialog; }));
}

// On a narrow window in French, once Retry shows beside Close and Send, the
// buttons go on to a second line rather than cut a label, and stay inside
// the dialog apart from each other.
TEST_F(CarrierBulkDialogTest, TheButtonRowWrapsRatherThanCutALabelOnANarrowWindow) {
  for (const char* carrier : {"ecotrack", "zrexpress"}) {
    SCOPED_TRACE(carrier);
    openWindow(AppLocale::fr, QSize(420, 900));
    // One failed order is what brings up the Retry button, with its count of 1 in the label. The
    // French text makes the row too wide for a window of 420.
    server().overrideRoute("POST",
                           QStringLiteral("/v1/stores/:storeId/integrations/%1/sendMany").arg(QString::fromLatin1(carrier)),
                           Override::reply(200, carrierBulkReplyFailingFirst(1), 1));
    QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
    ASSERT_TRUE(dialog);
    sendFromButton(dialog);
    QPushButton* retry = button(dialog, "carrierBulkRetry");
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    EXPECT_EQ(retry->text(), QStringLiteral("Réessayer les échouées (1)"));
    QList<QPushButton*> shown;
    for (const char* name : {"carrierBulkCancel", "carrierBulkRetry", "carrierBulkSend"})
      if (QPushButton* each = button(dialog, name); each->isVisible()) shown << each;
    // The buttons are gathered by what is visible, so at least two are required here; with fewer,
    // the overlap check below would compare nothing.
    ASSERT_GE(shown.size(), 2);
    // Positions are mapped to the dialog, because a button's own position is relative to its
    // parent. The result can be compared with dialog->rect() and between buttons of different
    // parents.
    const auto placed = [&](QPushButton* each) { return QRect(each->mapTo(dialog, QPoint(0, 0)), each->size()); };
    // The row is laid out anew after Retry appears, so the widths are waited for. A button at
    // least as wide as its size hint has room for its whole label.
    EXPECT_TRUE(waitUntil([&] {
      return std::all_of(shown.cbegin(), shown.cend(), [](QPushButton* each) { return each->width() >= each->sizeHint().width(); });
    })) << "a label is cut";
    for (QPushButton* each : shown) {
      EXPECT_TRUE(dialog->rect().contains(placed(each))) << each->objectName().toStdString();
      for (QPushButton* other : shown)
        if (other != each) EXPECT_FALSE(placed(each).intersects(placed(other))) << each->objectName().toStdString();
    }
    test_support::keepScreenshot(screen->window.grab().toImage(),
                                 QStringLiteral("%1_bulk_retry_420_fr").arg(QString::fromLatin1(carrier)));
    dialog->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
}

TEST_F(CarrierBulkDialogTest, ShowsInBothLanguagesAndWidths) {
  for (const char* carrier : {"ecotrack", "zrexpress", "maystro"}) {
    // The two pairs cover a narrow window read from right to left and a wide one read from left to
    // right.
    for (const auto& [locale, size, suffix] : {std::tuple{AppLocale::ar, QSize(420, 900), "420_ar"},
                                               std::tuple{AppLocale::en, QSize(1400, 900), "1400_en"}}) {
      openWindow(locale, size);
      QPointer<FormDialog> dialog = open(QString::fromLatin1(carrier));
      ASSERT_TRUE(dialog);
      // Pending layout and paint events are handled before the picture is taken, so that it shows
      // the dialog in its place. The name joins carrier and suffix, as in ecotrack_bulk_420_ar.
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
