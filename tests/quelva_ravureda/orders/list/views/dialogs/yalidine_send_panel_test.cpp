// The Yalidine send panel over the platform test double: its field checks,
// the stop-desk refusal, the server's refusals kept in the form, and a
// parcel created but not recorded, which the next Save records without a
// second parcel.

#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_session.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// Opens the send panel for one order and checks the path from typed field to stored order. The
// fields write into the session's request, Save sends it and then records the parcel on the order,
// and a refusal comes back as messages in the form. The helpers count parcels and sends at the
// double, so a test can tell a refused save from one that created something.
class YalidineSendPanelTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    screen = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(1400, 900));
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_atlas01"))));
    // The Atlas store gets the Yalidine settings of the Sahel store, while the requests still go
    // to sto_atlas01, the path that sends() counts.
    store.integrations.yalidine = sahel.integrations.yalidine;
    order = quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"))));
    // Setup traffic is dropped so that sends() starts at zero for each test.
    server().clearRequests();
  }
  void TearDown() override {
    screen.reset();
    FreshQuelvaTest::TearDown();
  }

  // Opens the panel as the orders screen does and waits for its first
  // commune load.
  YalidineSendForm& form() { return *qobject_cast<YalidineSendForm*>(panel->formWidget()); }
  // The cast is unchecked; it holds because the panel was opened by showSendToYalidineDialog. Like
  // form(), it needs a live panel.
  YalidineSendSession& session() { return static_cast<YalidineSendSession&>(panel->session()); }
  CarrierSendPanel* open() {
    // A null result means that the panel was refused; the early return keeps the wait below from
    // reaching through it.
    panel = runTask(showSendToYalidineDialog(&screen->window, order, store, quelva::qv().client()));
    EXPECT_TRUE(panel);
    if (!panel) return nullptr;
    EXPECT_TRUE(waitUntil([&] { return session().matching().communesLoaded; }));
    return panel;
  }
  // The keys are the same names the server uses in its errors, such as contact_phone, which is how
  // a refusal finds its field.
  DispatchTextField* field(const char* key) { return form().field(QString::fromLatin1(key)); }
  void save() {
    panel->saveButton()->press();
    // A successful save closes the panel and may delete it during the wait, so the pointer is
    // tested before the button is read.
    ASSERT_TRUE(waitUntil([&] { return !panel || !panel->saveButton()->isBusy(); }));
  }
  int parcels() {
    int count = 0;
    for (const auto& parcel : server().collection(QStringLiteral("carrier_parcels")))
      if (parcel.value("carrier", "") == "yalidine") ++count;
    return count;
  }
  // Reads the order from the double again; the fixture's own `order` does not change when the
  // parcel is recorded.
  quelva::Order stored() {
    return quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), order.id)));
  }
  qsizetype sends() {
    return server().requests("POST", QStringLiteral("/v1/stores/sto_atlas01/integrations/yalidine/send")).size();
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  quelva::Store store;
  quelva::Order order;
  QPointer<CarrierSendPanel> panel;
};

// The phone cases sit on the edges of the rule: 10 and 9 digits with a leading 0 pass, while
// 550123456 lacks the 0 and 05501234567 has 11 digits. For the amount, 150000 is still allowed,
// and 150001 and -1 are not.
TEST_F(YalidineSendPanelTest, FieldChecksAsTypedAndTheAmountSetsTheDeclaredValue) {
  ASSERT_TRUE(open());
  const QString phoneRule = QStringLiteral("Phone number must start with 0 and contain 9-10 digits");
  struct Case {
    const char* key;
    const char* text;
    QString message;
  };
  for (const Case& c : {Case{"contact_phone", "0550123456", {}}, Case{"contact_phone", "023456789", {}},
                        Case{"contact_phone", "550123456", phoneRule}, Case{"contact_phone", "05501234567", phoneRule},
                        Case{"price", "150000", {}},
                        Case{"price", "150001", QStringLiteral("Amount must be less than or equal to 150000")},
                        Case{"price", "-1", QStringLiteral("Amount must be greater than or equal to 0")},
                        Case{"weight", "abc", QStringLiteral("Value must be numeric.")}}) {
    field(c.key)->typeText(QString::fromLatin1(c.text));
    EXPECT_EQ(field(c.key)->message(), c.message) << c.key << " " << c.text;
    // The border must follow the message both ways, so a corrected field also has to lose it.
    EXPECT_EQ(field(c.key)->showsErrorBorder(), !c.message.isEmpty()) << c.key << " " << c.text;
  }
  // The link runs one way: typing the amount 2000 also sets the declared value to 2000, but typing
  // 1500 as declared value leaves the amount at 2000.
  field("price")->typeText(QStringLiteral("2000"));
  EXPECT_EQ(session().request().price, 2000);
  EXPECT_EQ(session().request().declaredValue, 2000);
  field("declared_value")->typeText(QStringLiteral("1500"));
  EXPECT_EQ(session().request().price, 2000);
  EXPECT_EQ(session().request().declaredValue, 1500);
  // A fraction is kept as the nearest whole amount, never as nothing.
  field("price")->typeText(QStringLiteral("12.5"));
  EXPECT_EQ(field("price")->message(), QString());
  // 12.5 lies halfway and is rounded up to 13, without a message.
  EXPECT_EQ(session().request().price, 13);
}

