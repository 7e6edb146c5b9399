// The order protection, custom fields, OrderDZ and import-tools cards on the
// integrations page against the test double: what each card offers by the
// store's state, the custom fields and OrderDZ forms and the records they
// save, and the disconnects, which build on the store as the platform holds
// it and say so when the platform refuses.

#include "quelva_ravureda/src/integrations/widgets/data_integration_cards.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/dialogs/custom_fields_dialog_content.h"
#include "quelva_ravureda/src/integrations/dialogs/orderdz_dialog_content.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/integrations/integration_hub_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;
using integrations_testing::kSahel;
using test_support::waitUntil;

class DataCardsTest : public integrations_testing::IntegrationHubTest {
 protected:
  Json lastPutOf(const QString& store) {
    const auto sent = server().requests("PUT", QStringLiteral("/v1/stores/") + store);
    if (sent.isEmpty()) return {};
    return Json::parse(sent.last().body.toStdString());
  }
  // Waits until the holder's store `id` satisfies `ready`: the saved store
  // reaches the holder a turn after the panel closes.
  template <typename Ready>
  bool holderShows(Ready ready) {
    return waitUntil([&] { return holder->state().store && ready(*holder->state().store); });
  }
  void submitFieldDialog(const QString& name) {
    auto* dialog = shown<FormDialog>(name);
    ASSERT_TRUE(dialog);
    dialog->shell().submit();
  }
};

// Without any of the three records: a connect button each, no foot row in
// their panels. Connected: OrderDZ trades its button for the settings and
// disconnect buttons; the other two keep an action button. A record that is
// switched off still counts as connected.
TEST_F(DataCardsTest, CardsOfferTheirActionsByTheStoresState) {
  openStore(kAtlas, [](Json& store) {
    store["integrations"].erase("security");
    store["integrations"].erase("customFields");
    store["integrations"].erase("orderdz");
  });
  showPage();
  ASSERT_TRUE(waitFor(QStringLiteral("securityCardConnect")));
  EXPECT_EQ(shown(QStringLiteral("securityCardConnect"))->text(), QStringLiteral("Setup security"));
  EXPECT_EQ(shown(QStringLiteral("customFieldsCardConnect"))->text(), QStringLiteral("Add"));
  EXPECT_EQ(shown(QStringLiteral("orderdzCardConnect"))->text(), QStringLiteral("Connect"));
  EXPECT_TRUE(shown(QStringLiteral("importToolsCardConnect")));

  quelva::Store store = *holder->state().store;
  store.integrations.security = quelva::SecurityIntegration{};
  store.integrations.security->active = false;
  store.integrations.customFields = quelva::CustomFieldsIntegration{};
  store.integrations.orderdz = quelva::OrderdzDeliveryIntegration{};
  holder->add(stores_event::Set{store});
  ASSERT_TRUE(waitFor(QStringLiteral("orderdzCardDisconnect")));
  EXPECT_FALSE(shown(QStringLiteral("orderdzCardConnect")));
  EXPECT_TRUE(shown(QStringLiteral("orderdzCardSettings")));
  EXPECT_EQ(shown(QStringLiteral("securityCardConnect"))->text(), QStringLiteral("Setup security"));
  EXPECT_EQ(shown(QStringLiteral("customFieldsCardConnect"))->text(), QStringLiteral("Manage"));
  EXPECT_FALSE(shown(QStringLiteral("securityCardDisconnect")));
  auto* logo = shown<QWidget>(QStringLiteral("securityCardLogo"));
  ASSERT_TRUE(logo);
  EXPECT_FALSE(logo->property("on").toBool());

  showIntegrationPatternPanel(waitFor<QWidget>(QStringLiteral("securityCard")), *holder, *holder->state().store,
                              securityCardPattern({}));
  EXPECT_TRUE(waitFor(QStringLiteral("securityCardFootDisconnect")));
  EXPECT_TRUE(shown<QWidget>(QStringLiteral("securityCardTile")));
}

