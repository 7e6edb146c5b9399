// The Yalidine bulk-send dialog over the platform test double: the address
// check and its retry, a run with partial failures, forced free shipping, a
// created parcel whose order update failed, the re-matching beside the
// merchant's edits and its time limit, a preparation that fails, and the
// painted rows and error lines.

#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_address_matching.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_edit_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// The pattern keeps its :storeId placeholder because overrideRoute is given routes as patterns;
// the request counts below use the concrete path with sto_atlas01.
const QString kYalidineSendMany = QStringLiteral("/v1/stores/:storeId/integrations/yalidine/sendMany");

// Runs the bulk dialog in a 1400 x 900 English window against the platform test double, starting
// from one store and three orders. A test changes `store` or `orders` before open(), which hands
// them to the dialog. It then drives the session or the widgets and compares three things: the
// painted rows, the requests the double received, and the records it holds afterwards. The
// accessors for session and view need an open dialog.
class YalidineBulkDialogTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    screen = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1400, 900));
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_atlas01"))));
    // The requests go out for sto_atlas01, but with the Yalidine settings of sto_sahel02 put in
    // place of its own.
    store.integrations.yalidine = sahel.integrations.yalidine;
    // This order fixes the row numbers the tests use: row 0 is ord_0120, row 1 is ord_0116 and row
    // 2 is ord_0113.
    for (const char* id : {"ord_0120", "ord_0116", "ord_0113"}) orders << order(id);
    // Whatever setup itself requested is forgotten here, so the request counts start at the test's
    // own traffic.
    server().clearRequests();
  }
  // The dialog and then the window go before the base fixture is torn down, so no widget outlives
  // the set-up it was opened on. The check covers tests where the dialog never opened or is
  // already gone.
  void TearDown() override {
    if (dialog) dialog->dismiss();
    screen.reset();
    FreshQuelvaTest::TearDown();
  }

  // Builds a separate order from the double's JSON record, so a test can blank or change a field
  // without altering what the server holds.
  quelva::Order order(const char* id) {
    return quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  }
  // Opens the dialog as the orders screen does; the re-matching is left to
  // run unless `settle`.
  bool open(bool settle = true) {
    // The task ends once the preparation is over; it gives a null dialog when the preparation is
    // refused, which open() passes on as false.
    dialog = runTask(openBulkSendToYalidineDialog(&screen->window, orders, store, quelva::qv().client()));
    if (!dialog) return false;
    // EXPECT is used since a gtest ASSERT returns without a value, which a function returning bool
    // does not allow.
    if (settle) { EXPECT_TRUE(waitUntil([&] { return !session().isRematching(); })); }
    return true;
  }
  // Dereferences without a check, as view() does, so a test asserts that open() succeeded before
  // it calls either.
  YalidineBulkSession& session() { return *dialog->findChild<YalidineBulkSession*>(); }
  DispatchBulkView& view() { return *dialog->findChild<DispatchBulkView*>(); }
  DispatchSubmitButton* startButton() {
    return dialog->findChild<DispatchSubmitButton*>(QStringLiteral("yalidineBulkStart"));
  }
  // Returns once the button is no longer busy, which covers both a finished run and a press that
  // the address check turned down. A failed ASSERT here leaves only this helper, not the calling
  // test.
  void start() {
    startButton()->press();
    ASSERT_TRUE(waitUntil([&] { return !startButton()->isBusy(); }));
  }
  static QString snackText() { return common_views_test::shownSnackText(); }
  // Counts batches, not parcels: one run over three orders adds one.
  qsizetype bulkSends() {
    return server().requests("POST", QStringLiteral("/v1/stores/sto_atlas01/integrations/yalidine/sendMany")).size();
  }
  // Counts sends to the one-parcel endpoint, the one that must stay unused when a resend only
  // records an existing parcel.
  qsizetype singleSends() {
    return server().requests("POST", QStringLiteral("/v1/stores/sto_atlas01/integrations/yalidine/send")).size();
  }
  // Counts over the double's whole parcel collection; an entry without a carrier reads as an empty
  // string and is skipped.
  int parcels() {
    int count = 0;
    for (const auto& parcel : server().collection(QStringLiteral("carrier_parcels")))
      if (parcel.value("carrier", "") == "yalidine") ++count;
    return count;
  }
  // Reads the order again from the double, so it shows what was recorded there and not the
  // dialog's own copy.
  quelva::Order stored(const QString& id) {
    return quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), id)));
  }
  DispatchBulkRow row(int index) { return session().paintedRow(index); }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  quelva::Store store;
  QList<quelva::Order> orders;
  // Becomes null by itself when the dialog is deleted, which TearDown relies on.
  QPointer<FormDialog> dialog;
};

