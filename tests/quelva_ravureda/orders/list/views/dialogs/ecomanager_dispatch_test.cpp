// The Ecomanager edit form, its single send and its bulk send over the
// platform test double: field errors at the fields and product lines they
// name, the refusals of a send, and the runs of the bulk dialog (only rows
// not yet sent go out, and only orders the reply names as sent count).

#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_edit_form.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// The route pattern as the platform double knows it, with its :storeId placeholder. Overrides need
// this whole pattern, while sends() finds the same posts by the end of the path.
const QString kEcomanagerSend = QStringLiteral("/v1/stores/:storeId/integrations/ecomanager/send");

// Helpers shared by the edit form, the single send and, through EcomanagerBulkTest below, the bulk
// send. The order, the store and the window come from the base fixture; a test that needs another
// order changes a copy.
class EcomanagerDispatchTest : public CarrierSendTest {
 protected:
  // Passes a null dialog on as a null form, so that a test can assert on the form once instead of
  // checking the dialog first.
  [[nodiscard]] static EcomanagerEditForm* editForm(FormDialog* dialog) {
    return dialog ? dialog->findChild<EcomanagerEditForm*>() : nullptr;
  }
  // Until the send has ended: the button is idle again, or gone with a
  // dialog the send closed.
  static void press(FormDialog* dialog) {
    // A send that succeeds may destroy the dialog and this button with it. The QPointer then reads
    // as null, and the wait below ends instead of touching a dead button.
    const QPointer<DispatchSubmitButton> button = dialog->findChild<DispatchSubmitButton*>();
    // A failed ASSERT leaves only press(), not the test that called it, so callers still check the
    // dialog themselves afterwards.
    ASSERT_TRUE(button);
    button->press();
    ASSERT_TRUE(waitUntil([&] { return !button || !button->isBusy(); }));
  }
  // Copies the fixture's order, so products and address stay the same and only the id, the total
  // and perhaps the phone differ. Without a phone the double's ordinary reply refuses the order,
  // which is how the bulk tests get a failing row.
  [[nodiscard]] quelva::Order orderNamed(const char* id, double total, bool phone = true) const {
    quelva::Order made = order;
    made.id = QString::fromLatin1(id);
    made.total = quelva::Number(total);
    if (!phone) made.customerPhone = QString();
    return made;
  }
  // Holds the posts of the whole test so far, not those of the last press: the expected sizes grow
  // from one send to the next.
  [[nodiscard]] QList<fake_platform::Request> sends() { return posts(QStringLiteral("ecomanager/send")); }
};

TEST_F(EcomanagerDispatchTest, ProductErrorsMarkTheLinesTheyName) {
  quelva::Json payload = buildDefaultEcomanagerPayload(order);
  // Both indexes used below, 0 and 1, must exist, or the checks on the unmarked line would prove
  // nothing.
  ASSERT_EQ(ecomanagerProductsOf(payload, order).size(), 2);
  const LaravelValidationError ownLine(QStringLiteral("M"), {{QStringLiteral("products.1.price"), {QStringLiteral("P1")}}});
  const LaravelValidationError everyLine(QStringLiteral("M"), {{QStringLiteral("products.price"), {QStringLiteral("P")}}});
  EXPECT_FALSE(ecomanagerProductLineHasError(ownLine, 0));
  EXPECT_TRUE(ecomanagerProductLineHasError(ownLine, 1));
  EXPECT_EQ(ecomanagerProductError(everyLine, 0, QStringLiteral("price")), QStringLiteral("P"));
  EXPECT_EQ(ecomanagerProductError(everyLine, 1, QStringLiteral("price")), QStringLiteral("P"));

  // The error is handed over with the arguments, so the form opens already marked, without a
  // submit.
  EcomanagerEditArguments arguments{{}, QStringLiteral("Save"), payload, ownLine, order, QStringLiteral("Edit"), {}};
  FormDialog* dialog = openEditEcomanagerOrder(&screen->window, arguments, {});
  EcomanagerEditForm* form = editForm(dialog);
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->productBoxMarked(0));
  EXPECT_TRUE(form->productBoxMarked(1));
  EXPECT_EQ(form->field(QStringLiteral("products.1.price"))->message(), QStringLiteral("P1"));
  EXPECT_TRUE(form->field(QStringLiteral("products.0.price"))->message().isEmpty());
  form->updateValidationError(everyLine);
  EXPECT_TRUE(form->productBoxMarked(0));
  EXPECT_EQ(form->field(QStringLiteral("products.0.price"))->message(), QStringLiteral("P"));

  // Rounding an infinite price is undefined: such a text fails the check
  // and the package keeps the last number.
  DispatchTextField* shipping = form->field(QStringLiteral("total_shipping"));
  // The package holds whole numbers: 750.5 is rounded to 751. The next text, 1e400, is beyond the
  // range of a double (about 1.8e308), so it can't replace that number.
  shipping->typeText(QStringLiteral("750.5"));
  shipping->typeText(QStringLiteral("1e400"));
  EXPECT_FALSE(shipping->message().isEmpty());
  EXPECT_EQ(form->buildOrder().totalShipping, 751);
  // An emptied field keeps 751 as well; it does not turn the shipping into 0.
  shipping->typeText(QString());
  EXPECT_EQ(form->buildOrder().totalShipping, 751);
  dialog->dismiss();
}

