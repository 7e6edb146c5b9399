// The Ecotrack and ZR Express parcel edit dialogs over the platform test
// double: a request without a wilaya is refused until wilaya and commune
// are chosen, the result carries the rest of the request unchanged, the
// last attempt's refusal stays on its fields, and the ZR Express commune
// reads (one per wilaya choice, the newest winning, ids stored as numbers);
// a new wilaya keeps the address, the city code and the office until a
// commune is chosen, and a chosen commune gives only its own data. The
// edit frame and the form kit follow a change of language in place.

#include "quelva/integrations/ecotrack/ecotrack_order_create_request.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_edit_dialogs.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_default_parcel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_session.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"

#include "timing/test_clock.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

QString withoutIsolates(QString text) {
  return text.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}]")));
}

class CarrierEditDialogsTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    order.shippingState = QStringLiteral("16");
    order.shippingCity = QStringLiteral("5");
  }
  DispatchEditFrame frame(std::optional<LaravelValidationError> refusal = std::nullopt) {
    return DispatchEditFrame{QIcon(), QStringLiteral("Save"), QStringLiteral("Edit order"), std::move(refusal)};
  }
  DispatchSubmitButton* submit() const { return dialog->findChild<DispatchSubmitButton*>(); }
  void pressSave() {
    submit()->press();
    ASSERT_TRUE(waitUntil([&] { return !dialog || !submit()->isBusy(); }));
  }
  ZrexpressRequestSession& zrSession() const { return *dialog->findChild<ZrexpressRequestSession*>(); }
  bool zrLoaded() const { return !zrSession().isLoadingCities() && zrSession().citiesLoaded(); }

  QPointer<FormDialog> dialog;
};

TEST_F(CarrierEditDialogsTest, EcotrackWithoutAWilayaIsRefusedUntilBothPlacesAreChosen) {
  quelva::ParcelCreate parcel = runTask(buildDefaultParcelCreateRequest(order, store, quelva::qv().client()));
  parcel.address.stateCode = QStringLiteral("0");
  parcel.address.city = QString();
  parcel.ext.set(QStringLiteral("ecotrackCommuneLabel"), quelva::Json(QString()));
  parcel.note = QStringLiteral("Appeler avant");
  parcel.storeId = QString();
  std::optional<quelva::ParcelCreate> saved;
  const LaravelValidationError refusal(QStringLiteral("Data error"),
                                       {{QStringLiteral("telephone"), {QStringLiteral("The phone is invalid.")}},
                                        {QStringLiteral("reference"), {QStringLiteral("Taken.")}}});
  dialog = openEditEcotrackOrder(&screen->window, frame(refusal), parcel, order, store, quelva::qv().client(),
                                 [&](quelva::ParcelCreate chosen) { saved = chosen; });
  ASSERT_TRUE(dialog);
  auto* form = dialog->findChild<EcotrackSendForm*>();
  ASSERT_TRUE(form);
  // Only the customer, place and amount are offered.
  EXPECT_FALSE(form->stopDeskSwitch());
  EXPECT_FALSE(form->field(QStringLiteral("remarque")));
  EXPECT_EQ(form->field(QStringLiteral("montant"))->text(), realNumberText(quelva::ecotrackOrderFromParcelCreateRequest(parcel, store.name.trimmed()).montant));
  // The lists show their check at once; the refusal stays on its field and
  // lists a key no field has.
  EXPECT_EQ(form->wilayaPicker()->message(), QStringLiteral("This field cannot be empty."));
  EXPECT_EQ(form->communePicker()->message(), QStringLiteral("This field cannot be empty."));
  EXPECT_TRUE(form->communePicker()->entries().isEmpty() || !form->communePicker()->entries().first().enabled);
  EXPECT_EQ(form->field(QStringLiteral("telephone"))->message(), QStringLiteral("The phone is invalid."));
  EXPECT_EQ(withoutIsolates(cardLines(form)), QStringLiteral("• The phone is invalid.\n• Taken."));
  pressSave();
  EXPECT_FALSE(saved);
  ASSERT_TRUE(dialog);

  form->wilayaPicker()->pick(15);
  ASSERT_TRUE(waitUntil([&] { return form->communePicker()->entries().size() > 1; }));
  EXPECT_EQ(form->communePicker()->message(), QStringLiteral("This field cannot be empty."));
  pressSave();
  EXPECT_FALSE(saved);
  // Each commune is numbered within its wilaya, as the wilayas are.
  EXPECT_EQ(form->communePicker()->entries().at(0).badge, QStringLiteral("01"));
  EXPECT_EQ(form->communePicker()->entries().at(1).badge, QStringLiteral("02"));
  const QString commune = form->communePicker()->entries().at(1).value;
  form->communePicker()->pick(1);
  auto* badge = form->communePicker()->findChild<QLabel*>(QStringLiteral("dispatchPickerBadge"));
  ASSERT_TRUE(badge);
  EXPECT_TRUE(waitUntil([&] { return badge->isVisibleTo(form) && badge->text() == QStringLiteral("02"); }));
  form->field(QStringLiteral("telephone"))->typeText(QStringLiteral("0555123456"));
  // The refusal of the last attempt stays while the dialog is open.
  EXPECT_EQ(withoutIsolates(cardLines(form)), QStringLiteral("• The phone is invalid.\n• Taken."));
  test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("ecotrack_edit_1400_en"));
  pressSave();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(waitUntil([&] { return !dialog; }));
  EXPECT_EQ(saved->address.stateCode, QStringLiteral("16"));
  EXPECT_EQ(saved->address.city, commune);
  ASSERT_FALSE(saved->contact.phones.isEmpty());
  EXPECT_EQ(saved->contact.phones.first(), QStringLiteral("0555123456"));
  EXPECT_EQ(saved->note, parcel.note);
  EXPECT_EQ(saved->orderId, parcel.orderId);
  EXPECT_EQ(saved->storeId, store.id);
}

