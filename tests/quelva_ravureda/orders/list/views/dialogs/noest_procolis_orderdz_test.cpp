// The Noest send over a stand-in for Noest's own host (the request built
// from the order, the stations, the kept reply of a failed recording, the
// weight sent as a whole number, 1 for any other text), the Procolis send's
// snack bars and the OrderDZ summary and send over the platform test double.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/procolis_send.h"
#include "testing/fake_platform/noest_host.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QCheckBox>
#include <QComboBox>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// The Noest tests run against two servers: the platform double behind server(), where the order is
// recorded, and a second host for the carrier's API, where the parcel is created. Each keeps its
// own request log and its own route overrides, so a test can make one of them fail while the other
// works.
class NoestSendPanelTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    // start() takes the store, which the base SetUp has to have prepared first; TearDown goes the
    // other way and stops the host before the base fixture is taken down. A host that does not
    // start ends the test here with its own error text.
    ASSERT_TRUE(noest.start(store)) << noestHost.errorString().toStdString();
  }
  void TearDown() override {
    noest.stop();
    CarrierSendTest::TearDown();
  }
  // form() and session() reach through panel without a check, so they are valid only while a panel
  // is open. Call them after ASSERT_TRUE(open(...)), and not after a Save that closes the panel.
  NoestSendForm& form() { return *qobject_cast<NoestSendForm*>(panel->formWidget()); }
  NoestSendSession& session() { return static_cast<NoestSendSession&>(panel->session()); }
  // The result is whether a panel was created, taken from the guarded pointer that turns null
  // again when the panel is destroyed. That is why tests wait on !panel to see it close. Noest
  // gets plainClient(), while the Procolis and OrderDZ sends below get client().
  bool open(const quelva::Order& shown) {
    panel = showSendToNoestDialog(&screen->window, shown, store, quelva::qv().plainClient());
    return panel;
  }
  // Parcels are what the host has created, posts are the create requests it has received. The two
  // differ when a reply is overridden: the request still counts as a post but no parcel comes of
  // it. A duplicate or a refused send therefore shows up in one count or the other.
  [[nodiscard]] size_t noestParcels() { return noestHost.collection(QStringLiteral("noest_parcels")).size(); }
  [[nodiscard]] qsizetype noestPosts() {
    return noestHost.requests("POST", QStringLiteral("/api/public/create/order")).size();
  }

  NoestHostStandIn noest;
  // A short name for the host inside noest. Members are initialised in the order of their
  // declaration, so this reference has to stay below noest.
  fake_platform::FakePlatform& noestHost = noest.host;
};

// Takes the order by value, so the fixture's own order keeps its address and total and can be
// opened unchanged by another test. The total of 300 is what the amount field is checked against.
quelva::Order noestOrderOf(quelva::Order order, const char* state, quelva::ShippingType type) {
  order.shippingState = QString::fromLatin1(state);
  order.shippingCity = QStringLiteral("1");
  order.shippingType = type;
  order.total = quelva::Number(qint64(300));
  return order;
}

