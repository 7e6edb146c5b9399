// The Ecotrack send panel over the platform test double: the table's
// communes without a request, the sender's tag on the note, the stock
// switch, the refusals kept in the form, and a parcel created but not
// recorded, which the next Save records without a second parcel.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_session.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "tests/support/window_click.h"

#include <QTest>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// Opens the panel on an order in wilaya 16 with city 12. The panel lives behind a QPointer that
// turns null when a save succeeds, and the tests use that as the sign of success.
class EcotrackSendPanelTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    // Set after the base SetUp, so that these values stand over whatever that has put in the
    // order.
    order.shippingState = QStringLiteral("16");
    order.shippingCity = QStringLiteral("12");
  }
  // Both accessors go through the panel, so they are valid only while it is open; after a save
  // that closes it, only server() and stored() may be asked.
  EcotrackSendForm& form() { return *qobject_cast<EcotrackSendForm*>(panel->formWidget()); }
  EcotrackSendSession& session() { return static_cast<EcotrackSendSession&>(panel->session()); }
  // Ready means that communes are listed. A test whose list may stay empty opens the panel itself.
  bool open() {
    panel = runTask(showSendToEcotrackDialog(&screen->window, order, store, quelva::qv().client(),
                                             [] { return quelva::qv().signedInUserId(); }));
    return panel && waitUntil([&] { return !session().communes().isEmpty(); });
  }
  QString sentNote(qsizetype index) {
    const auto sends = posts(QStringLiteral("ecotrack/send"));
    const auto& body = sends.at(index).json;
    // A JSON null is given its own text, because reading it as a string would throw and an empty
    // string would hide the difference between no note and an empty one.
    return body["remarque"].is_null() ? QStringLiteral("<null>") : QString::fromStdString(body["remarque"].get<std::string>());
  }
};

TEST_F(EcotrackSendPanelTest, OpensOnTheTablesCommunesWithoutARequest) {
  ASSERT_TRUE(open());
  const QString commune = getCityByCode(QStringLiteral("12"), QStringLiteral("16"))->name;
  EXPECT_EQ(session().request().codeWilaya, 16);
  EXPECT_EQ(session().request().commune, commune);
  // Pickers show names wrapped by isolatedText, so the expected text is wrapped in the same way
  // before comparing.
  EXPECT_EQ(form().wilayaPicker()->shownText(), isolatedText(getStateByCode(QStringLiteral("16"))->name));
  EXPECT_EQ(form().communePicker()->shownText(), isolatedText(commune));
  EXPECT_EQ(form().communePicker()->entries().size(), getCitiesByStateCode(QStringLiteral("16")).size());
  EXPECT_TRUE(server().requests().isEmpty());
  // Another wilaya empties the commune and lists its own.
  form().wilayaPicker()->pick(0);
  EXPECT_EQ(session().request().codeWilaya, 1);
  EXPECT_EQ(form().communePicker()->shownText(), QStringLiteral("Select City"));
  EXPECT_EQ(form().communePicker()->entries().size(), getCitiesByStateCode(QStringLiteral("1")).size());
  grab(QStringLiteral("ecotrack_send_1400_en"));
}