// The chosen wilaya is an isolated name, with no direction of its own: in
// Arabic it still sits at the right of its box, where the hint and the
// captions around it are.
TEST_F(CarrierEditDialogsTest, AChosenWilayaSitsAtTheRightInArabic) {
  openWindow(AppLocale::ar, QSize(1400, 900));
  const quelva::ParcelCreate parcel = runTask(buildDefaultParcelCreateRequest(order, store, quelva::qv().client()));
  dialog = openEditEcotrackOrder(&screen->window, frame(), parcel, order, store, quelva::qv().client(),
                                 [](const quelva::ParcelCreate&) {});
  ASSERT_TRUE(dialog);
  auto* form = dialog->findChild<EcotrackSendForm*>();
  ASSERT_TRUE(form);
  auto* text = form->wilayaPicker()->findChild<QLabel*>(QStringLiteral("dispatchPickerText"));
  auto* badge = form->wilayaPicker()->findChild<QLabel*>(QStringLiteral("dispatchPickerBadge"));
  ASSERT_TRUE(text && badge);
  // The order's wilaya, 16, is chosen; the box is far wider than its name.
  ASSERT_TRUE(waitUntil([&] {
    return text->isVisibleTo(form) && badge->isVisibleTo(form) && badge->text() == QStringLiteral("16") &&
           text->width() > 3 * text->fontMetrics().horizontalAdvance(text->text());
  }));
  const QImage drawn = text->grab().toImage();
  const QRgb ground = drawn.pixel(0, drawn.height() / 2);
  int firstInk = drawn.width();
  for (int x = 0; x < drawn.width() && firstInk == drawn.width(); ++x)
    for (int y = 0; y < drawn.height(); ++y)
      if (drawn.pixel(x, y) != ground) {
        firstInk = x;
        break;
      }
  EXPECT_GT(firstInk, drawn.width() / 2) << withoutIsolates(text->text()).toStdString();
}