TEST_F(NoestSendPanelTest, TheRequestFollowsTheOrderAndTheStations) {
  // This request is built without noestFillStation and serves as the contrast: its station_code is
  // still null at the end of the block, while the filled one below carries 16A. The station comes
  // from that separate step and not from noestRequestOf.
  const quelva::Json body = noestRequestOf(noestOrderOf(order, "16", quelva::ShippingType::home)).toJson();
  quelva::NoestOrderCreateRequest home = noestRequestOf(noestOrderOf(order, "16", quelva::ShippingType::home));
  noestFillStation(home);
  const quelva::Json sent = home.toJson();
  EXPECT_EQ(sent.value(QStringLiteral("station_code")).toString(), QStringLiteral("16A"));
  // A home delivery gives stop_desk 0 even though a station code is sent along with it; the code
  // alone does not turn the parcel into a pickup.
  EXPECT_EQ(sent.value(QStringLiteral("stop_desk")).toInt(), 0);
  EXPECT_EQ(sent.value(QStringLiteral("stock")).toInt(), 0);
  EXPECT_EQ(sent.value(QStringLiteral("quantite")).toString(), QStringLiteral("1"));
  // Null means that no choice about opening the parcel has been made, which is different from a 0.
  EXPECT_TRUE(sent.value(QStringLiteral("can_open")).isNull());
  EXPECT_EQ(sent.value(QStringLiteral("reference")).toString(), order.id);
  EXPECT_TRUE(body.value(QStringLiteral("station_code")).isNull());

  // These counts pin the built-in station table. An edit to the table has to change them too, and
  // the first and last codes checked below also fix the order within a wilaya.
  EXPECT_EQ(noestStations().size(), 78);
  EXPECT_EQ(noestStationsOfWilaya(16).size(), 7);
  EXPECT_EQ(noestStationsOfWilaya(19).size(), 4);
  EXPECT_EQ(noestStationsOfWilaya(1).first().code(), QStringLiteral("1A"));
  EXPECT_EQ(noestStationsOfWilaya(19).last().code(), QStringLiteral("19RE"));
  // These wilayas have no station at all. The lookup answers them with an empty list, so code that
  // takes first() of the result needs to check for that beforehand.
  for (const qint64 none : {50, 54, 56, 57}) EXPECT_TRUE(noestStationsOfWilaya(none).isEmpty()) << none;

  quelva::OrderItem item;
  // Fifteen letters, one more than the description keeps: the name is cut to its first 14
  // characters, A to N, and "..." is put after them. The variant and the offer follow in brackets,
  // then the quantity as x3.
  item.productName = QStringLiteral("ABCDEFGHIJKLMNO");
  item.variantPath = QStringLiteral("Red");
  item.offerName = QStringLiteral("Promo");
  item.quantity = quelva::Number(qint64(3));
  EXPECT_EQ(noestItemDescription(item), QStringLiteral("ABCDEFGHIJKLMN... (Red) (Promo) x3"));
  quelva::OrderItem plain;
  plain.productName = QStringLiteral("Caftan");
  plain.quantity = quelva::Number(qint64(1));
  // A variant or offer that is not set leaves no empty brackets behind, and a quantity of 1 is not
  // written, so the bare name remains.
  EXPECT_EQ(noestItemDescription(plain), QStringLiteral("Caftan"));
}

TEST_F(NoestSendPanelTest, TheFormMovesTheStationAndTheOpeningChoice) {
  // Home delivery in wilaya 16 is the starting point: the station menu is hidden, yet the request
  // already holds that wilaya's first station.
  ASSERT_TRUE(open(noestOrderOf(order, "16", quelva::ShippingType::home)));
  EXPECT_EQ(form().field(QStringLiteral("montant"))->text(), QStringLiteral("300.0"));
  // isVisibleTo asks whether the field would show if the form did, so the answer does not depend
  // on the window being mapped on the screen.
  EXPECT_FALSE(form().stationField()->isVisibleTo(&form()));
  EXPECT_EQ(session().request().stationCode, QStringLiteral("16A"));
  form().deliveryTypeField()->choose(2);
  EXPECT_TRUE(form().stationField()->isVisibleTo(&form()));
  EXPECT_EQ(session().request().stationCode, QStringLiteral("16A"));
  // Going back is not the same as the opening state. The panel opened for home delivery with 16A
  // in its request, but once the type is changed by hand to choice 1 the station code is emptied.
  form().deliveryTypeField()->choose(1);
  EXPECT_FALSE(session().request().stationCode);

  // The box steps through three values, not two: unset, then 0, then 1, then unset again. The
  // first press therefore records an explicit 0, and a merchant who never touches the box sends
  // null.
  QCheckBox* canOpen = form().canOpenRow()->box();
  EXPECT_FALSE(session().request().canOpen);
  pressOnScreen(canOpen);
  EXPECT_EQ(session().request().canOpen, 0);
  pressOnScreen(canOpen);
  EXPECT_EQ(session().request().canOpen, 1);
  pressOnScreen(canOpen);
  EXPECT_FALSE(session().request().canOpen);
}