TEST_F(YalidineSendPanelTest, AStopDeskWithoutCentreIsRefusedBeforeAnythingIsSent) {
  ASSERT_TRUE(open());
  // Béjaïa's communes have no pickup centre.
  form().stopDeskSwitch()->box()->setChecked(true);
  // The notice depends on the centres' reply, so it is read only after that load has ended.
  ASSERT_TRUE(waitUntil([&] { return !session().matching().isLoadingCenters; }));
  // A commune is already chosen, so the refusal below can only be about the missing centre.
  ASSERT_FALSE(session().request().toCommuneName.isEmpty());
  EXPECT_TRUE(form().noCentreNotice()->isVisibleTo(panel));
  save();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(session().validationError());
  // The refusal has two wordings: a general one on the session's error and a shorter one on the
  // centre field itself.
  EXPECT_EQ(session().validationError()->message(), QStringLiteral("Pickup point must be selected when enabled"));
  EXPECT_EQ(form().centreField()->message(), QStringLiteral("Required when selecting delivery to pickup point"));
  // The check runs before the request is made, so the server never sees the parcel.
  EXPECT_EQ(sends(), 0);
}

// Both status codes must be read as field errors. The address typed before the first save has to
// survive both refusals, since the panel stays open and is not filled in again.
TEST_F(YalidineSendPanelTest, RefusalsWithFieldMessagesKeepThePanelOpenWithWhatWasTyped) {
  ASSERT_TRUE(open());
  field("address")->typeText(QStringLiteral("Rue des Frères 12"));
  const QString send = QStringLiteral("/v1/stores/:storeId/integrations/yalidine/send");
  struct Case {
    int status;
    const char* body;
  };
  for (const Case& c : {Case{422, R"({"message": "The given data was invalid.", "errors": {"contact_phone": ["Bad phone"]}})"},
                        Case{400, R"({"message": "Refused", "errors": {"contact_phone": ["Bad phone"], "price": ["Too high"]}})"}}) {
    // Each override answers one request only, so every pass of the loop meets its own refusal.
    server().overrideRoute("POST", send, Override::reply(c.status, QByteArray(c.body), 1));
    save();
    ASSERT_TRUE(panel) << c.status;
    ASSERT_TRUE(session().validationError()) << c.status;
    EXPECT_EQ(field("contact_phone")->message(), QStringLiteral("Bad phone")) << c.status;
    EXPECT_TRUE(field("contact_phone")->showsErrorBorder()) << c.status;
    EXPECT_EQ(field("address")->text(), QStringLiteral("Rue des Frères 12"));
  }
  auto* lines = form().errorSlot()->card()->findChild<QLabel*>(QStringLiteral("dispatchErrorLines"));
  ASSERT_TRUE(lines);
  // The card shows the second refusal alone, one bullet for the phone and one for the price. Had
  // the first been kept as well, there would be three.
  EXPECT_EQ(lines->text().count(QStringLiteral("• ")), 2);
  EXPECT_EQ(parcels(), 0);
}

// The first save creates the parcel but its order update gets a 500, so the session remembers the
// parcel as unrecorded. The next save only repeats the update: parcels and sends both stay at 1,
// and the stored order gains its tracking id.
TEST_F(YalidineSendPanelTest, ARefusedRecordingIsRecordedByTheNextSaveWithoutASecondParcel) {
  ASSERT_TRUE(open());
  // The refusal is used up by the first save, which lets the second one's update through.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
  save();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(session().validationError());
  EXPECT_TRUE(session().hasUnrecordedParcel());
  EXPECT_FALSE(quelva::yalidineTrackingId(stored()));
  save();
  // The panel closes by itself once the recording succeeds; the wait covers the time until it is
  // deleted.
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  EXPECT_EQ(parcels(), 1);
  EXPECT_EQ(sends(), 1);
  EXPECT_TRUE(quelva::yalidineTrackingId(stored()));
}

// The switch has to change the wording in place. The typed name, the ticked exchange box and the
// extra field which that box reveals must all still be there, both in the widgets and in the
// request.
TEST_F(YalidineSendPanelTest, ALanguageSwitchWordsTheFormAgainAndKeepsWhatWasTyped) {
  const auto switchTo = switchCarrierPanelLanguage;
  const auto shows = [&](const QString& text) { return panelShowsLabel(panel, text); };
  ASSERT_TRUE(open());
  field("firstname")->typeText(QStringLiteral("Nadia Benali"));
  form().exchangeSwitch()->box()->setChecked(true);
  switchTo(AppLocale::fr);
  const auto& fr = LocaleSettings::instance().currentTranslations();
  // The new wording is waited for, so the checks after it do not read a form that is still half in
  // English.
  ASSERT_TRUE(waitUntil([&] { return shows(fr.yalidine().dialog().customerName()); }));
  EXPECT_TRUE(shows(fr.yalidine().dialog().customerInformation()));
  EXPECT_EQ(panel->saveButton()->text(), fr.app().general().save());
  EXPECT_EQ(field("firstname")->text(), QStringLiteral("Nadia Benali"));
  EXPECT_TRUE(form().exchangeSwitch()->box()->isChecked());
  EXPECT_TRUE(field("product_to_collect")->isVisibleTo(panel));
  EXPECT_EQ(session().request().firstName, QStringLiteral("Nadia Benali"));
  // The language is held by a shared instance that outlives this test, so it is put back to
  // English for the tests that follow.
  switchTo(AppLocale::en);
}

TEST_F(YalidineSendPanelTest, OpensOnlyWithTheIntegrationAndShowsInBothLayouts) {
  quelva::Store bare = store;
  // The integration is taken off a copy, so the fixture's own store can still open the panel right
  // after.
  bare.integrations.yalidine.reset();
  EXPECT_FALSE(runTask(showSendToYalidineDialog(&screen->window, order, bare, quelva::qv().client())));
  ASSERT_TRUE(open());
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("yalidine_send_1400_en"));
}

}  // namespace
}  // namespace ravureda
