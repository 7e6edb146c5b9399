/*
 * Checks what an order row offers and does: its menu entries, calls, copies, SMS, payment links,
 * deletion, status changes and pixel events. The first tests call pure helpers. The later ones
 * open real widgets, submit them, and then read the outcome from the server double, from the
 * launcher and clipboard recorders, and from the snack bars. Work finishes asynchronously, so a
 * submit is followed by a wait on a visible result before anything is asserted. Locale and snack
 * bar queue are shared singletons, so tests that change them rely on being put back afterwards.
 */
#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"

#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/order_pixel_event_dialogs.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"
#include "transmit_client/transmit.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using ravureda::common_views_test::pressOnScreen;

using namespace ravureda;
using namespace ravureda::testing_orders;
using E = OrderMenuEntry;
using test_support::runTask;
using test_support::waitUntil;

// Compares whole lists, so an entry in the wrong place fails as surely as a missing one. The base
// list is what an order gets when its store offers neither payment nor pixels.
TEST(OrderRowMenu, EntriesFollowTheStoresIntegrations) {
  // The two dividers side by side, at indexes 3 and 4, enclose an empty group. Integration entries
  // go between them, which is why both stay in the list even with nothing to separate.
  const QList<E> plain{E::sendSms,        E::callCustomer, E::copyPhoneNumber, E::divider,
                       E::divider,        E::carrierSection, E::divider,       E::edit,
                       E::deleteOrder,    E::divider,      E::copyOrderNumber};
  // A null store is a valid argument and must give the same menu as a store without these
  // integrations.
  const quelva::Order unpaid = sampleOrder(R"({"paymentStatus": "unpaid"})");
  EXPECT_EQ(orderMenuEntries(unpaid, nullptr), plain);
  const quelva::Store bare = sampleStore();
  EXPECT_EQ(orderMenuEntries(unpaid, &bare), plain);

  // One active method is enough for the payment link, so the inactive first one must not hide it.
  // The second pixel integration is active but has an empty pixel list, so it must add no entry.
  const quelva::Store paying = sampleStore(R"({"integrations": {
      "payment": {"active": true, "methods": [{"id": "chargily", "name": "Chargily", "active": false},
                                             {"id": "stripe", "name": "Stripe", "active": true}]},
      "metaPixel": {"active": true, "pixels": [{"id": "px1"}]},
      "tiktokPixel": {"active": true, "pixels": []}}})");
  // Here the integration itself is active but its only method is not, which must count as having
  // no payment at all.
  const quelva::Store inactiveMethods = sampleStore(R"({"integrations": {
      "payment": {"active": true, "methods": [{"id": "chargily", "name": "Chargily", "active": false}]}}})");
  // A row holds only the entries expected between the two dividers; its name is printed when the
  // comparison fails.
  struct Row {
    const char* name;
    const char* order;
    const quelva::Store* store;
    QList<E> middle;
  };
  // Only "paid" removes the payment link: an order marked "received" can still be given one. The
  // pixel entry does not depend on the payment status.
  for (const Row& row : {Row{"unpaid", R"({"paymentStatus": "unpaid"})", &paying, {E::createPaymentLink, E::sendMetaPixelEvent}},
                         Row{"received", R"({"paymentStatus": "received"})", &paying, {E::createPaymentLink, E::sendMetaPixelEvent}},
                         Row{"paid", R"({"paymentStatus": "paid"})", &paying, {E::sendMetaPixelEvent}},
                         Row{"no active method", R"({})", &inactiveMethods, {}}}) {
    QList<E> expected = plain;
    // Inserting at 4 + i keeps the row's own order. For "unpaid" the link lands at index 4 and the
    // pixel event at 5, pushing the second divider to 6.
    for (qsizetype i = 0; i < row.middle.size(); ++i) expected.insert(4 + i, row.middle[i]);
    EXPECT_EQ(orderMenuEntries(sampleOrder(row.order), row.store), expected) << row.name;
  }
}