TEST_F(EcomanagerDispatchTest, ARefusedSubmitKeepsTheFormWithItsMessage) {
  EcomanagerEditArguments arguments{{}, QStringLiteral("Send"), buildDefaultEcomanagerPayload(order), std::nullopt, order,
                                    QStringLiteral("Send"), {}};
  // The handler refuses with false and never calls the KeptRefusal callback, so the message
  // checked below has to come from the form itself.
  arguments.onSubmit = [](EcomanagerOrder, std::function<void(KeptRefusal)>) -> QCoro::Task<bool> {
    co_return false;
  };
  QPointer<FormDialog> dialog = openEditEcomanagerOrder(&screen->window, arguments, {});
  press(dialog);
  ASSERT_TRUE(dialog && !dialog->isClosed());
  const auto& error = editForm(dialog)->form().key().error();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->messages(), QStringList{QStringLiteral("Please correct the highlighted fields")});
  // Said again in a new language while it shows.
  switchCarrierPanelLanguage(AppLocale::fr);
  const QString french =
      LocaleSettings::instance().currentTranslations().ordersView().dialogs().ecomanager().correctHighlightedFields();
  // If both languages had the same words, the check after the switch would pass even with the old
  // text still showing.
  ASSERT_NE(french, QStringLiteral("Please correct the highlighted fields"));
  // The error is fetched through the form's key again, not through the reference taken before the
  // switch, because the switch may have put another error there.
  ASSERT_TRUE(dialog && editForm(dialog)->form().key().error());
  EXPECT_EQ(editForm(dialog)->form().key().error()->messages(), QStringList{french});
  dialog->dismiss();
}

TEST_F(EcomanagerDispatchTest, TheSingleSendShowsTheCarriersRefusalUnderThePhone) {
  QPointer<FormDialog> dialog = openSendToEcomanagerDialog(&screen->window, order, store, quelva::qv().client());
  ASSERT_TRUE(dialog);
  grab(QStringLiteral("ecomanager_edit_1400_en"));
  // The carrier's refusal arrives with status 200 and sits in results.failures. The final 1 limits
  // the override to one request, so the second press meets the double's ordinary reply. Two
  // failures are listed to show which one is used.
  server().overrideRoute(
      "POST", kEcomanagerSend,
      Override::reply(200, QByteArray(R"({"results": {"failures": [{"orderId": "ord_0120", "message": "Bad phone",
          "validationErrors": {"orders.0.payload.telephone": ["Not a phone"]}}, {"orderId": "x", "message": "Second"}]}})"), 1));
  press(dialog);
  ASSERT_TRUE(dialog && !dialog->isClosed());
  // The key orders.0.payload.telephone loses its order prefix and lands at the form's telephone
  // field.
  EXPECT_EQ(editForm(dialog)->field(QStringLiteral("telephone"))->message(), QStringLiteral("Not a phone"));
  // The snack bar takes the message of the failure that names this order, Bad phone, and not the
  // other one, Second.
  EXPECT_EQ(snackText(), QStringLiteral("Bad phone"));
  ASSERT_EQ(sends().size(), 1);
  EXPECT_EQ(sends().first().json["orders"][0]["orderId"], "ord_0120");

  // Snack bars show one at a time: the success waits behind this refusal's
  // ten seconds, so the merchant's dismissal comes first.
  SnackBarQueue::instance().clear();
  // Every snack bar shown from here on, however briefly it stays.
  testing_orders::SnackBarTexts shown;
  // The same form is sent again without any edit. The override is used up, so this send is
  // accepted and the dialog closes.
  press(dialog);
  EXPECT_TRUE(waitUntil([&] { return !dialog || dialog->isClosed(); }));
  EXPECT_EQ(sends().size(), 2);
  const QString sent = LocaleSettings::instance().currentTranslations().ordersView().dialogs().ecomanager().orderSent();
  EXPECT_TRUE(waitUntil([&] { return shown.texts.contains(sent); })) << shown.texts.join(u'|').toStdString();
}