TEST_F(NoestSendPanelTest, AWilayaWithoutStationsSendsNothingAndAFractionalWeightIsRefused) {
  ASSERT_TRUE(open(noestOrderOf(order, "16", quelva::ShippingType::home)));
  // Wilaya 50 has no station, so changing to it and then to choice 2 leaves the menu with a single
  // entry that stands for no station, and the request without a code.
  session().pickWilaya(50);
  form().deliveryTypeField()->choose(2);
  EXPECT_EQ(form().stationField()->combo()->count(), 1);
  EXPECT_FALSE(session().request().stationCode);
  save();
  // The refusal has to leave the panel open with the message under the station menu. Checking this
  // fatally also protects the form() call that follows, which would go through a null pointer if
  // the panel had closed.
  ASSERT_TRUE(panel);
  EXPECT_FALSE(form().stationField()->message().isEmpty());
  EXPECT_EQ(noestPosts(), 0);

  // Noest takes whole kilograms: 2.5 is refused with the field's message,
  // never sent rounded.
  form().deliveryTypeField()->choose(1);
  // The change of wilaya emptied the commune, which is required, so one is chosen here. Without it
  // the Save below would be held back by the commune and would prove nothing about the weight.
  form().communeField()->choose(1);
  form().field(QStringLiteral("poids"))->typeText(QStringLiteral("2.5"));
  // The expected text is taken from the validator itself in the current language instead of being
  // copied into the test, so a new wording does not break it. The optional must hold a message,
  // which confirms that the validator refuses 2.5.
  const std::optional<QString> wholeOnly =
      integerCheck()(QStringLiteral("2.5"), LocaleSettings::instance().currentTranslations());
  ASSERT_TRUE(wholeOnly);
  save();
  ASSERT_TRUE(panel);
  EXPECT_EQ(form().field(QStringLiteral("poids"))->message(), *wholeOnly);
  EXPECT_EQ(noestPosts(), 0);
  form().field(QStringLiteral("poids"))->typeText(QStringLiteral("3"));
  // The correction clears the message as it is typed, without waiting for another Save.
  EXPECT_TRUE(form().field(QStringLiteral("poids"))->message().isEmpty());
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  const QList<fake_platform::Request> sends = noestHost.requests("POST", QStringLiteral("/api/public/create/order"));
  ASSERT_EQ(sends.size(), 1);
  // The weight arrives as the number 3, and this is the only post in the log, so neither of the
  // two refused Saves reached the carrier.
  EXPECT_EQ(sends.first().json["poids"], 3);
  EXPECT_EQ(noestParcels(), 1u);
}