TEST(OrderRowMenu, AddressesAndTheFirstSmsText) {
  // The plus sign must be escaped as %2B and the space as %20; the number is otherwise passed on
  // as typed, without stripping or reformatting.
  EXPECT_EQ(telAddress("0555 12+34").toEncoded(), "tel:0555%2012%2B34");
  // The comma between recipients stays literal because it separates them, while characters inside
  // a number are escaped. In the body, "&", "?" and "%" must be escaped or they would change how
  // the address is parsed; "é" becomes its two UTF-8 bytes, C3 A9.
  EXPECT_EQ(smsAddress({"0555", "+213 6"}, "Salam (ok)? 100% & é").toEncoded(),
            "sms:0555,%2B213%206?body=Salam%20(ok)%3F%20100%25%20%26%20%C3%A9");
  const quelva::Order order = sampleOrder(R"({"id": "ord_Ab1", "status": "pending"})");
  // The base address ends in a slash, yet the tracking link has a single one before "track". The
  // id keeps its mixed case.
  EXPECT_EQ(initialSmsText(order, QUrl("https://api.quelva.test/")),
            QStringLiteral("شكرا على تسوقك في معنا\nحالة طلبك pending https://api.quelva.test/track/ord_Ab1"));
  // An update carries the store id and just the field being changed, so other fields of the order
  // cannot be overwritten. A custom status is sent under its own key and leaves "status" out.
  const quelva::OrderUpdate change = statusChangeUpdate(order, quelva::OrderStatus::accepted);
  EXPECT_EQ(change.toUpdateJson().dumpString(), R"({"storeId":"sto_atlas01","status":"accepted"})");
  EXPECT_EQ(customStatusChangeUpdate(order, "Rappel").toUpdateJson().dumpString(),
            R"({"storeId":"sto_atlas01","customStatus":"Rappel"})");
}

class OrderRowActionsTest : public OrdersScreenTest {
 protected:
  // Builds a new object on each call, but over the same recorders, so launches and copies from
  // separate calls add up in one list. The store is looked up through a callback, which gives null
  // while store_ is empty.
  OrderRowActions actions() {
    OrderRowActionInputs inputs = sampleRowActionInputs(http_, orders_, launcher_, clipboard_,
                                                        [this] { return store_ ? &*store_ : nullptr; });
    inputs.editOrder = [this](const QString& id) { edited_.append(id); };
    return OrderRowActions(window(), inputs);
  }
  // Gives the sample store an active payment method in the double.
  void takeOnlinePayments() {
    // Reads the whole record, changes one branch and writes it back, so the store's other fields
    // survive. The extra braces make "methods" an array holding one object.
    quelva::Json::Raw store = server().record("stores", "sto_atlas01");
    store["integrations"]["payment"] = {{"active", true}, {"methods", {{{"id", "chargily"}, {"name", "Chargily"}, {"active", true}}}}};
    server().putRecord("stores", store);
  }
  RecordingUrlLauncher launcher_;
  RecordingClipboard clipboard_;
  std::optional<quelva::Store> store_;
  QStringList edited_;
  SnackBarTexts snacks_;
};

// Goes through the menu's own buttons first, then calls the actions directly for the cases without
// a phone and with a refused launch.
TEST_F(OrderRowActionsTest, CallCopyAndMenuEntries) {
  const quelva::Order order = sampleOrder(R"({"id": "ord_ab1", "customerPhone": "0555 12"})");
  OrderRowMenuButton menu(order, actions(), window());
  // At a row's end, where its menu opens inside the window.
  menu.adjustSize();
  // Leaves 16 pixels to the window's right edge.
  menu.move(window()->width() - menu.width() - 16, 16);
  menu.show();
  // Choosing an entry closes the menu, so it is opened again for each press. The assertion inside
  // returns from the lambda only; the test itself carries on.
  auto click = [&](const char* name) {
    menu.controller().open();
    auto* button = menu.menuContent()->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    pressOnScreen(button);
    EXPECT_FALSE(menu.controller().isOpen());
  };
  // The content can be searched before the menu was ever opened. The mark shows the id in
  // capitals, unlike the copied text below.
  EXPECT_EQ(menu.menuContent()->findChild<QLabel*>("orderNumberMark")->text(), "ORD_AB1");
  click("callCustomer");
  click("copyPhoneNumber");
  click("copyOrderNumber");
  click("edit");
  EXPECT_EQ(launcher_.opened, (QList<QUrl>{telAddress("0555 12")}));
  EXPECT_EQ(clipboard_.copies, (QStringList{"0555 12", "ord_ab1"}));  // the id as stored
  EXPECT_EQ(edited_, (QStringList{"ord_ab1"}));
  // Without a store the plain entry list applies, and that has four dividers.
  EXPECT_EQ(menu.menuContent()->findChildren<QFrame*>("divider").size(), 4);

  // A phone-less order does nothing; a launch that fails says so.
  actions().callCustomer(sampleOrder());
  actions().copyPhoneNumber(sampleOrder());
  launcher_.accept = false;
  actions().callCustomer(order);
  ASSERT_TRUE(waitUntil([&] { return snacks_.texts.size() >= 1; }));
  EXPECT_EQ(clipboard_.copies.size(), 2);
  // The recorder notes a refused launch too: one from the menu and one refused make 2, and the
  // order without a phone adds none.
  EXPECT_EQ(launcher_.opened.size(), 2);
  EXPECT_EQ(snacks_.texts.first(), "Phone number copied successfully");
}