// One row without a state holds back the whole batch, including the two complete orders.
// Correcting it through the edit dialog lets the same session run, and that run can happen only
// once.
TEST_F(YalidineBulkDialogTest, AMissingStateStopsTheRunUntilTheRowIsCorrectedInTheEditDialog) {
  orders[1].shippingState.reset();
  ASSERT_TRUE(open());
  EXPECT_FALSE(row(1).hasState());
  start();
  EXPECT_EQ(snackText(), QStringLiteral("The following orders are missing state: ord_0116"));
  EXPECT_EQ(bulkSends(), 0);
  // The refusal is told in the snack alone: the row gets no status, and the run stays available
  // for a later press.
  EXPECT_FALSE(row(1).statusMessage);
  EXPECT_TRUE(session().canStartRun());

  // Tapping the row opens the edit dialog; a wilaya and commune picked
  // there come back to the row.
  DispatchBulkRowList* list = view().rowList();
  // visualRect answers in viewport coordinates, so the click is sent to the viewport and not to
  // the list itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
  YalidineEditForm* edit = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (edit = screen->window.findChild<YalidineEditForm*>()) != nullptr; }));
  const QList<PickerEntry> wilayas = wilayaPickerEntries();
  // pick() takes a position in the list, not a wilaya code, so the entry with code 44 is searched
  // for first.
  for (qsizetype i = 0; i < wilayas.size(); ++i)
    if (wilayas.at(i).value == u"44") edit->wilayaPicker()->pick(i);
  // Picking a wilaya starts a load of its communes; index 0 stands for nothing until they have
  // arrived.
  ASSERT_TRUE(waitUntil([&] { return !edit->matcher().state().communes.isEmpty(); }));
  edit->communePicker()->pick(0);
  DispatchSubmitButton* save = nullptr;
  // The search covers the whole window, so it also finds the bulk dialog's start button; the
  // submit button that is left belongs to the edit dialog.
  for (DispatchSubmitButton* button : screen->window.findChildren<DispatchSubmitButton*>())
    if (button != startButton()) save = button;
  ASSERT_TRUE(save);
  save->press();
  ASSERT_TRUE(waitUntil([&] { return row(1).hasState(); }));
  EXPECT_EQ(row(1).statusMessage, QStringLiteral("Data updated but not yet sent"));
  EXPECT_EQ(session().request(1).stateCode, QStringLiteral("44"));

  SnackBarQueue::instance().clear();
  start();
  EXPECT_EQ(bulkSends(), 1);
  EXPECT_FALSE(session().canStartRun());
  // Once a run went past the check, "Start sending" sends nothing more.
  start();
  // The count is still 1 after the second press, so the press was ignored and no new batch went
  // out.
  EXPECT_EQ(bulkSends(), 1);
}

// The store forces free shipping while row 0 is edited to paid shipping. The batch must go out
// free for all three parcels, yet the request held for row 0 keeps the merchant's choice.
TEST_F(YalidineBulkDialogTest, APartialRunCountsSentAndFailedWhileForcedFreeShippingTouchesOnlyWhatGoesOut) {
  store.integrations.yalidine->forceFreeShipping = true;
  ASSERT_TRUE(open());
  EXPECT_TRUE(view().banner()->isVisibleTo(dialog));
  quelva::YalidineRequestChanges paid;
  paid.freeShipping = false;
  session().saveEdit(0, session().request(0).copyWith(paid));
  // The last argument limits the override to one reply. The reply mixes the outcomes: one parcel
  // with a tracking number, one with only a label, and one failure, so rows 0 and 1 show YAL-11
  // and L-2 and row 2 shows the error.
  server().overrideRoute("POST", kYalidineSendMany,
                         Override::reply(200, QByteArray(R"({"data": {"created": [
                             {"order_id": "ord_0120", "tracking": "YAL-11"}, {"order_id": "ord_0116", "label": "L-2"}],
                             "failed": [{"order_id": "ord_0113", "error": "Invalid contact phone"}]}})"), 1));
  SnackBarQueue::instance().clear();
  start();
  EXPECT_EQ(snackText(), QStringLiteral("Sent 2 orders, 1 orders failed"));
  EXPECT_EQ(row(0).statusMessage, QStringLiteral("Sent - YAL-11"));
  EXPECT_EQ(row(1).statusMessage, QStringLiteral("Sent - L-2"));
  EXPECT_TRUE(row(2).failed());
  EXPECT_EQ(row(2).statusMessage, QStringLiteral("Invalid contact phone"));
  EXPECT_EQ(session().errorLines(), QStringList{QStringLiteral("ord_0113: Invalid contact phone")});
  // Counting instead of searching also catches a summary line that is painted twice.
  EXPECT_EQ(view().summaryLabel()->text().count(QStringLiteral("Sent successfully: 2")), 1);
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("yalidine_bulk_after_run_1400_en"));
  if (auto* column = dialog->findChild<QScrollArea*>()) {
    // The column is scrolled to its end so that the second picture shows what lies below the
    // first.
    column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
    test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("yalidine_bulk_after_run_end_1400_en"));
  }

  const auto sent = server().requests("POST", QStringLiteral("/v1/stores/sto_atlas01/integrations/yalidine/sendMany"));
  ASSERT_EQ(sent.size(), 1);
  for (const auto& parcel : sent.first().json["parcels"]) EXPECT_EQ(parcel["freeshipping"], true);
  // The forcing is applied to what is sent, not written back into the session's request.
  EXPECT_FALSE(session().request(0).freeShipping);
  // The override only returned a canned reply, so a tracking id on the stored order can come only
  // from the order update made after the send.
  EXPECT_TRUE(quelva::yalidineTrackingId(stored(QStringLiteral("ord_0120"))));
}