// A weight of 0, a negative one and one past the carrier's integers are
// refused under the field in the interface's language, never sent as 1 or
// cut; a whole weight from 1 up is sent as typed.
TEST_F(NoestSendPanelTest, AWeightOfZeroANegativeOneOrOnePastTheCarriersIntegersIsRefused) {
  for (const auto& [locale, belowOne, tooLarge] :
       {std::tuple{AppLocale::en, "The weight must be at least 1 kg", "The weight is too large"},
        std::tuple{AppLocale::fr, "Le poids doit être d'au moins 1 kg", "Le poids est trop élevé"},
        std::tuple{AppLocale::ar, "الوزن يجب أن يكون 1 كغ على الأقل", "الوزن كبير جدًا"}}) {
    SCOPED_TRACE(int(locale));
    // A new window is needed for each language, and the panel is opened again inside it. Arabic
    // uses the narrow 420 width, the other two the wide one.
    openWindow(locale, QSize(locale == AppLocale::ar ? 420 : 1400, 900));
    ASSERT_TRUE(open(noestOrderOf(order, "16", quelva::ShippingType::home)));
    form().communeField()->choose(1);
    // Two values on each side of the valid range. 2147483648 is one more than the largest 32-bit
    // signed integer, 2147483647. The twenty nines do not fit 64 bits either, so converting the
    // text overflows; that case must still be told as too large and not as some other kind of bad
    // input.
    for (const auto& [typed, refused] : {std::pair{"0", belowOne}, std::pair{"-3", belowOne},
                                         std::pair{"2147483648", tooLarge}, std::pair{"99999999999999999999", tooLarge}}) {
      SCOPED_TRACE(typed);
      form().field(QStringLiteral("poids"))->typeText(QString::fromLatin1(typed));
      // A fatal failure inside pressOnScreen would return only from that helper. The wrapper makes
      // it end this test as well.
      ASSERT_NO_FATAL_FAILURE(pressOnScreen(panel->saveButton()));
      // The wait ends when the panel closes or when its button is idle again. A weight accepted by
      // mistake thus fails on the panel check right after it and not as a timeout.
      ASSERT_TRUE(waitUntil([&] { return !panel || !panel->saveButton()->isBusy(); }));
      ASSERT_TRUE(panel);
      // The expected texts are UTF-8 literals with accents and Arabic letters, so the message is
      // converted to UTF-8 and the two are compared as byte strings.
      EXPECT_EQ(form().field(QStringLiteral("poids"))->message().toStdString(), std::string(refused));
      EXPECT_EQ(noestPosts(), 0);
    }
    grab(QStringLiteral("noest_weight_refused_%1").arg(locale == AppLocale::ar ? "420_ar" : locale == AppLocale::fr ? "1400_fr" : "1400_en"));
  }
  openWindow(AppLocale::en, QSize(1400, 900));
  ASSERT_TRUE(open(noestOrderOf(order, "16", quelva::ShippingType::home)));
  form().communeField()->choose(1);
  form().field(QStringLiteral("poids"))->typeText(QStringLiteral("12"));
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(panel->saveButton()));
  ASSERT_TRUE(waitUntil([&] { return !panel; }));
  const QList<fake_platform::Request> sends = noestHost.requests("POST", QStringLiteral("/api/public/create/order"));
  // One request in total, after twelve refused tries (three languages with four texts each): none
  // of those left a late or queued send behind.
  ASSERT_EQ(sends.size(), 1);
  EXPECT_EQ(sends.first().json["poids"], 12);
}

// The wilayas 01 to 09, which the request keeps as numbers, show as chosen.
TEST_F(NoestSendPanelTest, AWilayaBelowTenShowsAsChosen) {
  for (const char* state : {"06", "9", "16"}) {
    ASSERT_TRUE(open(noestOrderOf(order, state, quelva::ShippingType::home)));
    // The picker's entries are looked up by a two-digit code, while the order may carry either
    // form. "06" is read as 6 and padded back to "06", "9" becomes "09", and "16" stays as it is.
    // Both spellings of a small wilaya thus have to find the same kind of entry.
    const std::optional<PickerEntry> entry =
        wilayaPickerEntry(QStringLiteral("%1").arg(QString::fromLatin1(state).toInt(), 2, 10, QLatin1Char('0')));
    ASSERT_TRUE(entry) << state;
    EXPECT_TRUE(form().wilayaPicker()->shownText().contains(entry->label)) << state << " shows "
                                                                              << form().wilayaPicker()->shownText().toStdString();
    // Gives the next state a new window, so that a picker left over from this round cannot be the
    // one that is read.
    openWindow(AppLocale::en, QSize(1400, 900));
  }
}