// The columns of an image that hold ink (anything opaque and darker than
// mid grey).
std::pair<int, int> rowMenuInkColumns(const QImage& image) {
  // Starts from an inverted range, so an image without ink returns {width, -1} and the caller can
  // tell by a negative last column. Ink in columns 12 to 40 returns {12, 40}.
  int first = image.width();
  int last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

// In Arabic the entries start at the right edge, icon first; none is cut.
TEST_F(OrderRowActionsTest, MenuEntriesStartAtTheRightInArabic) {
  // The application's locale and the text settings are switched separately, and both are put back
  // at the end because later tests share them.
  applyLocaleToApplication(AppLocale::ar);
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  const quelva::Order order = sampleOrder(R"({"id": "ord_ab1", "customerPhone": "0555 12"})");
  OrderRowMenuButton menu(order, actions(), window());
  // At a row's end, where its menu opens inside the window.
  menu.adjustSize();
  menu.move(window()->width() - menu.width() - 16, 16);
  menu.show();
  menu.show();
  menu.controller().open();
  auto* edit = menu.menuContent()->findChild<QPushButton*>("edit");
  ASSERT_NE(edit, nullptr);
  // The button has no usable geometry until it is laid out, and the grab below measures pixels
  // against its width.
  ASSERT_TRUE(waitUntil([&] { return edit->isVisible() && edit->width() > 0; }));
  const auto [first, last] = rowMenuInkColumns(edit->grab().toImage());
  // Rules out a blank grab before the positions are compared.
  ASSERT_GE(last, 0);
  // With a 240 pixel entry, ink must begin after column 80 and reach beyond column 200. A
  // left-aligned entry would fail the first check, one floating in the middle the second.
  EXPECT_GT(first, edit->width() / 3) << first << ".." << last << " of " << edit->width();
  EXPECT_GT(last, edit->width() - 40);
  // An entry narrower than its size hint would have its text cut.
  for (QPushButton* entry : menu.menuContent()->findChildren<QPushButton*>())
    if (entry->isVisible()) { EXPECT_GE(entry->width(), entry->sizeHint().width()) << entry->text().toStdString(); }
  menu.controller().close();
  resetApplicationLocale();
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
}

TEST_F(OrderRowActionsTest, SmsDialogSendsWithinTheLimit) {
  const quelva::Order order = sampleOrder(R"({"id": "ord_ab1", "customerPhone": "+213555"})");
  // A guarded pointer, because the dialog may be destroyed once it closes; the waits below
  // therefore accept null as closed.
  QPointer<FormDialog> dialog = actions().showSendSmsDialog(order);
  auto* text = dialog->findChild<QPlainTextEdit*>("smsText");
  EXPECT_TRUE(text->toPlainText().endsWith("pending https://api.quelva.test/track/ord_ab1"));
  text->setPlainText(QString(161, 'x'));
  EXPECT_EQ(text->toPlainText().size(), 160);  // the field stops at the limit
  dialog->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return dialog.isNull() || dialog->isClosed(); }));
  ASSERT_EQ(launcher_.opened.size(), 1);
  // The leading plus of the phone number arrives as %2B, and the body holds exactly the 160
  // characters that fitted.
  EXPECT_EQ(launcher_.opened[0].toEncoded(), "sms:%2B213555?body=" + QByteArray(160, 'x'));

  // An empty text is not treated as a failure of the form: the dialog closes, nothing is launched,
  // and a snack bar gives the reason.
  dialog = actions().showSendSmsDialog(order);
  dialog->findChild<QPlainTextEdit*>("smsText")->clear();
  dialog->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return dialog.isNull() || dialog->isClosed(); }));
  EXPECT_EQ(launcher_.opened.size(), 1);
  ASSERT_TRUE(waitUntil([&] { return !snacks_.texts.isEmpty(); }));
  EXPECT_EQ(snacks_.texts.first(), "Please enter message text");

  // Without a phone the step fails and the dialog stays open.
  dialog = actions().showSendSmsDialog(sampleOrder());
  dialog->shell().submit();
  // The pointer is used without a null check here because a failed step must leave the dialog
  // alive.
  ASSERT_TRUE(waitUntil([&] { return dialog->shell().errorAlert() != nullptr; }));
  EXPECT_FALSE(dialog->isClosed());
  dialog->dismiss();
}