// A first save of the custom fields sends the empty list, on, with empty
// metadata; the card then offers "Manage".
TEST_F(DataCardsTest, FirstCustomFieldsSaveSendsAnEmptyListSwitchedOn) {
  openStore(kAtlas, [](Json& store) { store["integrations"].erase("customFields"); });
  showPage();
  auto* content = openForm<CustomFieldsDialogContent>(QStringLiteral("customFieldsCardConnect"),
                                                      QStringLiteral("customFieldsDialogContent"));
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->activeSwitch()->isChecked());
  EXPECT_TRUE(shown<QLabel>(QStringLiteral("customFieldsEmpty")));
  submit();
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  EXPECT_EQ(lastPutBody()["integrations"]["customFields"],
            (Json{{"fields", Json::array()}, {"active", true}, {"metadata", Json::object()}}));
  ASSERT_TRUE(holderShows([](const quelva::Store& s) { return s.integrations.customFields.has_value(); }));
  EXPECT_TRUE(waitUntil([&] {
    QPushButton* manage = shown(QStringLiteral("customFieldsCardConnect"));
    return manage && manage->text() == QStringLiteral("Manage");
  }));
}

// The sample's three fields: the second deleted and a new one added takes
// the order 2 of the list's size; a 33-character name is refused and 32
// pass; editing the field with a default value keeps it while its emptied
// placeholder goes as null.
TEST_F(DataCardsTest, CustomFieldsEditsReachTheSavedListInOrder) {
  openStore(kAtlas);
  showPage();
  auto* content = openForm<CustomFieldsDialogContent>(QStringLiteral("customFieldsCardConnect"),
                                                      QStringLiteral("customFieldsDialogContent"));
  ASSERT_TRUE(content);
  ASSERT_EQ(content->list()->rowCount(), 3);
  EXPECT_EQ(content->list()->rowAt(1).subtitle, QStringLiteral("Phone"));
  EXPECT_EQ(content->list()->rowAt(2).subtitle, QStringLiteral("Image • Multiple"));
  content->removeField(1);

  content->showFieldDialog();
  auto* name = waitFor<FormTextField>(QStringLiteral("customFieldName"));
  ASSERT_TRUE(name);
  name->edit()->setText(QString(33, u'n'));
  submitFieldDialog(QStringLiteral("customFieldAddDialog"));
  test_support::drainEvents();
  EXPECT_EQ(name->message(), QStringLiteral("Value must have a length less than or equal to 32."));
  name->edit()->setText(QString(32, u'n'));
  shown<QComboBox>(QStringLiteral("customFieldType"))->setCurrentIndex(2);
  common_views_test::pressOnScreen(shown<ToggleSwitch>(QStringLiteral("customFieldRequired")));
  submitFieldDialog(QStringLiteral("customFieldAddDialog"));
  ASSERT_TRUE(waitUntil([&] { return content->fields().size() == 3; }));
  EXPECT_EQ(content->list()->rowAt(2).subtitle, QStringLiteral("E-mail • Required"));
  EXPECT_EQ(content->fields().last().order, 2);
  EXPECT_EQ(content->fields().last().type, quelva::CustomFieldType::email);

  content->showFieldDialog(1);
  auto* placeholder = waitFor<FormTextField>(QStringLiteral("customFieldPlaceholder"));
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(shown<FormTextField>(QStringLiteral("customFieldMax"))->text(), QStringLiteral("3"));
  shown<FormTextField>(QStringLiteral("customFieldMax"))->edit()->clear();
  submitFieldDialog(QStringLiteral("customFieldEditDialog"));
  ASSERT_TRUE(waitUntil([&] { return !shown<FormDialog>(QStringLiteral("customFieldEditDialog")); }));
  EXPECT_TRUE(shown<FormPanel>(QStringLiteral("formPanel")));

  submit();
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  const Json fields = lastPutBody()["integrations"]["customFields"]["fields"];
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0]["id"], "cf_note");
  EXPECT_EQ(fields[1]["id"], "cf_photos");
  EXPECT_EQ(fields[1]["order"], 2);
  EXPECT_TRUE(fields[1]["maxCount"].is_null());
  EXPECT_EQ(fields[1]["defaultValue"], Json::array({"https://cdn.example/sample.png"}));
  EXPECT_EQ(fields[2]["label"], std::string(32, 'n'));
  EXPECT_EQ(fields[2]["order"], 2);
  EXPECT_EQ(fields[2]["type"], "email");
  EXPECT_TRUE(fields[2]["placeholder"].is_null());
  EXPECT_TRUE(fields[2]["defaultValue"].is_null());
}