TEST_F(CarrierEditDialogsTest, ZrexpressOpensAShortDescriptionAsStarsAndTakesTheCommuneOfItsCode) {
  quelva::ZrexpressParcelCreateRequest request =
      runTask(buildDefaultZrexpressRequest(order, store, quelva::qv().client()));
  request.description = QStringLiteral("x");
  request.cityCode = QStringLiteral("4");
  request.deliveryAddress.city = QStringLiteral("Elsewhere");
  server().clearRequests();
  std::optional<quelva::ZrexpressParcelCreateRequest> saved;
  dialog = openEditZrexpressOrder(&screen->window, frame(), request, order, store, quelva::qv().client(),
                                  [&](quelva::ZrexpressParcelCreateRequest chosen) { saved = chosen; });
  ASSERT_TRUE(dialog);
  auto* form = dialog->findChild<ZrexpressSendForm*>();
  EXPECT_FALSE(form->pickupSwitch());
  EXPECT_EQ(form->field(QStringLiteral("description"))->text(), QStringLiteral("**"));
  ASSERT_TRUE(waitUntil([&] { return zrLoaded(); }));
  const QString expected = QString::fromStdString(commune16(4)["name"].get<std::string>());
  EXPECT_EQ(form->cityPicker()->shownText().contains(expected), true);
  // Each commune shows its index in the platform's table, the chosen one too.
  for (const PickerEntry& entry : form->cityPicker()->entries())
    if (entry.value == expected) { EXPECT_EQ(entry.badge, QStringLiteral("4")); }
  auto* badge = form->cityPicker()->findChild<QLabel*>(QStringLiteral("dispatchPickerBadge"));
  ASSERT_TRUE(badge);
  EXPECT_TRUE(waitUntil([&] { return badge->isVisibleTo(form) && badge->text() == QStringLiteral("4"); }));
  DispatchTextField* description = form->field(QStringLiteral("description"));
  description->typeText(QString());
  EXPECT_EQ(description->message(), QStringLiteral("Value must have a length greater than or equal to 2."));
  description->typeText(QStringLiteral("Fragile"));
  pressSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->deliveryAddress.city, expected);
  EXPECT_EQ(saved->deliveryAddress.cityTerritoryId, QStringLiteral("zr-city-16-04"));
  EXPECT_EQ(saved->description, QStringLiteral("Fragile"));
  EXPECT_EQ(saved->externalId, request.externalId);
}

TEST_F(CarrierEditDialogsTest, ZrexpressCommuneReadsEndAndTheNewestWilayaWins) {
  quelva::ZrexpressParcelCreateRequest request =
      runTask(buildDefaultZrexpressRequest(order, store, quelva::qv().client()));
  // A lasting failure is read once, however often the form changes.
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::reply(500, QByteArray("{}")));
  server().clearRequests();
  dialog = openEditZrexpressOrder(&screen->window, frame(), request, order, store, quelva::qv().client(), {});
  ASSERT_TRUE(waitUntil([&] { return cityReads() == 1 && !zrSession().isLoadingCities(); }));
  auto* form = dialog->findChild<ZrexpressSendForm*>();
  form->field(QStringLiteral("customer.name"))->typeText(QStringLiteral("Nadia"));
  test_support::drainEvents();
  EXPECT_EQ(cityReads(), 1);
  EXPECT_FALSE(zrSession().citiesLoaded());

  // A slow read for the first wilaya lands after the second one's: the
  // second stays.
  server().clearOverrides();
  timing::TestClock clock;
  server().setClock(clock);
  server().overrideRoute("GET", QStringLiteral("/v1/cities"), Override::delayed(std::chrono::seconds(5), 1));
  form->wilayaPicker()->pick(4);
  ASSERT_TRUE(waitUntil([&] { return cityReads() == 2; }));
  form->wilayaPicker()->pick(15);
  ASSERT_TRUE(waitUntil([&] { return cityReads() == 3 && zrLoaded(); }));
  clock.advance(std::chrono::seconds(6));
  test_support::drainEvents(50);
  ASSERT_FALSE(zrSession().cities().isEmpty());
  EXPECT_EQ(zrSession().cities().first().stateCode, QStringLiteral("16"));
  EXPECT_EQ(zrSession().request().stateCode, QStringLiteral("16"));
  dialog->dismiss();
}