// "City" is checked from the start: the commune a new wilaya empties says
// so at once, before any Save (the wilaya itself always holds one).
TEST_F(NoestSendPanelTest, TheCityMenuShowsItsRequiredMessageBeforeAnySave) {
  ASSERT_TRUE(open(noestOrderOf(order, "16", quelva::ShippingType::home)));
  EXPECT_TRUE(form().communeField()->message().isEmpty());
  form().wilayaPicker()->pick(18);  // wilaya 19
  // Picker entries count from 0, so entry 18 is wilaya 19. The check is fatal because the empty
  // commune below only means something if the wilaya really changed.
  ASSERT_EQ(session().request().wilayaId, 19);
  EXPECT_TRUE(session().request().commune.isEmpty());
  EXPECT_FALSE(form().communeField()->message().isEmpty());
  form().communeField()->choose(1);
  EXPECT_TRUE(form().communeField()->message().isEmpty());
  // The station menu still waits for Save.
  form().deliveryTypeField()->choose(2);
  EXPECT_TRUE(form().stationField()->message().isEmpty());
  EXPECT_EQ(noestPosts(), 0);
}

// The panel closes after every attempt; the parcel Noest created is kept
// all the same, and the next panel's Save records it without a second one.
TEST_F(NoestSendPanelTest, ARefusedRecordingIsRecordedByTheNextPanelWithoutASecondParcel) {
  ASSERT_TRUE(open(order));
  // The final 1 limits the failure to a single request. The first recording gets the 500, and the
  // one made by the second panel reaches the platform's normal handling.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  // Only the end of the snack bar is compared, since the text of the failure itself may come
  // before this advice.
  EXPECT_TRUE(snackText().endsWith(
      QStringLiteral("The parcel was created at Noest but the order was not updated. Send it to Noest again to record "
                     "it on the order; no second parcel is sent.")))
      << snackText().toStdString();
  EXPECT_FALSE(quelva::noestTrackingId(stored()));
  SnackBarQueue::instance().clear();

  // The order is read back from the platform, where it has no tracking number. What the new panel
  // knows about the parcel therefore comes from the kept reply and not from the order it is given.
  ASSERT_TRUE(open(stored()));
  EXPECT_TRUE(session().hasUnrecordedParcel());
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  EXPECT_EQ(noestParcels(), 1u);
  // Still one post after two Saves: the second went to the platform alone. The parcel count by
  // itself would not show a second request that the carrier had turned down.
  EXPECT_EQ(noestPosts(), 1);
  EXPECT_TRUE(quelva::noestTrackingId(stored()));
  EXPECT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Order sent to Noest successfully"); })) << snackText().toStdString();
}

// Every failure closes the panel with the snack bar of its kind.
TEST_F(NoestSendPanelTest, EveryFailureClosesThePanelWithTheSnackBarOfItsKind) {
  const QString createOrder = QStringLiteral("/api/public/create/order");
  // Opens a panel for one order, saves, and returns the snack bar's text. Each call below uses a
  // different order, because a failed attempt can leave a note on its order, such as a parcel to
  // record, that would change what the next Save does. It uses EXPECT throughout, since ASSERT
  // cannot be used in a function that returns a value.
  const auto attempt = [&](const char* id) {
    const quelva::Order shown =
        quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
    // Clears what the previous attempt showed, so that the wait for a text that is not empty
    // cannot be satisfied by the old one.
    SnackBarQueue::instance().clear();
    EXPECT_TRUE(open(shown));
    if (!panel) return QString();
    save();
    EXPECT_TRUE(waitUntil([&] { return !panel; })) << id;
    EXPECT_TRUE(waitUntil([&] { return !snackText().isEmpty(); })) << id;
    return snackText();
  };
  // The platform refuses the recording: "Error: " and its messages.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"),
                         Override::reply(422, QByteArray(R"({"errors": [{"message": "A", "rule": "required", "field": "f"},
                                                                       {"message": "B", "rule": "max", "field": "g"}]})"),
                                         1));
  // Noest answered normally here and created a parcel; only the platform's PUT was refused. The
  // platform's messages are joined by commas on the first line, and the line break shows that more
  // text follows them.
  const QString refused = attempt("ord_0120");
  EXPECT_TRUE(refused.startsWith(QStringLiteral("Error: A, B\n"))) << refused.toStdString();
  // Noest refuses with a readable body: all its messages, one a line.
  noestHost.overrideRoute("POST", createOrder,
                          Override::reply(422, QByteArray(R"({"message": "M", "errors": {"phone": ["P1", "P2"]}})"), 1));
  EXPECT_EQ(attempt("ord_0119"), QStringLiteral("M\nP1\nP2"));
  // A gateway's page is no refusal: the parcel may exist, and the merchant
  // reads so in the interface's words.
  noestHost.overrideRoute("POST", createOrder, Override::reply(502, QByteArray("<html>down</html>"), 1));
  const QString unreadable = attempt("ord_0118");
  // A 502 with a page that is not JSON does not tell whether the request got through to the
  // carrier, so the text has to be the one for an unknown outcome and not a refusal.
  EXPECT_EQ(unreadable, dispatchOutcomeUnknownText());
  // Noest's own refusal in a success reply.
  noestHost.overrideRoute("POST", createOrder,
                          Override::reply(200, QByteArray(R"({"success": false, "message": "refused"})"), 1));
  // The status is 200, so the success flag in the body decides. The reply's own "refused" is not
  // shown; the merchant reads the general text.
  EXPECT_EQ(attempt("ord_0117"), QStringLiteral("Unknown error"));
  // The one parcel belongs to the first attempt. The other three were answered by an override
  // before the host could create anything.
  EXPECT_EQ(noestParcels(), 1u);
}