// A created parcel whose order update failed used to fail every row; its
// resend then sent a second parcel.
TEST_F(YalidineBulkDialogTest, ARefusedRecordingFailsItsRowAloneAndItsResendRecordsWithoutASecondParcel) {
  ASSERT_TRUE(open());
  // Only one order update is refused. The first one takes the 500, which is that of ord_0120, and
  // the other two go through.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
  start();
  // All three parcels exist although row 0 counts as failed, so sending row 0 again would make a
  // fourth.
  EXPECT_EQ(parcels(), 3);
  EXPECT_TRUE(row(0).failed());
  EXPECT_TRUE(row(0).statusMessage->contains(QStringLiteral("not updated")));
  EXPECT_TRUE(session().resendRecordsOnly(0));
  for (int i : {1, 2}) {
    EXPECT_TRUE(row(i).isSuccess) << i;
    EXPECT_TRUE(row(i).statusMessage->startsWith(QStringLiteral("Sent - YAL-"))) << i;
  }
  EXPECT_EQ(session().sentCount(), 2);
  EXPECT_EQ(session().failedCount(), 1);

  DispatchBulkRowList* list = view().rowList();
  // An empty rectangle means that the row has no resend button; row 1 succeeded and has none.
  const QRect button = list->resendButtonRect(0);
  ASSERT_FALSE(button.isEmpty());
  EXPECT_TRUE(list->resendButtonRect(1).isEmpty());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
  ASSERT_TRUE(waitUntil([&] { return row(0).isSuccess; }));
  // The click on the button resends and does not also count as a tap on the row, which would open
  // the edit form.
  EXPECT_FALSE(screen->window.findChild<YalidineEditForm*>());
  EXPECT_EQ(parcels(), 3);
  EXPECT_EQ(singleSends(), 0);
  EXPECT_TRUE(quelva::yalidineTrackingId(stored(QStringLiteral("ord_0120"))));
  EXPECT_EQ(session().failedCount(), 0);
  EXPECT_TRUE(session().errorLines().isEmpty());
}

// The re-matching used to put its request over one the merchant had saved
// while it ran.
TEST_F(YalidineBulkDialogTest, TheRematchingKeepsARequestSavedWhileItRan) {
  ASSERT_TRUE(open(/*settle=*/false));
  // Without this the edit could land after the re-matching had ended, and the test would pass
  // without the two overlapping.
  ASSERT_TRUE(session().isRematching());
  quelva::YalidineRequestChanges changes;
  changes.toCommuneName = QStringLiteral("Bathia Centre");
  session().saveEdit(0, session().request(0).copyWith(changes));
  ASSERT_TRUE(waitUntil([&] { return !session().isRematching(); }));
  EXPECT_EQ(session().request(0).toCommuneName, QStringLiteral("Bathia Centre"));
  EXPECT_EQ(row(0).address.cityName, QStringLiteral("Bathia Centre"));
  EXPECT_EQ(row(0).statusMessage, QStringLiteral("Data updated but not yet sent"));
}