// A change of language under the custom fields form and its open field
// dialog rewords the list and the dialog's captions and type names where
// they stand, and keeps the name as typed and the type chosen.
TEST_F(DataCardsTest, CustomFieldsFollowALanguageSwitchKeepingTheTypedNameAndTheChosenType) {
  switchApplicationLanguage(AppLocale::fr);
  openStore(kAtlas);
  showPage();
  auto* content = openForm<CustomFieldsDialogContent>(QStringLiteral("customFieldsCardConnect"),
                                                      QStringLiteral("customFieldsDialogContent"));
  ASSERT_TRUE(content);
  QPushButton* add = waitFor(QStringLiteral("customFieldsAdd"));
  ASSERT_TRUE(add);
  common_views_test::pressOnScreen(add);
  auto* name = waitFor<FormTextField>(QStringLiteral("customFieldName"));
  ASSERT_TRUE(name);
  name->edit()->setFocus();
  QTest::keyClicks(name->edit(), QStringLiteral("Taille"));
  auto* type = shown<QComboBox>(QStringLiteral("customFieldType"));
  ASSERT_TRUE(type);
  type->setCurrentIndex(type->findData(static_cast<int>(quelva::CustomFieldType::email)));
  const QString frenchEmail = type->currentText();

  switchApplicationLanguage(AppLocale::ar);
  const auto& texts = LocaleSettings::instance().currentTranslations().app().integrations().customFields();
  EXPECT_EQ(name->label(), texts.fieldDialog().name());
  EXPECT_EQ(name->text(), QStringLiteral("Taille"));
  EXPECT_EQ(type->currentData().toInt(), static_cast<int>(quelva::CustomFieldType::email));
  EXPECT_EQ(type->currentText(), texts.types().email());
  EXPECT_NE(type->currentText(), frenchEmail);
  EXPECT_EQ(content->list()->rowAt(1).subtitle, texts.types().phone());
  EXPECT_EQ(add->text(), texts.content().addField());
}

// A stored record without an address: the default endpoint in the field and
// the stored token; the address is checked as typed, the token sent trimmed.
TEST_F(DataCardsTest, OrderdzFormStartsFromTheDefaultEndpointAndSendsTheTokenTrimmed) {
  openStore(kSahel);
  showPage();
  auto* content =
      openForm<OrderdzDialogContent>(QStringLiteral("orderdzCardSettings"), QStringLiteral("orderdzDialogContent"));
  ASSERT_TRUE(content);
  EXPECT_EQ(content->urlField()->text(), orderdzDefaultEndpoint());
  EXPECT_TRUE(orderdzDefaultEndpoint().endsWith(QStringLiteral("/api/v1/quelva/order")));
  EXPECT_EQ(content->tokenField()->text(), QStringLiteral("sample-orderdz-token"));
  EXPECT_FALSE(content->autoSendSwitch()->isChecked());

  content->urlField()->edit()->setText(QStringLiteral(" http://a.dz"));
  content->tokenField()->edit()->setText(QStringLiteral("  t  "));
  submit();
  test_support::drainEvents();
  EXPECT_EQ(content->urlField()->message(), QStringLiteral("This field requires a valid URL address."));
  EXPECT_TRUE(lastPutOf(kSahel).is_null());

  content->urlField()->edit()->setText(QStringLiteral("localhost:8080/orders"));
  submit();
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  EXPECT_EQ(lastPutOf(kSahel)["integrations"]["orderdz"],
            (Json{{"url", "localhost:8080/orders"},
                  {"token", "t"},
                  {"active", true},
                  {"autoSend", false},
                  {"metadata", Json::object()}}));
}