// Makes pictures for both reading directions and widths, with a pickup order so that the station
// menu is part of the form. Apart from the panel opening, nothing is asserted here.
TEST_F(NoestSendPanelTest, ShowsInArabicAndEnglish) {
  for (const auto& [locale, size, name] :
       {std::tuple{AppLocale::ar, QSize(420, 900), "noest_send_420_ar"}, std::tuple{AppLocale::en, QSize(1400, 900), "noest_send_1400_en"}}) {
    openWindow(locale, size);
    ASSERT_TRUE(open(noestOrderOf(order, "16", quelva::ShippingType::pickup)));
    grab(QString::fromLatin1(name));
  }
}

// Borrows the two integrations from another store's record and leaves the rest of the fixture's
// store as it was. Requests therefore still carry the fixture store's id, as the OrderDZ send
// checks.
class QuickCarrierSendTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store.integrations.procolis = sahel.integrations.procolis;
    store.integrations.orderdz = sahel.integrations.orderdz;
  }
};

TEST_F(QuickCarrierSendTest, ProcolisTellsTheOutcomeInASnackBar) {
  quelva::Store without = store;
  // Works on a copy, because the same test needs the connected store again further down.
  without.integrations.procolis.reset();
  runTask(showSendToProcolisDialog(&screen->window, order, without, quelva::qv().client()));
  EXPECT_EQ(snackText(), QStringLiteral("Store is not connected to Procolis"));
  // The missing integration is found locally: the snack bar appears without a single request to
  // the platform.
  EXPECT_TRUE(server().requests().isEmpty());
  SnackBarQueue::instance().clear();

  ASSERT_TRUE(store.integrations.procolis);
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/procolis/send"),
                         Override::reply(422, QByteArray(R"({"message": "M", "errors": {"key": ["K1"], "token": ["T1", "T2"]}})"), 1));
  // Procolis has no panel to fill in; the call is a task that sends at once and is finished when
  // runTask returns. That is why the snack bar can be read directly, without a wait.
  runTask(showSendToProcolisDialog(&screen->window, order, store, quelva::qv().client()));
  // The general message comes first, then the errors field by field, one text a line, with both of
  // the token's messages kept.
  EXPECT_EQ(snackText(), QStringLiteral("M\nK1\nT1\nT2"));
  SnackBarQueue::instance().clear();
  runTask(showSendToProcolisDialog(&screen->window, order, store, quelva::qv().client()));
  EXPECT_EQ(snackText(), QStringLiteral("Order sent to Procolis successfully"));
  // Three calls but one parcel: the first stopped before sending and the second got the overridden
  // refusal.
  EXPECT_EQ(parcels("procolis"), 1);
}