// The two menus are checked from the start: a missing wilaya says so before
// any Save, and a new wilaya's emptied commune at once.
TEST_F(EcomanagerDispatchTest, TheStateAndCommuneMenusShowTheirRequiredMessageFromTheStart) {
  // The payload is built from the emptied copy too; otherwise the form would open with the
  // fixture's wilaya and commune filled in.
  quelva::Order placeless = order;
  placeless.shippingState = QString();
  placeless.shippingCity = QString();
  EcomanagerEditArguments arguments{{}, QStringLiteral("Save"), buildDefaultEcomanagerPayload(placeless), std::nullopt,
                                    placeless, QStringLiteral("Edit"), {}};
  QPointer<FormDialog> dialog = openEditEcomanagerOrder(&screen->window, arguments, {});
  EcomanagerEditForm* form = editForm(dialog);
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->wilayaField()->message().isEmpty());
  EXPECT_FALSE(form->communeField()->message().isEmpty());
  // Choosing a wilaya settles its own message only; the commune is still empty and keeps its
  // message.
  form->wilayaField()->choose(16);
  EXPECT_TRUE(form->wilayaField()->message().isEmpty());
  EXPECT_FALSE(form->communeField()->message().isEmpty());
  form->communeField()->choose(1);
  EXPECT_TRUE(form->communeField()->message().isEmpty());
  // A second wilaya drops the commune chosen a moment ago, so a message that had gone comes back
  // without a Save.
  form->wilayaField()->choose(19);
  EXPECT_FALSE(form->communeField()->message().isEmpty());
  dialog->dismiss();
}

// Opens the bulk dialog and then runs its session directly, without the button, so that a test can
// read the notice each run returns. The rows keep the order of the list given to openBulk, which
// makes paintedRow(0) the first order.
class EcomanagerBulkTest : public EcomanagerDispatchTest {
 protected:
  void openBulk(const QList<quelva::Order>& orders) {
    dialog = openBulkSendToEcomanagerDialog(&screen->window, orders, store, quelva::qv().client());
    ASSERT_TRUE(dialog);
    view = dialog->findChild<DispatchBulkView*>();
    ASSERT_TRUE(view);
    session = dialog->findChild<EcomanagerBulkSession*>();
    ASSERT_TRUE(session);
    // Rows must be prepared before a test reads the summary or starts a run, so this wait comes
    // last.
    ASSERT_TRUE(bulkPrepared(dialog));
  }
  // Blocks until the run's coroutine has ended; the counts and row messages read afterwards are
  // final for that run.
  DispatchBulkNotice run() { return runTask(session->sendOrders()); }
  void TearDown() override {
    // The dialog goes first, while the fixture's window it was opened on still exists. A dialog
    // that has already gone reads as null and is skipped.
    if (dialog) dialog->dismiss();
    EcomanagerDispatchTest::TearDown();
  }
  QPointer<FormDialog> dialog;
  // A plain pointer into the dialog, valid only as long as the dialog lives, unlike its two
  // neighbours.
  DispatchBulkView* view = nullptr;
  QPointer<EcomanagerBulkSession> session;
};

TEST_F(EcomanagerBulkTest, ARunCountsOnlyOrdersNamedAsSentAndSendsOnlyTheOthersAgain) {
  // 1000 + 2500.5 + 0 gives the 3500.50 expected below. C has no phone, which matters only in the
  // third run, the first one answered by the double itself.
  openBulk({orderNamed("A", 1000), orderNamed("B", 2500.5), orderNamed("C", 0, false)});
  // The sum of the totals with two decimals, a blank and the store's symbol;
  // no grouping, in English too.
  EXPECT_TRUE(view->summaryLabel()->text().contains(QStringLiteral("3500.50 DA")))
      << view->summaryLabel()->text().toStdString();
  grab(QStringLiteral("ecomanager_bulk_1400_en"));

  // A reply that names nothing is no success (a reply that is not
  // Ecomanager's at all leaves the orders of unknown outcome instead).
  server().overrideRoute("POST", kEcomanagerSend,
                         Override::reply(200, QByteArray(R"({"results": {"successes": [], "failures": []}})"), 1));
  DispatchBulkNotice notice = run();
  EXPECT_EQ(notice.kind, DispatchBulkNotice::Kind::error);
  EXPECT_EQ(notice.text, QStringLiteral("0 of 3 order(s) sent"));

  // C is named as failed without any message, so its row and its error line fall back to the
  // general wording.
  server().overrideRoute("POST", kEcomanagerSend,
                         Override::reply(200, QByteArray(R"({"results": {"successes": [{"orderId": "A"}, {"orderId": "B"}],
                                                            "failures": [{"orderId": "C"}]}})"), 1));
  notice = run();
  // The notice counts against all three orders of the dialog, and an order listed under failures
  // adds nothing to the sent number.
  EXPECT_EQ(notice.text, QStringLiteral("2 of 3 order(s) sent"));
  EXPECT_EQ(session->sentCount(), 2);
  EXPECT_EQ(session->failedCount(), 1);
  EXPECT_EQ(session->paintedRow(0).statusMessage, QStringLiteral("Order sent to Ecomanager successfully"));
  EXPECT_EQ(session->paintedRow(2).statusMessage, QStringLiteral("Failed to send order"));
  EXPECT_EQ(session->errorLines(), QStringList{QStringLiteral("C: Failed to send order")});

  // The next run sends C alone; A and B were accepted already.
  notice = run();
  const QList<fake_platform::Request> all = sends();
  // One post per run: the empty reply, the mixed reply, and the run of C alone.
  ASSERT_EQ(all.size(), 3);
  ASSERT_EQ(all.last().json["orders"].size(), 1u);
  EXPECT_EQ(all.last().json["orders"][0]["orderId"], "C");
  // This reply comes from the double's own check of the missing phone, and the row keeps the error
  // under the bare field name.
  EXPECT_EQ(session->paintedRow(2).validationError->getFieldError(QStringLiteral("telephone")),
            QStringLiteral("The telephone field is required."));
  // The count covers all runs: the two accepted earlier remain and C adds none.
  EXPECT_EQ(session->sentCount(), 2);
}