// Without a record: the default endpoint, no token, both switches on.
TEST_F(DataCardsTest, OrderdzFormWithoutRecordStartsWithBothSwitchesOn) {
  openStore(kAtlas, [](Json& store) { store["integrations"].erase("orderdz"); });
  showPage();
  auto* content =
      openForm<OrderdzDialogContent>(QStringLiteral("orderdzCardConnect"), QStringLiteral("orderdzDialogContent"));
  ASSERT_TRUE(content);
  EXPECT_EQ(content->urlField()->text(), orderdzDefaultEndpoint());
  EXPECT_TRUE(content->tokenField()->text().isEmpty());
  EXPECT_TRUE(content->activeSwitch()->isChecked());
  EXPECT_TRUE(content->autoSendSwitch()->isChecked());
}

// The OrderDZ disconnect builds on the store as the platform holds it: a
// security record that another client set meanwhile stays.
TEST_F(DataCardsTest, OrderdzDisconnectKeepsASecurityRecordSetElsewhere) {
  openStore(kSahel);
  showPage();
  Json elsewhere = stored(kSahel);
  elsewhere["integrations"]["security"] = {{"key", "sto_sahel02"}, {"active", true}, {"metadata", Json::object()}};
  server().putRecord(fake_platform::FakePlatform::kStores, elsewhere);
  QPushButton* disconnect = waitFor(QStringLiteral("orderdzCardDisconnect"));
  ASSERT_TRUE(disconnect);
  common_views_test::pressOnScreen(disconnect);
  confirm();
  ASSERT_TRUE(waitFor(QStringLiteral("orderdzCardConnect")));
  const Json sent = lastPutOf(kSahel)["integrations"];
  EXPECT_FALSE(sent.contains("orderdz"));
  ASSERT_TRUE(sent.contains("security"));
  EXPECT_EQ(sent["security"]["key"], "sto_sahel02");
}

// A refused disconnect says so and leaves the card connected.
TEST_F(DataCardsTest, RefusedDisconnectIsShownAndTheCardStaysConnected) {
  openStore(kAtlas);
  showPage();
  QWidget* host = waitFor<QWidget>(QStringLiteral("customFieldsCard"));
  ASSERT_TRUE(host);
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:id"),
                         fake_platform::Override::reply(500, Json{{"message", "Storage is down"}}, 1));
  showIntegrationPatternPanel(host, *holder, *holder->state().store, customFieldsCardPattern(*holder));
  QPushButton* disconnect = waitFor(QStringLiteral("customFieldsCardFootDisconnect"));
  ASSERT_TRUE(disconnect);
  common_views_test::pressOnScreen(disconnect);
  confirm();
  ASSERT_TRUE(waitUntil([] {
    return common_views_test::shownSnackText().contains(QStringLiteral("Server error. Please try again later."));
  }));
  EXPECT_TRUE(holder->state().store->integrations.customFields);
  EXPECT_EQ(shown(QStringLiteral("customFieldsCardConnect"))->text(), QStringLiteral("Manage"));
}

// The import tools lead to the store's import hub, from the card's button
// and from the panel's action, which closes the panel first; the panel
// shows the verified mark, never the "Active" badge.
TEST_F(DataCardsTest, ImportToolsLeadToTheImportHub) {
  openStore(kAtlas);
  QStringList went;
  QWidget* card = importToolsCard(kAtlas, [&](const QString& location) { went.append(location); });
  window.layout()->addWidget(card);
  window.show();
  common_views_test::pressOnScreen(waitFor(QStringLiteral("importToolsCardConnect")));
  EXPECT_EQ(went, QStringList{QStringLiteral("/stores/sto_atlas01/tools/import")});
  QTest::mouseClick(card->findChild<IntegrationCard*>(), Qt::LeftButton, {}, QPoint(4, 4));
  QPushButton* chip = waitFor(QStringLiteral("panelActionChip"));
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->text(), QStringLiteral("Import"));
  // Never "Active": the verified mark stands in its place.
  EXPECT_FALSE(shown<QWidget>(QStringLiteral("panelActiveBadge")));
  EXPECT_TRUE(shown<QWidget>(QStringLiteral("importToolsPanelMark")));
  common_views_test::pressOnScreen(chip);
  ASSERT_TRUE(waitUntil([&] { return went.size() == 2; }));
  EXPECT_EQ(went.last(), QStringLiteral("/stores/sto_atlas01/tools/import"));
  EXPECT_TRUE(waitUntil([&] { return !shown(QStringLiteral("panelActionChip")); }));
}

}  // namespace
}  // namespace ravureda
