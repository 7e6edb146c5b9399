// The Maystro send panel over the platform test double: the commune of the
// order's city index, the notes' limit, one commune read per wilaya choice
// under a lasting failure, ids stored as numbers, and a parcel created but
// not recorded, which the next Save records without a second parcel.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_session.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"

#include <QLabel>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// Unlike the Ecotrack panel, this one reads its communes from the platform even for wilaya 16, so
// tests have to wait for that read and can make it fail.
class MaystroSendPanelTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    order.shippingState = QStringLiteral("16");
    order.shippingCity = QStringLiteral("12");
    // One character, below the two that a description needs, so the opening test meets the dash.
    order.customerNote = QStringLiteral("x");
  }
  MaystroSendForm& form() { return *qobject_cast<MaystroSendForm*>(panel->formWidget()); }
  MaystroSendSession& session() { return static_cast<MaystroSendSession&>(panel->session()); }
  bool open() {
    panel = runTask(showSendToMaystroDialog(&screen->window, order, store, quelva::qv().client()));
    // Asks for a finished and successful read: after a failed one loading has ended too, but
    // communesLoaded() stays false and open() would time out.
    return panel && waitUntil([&] { return !session().isLoadingCommunes() && session().communesLoaded(); });
  }
};

TEST_F(MaystroSendPanelTest, TheCityIndexPreselectsTheCommuneBeforeItAndTheNotesStopAt250) {
  ASSERT_TRUE(open());
  // The order's city 12 counts from 1 and commune16() from 0, so the commune expected is the one
  // at position 11.
  const QString expected = QString::fromStdString(commune16(11)["name"].get<std::string>());
  EXPECT_EQ(session().communeName(), expected);
  EXPECT_EQ(form().communePicker()->shownText(), isolatedText(expected));
  EXPECT_EQ(session().request().deliveryAddress.city, expected);
  EXPECT_EQ(session().request().cityCode, QStringLiteral("12"));
  // A note shorter than two characters opens as a dash.
  EXPECT_EQ(session().request().description, QStringLiteral("—"));
  form().field(QStringLiteral("description"))->typeText(QString(300, u'n'));
  // The field itself cuts 300 characters to 250, so the text shown and the request agree.
  EXPECT_EQ(form().field(QStringLiteral("description"))->text().size(), 250);
  EXPECT_EQ(session().request().description->size(), 250);
  // An amount that is no number keeps the last one.
  form().field(QStringLiteral("amount"))->typeText(QStringLiteral("1500"));
  form().field(QStringLiteral("amount"))->typeText(QStringLiteral("12a"));
  EXPECT_EQ(session().request().amount, 1500);
  grab(QStringLiteral("maystro_send_1400_en"));
}

TEST_F(MaystroSendPanelTest, ALastingCommuneFailureIsReadOncePerWilayaChoice) {
  // Without a count the override stays in force, so each read of the cities fails for the whole
  // test.
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::reply(500, QByteArray("{}")));
  panel = runTask(showSendToMaystroDialog(&screen->window, order, store, quelva::qv().client()));
  ASSERT_TRUE(panel);
  ASSERT_TRUE(waitUntil([&] { return cityReads() == 1 && !session().isLoadingCommunes(); }));
  // Edits redraw the form; none of them reads again.
  form().field(QStringLiteral("customer.name"))->typeText(QStringLiteral("Nadia"));
  form().field(QStringLiteral("deliveryAddress.street"))->typeText(QStringLiteral("Rue 1"));
  // Gives a read started by the edits the chance to show up before the count is checked; without
  // this the check could pass too early.
  QApplication::processEvents();
  EXPECT_EQ(cityReads(), 1);
  EXPECT_FALSE(session().communesLoaded());
  // Position 4 in the list is the fifth wilaya, whose code is written with two digits, 05. The new
  // choice allows exactly one more read, though the last one failed.
  form().wilayaPicker()->pick(4);
  ASSERT_TRUE(waitUntil([&] { return cityReads() == 2 && !session().isLoadingCommunes(); }));
  QApplication::processEvents();
  EXPECT_EQ(cityReads(), 2);
  EXPECT_EQ(session().request().stateCode, QStringLiteral("05"));
  EXPECT_TRUE(session().request().deliveryAddress.city.isEmpty());
}