TEST_F(EcotrackSendPanelTest, TheNoteIsTaggedOncePerSaveAndARefusalStaysInTheForm) {
  // No note and an empty note both stay absent, so a tag is never sent alone. A real note gets the
  // tag, a space and a line break before it: x becomes @u1, then x on the next line.
  EXPECT_EQ(ecotrackTaggedNote(std::nullopt, QStringLiteral("usr_merchant01")), std::nullopt);
  EXPECT_EQ(ecotrackTaggedNote(QString(), QStringLiteral("usr_merchant01")), std::nullopt);
  EXPECT_EQ(ecotrackTaggedNote(QStringLiteral("x"), QStringLiteral("u1")), QStringLiteral("@u1 \nx"));
  ASSERT_TRUE(open());
  form().field(QStringLiteral("remarque"))->typeText(QStringLiteral("x"));
  // Refuses one send only; the second save below reaches the double's ordinary reply and succeeds
  // with the same form.
  server().overrideRoute(
      "POST", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/send"),
      Override::reply(422, QByteArray(R"({"message": "The given data was invalid.", "errors": {"telephone": ["Bad phone"]}})"), 1));
  save();
  ASSERT_TRUE(panel);
  EXPECT_EQ(form().field(QStringLiteral("telephone"))->message(), QStringLiteral("Bad phone"));
  EXPECT_TRUE(form().field(QStringLiteral("telephone"))->showsErrorBorder());
  ASSERT_NE(form().errorSlot()->card(), nullptr);
  EXPECT_EQ(cardLines(&form()), QStringLiteral("• ") + isolatedText(QStringLiteral("Bad phone")));
  // The snack bar joins the reply's message and the field's error, while the card in the form
  // lists just the field's error with a bullet.
  EXPECT_EQ(snackText(), QStringLiteral("The given data was invalid.\nBad phone"));
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  ASSERT_EQ(posts(QStringLiteral("ecotrack/send")).size(), 2);
  EXPECT_EQ(sentNote(0), QStringLiteral("@usr_mer \nx"));
  // The tag goes on the note that is sent, not into the field. Were it written back to the form,
  // this second send would carry it twice.
  EXPECT_EQ(sentNote(1), QStringLiteral("@usr_mer \nx"));
  EXPECT_TRUE(quelva::ecotrackTrackingId(stored()));
}

TEST_F(EcotrackSendPanelTest, ARefusedRecordingIsRecordedByTheNextSaveWithoutASecondParcel) {
  ASSERT_TRUE(open());
  // A save first posts the parcel and then writes it to the order with this PUT. Failing the PUT
  // once leaves a parcel that the order knows nothing of.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
  save();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(session().hasUnrecordedParcel());
  // The failure is also kept as an error in the form, so the panel has something to show while it
  // waits for the next save.
  ASSERT_TRUE(session().validationError());
  EXPECT_FALSE(quelva::ecotrackTrackingId(stored()));
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  EXPECT_EQ(parcels("ecotrack"), 1);
  // Counted after both saves: the second one repeated the PUT alone.
  EXPECT_EQ(posts(QStringLiteral("ecotrack/send")).size(), 1);
  EXPECT_TRUE(quelva::ecotrackTrackingId(stored()));
}

// A failure of ours the form keeps (a parcel made and not recorded) is worded
// again when the language changes while it shows, and what was typed stays.
TEST_F(EcotrackSendPanelTest, AKeptFailureFollowsALanguageSwitchAndTheTypedPhoneStays) {
  openWindow(AppLocale::fr, QSize(1400, 900));
  ASSERT_TRUE(open());
  // The clicks below go to places on the screen, so the panel must have stopped moving first.
  ASSERT_TRUE(slidIn());
  QWidget* phone = form().field(QStringLiteral("telephone_2"))->input();
  ASSERT_TRUE(test_support::clickReaches(phone));
  ASSERT_TRUE(phone->hasFocus());
  QTest::keyClicks(phone, QStringLiteral("0555123456"));
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
  ASSERT_TRUE(test_support::clickReaches(panel->saveButton()));
  // The panel is tested first in the condition, because session() may not be called once it has
  // gone. An idle button alone would not do: it is idle before the save starts as well.
  ASSERT_TRUE(waitUntil([&] { return panel && !panel->saveButton()->isBusy() && session().hasUnrecordedParcel(); }));
  // Reads the current translations at each call, so the same lambda gives French before the switch
  // and Arabic after it.
  const auto notRecorded = [] {
    return isolatedText(LocaleSettings::instance().currentTranslations().app().orders().dialogs().ecotrack().parcelNotRecorded());
  };
  const QString french = notRecorded();
  EXPECT_EQ(cardTitle(&form()), french);
  switchCarrierPanelLanguage(AppLocale::ar);
  ASSERT_NE(notRecorded(), french);
  EXPECT_TRUE(waitUntil([&] { return panel && cardTitle(&form()) == notRecorded(); })) << cardTitle(&form()).toStdString();
  EXPECT_EQ(form().field(QStringLiteral("telephone_2"))->text(), QStringLiteral("0555123456"));
  // Wording the failure again must not send again.
  EXPECT_EQ(parcels("ecotrack"), 1);
}