TEST_F(OrderRowActionsTest, PaymentLinkRequestAndDialog) {
  takeOnlinePayments();
  // The order is read from the double, so its id is one the server knows.
  const quelva::Order order = quelva::Order::fromJson(quelva::Json(server().record("orders", "ord_0117")));
  runTask(actions().createPaymentLink(order));
  const auto request = server().lastRequest("POST", "/v1/orders/ord_0117/payment/checkout");
  ASSERT_TRUE(request);
  // The endpoint takes no parameters, but the request still has to carry an empty JSON object with
  // the matching content type.
  EXPECT_EQ(request->body, "{}");
  EXPECT_EQ(request->header("Content-Type"), "application/json");
  auto* dialog = window()->findChild<IconDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("paymentLinkAddress")->text(), "https://pay.quelva.test/checkout/ord_0117");
  pressOnScreen(dialog->findChild<QPushButton*>("openPaymentLink"));
  EXPECT_EQ(launcher_.opened, (QList<QUrl>{QUrl("https://pay.quelva.test/checkout/ord_0117")}));
}

// Replies that succeed but are unusable must end the same way as a server error: a message, no
// dialog and nothing launched.
TEST_F(OrderRowActionsTest, PaymentLinkFailuresShowOneMessage) {
  takeOnlinePayments();
  const quelva::Order order = quelva::Order::fromJson(quelva::Json(server().record("orders", "ord_0117")));
  const QString path = "/v1/orders/:id/payment/checkout";
  struct Row {
    int status;
    QByteArray body;
  };
  // In turn: the expected key is missing, the address has a scheme that must not be opened, the
  // body is an array instead of an object, and the server fails. The second body needs the x
  // delimiter because it contains a parenthesis followed by a quote, which would end a plain raw
  // string.
  for (const Row& row : {Row{200, R"({"url":"x"})"}, Row{200, R"x({"checkoutUrl":"javascript:alert(1)"})x"},
                         Row{200, R"([1])"}, Row{500, R"({"message":"Server Error"})"}}) {
    server().overrideRoute("POST", path, fake_platform::Override::reply(row.status, row.body));
    runTask(actions().createPaymentLink(order));
  }
  // Checked once after the four runs, so a single accepted reply is enough to fail it.
  EXPECT_EQ(window()->findChild<IconDialog*>(), nullptr);
  EXPECT_TRUE(launcher_.opened.isEmpty());
  // The loading bar stays until closed; the messages queue behind it.
  SnackBarQueue::instance().current()->startExit();
  ASSERT_TRUE(waitUntil([&] { return snacks_.texts.size() >= 2; }));
  EXPECT_EQ(snacks_.texts[0], "Creating payment link...");
  EXPECT_EQ(snacks_.texts[1], "Failed to create payment link");
}

TEST_F(OrderRowActionsTest, DeleteWaitsASecondThenDeletes) {
  // Replaces real waiting with time the test moves by hand, and must exist before the dialog
  // starts its delay.
  timing::TestClock clock;
  const quelva::Order order = quelva::Order::fromJson(quelva::Json(server().record("orders", "ord_0116")));
  QPointer<FormDialog> dialog = actions().showDeleteOrderDialog(order);
  dialog->shell().submit();
  dialog->shell().submit();  // ignored while the first runs
  // 999 ms is still too early and the next single millisecond completes the second, which pins the
  // delay from both sides.
  clock.advance(std::chrono::milliseconds(999));
  EXPECT_TRUE(server().requests("DELETE", "/v1/orders/ord_0116").isEmpty());
  clock.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(waitUntil([&] { return dialog.isNull() || dialog->isClosed(); }));
  // Two submits, one request: the second press must not start a delay of its own.
  EXPECT_EQ(server().requests("DELETE", "/v1/orders/ord_0116").size(), 1);
  EXPECT_TRUE(server().record("orders", "ord_0116").is_null());

  // A failed delete keeps the dialog open with the failure.
  dialog = actions().showDeleteOrderDialog(order);
  dialog->shell().submit();
  clock.advance(std::chrono::seconds(1));
  // The order was removed by the first half of the test, so deleting it again is what makes the
  // request fail.
  ASSERT_TRUE(waitUntil([&] { return dialog->shell().errorAlert() != nullptr; }));
  EXPECT_FALSE(dialog->isClosed());
  dialog->dismiss();
}