TEST_F(QuickCarrierSendTest, OrderdzRefusesAnInactiveIntegrationAndASentOrder) {
  ASSERT_TRUE(store.integrations.orderdz);
  quelva::Store inactive = store;
  // Everything but the active flag stays valid, so the refusal can come from nothing else.
  inactive.integrations.orderdz->active = false;
  EXPECT_FALSE(showSendToOrderdzDialog(&screen->window, order, inactive, quelva::qv().client()));
  EXPECT_EQ(snackText(), QStringLiteral("OrderDZ integration is not configured or not active"));
  SnackBarQueue::instance().clear();
  quelva::Order sent = order;
  // The mark of an earlier send lives in the order's metadata, as a status under "orderdz". The
  // store passed along with it is the active one, so this second refusal depends on the mark
  // alone.
  quelva::Json mark = quelva::Json::object();
  mark.set(QStringLiteral("status"), QStringLiteral("sent"));
  sent.metadata.set(QStringLiteral("orderdz"), mark);
  EXPECT_FALSE(showSendToOrderdzDialog(&screen->window, sent, store, quelva::qv().client()));
  EXPECT_EQ(snackText(), QStringLiteral("This order has already been sent to OrderDZ"));
  EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(QuickCarrierSendTest, OrderdzShowsTheSummaryAndTakesAnySuccessStatus) {
  quelva::Order unnamed = order;
  // A missing name must be told in words in the summary, and a whole total of 1500 must get its
  // two decimals. The currency after the space is left unchecked.
  unnamed.customerName.reset();
  unnamed.total = quelva::Number(qint64(1500));
  panel = showSendToOrderdzDialog(&screen->window, unnamed, store, quelva::qv().client());
  ASSERT_TRUE(panel);
  auto* first = panel->formWidget()->findChild<QLabel*>(QStringLiteral("orderdzLine0"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text(), QStringLiteral("Customer: Not specified"));
  auto* total = panel->formWidget()->findChild<QLabel*>(QStringLiteral("orderdzTotal"));
  ASSERT_TRUE(total);
  EXPECT_TRUE(total->text().startsWith(QStringLiteral("Total: 1500.00 "))) << total->text().toStdString();
  grab(QStringLiteral("orderdz_send_1400_en"));

  // A 201 is a success like a 200: reporting it as a failure would invite a
  // second send of a delivered order.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/orderdz/send"),
                         Override::reply(201, QByteArray(R"({"success": true})"), 1));
  save();
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  // The panel's closing and the snack bar are waited for separately, so the test does not rely on
  // which of the two comes first.
  EXPECT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Order sent to OrderDZ successfully"); })) << snackText().toStdString();
  const QList<fake_platform::Request> sends = posts(QStringLiteral("orderdz/send"));
  ASSERT_EQ(sends.size(), 1);
  EXPECT_EQ(sends.first().json["orderId"], order.id.toStdString());
  EXPECT_EQ(sends.first().json["storeId"], "sto_atlas01");
  // Exactly two members, the order's id and the store's. The size check catches a customer field
  // or an amount slipping into the body.
  EXPECT_EQ(sends.first().json.size(), 2u);
}

TEST_F(QuickCarrierSendTest, OrderdzShowsInArabicOnANarrowWindow) {
  // The narrow right-to-left layout of the summary, kept as a picture; the one assertion is that
  // the panel opens.
  openWindow(AppLocale::ar, QSize(420, 900));
  panel = showSendToOrderdzDialog(&screen->window, order, store, quelva::qv().client());
  ASSERT_TRUE(panel);
  grab(QStringLiteral("orderdz_send_420_ar"));
}

}  // namespace
}  // namespace ravureda