TEST_F(MaystroSendPanelTest, IdsStoredAsNumbersReadAsTextAndOtherKindsAsAbsent) {
  // Changes the double's own data, so it has to happen before open() reads it. The number 1612
  // must come out as text; wilayaId is an object and can't be used, and the 16 expected below
  // equals sid.
  commune16(11)["metadata"]["maystro"] = {{"communeId", 1612}, {"wilayaId", fake_platform::Json::object()}, {"sid", 16}};
  // An array is no id either, so picking this commune must clear the 1612 of the one before, not
  // keep it.
  commune16(0)["metadata"]["maystro"] = {{"communeId", fake_platform::Json::array()}};
  ASSERT_TRUE(open());
  EXPECT_EQ(session().request().deliveryAddress.communeId, QStringLiteral("1612"));
  EXPECT_EQ(session().request().deliveryAddress.wilayaId, QStringLiteral("16"));
  form().communePicker()->pick(0);
  EXPECT_EQ(session().request().deliveryAddress.communeId, std::nullopt);
  EXPECT_EQ(session().request().cityCode, QStringLiteral("0"));
}

TEST_F(MaystroSendPanelTest, ARefusedRecordingIsRecordedByTheNextSaveWithoutASecondParcel) {
  ASSERT_TRUE(open());
  // Only the PUT that records the parcel fails, and only once; the send before it has already gone
  // through.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
  save();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(session().hasUnrecordedParcel());
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  EXPECT_EQ(parcels("maystroDelivery"), 1);
  // Together with the parcel count this shows that the second save did not even try to send.
  EXPECT_EQ(posts(QStringLiteral("maystroDelivery/send")).size(), 1);
  // The record is looked up under the carrier's own name, so data left by another carrier would
  // not satisfy the check.
  EXPECT_TRUE(quelva::deliveryDataOf(stored(), QString::fromLatin1(quelva::carrier_names::kMaystro)));
}

// A switch of language words the panel again, title, captions and Save, and
// keeps what was typed; a switch while Save runs waits for its end, so that
// the running Save stays the one shown and busy.
TEST_F(MaystroSendPanelTest, ALanguageSwitchWordsThePanelAgainAndKeepsWhatWasTyped) {
  const auto switchTo = switchCarrierPanelLanguage;
  const auto shows = [&](const QString& text) { return panelShowsLabel(panel, text); };
  ASSERT_TRUE(open());
  form().field(QStringLiteral("customer.name"))->typeText(QStringLiteral("Nadia Benali"));
  switchTo(AppLocale::fr);
  const auto& fr = LocaleSettings::instance().currentTranslations();
  // The new wording may arrive after the switch has returned, so the title is waited for; the
  // checks after it then read a finished panel.
  ASSERT_TRUE(waitUntil([&] { return shows(fr.app().orders().dialogs().maystro().sendMaystro()); }));
  EXPECT_TRUE(shows(fr.app().orders().dialogs().maystro().customerName()));
  EXPECT_EQ(panel->saveButton()->text(), fr.app().general().save());
  EXPECT_EQ(form().field(QStringLiteral("customer.name"))->text(), QStringLiteral("Nadia Benali"));
  EXPECT_EQ(session().request().customer.name, QStringLiteral("Nadia Benali"));

  // Holds the reply to one send, which keeps Save busy for as long as the test needs.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/maystroDelivery/send"),
                         Override::hold(1));
  // Kept to compare by address: a panel built anew would have another button, even if it looked
  // the same.
  DispatchSubmitButton* running = panel->saveButton();
  running->press();
  // A busy button is not enough. The post must have reached the server, or there would be no held
  // reply to release later.
  ASSERT_TRUE(waitUntil([&] { return running->isBusy() && !posts(QStringLiteral("maystroDelivery/send")).isEmpty(); }));
  switchTo(AppLocale::ar);
  // Lets whatever the switch has queued run now, so that a panel replaced too early would be
  // caught by the next two checks.
  test_support::drainEvents();
  EXPECT_EQ(panel->saveButton(), running);
  EXPECT_TRUE(running->isBusy());
  server().releaseHeldReplies();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  EXPECT_EQ(parcels("maystroDelivery"), 1);
  // The language belongs to a single shared LocaleSettings, so it is set back to English for
  // whatever runs next in this process.
  switchTo(AppLocale::en);
}

TEST_F(MaystroSendPanelTest, ShowsInArabicOnANarrowWindow) {
  // The window must be open before the panel, which is placed on screen->window.
  openWindow(AppLocale::ar, QSize(420, 900));
  ASSERT_TRUE(open());
  grab(QStringLiteral("maystro_send_420_ar"));
}

}  // namespace
}  // namespace ravureda