// The status menu's change, sent as the orders holder sends it: the list
// learns the new status from the store's orders channel.
TEST_F(OrderRowActionsTest, StatusChangeComesBackOverTheOrdersChannel) {
  // Follows a change all the way round: the update goes out as an ordinary request and the result
  // is read from the pushed event, not from the reply.
  transmit::TransmitOptions options;
  options.baseUrl = hostUrl();
  options.uidGenerator = [] { return QStringLiteral("r0orderstatuschange00001"); };
  // Declared before the realtime object so that it is destroyed after it, since the connection
  // uses it.
  quelva::HttpClient streams;
  quelva::useHttpClients(options, http_, streams);
  // Short pauses keep the test from waiting on connection timing.
  options.cleanupPause = std::chrono::milliseconds(1);
  options.connectPause = std::chrono::milliseconds(1);
  options.subscribePollInterval = std::chrono::milliseconds(5);
  quelva::Realtime realtime(std::make_unique<transmit::Transmit>(options));
  realtime.init();
  // The stream has to be connected before subscribing, and the subscription in place before the
  // update, or the event could be missed.
  ASSERT_TRUE(waitUntil([&] { return realtime.transmit().status() == transmit::TransmitStatus::Connected; }));
  auto subscription = runTask(realtime.subscribe(quelva::Realtime::storeOrdersChannel("sto_atlas01")));
  std::vector<quelva::RealtimeCrudEvent> events;
  subscription->onMessage([&](const nlohmann::ordered_json& payload) {
    // A payload that does not parse as a change event is skipped, so the list holds only usable
    // events.
    if (auto event = quelva::RealtimeCrudEvent::fromPayload(quelva::Json(payload))) events.push_back(*event);
  });

  const quelva::Order order = quelva::Order::fromJson(quelva::Json(server().record("orders", "ord_0117")));
  // Fixes the starting point: the "accepted" seen later can then only come from the update.
  ASSERT_EQ(order.status, quelva::OrderStatus::pending);
  (void)runTask(orders_.update(statusChangeUpdate(order, quelva::OrderStatus::accepted), order.id));
  ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events[0].event, quelva::RealtimeCrudEvents::updated);
  const quelva::Order pushed = quelva::Order::fromJson(events[0].data);
  EXPECT_EQ(pushed.id, "ord_0117");
  EXPECT_EQ(pushed.status, quelva::OrderStatus::accepted);
}

}  // namespace

// The order pixel event dialogs against the test double: the lists in their
// order with "Purchase" chosen, the exact body, one request for two presses,
// the texts of the outcome, and an outcome that arrives after the dialog was
// closed: shown once, as what it was.

namespace ravureda {
namespace {

using integrations_testing::kAtlas;
using test_support::waitUntil;

// Gives the dialogs a visible parent window, and an order and store of which only the ids are set,
// since those are what the request body takes from them.
class PixelEventDialogTest : public integrations_testing::SignedInStoreTest {
 protected:
  // The window is shown because the radio buttons are pressed on screen.
  void SetUp() override {
    SignedInStoreTest::SetUp();
    window.resize(900, 700);
    window.show();
    order.id = QStringLiteral("ord_1001");
    store.id = kAtlas;
  }
  // The queue and locale outlive a test, so a leftover message or language would reach the next
  // one. Both are reset before the base class tears down.
  void TearDown() override {
    SnackBarQueue::instance().clear();
    resetApplicationLocale();
    SignedInStoreTest::TearDown();
  }
  // Returns the requests in full, so a test can check their number as well as their body.
  [[nodiscard]] QList<fake_platform::Request> sent(const char* action) {
    return server().requests("POST", QStringLiteral("/v1/actions/") + QLatin1String(action));
  }
  // The text of the snack bar on screen; empty when none shows.
  [[nodiscard]] static QString snackText() {
    // The content is either a label itself or a widget with a label inside; both are handled, and
    // a bar without any label reads as empty.
    SnackBarView* view = SnackBarQueue::instance().current();
    if (view == nullptr || view->content() == nullptr) return {};
    if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
    auto* label = view->content()->findChild<QLabel*>();
    return label ? label->text() : QString();
  }

