// The ZR Express send panel over the platform test double: the commune of
// the order's city code with its territory ids and office, a new wilaya,
// the notes' checks, one commune read per wilaya choice under a lasting
// failure, ids stored as numbers, and a parcel created but not recorded.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_session.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"

#include <QCheckBox>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// Opens the panel on a prepared parcel request and waits for its commune list. The form and
// session helpers dereference the panel, so they are for use while it is open.
class ZrexpressSendPanelTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, so that the state and city assigned after it are the ones
    // the request is built from.
    CarrierSendTest::SetUp();
    order.shippingState = QStringLiteral("16");
    order.shippingCity = QStringLiteral("5");
  }
  ZrexpressSendForm& form() { return *qobject_cast<ZrexpressSendForm*>(panel->formWidget()); }
  ZrexpressSendSession& session() { return static_cast<ZrexpressSendSession&>(panel->session()); }
  // Opens on the order's parcel, changed by `change` first.
  bool open(const std::function<void(quelva::ZrexpressParcelCreateRequest&)>& change = {}) {
    quelva::ZrexpressParcelCreateRequest request =
        runTask(buildDefaultZrexpressRequest(order, store, quelva::qv().client()));
    // Calling an empty std::function throws, so the default argument has to be tested before use.
    if (change) change(request);
    // Building the request may have talked to the server. Clearing here leaves only the panel's
    // own requests to be counted.
    server().clearRequests();
    panel = openZrexpressSendPanel(&screen->window, order, store, request, quelva::qv().client());
    // Both conditions are needed: not loading is also true before the read begins or after it
    // failed, and only citiesLoaded tells that a list arrived. Under a failing commune read this
    // would return false.
    return panel && waitUntil([&] { return !session().isLoadingCities() && session().citiesLoaded(); });
  }
};

TEST_F(ZrexpressSendPanelTest, TheCityCodePreselectsItsCommuneWithIdsAndOfficeEvenForHome) {
  // The city name is emptied so that the commune can be found by its code alone; the name must
  // then be filled in from the list.
  ASSERT_TRUE(open([](quelva::ZrexpressParcelCreateRequest& r) {
    r.cityCode = QStringLiteral("4");
    r.deliveryAddress.city.clear();
  }));
  const QString expected = QString::fromStdString(commune16(4)["name"].get<std::string>());
  EXPECT_EQ(session().selectedCityName(), expected);
  const auto& address = session().request().deliveryAddress;
  EXPECT_EQ(address.city, expected);
  EXPECT_EQ(address.cityTerritoryId, QStringLiteral("zr-city-16-04"));
  EXPECT_EQ(address.districtTerritoryId, QStringLiteral("zr-district-16"));
  // The commune has no office of its own: the wilaya's.
  EXPECT_EQ(session().request().hubId, QStringLiteral("zr-hub-16"));
  // The office was filled in although the parcel goes to the home, so switching to pick-up later
  // finds it already set.
  EXPECT_EQ(session().request().deliveryType, quelva::ZrexpressDeliveryType::home);
  EXPECT_TRUE(session().stateHasHub());

  // Pick-up shows the offices of the wilaya's communes, and the note on the
  // chosen one, which has none.
  form().pickupSwitch()->box()->setChecked(true);
  ASSERT_TRUE(waitUntil([&] { return form().officeList()->isVisibleTo(panel); }));
  EXPECT_TRUE(form().officeNote()->isVisibleTo(panel));
  EXPECT_EQ(form().officeNote()->text(),
            QStringLiteral("No local office for this commune; pickup may still use a wilaya-level hub if one is configured."));
  // The listed office belongs to another commune of the wilaya, the one at index 0, not to the
  // chosen one.
  EXPECT_TRUE(form().officeList()->text().contains(QString::fromStdString(commune16(0)["name"].get<std::string>())));
  grab(QStringLiteral("zrexpress_send_1400_en"));

  // A new wilaya empties the commune, keeps the city code and office, and
  // preselects its own commune of that index.
  form().wilayaPicker()->pick(5);
  // Right after the pick the new list may or may not have arrived. Either the old commune is
  // already gone or the read is still running; both are accepted.
  EXPECT_TRUE(session().request().deliveryAddress.city.isEmpty() || session().isLoadingCities());
  EXPECT_EQ(session().request().cityCode, QStringLiteral("4"));
  // The picker counts from 0 and codes from 1, padded to two digits: position 5 is wilaya "06".
  EXPECT_EQ(session().request().stateCode, QStringLiteral("06"));
  ASSERT_TRUE(waitUntil([&] { return !session().isLoadingCities() && session().citiesLoaded(); }));
  // The kept code "4" is looked up again in the new wilaya's list, so a commune is selected
  // without the user choosing one.
  EXPECT_FALSE(session().selectedCityName().isEmpty());
  EXPECT_EQ(session().request().cityCode, QStringLiteral("4"));
}