TEST_F(EcomanagerBulkTest, AWholeTotalKeepsItsTwoDecimalsAndNoGrouping) {
  openBulk({orderNamed("A", 12000), orderNamed("B", 0)});
  // The total is the second line of the summary. value(1) gives an empty string if there is no
  // such line, so the check fails instead of reading past the end.
  EXPECT_EQ(view->summaryLabel()->text().split(u'\n').value(1),
            QStringLiteral("Total amount: 12000.00 ") + quelva::getCurrencySymbol(store));
}

TEST_F(EcomanagerBulkTest, ManyFailuresAndAWholeRequestRefusal) {
  QList<quelva::Order> orders;
  // The ids are N0 to N6. The temporary byte array lives until the call has returned, and
  // orderNamed copies the text by then.
  for (int i = 0; i < 7; ++i) orders << orderNamed(QStringLiteral("N%1").arg(i).toLatin1().constData(), 10, false);
  openBulk(orders);
  run();
  EXPECT_EQ(session->failedCount(), 7);
  // Five failures are written out and one line stands for the rest: 7 - 5 = 2 more, so six lines
  // in all.
  EXPECT_EQ(view->errorLinesLabel()->text().split(u'\n').size(), 6);
  EXPECT_TRUE(view->errorLinesLabel()->text().endsWith(QStringLiteral("... and 2 more errors")));

  // Here the request as a whole is refused with 422, so no single order is named as sent or failed
  // and the errors are keyed by position.
  server().overrideRoute(
      "POST", kEcomanagerSend,
      Override::reply(422, QByteArray(R"({"message": "Refused", "errors": {"orders.0.payload.telephone": ["T0"],
                                          "orders.2.payload.telephone": ["T2"]}})"), 1));
  const DispatchBulkNotice notice = run();
  EXPECT_EQ(notice.kind, DispatchBulkNotice::Kind::none);
  // The refusal's one message replaces the seven lines of the earlier run, while the failed count
  // stays at 7.
  EXPECT_EQ(session->errorLines(), QStringList{QStringLiteral("Refused")});
  EXPECT_EQ(session->failedCount(), 7);
  EXPECT_EQ(session->sentCount(), 0);
  for (int index = 0; index < session->rows().size(); ++index) {
    const DispatchBulkRow row = session->paintedRow(index);
    ASSERT_TRUE(row.validationError && row.validationError->getFieldErrors(QStringLiteral("telephone")));
    // Without their prefixes, orders.0 and orders.2 both become telephone. T2, the later one, is
    // what remains, and each row shows it whatever its position.
    EXPECT_EQ(*row.validationError->getFieldErrors(QStringLiteral("telephone")), QStringList{QStringLiteral("T2")});
  }
}

TEST_F(EcomanagerBulkTest, ShowsInArabicOnANarrowWindow) {
  // The window is opened before the dialog, since openBulk places the dialog on whatever
  // screen->window is at that moment.
  openWindow(AppLocale::ar, QSize(420, 900));
  openBulk({orderNamed("A", 1000), orderNamed("B", 2500.5, false)});
  // The run comes before the picture so that it shows results, for one order with a phone and one
  // without.
  run();
  grab(QStringLiteral("ecomanager_bulk_420_ar"));
}

TEST_F(EcomanagerDispatchTest, TheEditFormShowsInArabicOnANarrowWindow) {
  openWindow(AppLocale::ar, QSize(420, 900));
  QPointer<FormDialog> dialog = openSendToEcomanagerDialog(&screen->window, order, store, quelva::qv().client());
  ASSERT_TRUE(dialog);
  grab(QStringLiteral("ecomanager_edit_420_ar"));
  dialog->dismiss();
}

}  // namespace
}  // namespace ravureda