TEST_F(EcotrackSendPanelTest, WithoutTheStoresStockTheSwitchIsAbsentAndStockIsZero) {
  // Changed before open(), which hands the store to the panel.
  store.integrations.ecotrack->metadata.set(QStringLiteral("parcelStock"), false);
  ASSERT_TRUE(open());
  EXPECT_EQ(form().stockSwitch(), nullptr);
  ASSERT_NE(form().stopDeskSwitch(), nullptr);
  // Empties the note, so the body carries null for it, neither an empty string nor a lone tag.
  form().field(QStringLiteral("remarque"))->typeText(QString());
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  const auto sends = posts(QStringLiteral("ecotrack/send"));
  ASSERT_EQ(sends.size(), 1);
  // Without a switch the field is still part of the body, with the value 0.
  EXPECT_EQ(sends.first().json["stock"], 0);
  EXPECT_TRUE(sends.first().json["remarque"].is_null());
}

TEST_F(EcotrackSendPanelTest, ABlankNamePhoneAddressOrWeightShowsItsLengthMessageAndABlankAmountTheRequiredOne) {
  ASSERT_TRUE(open());
  // Each field with the message that two spaces must bring at once, before any save. The second
  // phone may be left blank, so its message is empty.
  const std::pair<const char*, const char*> blanks[] = {
      {"nom_client", "Value must have a length less than or equal to 100."},
      {"telephone", "Value must have a length less than or equal to 20."},
      {"adresse", "Value must have a length less than or equal to 200."},
      {"weight", "Value must have a length less than or equal to 100."},
      {"montant", "This field cannot be empty."},
      {"telephone_2", ""},
  };
  for (const auto& [key, message] : blanks) {
    DispatchTextField* field = form().field(QString::fromLatin1(key));
    ASSERT_TRUE(field) << key;
    field->typeText(QStringLiteral("  "));
    EXPECT_EQ(field->message(), QString::fromLatin1(message)) << key;
  }
  save();
  ASSERT_TRUE(panel);
  // The blanks stop the save before it reaches the server, and the panel stays open.
  EXPECT_TRUE(posts(QStringLiteral("ecotrack/send")).isEmpty());
}

TEST_F(EcotrackSendPanelTest, AnotherCountryShowsTheFixedBoxAndListsThePlatformsCities) {
  order.shippingCountry = QStringLiteral("fr");
  // open() would wait for communes to appear; this test waits for the request and the end of
  // loading instead, and so does not depend on what the list holds.
  panel = runTask(showSendToEcotrackDialog(&screen->window, order, store, quelva::qv().client(),
                                           [] { return quelva::qv().signedInUserId(); }));
  ASSERT_TRUE(panel);
  ASSERT_NE(form().otherCountryBox(), nullptr);
  EXPECT_EQ(form().wilayaPicker(), nullptr);
  // The country is stored as fr and shown in capitals.
  EXPECT_EQ(form().otherCountryBox()->text(), QStringLiteral("State selection for FR not yet implemented"));
  // For another country the local table is of no use, so the cities are read from the platform,
  // exactly once.
  EXPECT_TRUE(waitUntil([&] { return server().requests("GET", QStringLiteral("/v1/cities")).size() == 1; }));
  EXPECT_TRUE(waitUntil([&] { return !session().isLoadingCommunes(); }));
}

TEST_F(EcotrackSendPanelTest, ShowsInArabicOnANarrowWindow) {
  openWindow(AppLocale::ar, QSize(420, 900));
  ASSERT_TRUE(open());
  grab(QStringLiteral("ecotrack_send_420_ar"));
}

}  // namespace
}  // namespace ravureda