TEST_F(CarrierEditDialogsTest, ZrexpressANewWilayaKeepsThePlaceUntilACommuneIsChosen) {
  const quelva::ZrexpressParcelCreateRequest request =
      runTask(buildDefaultZrexpressRequest(order, store, quelva::qv().client()));
  std::optional<quelva::ZrexpressParcelCreateRequest> saved;
  dialog = openEditZrexpressOrder(&screen->window, frame(), request, order, store, quelva::qv().client(),
                                  [&](quelva::ZrexpressParcelCreateRequest chosen) { saved = chosen; });
  ASSERT_TRUE(dialog);
  auto* form = dialog->findChild<ZrexpressSendForm*>();
  ASSERT_TRUE(waitUntil([&] { return zrLoaded(); }));
  // The order's commune (index 4) has no office of its own: the wilaya's
  // is taken.
  const quelva::ZrexpressParcelCreateRequest loaded = zrSession().request();
  EXPECT_EQ(loaded.deliveryAddress.city, QStringLiteral("Bab Ezzouar"));
  EXPECT_EQ(loaded.deliveryAddress.cityTerritoryId, QStringLiteral("zr-city-16-04"));
  EXPECT_EQ(loaded.hubId, QStringLiteral("zr-hub-16"));
  EXPECT_EQ(loaded.cityCode, QStringLiteral("4"));

  form->wilayaPicker()->pick(14);
  const quelva::ZrexpressParcelCreateRequest moved = zrSession().request();
  EXPECT_EQ(moved.stateCode, QStringLiteral("15"));
  EXPECT_EQ(moved.deliveryAddress.city, loaded.deliveryAddress.city);
  EXPECT_EQ(moved.deliveryAddress.cityTerritoryId, loaded.deliveryAddress.cityTerritoryId);
  EXPECT_EQ(moved.deliveryAddress.districtTerritoryId, loaded.deliveryAddress.districtTerritoryId);
  EXPECT_EQ(moved.deliveryAddress.district, loaded.deliveryAddress.district);
  EXPECT_EQ(moved.hubId, loaded.hubId);
  EXPECT_EQ(moved.cityCode, loaded.cityCode);
  EXPECT_TRUE(zrSession().selectedCityName().isEmpty());
  // The new wilaya's commune of the same index, which has no ZR Express
  // data and whose wilaya has no office.
  ASSERT_TRUE(waitUntil([&] { return zrLoaded(); }));
  EXPECT_EQ(zrSession().request().deliveryAddress.city, QStringLiteral("Ain Zaouia"));
  EXPECT_FALSE(zrSession().request().deliveryAddress.cityTerritoryId);
  EXPECT_FALSE(zrSession().request().hubId);

  form->wilayaPicker()->pick(15);
  ASSERT_TRUE(waitUntil([&] { return zrLoaded(); }));
  const auto pickCommune = [&](const QString& name) {
    const QList<PickerEntry>& entries = form->cityPicker()->entries();
    for (qsizetype i = 0; i < entries.size(); ++i)
      if (entries.at(i).value == name) form->cityPicker()->pick(i);
  };
  // A commune whose office list is empty gets no office: the wilaya's is
  // looked up only by a read.
  pickCommune(QStringLiteral("Ain Taya"));
  EXPECT_EQ(zrSession().request().deliveryAddress.cityTerritoryId, QStringLiteral("zr-city-16-01"));
  EXPECT_FALSE(zrSession().request().hubId);
  EXPECT_EQ(zrSession().request().cityCode, QStringLiteral("1"));
  // A commune without ZR Express data clears the ids.
  pickCommune(QStringLiteral("Bachedjerah"));
  pressSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->stateCode, QStringLiteral("16"));
  EXPECT_EQ(saved->deliveryAddress.city, QStringLiteral("Bachedjerah"));
  EXPECT_FALSE(saved->deliveryAddress.cityTerritoryId);
  EXPECT_FALSE(saved->deliveryAddress.districtTerritoryId);
  EXPECT_FALSE(saved->hubId);
  EXPECT_EQ(saved->cityCode, QStringLiteral("6"));
}


const Translations& nowShown() { return LocaleSettings::instance().currentTranslations(); }
const auto& ecotrackTexts() { return nowShown().app().orders().dialogs().ecotrack(); }