TEST_F(ZrexpressSendPanelTest, NotesAreCheckedAndTypingStopsAt250) {
  ASSERT_TRUE(open());
  DispatchTextField* notes = form().field(QStringLiteral("description"));
  // Emptied notes show the upper-limit message, while a single letter gets the one about the
  // minimum of 2.
  notes->typeText(QString());
  EXPECT_EQ(notes->message(), QStringLiteral("Value must have a length less than or equal to 250."));
  notes->typeText(QStringLiteral("a"));
  EXPECT_EQ(notes->message(), QStringLiteral("Value must have a length greater than or equal to 2."));
  // Of 260 letters typed the field keeps 250, which is just within the limit, so the message goes
  // away.
  notes->typeText(QString(260, u'a'));
  EXPECT_EQ(notes->text().size(), 250);
  EXPECT_EQ(notes->message(), QString());
  form().field(QStringLiteral("customer.phone.number2"))->typeText(QString());
  // An emptied second phone is stored as absent, not as an empty text.
  EXPECT_EQ(session().request().customer.phone.number2, std::nullopt);
}

TEST_F(ZrexpressSendPanelTest, ALastingCommuneFailureIsReadOncePerWilayaChoice) {
  // With no count given the failure lasts for the whole test, so an automatic retry would show up
  // as further reads.
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::reply(500, QByteArray("{}")));
  quelva::ZrexpressParcelCreateRequest request =
      runTask(buildDefaultZrexpressRequest(order, store, quelva::qv().client()));
  server().clearRequests();
  panel = openZrexpressSendPanel(&screen->window, order, store, request, quelva::qv().client());
  ASSERT_TRUE(panel);
  // open() waits for a loaded list, which never comes here; the test opens the panel itself and
  // waits for the one read to end.
  ASSERT_TRUE(waitUntil([&] { return cityReads() == 1 && !session().isLoadingCities(); }));
  // Other edits update the form while the list is still missing, and must not start the read
  // again.
  form().field(QStringLiteral("customer.name"))->typeText(QStringLiteral("Nadia"));
  form().pickupSwitch()->box()->setChecked(true);
  // Lets a read that was queued by those edits run before the count is taken.
  QApplication::processEvents();
  EXPECT_EQ(cityReads(), 1);
  EXPECT_FALSE(session().citiesLoaded());
  // A new wilaya is a new choice and earns exactly one more read, even though the last one failed.
  form().wilayaPicker()->pick(8);
  ASSERT_TRUE(waitUntil([&] { return cityReads() == 2 && !session().isLoadingCities(); }));
  QApplication::processEvents();
  EXPECT_EQ(cityReads(), 2);
}

TEST_F(ZrexpressSendPanelTest, IdsStoredAsNumbersReadAsTextAndOtherKindsAsAbsent) {
  // Changed before opening, since the panel reads the ids with the commune list. The number 1604
  // becomes the text "1604", the object under sid counts as absent, and the first of hubIds
  // becomes the office "77".
  commune16(4)["metadata"]["zrexpress"] = {{"cid", 1604}, {"sid", fake_platform::Json::object()}, {"hubIds", {77}}};
  ASSERT_TRUE(open());
  EXPECT_EQ(session().request().deliveryAddress.cityTerritoryId, QStringLiteral("1604"));
  EXPECT_EQ(session().request().deliveryAddress.districtTerritoryId, std::nullopt);
  EXPECT_EQ(session().request().hubId, QStringLiteral("77"));
}

TEST_F(ZrexpressSendPanelTest, ARefusedRecordingIsRecordedByTheNextSaveWithoutASecondParcel) {
  ASSERT_TRUE(open());
  // This carrier's parcel is recorded by a PUT on the order. It fails once, after the parcel was
  // created, so the next save can succeed.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
  save();
  ASSERT_TRUE(panel);
  // This state makes the second save repeat the recording only; without it the same order would be
  // posted twice.
  EXPECT_TRUE(session().hasUnrecordedParcel());
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  EXPECT_EQ(parcels("zrexpress"), 1);
  EXPECT_EQ(posts(QStringLiteral("zrexpress/send")).size(), 1);
  // The second save really wrote the delivery data to the stored order, beyond just closing the
  // panel.
  EXPECT_TRUE(quelva::deliveryDataOf(stored(), QString::fromLatin1(quelva::carrier_names::kZrexpress)));
}

TEST_F(ZrexpressSendPanelTest, ShowsInArabicOnANarrowWindow) {
  // The narrow right-to-left window must be in place before open(), which shows the panel over it.
  openWindow(AppLocale::ar, QSize(420, 900));
  ASSERT_TRUE(open());
  grab(QStringLiteral("zrexpress_send_420_ar"));
}

}  // namespace
}  // namespace ravureda
