// The Yalidine parcel edit dialog: it opens on the order's own wilaya,
// keeps the caller's refusal on its fields, refuses a fractional amount and
// gives back the corrected request, or nothing when cancelled; a reply
// landing while its pickup-point switch turns moves nothing above it.

#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_address_matching.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_edit_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"
#include "testing/fake_platform/held_replies.h"
#include "tests/support/steady_controls.h"
#include <QCheckBox>

#include <gtest/gtest.h>

#include <QPushButton>

#include <memory>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using test_support::runTask;
using test_support::waitUntil;

// Opens the edit dialog on a hand-made order and a filled-in request, then checks what the form
// shows and what it hands back. The order has no shipping state while the request already says
// Oran, so a test can tell which of the two the form follows. open() waits for the first commune
// load, and whatever Save gives back lands in `submitted`.
class YalidineEditDialogTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    screen = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1400, 900));
    store = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    order.id = QStringLiteral("ord_edit");
    order.storeId = store.id;
    order.shippingCountry = QStringLiteral("DZ");
    request.orderId = order.id;
    request.firstName = QStringLiteral("Amina");
    request.contactPhone = QStringLiteral("0550123456");
    request.address = QStringLiteral("Cité 5 Juillet");
    request.productList = QStringLiteral("Caftan");
    request.price = 4500;
    request.stateCode = QStringLiteral("31");
    request.toWilayaName = QStringLiteral("Oran");
    request.toCommuneName = QStringLiteral("Bir El Djir");
  }
  void TearDown() override {
    screen.reset();
    FreshQuelvaTest::TearDown();
  }

  // Clears `submitted` first, so a value found there later comes from this opening. The error,
  // when given, is the refusal that the form shows on its fields.
  YalidineEditForm* open(std::optional<LaravelValidationError> error = std::nullopt) {
    submitted.reset();
    const YalidineEditArguments arguments{QIcon(), QStringLiteral("Save changes"), request, std::move(error), order,
                                          store, QStringLiteral("Edit order ord_edit"), quelva::qv().client()};
    dialog = openEditYalidineOrder(&screen->window, arguments,
                                   [this](quelva::YalidineOrderCreateRequest chosen) { submitted = chosen; });
    // Captures the fixture and runs when the form gives back a request; a refused Save or a Cancel
    // leaves `submitted` empty.
    auto* form = dialog->findChild<YalidineEditForm*>();
    EXPECT_TRUE(form);
    // The test goes on only after the communes asked for on opening have landed, so a late reply
    // does not change the form under it.
    EXPECT_TRUE(waitUntil([&] { return form->matcher().state().communesLoaded; }));
    return form;
  }
  // Searches inside the dialog only, so it is valid after open().
  DispatchSubmitButton* submitButton() const { return dialog->findChild<DispatchSubmitButton*>(); }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  quelva::Store store;
  quelva::Order order;
  quelva::YalidineOrderCreateRequest request;
  QPointer<FormDialog> dialog;
  std::optional<quelva::YalidineOrderCreateRequest> submitted;
};

// The wilaya selected on opening comes from the order, with 09 when it has none. That selection is
// not written into the request, which still says 31 and Oran until the user picks something.
TEST_F(YalidineEditDialogTest, WithoutAShippingStateItOpensOnBlidaAndKeepsTheRequestsState) {
  YalidineEditForm* form = open();
  EXPECT_EQ(form->matcher().state().selectedStateCode, QStringLiteral("09"));
  EXPECT_FALSE(form->matcher().state().communes.isEmpty());
  EXPECT_EQ(form->request().stateCode, std::optional<QString>(QStringLiteral("31")));
  EXPECT_EQ(form->request().toWilayaName, QStringLiteral("Oran"));
  EXPECT_EQ(yalidineEditOpeningState(order), QStringLiteral("09"));
  // With a state on the order the fallback is not used: 16 comes back as 16.
  order.shippingState = QStringLiteral("16");
  EXPECT_EQ(yalidineEditOpeningState(order), QStringLiteral("16"));
  dialog->dismiss();
}

// This form refuses 1500.5 outright, both as it is typed and on Save, where the send panel rounds
// a fraction. Correcting the text to 1500 lets the same form be saved.
TEST_F(YalidineEditDialogTest, AFractionalAmountIsRefusedWithTheWholeNumberMessage) {
  YalidineEditForm* form = open();
  DispatchTextField* amount = form->field(QStringLiteral("price"));
  amount->typeText(QStringLiteral("1500.5"));
  EXPECT_EQ(amount->message(), QStringLiteral("This field requires a valid integer."));
  submitButton()->press();
  EXPECT_FALSE(submitted);
  // typeText replaces the field's text and does not append to it, so the amount becomes 1500.
  amount->typeText(QStringLiteral("1500"));
  submitButton()->press();
  ASSERT_TRUE(waitUntil([&] { return submitted.has_value(); }));
  EXPECT_EQ(submitted->price, 1500);
  // After a save the dialog may already be deleted, which makes the pointer null, or be closed and
  // still waiting for deletion; either counts.
  EXPECT_TRUE(!dialog || dialog->isClosed());
}