// The frame and every part of the kit word themselves again on a switch from
// French to Arabic, the title with its order id included, and so does the
// message of a check that failed on Save; what was typed, chosen and ticked
// stays, in the same widgets (the form is not built again).
TEST_F(CarrierEditDialogsTest, AnEditFormFollowsALanguageSwitchAndKeepsWhatWasTyped) {
  switchCarrierPanelLanguage(AppLocale::fr);
  QPointer<QWidget> body;
  DispatchTextField* name = nullptr;
  DispatchTextField* phone = nullptr;
  DispatchPicker* picker = nullptr;
  DispatchChoiceField* choice = nullptr;
  DispatchSwitchRow* row = nullptr;
  const DispatchEditFrame edit{
      QIcon(), FormText([] { return nowShown().g().save(); }),
      FormText([] { return nowShown().ordersView().dialogs().ecotrack().editOrder(QStringLiteral("ord_0120")); }),
      std::nullopt};
  dialog = openDispatchEditDialog(
      &screen->window, edit,
      [&](FormKey& key) -> QWidget* {
        body = new QWidget;
        auto* form = new DispatchForm(key, body);
        auto* inner = new QWidget;
        auto* fields = new QVBoxLayout(inner);
        name = new DispatchTextField(*form, {.label = [] { return ecotrackTexts().customerName(); },
                                             .hint = [] { return ecotrackTexts().customerAddress(); },
                                             .serverKey = QStringLiteral("name")});
        phone = new DispatchTextField(*form, {.label = [] { return ecotrackTexts().customerPhone(); },
                                              .serverKey = QStringLiteral("phone"),
                                              .checks = {requiredCheck()},
                                              .timing = CheckTiming::onSave});
        picker = new DispatchPicker(
            *form, [] { return ecotrackTexts().city(); }, [] { return ecotrackTexts().selectCity(); },
            QStringLiteral("commune"));
        choice = new DispatchChoiceField(
            *form, [] { return ecotrackTexts().state(); },
            [] { return nowShown().ordersView().dialogs().stateLabel(); }, QStringLiteral("wilaya"),
            [] { return false; });
        choice->setChoices(
            {{QStringLiteral("16"), QStringLiteral("Alger")}, {QStringLiteral("31"), QStringLiteral("Oran")}},
            std::nullopt);
        row = new DispatchSwitchRow([] { return ecotrackTexts().pickupOffice(); },
                                    [] { return ecotrackTexts().specifyOrderDeliveredOffice(); }, false);
        for (QWidget* part : std::initializer_list<QWidget*>{name, phone, picker, choice, row}) fields->addWidget(part);
        auto* column = new QVBoxLayout(body);
        column->addWidget(dispatchSectionCard(
            [] { return nowShown().ordersView().dialogs().ecomanager().customerInformation(); }, inner));
        return body;
      },
      {});
  ASSERT_TRUE(dialog && body);
  ASSERT_NO_FATAL_FAILURE(common_views_test::waitUntilPressable(name->input()));
  QTest::keyClicks(name->input(), QStringLiteral("Nadia Benali"));
  choice->combo()->setFocus();
  QTest::keyClick(choice->combo(), Qt::Key_Down);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(row->box()));
  // Save refuses the empty phone with its check's message.
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(submit()));
  const QString frenchMessage = phone->message();
  ASSERT_FALSE(frenchMessage.isEmpty());

  switchCarrierPanelLanguage(AppLocale::ar);
  const auto shows = [&](const QString& text) { return panelShowsLabel(dialog, text); };
  EXPECT_EQ(dialog->findChildren<DispatchTextField*>().size(), 2);
  EXPECT_TRUE(shows(nowShown().ordersView().dialogs().ecotrack().editOrder(QStringLiteral("ord_0120"))));
  for (const QString& caption :
       {ecotrackTexts().customerName(), ecotrackTexts().customerPhone(), ecotrackTexts().city(),
        ecotrackTexts().state(), ecotrackTexts().pickupOffice(), ecotrackTexts().specifyOrderDeliveredOffice(),
        nowShown().ordersView().dialogs().ecomanager().customerInformation()})
    EXPECT_TRUE(shows(caption)) << caption.toStdString();
  EXPECT_EQ(qobject_cast<QLineEdit*>(name->input())->placeholderText(), ecotrackTexts().customerAddress());
  EXPECT_EQ(picker->shownText(), ecotrackTexts().selectCity());
  EXPECT_EQ(choice->combo()->itemText(0), nowShown().ordersView().dialogs().stateLabel());
  EXPECT_EQ(submit()->text(), nowShown().g().save());
  EXPECT_EQ(phone->message(), runFieldChecks({requiredCheck()}, QString()));
  EXPECT_NE(phone->message(), frenchMessage);
  // What the merchant gave stays.
  EXPECT_EQ(name->text(), QStringLiteral("Nadia Benali"));
  EXPECT_EQ(choice->combo()->currentData().toString(), QStringLiteral("16"));
  EXPECT_TRUE(row->box()->isChecked());
  switchCarrierPanelLanguage(AppLocale::en);
}

}  // namespace
}  // namespace ravureda