TEST_F(YalidineBulkDialogTest, ARematchingPastTenSecondsIsDropped) {
  // The test clock is in place before the dialog opens, so the time limit that starts with the
  // re-matching is measured on it.
  timing::TestClock clock;
  ASSERT_TRUE(open(/*settle=*/false));
  // The spy is attached before the clock moves, so the signal sent at the limit cannot be missed.
  QSignalSpy settled(&session(), &YalidineBulkSession::rematchSettled);
  // The communes of the first order's wilaya come back renamed, and late.
  fake_platform::Json cities = server().collection(QStringLiteral("cities"));
  for (auto& city : cities)
    if (city["stateCode"] == "06") city["name"] = "Renamed";
  server().setCollection(QStringLiteral("cities"), cities);
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::delayed(300ms));
  // The limit is reached by moving the clock, so the test does not wait ten real seconds.
  clock.advance(10s);
  EXPECT_FALSE(session().isRematching());
  ASSERT_TRUE(waitUntil([&] { return settled.size() == 1; }));
  // The signal carries false when the re-matching was dropped; the request and the painted row
  // then keep the names they had.
  EXPECT_FALSE(settled.first().first().toBool());
  EXPECT_NE(session().request(0).toCommuneName, QStringLiteral("Renamed"));
  EXPECT_NE(row(0).address.cityName, QStringLiteral("Renamed"));
}

// A preparation that failed on one order opened nothing and said nothing.
TEST_F(YalidineBulkDialogTest, AFailedPreparationNamesTheOrderAndWhy) {
  // Only the third order is given an address without centres, so the message has to name ord_0113
  // and the dialog must not open for the other two either.
  orders[2].shippingState = QStringLiteral("26");
  orders[2].shippingCity = QStringLiteral("Berrouaghia");
  EXPECT_FALSE(open());
  EXPECT_EQ(snackText(), QStringLiteral("ord_0113: No centers available for this city"));

  SnackBarQueue::instance().clear();
  // The integration is removed from a copy, so the last case below still has a connected store and
  // fails only for its empty order list.
  quelva::Store bare = store;
  bare.integrations.yalidine.reset();
  EXPECT_FALSE(runTask(openBulkSendToYalidineDialog(&screen->window, orders, bare, quelva::qv().client())));
  EXPECT_EQ(snackText(), QStringLiteral("Yalidine is not connected to the store"));
  SnackBarQueue::instance().clear();
  EXPECT_FALSE(runTask(openBulkSendToYalidineDialog(&screen->window, {}, store, quelva::qv().client())));
  EXPECT_EQ(snackText(), QStringLiteral("No orders selected"));
}

// A refusal of the whole batch fails each row with the same message. The card lists five of them
// and sums up the rest: 6 - 5 = 1, which makes six lines in all.
TEST_F(YalidineBulkDialogTest, SixFailuresShowFiveLinesAndTheCountOfTheRest) {
  orders.clear();
  for (const char* id : {"ord_0120", "ord_0116", "ord_0113", "ord_0112", "ord_0110", "ord_0109"}) orders << order(id);
  ASSERT_TRUE(open());
  server().overrideRoute("POST", kYalidineSendMany, Override::reply(422, QByteArray(R"({"message": "Quota reached"})"), 1));
  start();
  EXPECT_EQ(session().failedCount(), 6);
  EXPECT_TRUE(view().errorsCard()->isVisibleTo(dialog));
  const QStringList lines = view().errorLinesLabel()->text().split(u'\n');
  ASSERT_EQ(lines.size(), 6);
  EXPECT_TRUE(lines.first().contains(QStringLiteral("ord_0120: Quota reached")));
  EXPECT_EQ(lines.last(), QStringLiteral("... and 1 more errors"));
  EXPECT_EQ(snackText(), QStringLiteral("Sent 0 orders, 6 orders failed"));
}

// A displayId wins when it has text, and a number such as 1042 is shown as its digits. An empty or
// absent one falls back to the id: ord_9 gives ord_, and abcd is already four characters long.
TEST(DispatchBulkBadge, ShowsTheDisplayIdElseTheIdsFirstFourCharacters) {
  struct Case {
    const char* id;
    const char* displayId;  // none when null
    int numeric;            // a numeric displayId when not 0
    const char* shown;
  };
  for (const Case& c : {Case{"abcdef123", nullptr, 0, "abcd"}, Case{"abcd", nullptr, 0, "abcd"},
                        Case{"ord_9", "", 0, "ord_"}, Case{"ord_9", "A-17", 0, "A-17"}, Case{"ord_9", nullptr, 1042, "1042"}}) {
    quelva::Order order;
    order.id = QString::fromLatin1(c.id);
    // A null pointer leaves the key unset, while an empty string sets it to empty text; both must
    // lead to the id.
    if (c.displayId) order.metadata.set(QStringLiteral("displayId"), QString::fromLatin1(c.displayId));
    if (c.numeric) order.metadata.set(QStringLiteral("displayId"), c.numeric);
    EXPECT_EQ(dispatchBulkBadge(order), QString::fromLatin1(c.shown)) << c.id;
  }
}

}  // namespace
}  // namespace ravureda