// The new number has ten digits and starts with 0, yet the refusal's message and the red border
// stay: an edit does not clear what the caller reported.
TEST_F(YalidineEditDialogTest, TheCallersRefusalStaysOnItsFieldsAfterACorrection) {
  const LaravelValidationError refusal(QStringLiteral("Refused"),
                                       {{QStringLiteral("contact_phone"), {QStringLiteral("Bad phone")}},
                                        {QStringLiteral("address"), {QStringLiteral("Too short"), QStringLiteral("Vague")}}});
  YalidineEditForm* form = open(refusal);
  DispatchTextField* phone = form->field(QStringLiteral("contact_phone"));
  EXPECT_EQ(phone->message(), QStringLiteral("Bad phone"));
  phone->typeText(QStringLiteral("0661000000"));
  EXPECT_EQ(phone->message(), QStringLiteral("Bad phone"));
  EXPECT_TRUE(phone->showsErrorBorder());
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("yalidine_edit_1400_en"));
  // Cancel gives nothing back, whatever was edited.
  pressOnScreen(dialog->findChild<QPushButton*>(QStringLiteral("formCancelButton")));
  EXPECT_FALSE(submitted);
}

// The pickup-point switch turned while a reply is out: the communes' (asked
// as the form opens) or the centres' (asked by the tick). Its landing swaps
// a loading box for its field in place and moves nothing above the switch.
TEST_F(YalidineEditDialogTest, ARepliesLandingWhileTheSwitchTurnsMovesNothingAboveIt) {
  const struct {
    const char* held;
    AppLocale locale;
    int width;
  } cases[] = {{"/v1/cities", AppLocale::ar, 420},
               {"/v1/states", AppLocale::ar, 420},
               {"/v1/cities", AppLocale::fr, 1400},
               {"/v1/states", AppLocale::fr, 1400}};
  // The order's own state makes the form open on Oran, as in the request, and not on the fallback
  // wilaya.
  order.shippingState = QStringLiteral("31");
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.held) + " " + languageCode(each.locale).toStdString() + " " +
                 std::to_string(each.width));
    screen = std::make_unique<common_views_test::CommonViewsWindow>(each.locale, QSize(each.width, 900));
    // The hold is set before the dialog opens, since the communes are asked for during the
    // opening.
    server().overrideRoute("GET", QString::fromLatin1(each.held), fake_platform::Override::hold());
    const YalidineEditArguments arguments{QIcon(), QStringLiteral("Save changes"), request, std::nullopt, order,
                                          store, QStringLiteral("Edit order ord_edit"), quelva::qv().client()};
    dialog = openEditYalidineOrder(&screen->window, arguments, {});
    auto* form = dialog->findChild<YalidineEditForm*>();
    ASSERT_TRUE(form);
    // With the centres' reply held, the communes must have landed first, so that the only load
    // left is the one the tick starts. With the communes' reply held, their request must already
    // be out before the click.
    if (QLatin1String(each.held) == QLatin1String("/v1/states"))
      ASSERT_TRUE(waitUntil([&] { return form->matcher().state().communesLoaded; }));
    else
      ASSERT_TRUE(waitUntil([&] { return fake_platform::heldReplies(server()) == 1; }));
    // The pickup-point switch is taken as the last switch row of the form, so a row added after it
    // would be picked instead.
    QCheckBox* tick = form->findChildren<DispatchSwitchRow*>().last()->findChild<QCheckBox*>();
    ASSERT_TRUE(tick);
    ASSERT_FALSE(tick->isChecked());
    // Scrolling moves everything, so it is done and settled before the positions are noted.
    test_support::scrollIntoView(tick);
    test_support::settleLayouts();

    // Notes where the controls are now; moved() later names those that changed place. It has to be
    // made before the click to catch a shift caused by the tick itself.
    const test_support::ControlPlaces places(screen->window, tick);
    test_support::clickThroughWindow(tick, test_support::pressPoint(tick));
    ASSERT_TRUE(tick->isChecked());
    // In the states cases this is the request that the tick has just sent; in the cities cases it
    // is the one held since the opening.
    ASSERT_TRUE(waitUntil([&] { return fake_platform::heldReplies(server()) == 1; }));
    server().releaseHeldReplies();
    // With the hold gone, a request sent after the release gets its ordinary answer and cannot
    // stall the wait below.
    server().clearOverrides();
    ASSERT_TRUE(waitUntil([&] {
      const YalidineMatchingState& state = form->matcher().state();
      return state.communesLoaded && !state.isLoadingCommunes && !state.isLoadingCenters;
    }));
    test_support::settleLayouts();
    const QStringList moved = places.moved();
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u'\n').toStdString();
    // Shows that the loading box did give way to the field, so an empty list of moves does not
    // come from a form that never changed.
    EXPECT_TRUE(form->centreField()->isVisible());
    dialog->dismiss();
    // Events left by the closing are handled while the window still exists; the next case then
    // starts with a window of its own.
    test_support::drainEvents();
    screen.reset();
  }
}

}  // namespace
}  // namespace ravureda