  QWidget window;
  quelva::Order order;
  quelva::Store store;
};

TEST_F(PixelEventDialogTest, ListsTheEventsWithPurchaseChosenAndSendsTheExactBody) {
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  // The order of the choices is part of what is checked, with "Purchase" first in both lists.
  QStringList meta;
  for (const PixelEventChoice& choice : metaPixelEventChoices()) meta.append(choice.wireName);
  EXPECT_EQ(meta, (QStringList{"Purchase", "Lead", "ViewContent", "AddToCart", "InitiateCheckout"}));
  QStringList tiktok;
  for (const PixelEventChoice& choice : tiktokPixelEventChoices()) tiktok.append(choice.wireName);
  EXPECT_EQ(tiktok, (QStringList{"Purchase", "PlaceAnOrder", "ViewContent", "AddToWishlist", "Search", "AddPaymentInfo",
                                 "AddToCart", "InitiateCheckout", "CompleteRegistration"}));

  const QPointer<FormDialog> dialog(showTiktokPixelEventDialog(&window, order, store, quelva::qv().actions()));
  EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("pixelEvent_Purchase"))->isChecked());
  // Nine buttons, one for each name in the list above.
  EXPECT_EQ(dialog->findChildren<QRadioButton*>().size(), 9);
  pressOnScreen(dialog->findChild<QRadioButton*>(QStringLiteral("pixelEvent_PlaceAnOrder")));
  // Two presses, one request.
  dialog->shell().submit();
  dialog->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return !dialog || dialog->isClosed(); }));
  ASSERT_EQ(sent("sendEventToTiktokPixel").size(), 1);
  // The body carries the wire name "PlaceAnOrder", while the message below uses the readable
  // "Place an Order".
  EXPECT_EQ(sent("sendEventToTiktokPixel").first().body,
            R"({"event":"PlaceAnOrder","storeId":"sto_atlas01","orderId":"ord_1001"})");
  EXPECT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Event Place an Order sent successfully"); }));
}

// Submits without choosing, so the preselected event is sent. Translation affects only the
// message: the body still says "Purchase" where the user reads "Achat".
TEST_F(PixelEventDialogTest, TheFrenchSuccessNamesTheEventInFrench) {
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  const QPointer<FormDialog> dialog(showMetaPixelEventDialog(&window, order, store, quelva::qv().actions()));
  dialog->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return !dialog || dialog->isClosed(); }));
  EXPECT_EQ(sent("sendEventToMetaPixel").first().body, R"({"event":"Purchase","storeId":"sto_atlas01","orderId":"ord_1001"})");
  EXPECT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Événement Achat envoyé"); }));
}

TEST_F(PixelEventDialogTest, AFailureAfterTheDialogWasClosedShowsOnceAndNoSuccess) {
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  // An unrelated widget in the same window, to show that reporting after the dialog is gone leaves
  // its neighbours alone.
  auto* other = new QPushButton(QStringLiteral("stays"), &window);
  other->show();
  fake_platform::Override late = fake_platform::Override::reply(500, QByteArray(R"({"message":"Down"})"), 1);
  // The delay leaves time to dismiss the dialog while the reply is still outstanding.
  late.delay = std::chrono::milliseconds(300);
  server().overrideRoute("POST", QStringLiteral("/v1/actions/sendEventToMetaPixel"), late);
  const QPointer<FormDialog> dialog(showMetaPixelEventDialog(&window, order, store, quelva::qv().actions()));
  dialog->shell().submit();
  // Dismissing only after the request has reached the server makes sure the send is under way
  // rather than cancelled before it began.
  ASSERT_TRUE(waitUntil([&] { return sent("sendEventToMetaPixel").size() == 1; }));
  dialog->dismiss();
  ASSERT_TRUE(waitUntil([&] { return snackText().startsWith(QStringLiteral("Error sending event: ")); }));
  // Lets pending events run first, so a second message would already be in the queue when it is
  // counted.
  test_support::drainEvents();
  // The error on screen, and nothing after it.
  EXPECT_EQ(SnackBarQueue::instance().size(), 1);
  EXPECT_TRUE(other->isVisible());
  // The failure must not lead to a second send.
  EXPECT_EQ(sent("sendEventToMetaPixel").size(), 1);
}

}  // namespace
}  // namespace ravureda
