// Every save path of the program that writes a stored record, or an entry of
// one, driven as the merchant does against records that hold what this
// program does not model: members of their own at the top of each record and
// of each entry, inside nested records, list elements and union
// alternatives, and entries this program does not know. Another client wrote
// them. Each path saves once unchanged and, where its row names an edit, once
// with one field edited; the platform must then hold the record as before,
// but for the edited member and the members a path writes anew on purpose,
// which each row names with its reason. A path that makes a new record from
// one read (a copy) is held to the same: what it sends, as the double's
// request log has it, is the record read but for what a copy changes.

#include "quelva/actions/actions.h"
#include "quelva/core/quelva.h"
#include "quelva/product_landing_pages/landing_page_defaults.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheet_file_and_tab_selector.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_columns_editor.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_integration_settings_page.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_controller.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_view.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_bloc.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_screen.h"
#include "quelva_ravureda/src/products/copy/copy_product_bloc.h"
#include "quelva_ravureda/src/store_settings/categories_settings_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/branches_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/categories_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/colors_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/contacts_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/custom_labels_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/custom_statuses_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/languages_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/location_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/regional_codes_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/store_settings/sections/subdomain_settings_view.h"
#include "quelva_ravureda/src/store_settings/settings_index_view.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/stores/views/copy_product_dialog.h"
#include "quelva_ravureda/src/stores/views/dialogs/google_sheets_integration_data_edit_dialog.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_dialogs.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_integrations_panel.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_lists.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/integrations/integration_hub_fixture.h"
#include "tests/quelva_ravureda/template/template_documents.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/window_click.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;
using test_support::waitUntil;

const QString kProduct = QStringLiteral("prd_001");
const QString kSahel = QStringLiteral("sto_sahel02");
const QString kLandingPages = QStringLiteral("product_landing_pages");
const QString kCategory = QStringLiteral("cat_robes");

// The store's integrations as another client left them. Every entry holds
// each key its record declares, so that what a save writes differs from it
// only where a path means it to; the keys this program does not model are
// marked "web…" (the web back office wrote them).
Json integrationsWithUnknownMembers() {
  return Json::parse(R"({
    "metadata": {"webNote": "kept"},
    "metaPixel": {
      "id": "default",
      "pixels": [{"name": "Main", "id": "120330", "key": "meta-key-1", "webSharedBy": "agency"}],
      "objective": "purchase", "draftObjective": "lead", "active": true, "metadata": {"webSource": "wizard"},
      "oauth2": {"accessToken": "fb-token", "tokenType": "bearer", "expiresIn": 5184000,
                 "expiresAt": "2027-02-01T00:00:00.000Z", "scopes": ["ads_management"], "webUserId": "fb-9"},
      "mode": "both", "webCapiVersion": "v19"},
    "tiktokPixel": {
      "id": "default",
      "pixels": [{"name": "Shop", "id": "CQ1", "accessToken": "tt-token-1", "webRegion": "mena"}],
      "objective": "placeAnOrder", "draftObjective": "purchase", "active": true, "metadata": {"webSource": "wizard"},
      "mode": "server", "webEventsApi": 2},
    "googleAnalytics": {"id": "G-ATLAS12345", "active": true, "metadata": {"webStream": "store"},
                        "webConsentMode": "basic"},
    "googleTags": {"key": "GTM-ATLAS", "active": true, "metadata": {}, "webContainerVersion": 12},
    "ai": {"active": true, "apiKey": "ai-key-1", "planningModel": "plan-model", "textModel": "text-model",
           "imageModel": "image-model", "metadata": {"webQuota": 5}, "webBudget": {"monthly": 10}},
    "yalidine": {"id": "123456789012", "token": "yal-token", "agent": "guepex", "active": true, "autoSend": true,
                 "forceFreeShipping": false,
                 "metadata": {"state": "16", "webhook_secret": "yal-secret", "webZone": "centre"},
                 "webParcelPrefix": "ATL"},
    "ecotrack": {"baseUrl": "https://atlas.ecotrack.dz", "token": "ecotrack-token-0123456789", "active": true,
                 "metadata": {"autoSync": true, "parcelStock": false}, "webWarehouse": "alger"},
    "ecomanager": {"baseUrl": "https://atlas.ecomanager.dz", "token": "eco-token", "active": true, "autoSend": false,
                   "metadata": {"webPipeline": 2}, "webShopCode": "A1"},
    "procolis": {"key": "pro-key", "token": "pro-token", "active": true, "metadata": {"webLegacy": 1},
                 "webAccount": "main"},
    "noest": {"guid": "6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f", "token": "noest-token", "active": false,
              "metadata": {"webLegacy": 1}, "webStation": "16A"},
    "orderdz": {"url": "https://orderdz.com/api/v1/atlas", "token": "odz-token", "active": true, "autoSend": true,
                "metadata": {"webLegacy": 1}, "webTeam": "t-7"},
    "zimou": {"id": "acc-7", "apiKey": "zimou-key", "active": true, "silentMode": true, "autoSend": true,
              "metadata": {"webLegacy": 1}, "webPartner": "Z9"},
    "zrexpress": {"id": "zr-1", "apiKey": "zr-api-key-0123456789", "tenantId": "3f2a9c1e-8b7d-4e6f-a5b4-c3d2e1f0a9b8",
                  "webhookSecret": "zr-secret", "active": true, "silentMode": false, "autoSend": true,
                  "metadata": {"webHub": "oran"}, "webRegion": "west"},
    "maystroDelivery": {"token": "may-token", "baseUrl": "https://b.maystro-delivery.com",
                        "webhookSecret": "may-secret", "active": true, "autoSend": false,
                        "metadata": {"webLegacy": 1}, "webStoreCode": "M1"},
    "googleSheet": {
      "id": "sheet_orders", "name": "Sheet1", "active": true,
      "oauth2": {"access_token": "sample-google-access-token", "refresh_token": "sample-google-refresh-token",
                 "token_type": "Bearer", "expiry_date": 1798761600000},
      "columns": [{"field": "total", "name": "Total", "enabled": true, "defaultValue": 0, "webWidth": 120},
                  {"field": "status", "name": "Status", "enabled": true, "defaultValue": null, "webFormat": "text"}],
      "metadata": {}, "webLastSyncAt": "2026-12-01T10:00:00.000Z"},
    "webhooks": {
      "webhooks": [{"id": "5d0f6c1e-8a4b-4d2e-9f1a-1b2c3d4e5f60", "name": "Orders to the warehouse",
                    "url": "https://hooks.atlas-shop.dz/orders", "events": ["orderCreated", "orderUpdated"],
                    "secret": "atlas-warehouse-secret", "active": true, "headers": {"X-Shop": "atlas"},
                    "metadata": {"webOwner": "ops"}, "webRetries": 3}],
      "active": true, "metadata": {}, "webDeliveryLog": true},
    "security": {
      "key": "sto_atlas01", "active": true, "ordersRateLimit": 20, "ordersRateLimitDuration": 3600,
      "hideProducts": false,
      "orders": {"frontend": {"active": true, "webCaptcha": "turnstile"},
                 "backend": {"active": true, "phoneTtl": 259200, "ipTtl": 7200, "blockDirectOrders": false,
                             "adsOnlyMode": true, "webGeoFence": "dz"},
                 "webBotScore": 0.5},
      "metadata": {}, "webRuleSet": "strict"},
    "customFields": {
      "fields": [{"id": "cf_note", "label": "Delivery note", "type": "text", "required": false, "multiple": false,
                  "minCount": null, "maxCount": null, "placeholder": "Gate code", "helpText": null,
                  "regexPattern": null, "defaultValue": null, "order": 0, "active": true, "metadata": {},
                  "webVisibleOn": "checkout"}],
      "active": true, "metadata": {"webLegacy": 1}, "webLayout": "stacked"},
    "payment": {
      "active": true,
      "methods": [{"id": "chargily", "name": "Chargily Pay", "active": true, "apiKey": "sk_live_atlas",
                   "clientId": null, "clientSecret": null, "metadata": {}, "webFee": 2}],
      "defaultMethod": "chargily", "metadata": {"webLegacy": 1}, "webCurrency": "DZD"},
    "dispatcher": {"active": true, "strategy": {"type": "random", "webSeed": 7}, "metadata": {"webLegacy": 1},
                   "webSince": "2026-11-01"},
    "sms": {"gateway": "sms-gw"},
    "telegram": {},
    "speedCarrier": {"apiKey": "sc-key", "active": true, "zones": [{"code": "16", "price": 400}]}
  })");
}

// The product as another client left it, with the same marks, at each level:
// its top, its variant and both levels of options, an offer, an add-on, the
// top of its integrations data, each entry of it and the records inside.
void addProductUnknownMembers(Json& product) {
  product["webSeoScore"] = 71;
  product["seoScore"] = 64;
  product["translations"] = Json::parse(R"({"ar": {"name": "قفطان مطرز"}, "fr": {"name": "Caftan brodé"}})");
  product["variant"]["webExtraLevel"] = {{"name", "Tissu"}};
  product["variant"]["options"][0]["webPhotoUrl"] = "https://cdn.example.dz/bordeaux.webp";
  product["variant"]["options"][0]["child"]["options"][0]["webBadge"] = "new";
  product["offers"][1]["webBadge"] = "Best";
  product["addons"][0]["webSort"] = 2;
  product["integrationsData"] = Json::parse(R"({
      "metaPixelData": {"enabled": true, "ids": ["120330"], "objective": "purchase", "draftObjective": "lead",
                        "webCapiEvents": ["Purchase"]},
      "tiktokPixelData": {"enabled": true, "ids": ["CQ1"], "objective": "placeAnOrder", "draftObjective": "purchase",
                          "webEventsApi": 2},
      "googleSheetsData": {"enabled": true, "sheetId": "tab-7", "sheetName": "Sheet1", "spreadsheetId": "sheet_orders",
                           "nextRow": 42,
                           "columns": [{"field": "total", "name": "Total", "enabled": true, "defaultValue": 0,
                                        "webWidth": 120}],
                           "webOwner": "ops"},
      "paymentMethodData": {"enabled": true, "methodIds": ["chargily", "webOnlyMethod"], "webSince": "2026-11-01"},
      "customFieldsData": {"fields": [{"id": "f", "label": "Size", "type": "text", "required": false,
          "multiple": false, "minCount": null, "maxCount": null, "placeholder": null, "helpText": null,
          "regexPattern": null, "defaultValue": null, "order": 0, "active": true, "metadata": {}, "webMask": "##"}],
          "useProductFields": false, "webLayout": "grid"},
      "webSnapchatPixelData": {"ids": ["s1"]}})");
}

// Null and absent read the same on the platform, and the record's time of
// change and its embedded category are the platform's own (it fills the
// category from the category id): none of them tells a lost member.
Json comparable(Json record, bool product) {
  if (product)
    for (const char* platformOwn : {"updatedAt", "category"}) record.erase(platformOwn);
  else
    record.erase("updatedAt");
  std::function<void(Json&)> dropNulls = [&](Json& value) {
    if (value.is_object()) {
      for (auto it = value.begin(); it != value.end();) it = it->is_null() ? value.erase(it) : std::next(it);
      for (auto& member : value) dropNulls(member);
    } else if (value.is_array()) {
      for (auto& element : value) dropNulls(element);
    }
  };
  dropNulls(record);
  return record;
}

class SavePathTest;

// The store as another client left it, with the same marks at its top, in
// its configuration and in each entry of it the settings pages edit.
void addStoreUnknownMembers(Json& store) {
  store["webTheme"] = "dark";
  store["configs"]["webCheckoutMode"] = "express";
  store["configs"]["languages"][1]["webFlag"] = "fr.svg";
  store["configs"]["countries"][0]["webFlag"] = "dz.svg";
  store["configs"]["currencies"][0]["webRounding"] = "up";
  store["configs"]["customStatusMappings"][0]["webIcon"] = "phone-off";
  store["contacts"][0]["webLabel"] = "main line";
  store["metadata"]["customOrderTags"][0]["webIcon"] = "star";
  store["addresses"][0]["webHours"] = "9-17";
  store["address"] = Json::parse(R"({"city": "01", "state": "16", "country": "DZ", "street": "12 rue Didouche Mourad",
      "zip": "16000", "location": {"geohash": "sn2", "lat": 36.77, "long": 3.06, "webAccuracy": 5},
      "metadata": {"id": "ad1"}, "webFloor": 2})");
  store["banner"] = Json::parse(R"({"title": "Soldes", "url": "https://atlas.dz/soldes", "enabled": true,
      "metadata": {"webSource": "campaign"}, "webColor": "#7a1f3d"})");
  store["decoration"] = Json::parse(R"({"primary": 4279312947, "onPrimary": 4294967295, "primaryDark": 4285132974,
      "onPrimaryDark": 4278190080, "secondary": 4294940672, "onSecondary": 4294967295, "secondaryDark": 4294945600,
      "onSecondaryDark": 4278190080, "useLogoDarkFilter": true, "showStoreLogoInHeader": true,
      "logoFullHeight": false, "showStoreNameInHeader": true, "metadata": {"webFont": "Cairo"},
      "theme": {"radius": 8}, "webGradient": true})");
}

// Which stored record a path writes. A product copy is the new product the
// copy dialog sends, compared with the product it was made from.
enum class SavedRecord { storeIntegrations, product, store, category, productCopy, landingPage };

// A member the path's save writes anew on purpose (or the one member its
// edit changes): its JSON pointer under the record, what the save writes
// there, and why. `fresh`: a value the save makes up (an id, a time), taken
// as written; the member must still be there.
struct SavePathRewrite {
  const char* pointer;
  Json value;
  const char* why;
  bool fresh = false;
};

// Opens the path's editor as the merchant does, edits one field when `edit`
// is set, and saves.
using SavePathDrive = std::function<void(SavePathTest& test, bool edit)>;

struct SavePathRow {
  const char* name;
  SavedRecord record;
  SavePathDrive save;
  std::vector<SavePathRewrite> rewritten;
  // The member the edit run changes; none: the row saves unchanged only.
  std::optional<SavePathRewrite> edited;
  // Puts the stored record as another client left it, before the run reads
  // it; none: the record's kind does (see the test).
  std::function<void(SavePathTest& test)> prepare;
};

struct SavePathCase {
  SavePathRow row;
  bool edit = false;
};

void PrintTo(const SavePathCase& run, std::ostream* out) { *out << run.row.name << (run.edit ? " edited" : ""); }

class SavePathTest : public integrations_testing::IntegrationHubTest,
                     public ::testing::WithParamInterface<SavePathCase> {
 public:
  using IntegrationHubTest::holder;
  using IntegrationHubTest::shown;
  using IntegrationHubTest::waitFor;
  using IntegrationHubTest::window;

  // Presses a card's button on the integrations page.
  void pressOnPage(const char* button) {
    showPage();
    press(button);
  }
  void press(const char* button) {
    QPushButton* found = waitFor(QString::fromLatin1(button));
    ASSERT_TRUE(found) << button;
    clickAt(found);
  }
  // A click at the middle of `widget`, as the pointer gives it.
  static void clickAt(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
  void submitDialog() {
    FormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shown<FormDialog>(QString())) != nullptr; }));
    dialog->shell().submit();
  }
  void submitPanel() {
    ASSERT_TRUE(waitFor<FormPanel>(QStringLiteral("formPanel")));
    submit();
  }
  // Replaces the text of the form field named `name` as typed.
  template <typename Field>
  void retypeIn(const char* name, const QString& text) {
    auto* field = waitFor<Field>(QString::fromLatin1(name));
    ASSERT_TRUE(field) << name;
    QLineEdit* edit = field->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    ASSERT_EQ(edit->text(), text);
  }
  void retype(const char* name, const QString& text) {
    auto* field = waitFor<FormTextField>(QString::fromLatin1(name));
    ASSERT_TRUE(field) << name;
    QLineEdit* edit = field->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    ASSERT_EQ(edit->text(), text);
  }
  // The services a store settings page is built with.
  [[nodiscard]] SettingsPageServices settingsServices() {
    SettingsPageServices services;
    services.stores = holder.get();
    services.saver = &IntegrationSaver::of(*holder);
    return services;
  }
  // The button `name` of the open form dialog, pressed through the window.
  void pressInDialog(const char* name) {
    FormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shown<FormDialog>(QString())) != nullptr; }));
    auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    ASSERT_TRUE(test_support::clickReaches(button)) << name;
  }
  // The action of a painted row of the list `list`, pressed through the window.
  void pressRowAction(const char* list, int row, const char* action) {
    SettingsRowList* rows = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      rows = window.findChild<SettingsRowList*>(QString::fromLatin1(list));
      return rows && rows->isVisible() && !rows->actionRect(row, QString::fromLatin1(action)).isEmpty();
    }));
    test_support::clickThroughWindow(rows->viewport(), rows->actionRect(row, QString::fromLatin1(action)).center());
  }
  // A settings page of its own, as the router shows it.
  template <typename View>
  View* showView(View* view) {
    settingsView = view;
    window.layout()->addWidget(view);
    window.show();
    test_support::drainEvents();
    return view;
  }

  // ---- the product's paths ----

  // The product's editor holder over the stored product, and its
  // integrations panel with the real dialogs.
  void openProduct() {
    openProductEditor();
    if (HasFatalFailure()) return;
    productDialogs =
        std::make_unique<StoreProductIntegrationDialogs>(*holder, quelva::qv().actions(), quelva::qv().configs());
    showView(new ProductIntegrationsPanel(*editor, *productDialogs, kAtlas));
  }
  void openProductEditor() {
    editor = std::make_unique<ProductEditorBloc>(quelva::qv().products(), kAtlas, kProduct);
    ASSERT_TRUE(waitUntil([&] { return !editor->isBusy() && editor->state().product; }));
  }
  // The product's offers or add-ons panel, and the form of the item at
  // `position` opened from it; `retitle` types a new title over the old.
  template <typename Form>
  void editModifier(ModifierListPanel::Kind kind, int position, std::optional<QString> retitle) {
    openProductEditor();
    if (HasFatalFailure()) return;
    auto* panel = showView(new ModifierListPanel(kind, *editor, ModifierListServices{}));
    modifierEdit.emplace(panel->edit(position));
    Form* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = shown<Form>(QString())) != nullptr; }));
    const QPointer<Form> open(form);
    if (retitle) {
      QLineEdit* title = form->titleField()->edit();
      title->setFocus();
      title->selectAll();
      QTest::keyClicks(title, *retitle);
      ASSERT_EQ(title->text(), *retitle);
    }
    form->shell().submit();
    ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return modifierEdit->isReady(); }));
    saveProduct();
  }
  // A tap on the section's row of the integrations panel, where it shows
  // no control of its own (beside the logo).
  void tapProductSection(ProductIntegrationSection section) {
    auto* panel = qobject_cast<ProductIntegrationsPanel*>(settingsView.data());
    ASSERT_TRUE(panel);
    QWidget* row = panel->row(section);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(UiScale::instance().px(4), row->height() / 2));
  }
  // Save in the product's data dialog, then waits until it has closed.
  template <typename Dialog>
  void saveProductDialog(Dialog* dialog) {
    const QPointer<Dialog> open(dialog);
    clickAt(dialog->saveButton());
    ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
  }
  // The editor's Save, which sends the product.
  void saveProduct() {
    ASSERT_TRUE(waitUntil([&] { return !editor->isBusy(); }));
    editor->add(product_editor_event::Save{});
  }
  // ---- the copy and the landing page ----

  // The copy dialog over the product as the platform gives it, the other
  // store ticked, Paste.
  void copyProduct() {
    const quelva::Product source = test_support::runTask(quelva::qv().products().find(kProduct));
    CopyProductDialog* dialog = showCopyProductDialog(&window, source);
    copyDialog = dialog;
    window.show();
    ASSERT_TRUE(waitUntil([&] {
      auto* bloc = window.findChild<CopyProductBloc*>();
      return bloc && !bloc->state().loading && dialog->storeCheckBox(kSahel);
    }));
    ASSERT_TRUE(test_support::clickReaches(dialog->storeCheckBox(kSahel)));
    ASSERT_TRUE(waitUntil([&] { return dialog->pasteButton()->isEnabled(); }));
    ASSERT_TRUE(test_support::clickReaches(dialog->pasteButton()));
  }
  // A page the AI job made for the product, as the platform makes it
  // (empty content), then changed by `edit` as another client left it.
  template <typename Edit>
  void makeAiLandingPage(Edit edit) {
    const quelva::AiLandingPageStartResult started = test_support::runTask(quelva::qv().actions().generateAiLandingPage(
        std::nullopt, QStringLiteral("Page IA"), kProduct, QStringLiteral("Une page"), kAtlas));
    ASSERT_TRUE(started.success && started.jobId);
    const quelva::AiLandingPageJobStatus ended =
        test_support::runTask(quelva::qv().actions().getAiLandingPageJobStatus(*started.jobId));
    ASSERT_TRUE(ended.landingPageId);
    landingPageId = *ended.landingPageId;
    Json page = server().record(kLandingPages, landingPageId);
    page["seoScore"] = 58;
    page["translations"] = Json::parse(R"({"fr": {"name": "Page IA"}})");
    page["webPublishedBy"] = "agency";
    edit(page);
    server().putRecord(kLandingPages, page);
  }
  // The landing-page editor reached by the page's address, saved as it opened.
  void saveLandingPage() {
    LandingPageEditorScreenServices services;
    services.repository = &quelva::qv().productLandingPages();
    services.currentStore = [this] { return holder->state().store; };
    services.templateServiceUrl = QUrl(hostUrl());
    auto* screen = showView(new ProductLandingPageEditorScreen(std::move(services), landingPageId));
    ASSERT_TRUE(waitUntil([&] { return screen->editor() && screen->holder().controller(); }, std::chrono::seconds(10)));
    QToolButton* save = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      save = screen->findChild<QToolButton*>(QStringLiteral("templateEditorSave"));
      return save && save->isVisible();
    }));
    ASSERT_TRUE(test_support::clickReaches(save));
  }

  // Picks the entry of the order event menu of the open pixel dialog.
  void pickOrderEvent(ProductPixelDataDialog* dialog, const char* entry) {
    dialog->eventMenu(false).open();
    QPushButton* found = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      found = dialog->window()->findChild<QPushButton*>(QString::fromLatin1(entry));
      return found && found->isVisible();
    }));
    clickAt(found);
  }

 protected:
  void TearDown() override {
    // Before the holders they watch go.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window) top->close();
    delete settingsView.data();
    productDialogs.reset();
    modifierEdit.reset();
    editor.reset();
    IntegrationHubTest::TearDown();
  }
  // The platform has answered the path's one update.
  [[nodiscard]] bool savedOnce(SavedRecord record) {
    if (record == SavedRecord::productCopy) {
      auto* bloc = window.findChild<CopyProductBloc*>();
      return !server().requests("POST", QStringLiteral("/v1/products")).isEmpty() &&
             (!copyDialog || !copyDialog->isVisible() || (bloc && !bloc->state().copying));
    }
    if (record == SavedRecord::landingPage) {
      auto* screen = qobject_cast<ProductLandingPageEditorScreen*>(settingsView.data());
      return !server().requests("PUT", QStringLiteral("/v1/product_landing_pages/") + landingPageId).isEmpty() &&
             screen && screen->holder().state().notice.kind == LandingPageEditorNotice::Kind::saved;
    }
    if (record == SavedRecord::category) {
      auto* page = qobject_cast<CategoriesSettingsView*>(settingsView.data());
      return !server().requests("PUT", QStringLiteral("/v1/categories/") + kCategory).isEmpty() && page &&
             !page->holder().state().loading;
    }
    if (record == SavedRecord::product)
      return !server().requests("PUT", QStringLiteral("/v1/products/") + kProduct).isEmpty() && editor &&
             !editor->isBusy();
    return !server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty() &&
           !IntegrationSaver::of(*holder).isSaving(kAtlas);
  }
  [[nodiscard]] Json storedRecord(SavedRecord record) {
    if (record == SavedRecord::product || record == SavedRecord::productCopy)
      return server().record(QStringLiteral("products"), kProduct);
    if (record == SavedRecord::landingPage) return server().record(kLandingPages, landingPageId);
    if (record == SavedRecord::store) return stored(kAtlas);
    if (record == SavedRecord::category) return server().record(QStringLiteral("categories"), kCategory);
    return stored(kAtlas)["integrations"];
  }
  // What the path wrote: the stored record, or, for a copy, the new product
  // as the double's request log holds it.
  [[nodiscard]] Json savedRecord(SavedRecord record) {
    if (record != SavedRecord::productCopy) return storedRecord(record);
    const auto posted = server().lastRequest("POST", QStringLiteral("/v1/products"));
    return posted ? posted->json : Json();
  }

  QPointer<QWidget> settingsView;
  QPointer<CopyProductDialog> copyDialog;
  std::unique_ptr<StoreProductIntegrationDialogs> productDialogs;

 public:
  std::unique_ptr<ProductEditorBloc> editor;
  std::optional<QCoro::Task<void>> modifierEdit;
  QString landingPageId;
};

TEST_P(SavePathTest, LeavesTheStoredRecordAsItWasButForTheEdit) {
  const SavePathRow& row = GetParam().row;
  openStore(kAtlas, [](Json& store) {
    store["integrations"] = integrationsWithUnknownMembers();
    addStoreUnknownMembers(store);
  });
  if (row.prepare) row.prepare(*this);
  if (HasFatalFailure()) return;
  if (row.record == SavedRecord::product || row.record == SavedRecord::productCopy) {
    Json product = server().record(QStringLiteral("products"), kProduct);
    addProductUnknownMembers(product);
    server().putRecord(QStringLiteral("products"), product);
    // What a body leaves out is gone, as on a platform that does not merge.
    server().setUpdatesReplaceWhole(true);
  }
  if (row.record == SavedRecord::category) {
    Json category = server().record(QStringLiteral("categories"), kCategory);
    category["webColor"] = "#7a1f3d";
    category["metadata"] = {{"webSort", 3}};
    server().putRecord(QStringLiteral("categories"), category);
    server().setUpdatesReplaceWhole(true);
  }
  const Json before = storedRecord(row.record);
  row.save(*this, GetParam().edit);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitUntil([&] { return savedOnce(row.record); }));

  Json expected = before;
  std::vector<SavePathRewrite> rewritten = row.rewritten;
  if (GetParam().edit) rewritten.push_back(*row.edited);
  const Json saved = savedRecord(row.record);
  for (const SavePathRewrite& member : rewritten) {
    const Json::json_pointer at(member.pointer);
    if (member.fresh) {
      ASSERT_TRUE(saved.contains(at)) << member.pointer << " (" << member.why << ") is not written";
      expected[at] = saved.at(at);
      continue;
    }
    // A member the record already holds so would hide a lost one.
    if (before.contains(at)) {
      EXPECT_NE(before.at(at), member.value) << member.pointer << " (" << member.why << ") is already "
                                             << member.value.dump();
    }
    expected[at] = member.value;
  }
  const bool product = row.record == SavedRecord::product || row.record == SavedRecord::productCopy;
  // Key order aside, as the platform compares records.
  const nlohmann::json want = nlohmann::json::parse(comparable(expected, product).dump());
  const nlohmann::json held = nlohmann::json::parse(comparable(saved, product).dump());
  // Empty when the platform holds what was expected; else what the save changed.
  EXPECT_EQ(nlohmann::json::diff(want, held).dump(), "[]");
}


// The card's settings button on the integrations page, then the save of the
// dialog or the panel it opens, or the button named `save`.
SavePathDrive cardSaveInDialog(const char* settings) {
  return [settings](SavePathTest& t, bool) {
    t.pressOnPage(settings);
    t.submitDialog();
  };
}
SavePathDrive cardSaveInPanel(const char* settings) {
  return [settings](SavePathTest& t, bool) {
    t.pressOnPage(settings);
    t.submitPanel();
  };
}
SavePathDrive cardSaveWith(const char* settings, const char* save) {
  return [settings, save](SavePathTest& t, bool) {
    t.pressOnPage(settings);
    t.press(save);
  };
}

// The product's paths: its integrations panel's row, the dialog it opens
// (with its one edit), the dialog's Save and the editor's.
// A pixel dialog's edit: the first event of the order menu.
SavePathDrive productPixelSave(ProductIntegrationSection section, const char* dialogName) {
  return [section, dialogName](SavePathTest& t, bool edit) {
    t.openProduct();
    t.tapProductSection(section);
    auto* dialog = t.waitFor<ProductPixelDataDialog>(QString::fromLatin1(dialogName));
    ASSERT_TRUE(dialog);
    if (edit) t.pickOrderEvent(dialog, "productOrderEntry:0");
    t.saveProductDialog(dialog);
    t.saveProduct();
  };
}
SavePathDrive productPaymentMethodSave() {
  return [](SavePathTest& t, bool edit) {
    t.openProduct();
    t.tapProductSection(ProductIntegrationSection::paymentMethod);
    auto* dialog = t.waitFor<PaymentMethodDataDialog>(QStringLiteral("paymentMethodProductDialog"));
    ASSERT_TRUE(dialog);
    if (edit) {
      auto* chargily = t.waitFor<QCheckBox>(QStringLiteral("paymentMethod:chargily"));
      ASSERT_TRUE(chargily);
      SavePathTest::clickAt(chargily);
      ASSERT_FALSE(dialog->selectedMethodIds().contains(QStringLiteral("chargily")));
    }
    t.saveProductDialog(dialog);
    t.saveProduct();
  };
}
SavePathDrive productGoogleSheetsSave() {
  return [](SavePathTest& t, bool edit) {
    t.openProduct();
    t.tapProductSection(ProductIntegrationSection::googleSheets);
    auto* dialog = t.waitFor<GoogleSheetsIntegrationDataEditDialog>(QStringLiteral("googleSheetsProductDialog"));
    ASSERT_TRUE(dialog);
    if (edit) {
      auto* exported = t.waitFor<ToggleSwitch>(QStringLiteral("googleSheetsProductExport"));
      ASSERT_TRUE(exported);
      SavePathTest::clickAt(exported);
      ASSERT_FALSE(dialog->result().enabled);
    }
    t.saveProductDialog(dialog);
    t.saveProduct();
  };
}
// The editor's own save, its one edit the product's name.
SavePathDrive productEditorSave() {
  return [](SavePathTest& t, bool edit) {
    t.openProduct();
    if (edit)
      t.editor->add(product_editor_event::Change{
          [](ProductEditorValues& values) { values.name = QStringLiteral("Caftan de fête"); }});
    t.saveProduct();
  };
}

// The store's payment methods: the method dialog of the first method,
// confirmed (its one edit the method's name), then the panel's save.
SavePathDrive storePaymentMethodSave() {
  return [](SavePathTest& t, bool edit) {
    t.pressOnPage("paymentIntegrationCardSettings");
    t.press("paymentMethodEdit");
    ASSERT_TRUE(t.waitFor<FormDialog>(QStringLiteral("paymentMethodFormDialog")));
    if (edit) t.retype("paymentMethodName", QStringLiteral("Chargily"));
    t.press("paymentMethodConfirm");
    ASSERT_TRUE(waitUntil([&] { return !t.shown<FormDialog>(QStringLiteral("paymentMethodFormDialog")); }));
    t.submitPanel();
  };
}

// The store's languages page, saved (its one edit French made the default).
SavePathDrive storeLanguagesSave() {
  return [](SavePathTest& t, bool edit) {
    auto* page = t.showView(new LanguagesSettingsView(*t.holder, kAtlas));
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QPushButton*>(QStringLiteral("regionalSaveButton")); }));
    if (edit) {
      QAbstractButton* setDefault = nullptr;
      ASSERT_TRUE(waitUntil([&] {
        for (QWidget* row : page->findChildren<QWidget*>(QStringLiteral("regionalPageRow")))
          if (row->isVisible() && row->property("regionalCode").toString() == QStringLiteral("fr"))
            setDefault = row->findChild<QAbstractButton*>(QStringLiteral("regionalSetDefault"));
        return setDefault != nullptr;
      }));
      SavePathTest::clickAt(setDefault);
      ASSERT_EQ(page->working().defaultCode, QStringLiteral("fr"));
    }
    SavePathTest::clickAt(page->findChild<QPushButton*>(QStringLiteral("regionalSaveButton")));
  };
}

// The settings' categories: the edit button of the dress category's row,
// its dialog saved (its one edit the name).
SavePathDrive categorySave() {
  return [](SavePathTest& t, bool edit) {
    CategoriesSettingsServices categories;
    categories.holders = [](const QString& storeId) {
      return std::make_unique<CategoriesSettingsCubit>(quelva::qv().categories(), storeId);
    };
    SettingsPageServices services;
    services.stores = t.holder.get();
    services.saver = &IntegrationSaver::of(*t.holder);
    auto* page = t.showView(new CategoriesSettingsView(services, kAtlas, categories));
    qsizetype index = -1;
    ASSERT_TRUE(waitUntil([&] {
      const auto& listed = page->holder().state().categories;
      for (qsizetype i = 0; listed && i < listed->size(); ++i)
        if (listed->at(i).id == kCategory) index = i;
      return index >= 0 && !page->holder().state().loading;
    }));
    QAbstractButton* editButton = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      editButton = page->findChild<QAbstractButton*>(QStringLiteral("categoryEdit_") + QString::number(index));
      return editButton && editButton->isVisible();
    }));
    SavePathTest::clickAt(editButton);
    if (edit) t.retypeIn<FormTextField>("categoryName", QStringLiteral("Robes longues"));
    t.submitDialog();
  };
}

// The store's countries or currencies page, saved as it opened.
SavePathDrive storeRegionalSave(RegionalKind kind) {
  return [kind](SavePathTest& t, bool) {
    auto* page = t.showView(new RegionalCodesSettingsView(kind, *t.holder, kAtlas));
    QPushButton* save = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      save = page->findChild<QPushButton*>(QStringLiteral("regionalSaveButton"));
      return save && save->isVisible() && save->isEnabled() &&
             page->findChild<QWidget*>(QStringLiteral("regionalPageRow"));
    }));
    SavePathTest::clickAt(save);
  };
}

// The Google Sheets dialog leaves the tab's id and next row to the platform.
const std::vector<SavePathRewrite> kSheetsDialogRewrites{
    {"/integrationsData/googleSheetsData/sheetId", nullptr,
     "the platform finds the tab's id again for the sheet saved"},
    {"/integrationsData/googleSheetsData/nextRow", nullptr,
     "the platform finds the next row again for the sheet saved"}};

// What a copy changes of the product it is made from: the rest, what
// another client stored included, goes out as it was read.
const std::vector<SavePathRewrite> kProductCopyRewrites{
    {"/id", nullptr, "the copy is a new product: the platform gives its id"},
    {"/slug", nullptr, "the source's slug and a new suffix", true},
    {"/status", "draft", "every copy starts as a draft"},
    {"/storeId", "sto_sahel02", "the store ticked"},
    {"/categoryId", nullptr, "the target store's own categories apply"},
    {"/metadata/copiedFrom", "prd_001", "the copy remembers its source"},
    {"/metadata/copiedAt", nullptr, "the time of the copy", true},
    {"/createdAt", nullptr, "the product's own time"},
    {"/sold", nullptr, "the product's own counter"},
    {"/views", nullptr, "the product's own counter"},
    {"/likes", nullptr, "the product's own counter"},
    {"/dislikes", nullptr, "the product's own counter"}};

// An offer's or an add-on's form opened from the product's list, confirmed
// (its one edit the title), then the editor's save.
SavePathDrive productOfferSave() {
  return [](SavePathTest& t, bool edit) {
    t.editModifier<OfferFormPanel>(ModifierListPanel::Kind::offers, 1,
                                   edit ? std::optional<QString>(QStringLiteral("Trois pieces")) : std::nullopt);
  };
}
SavePathDrive productAddonSave() {
  return [](SavePathTest& t, bool edit) {
    t.editModifier<AddonFormPanel>(ModifierListPanel::Kind::addons, 0,
                                   edit ? std::optional<QString>(QStringLiteral("Boite cadeau")) : std::nullopt);
  };
}

// ---- the store settings' dialogs ----

// A contact or a branch: the row's edit, the dialog saved (its one edit a
// text of the entry).
SavePathDrive storeListEntrySave(bool contacts) {
  return [contacts](SavePathTest& t, bool edit) {
    if (contacts) t.showView(new ContactsSettingsView(t.settingsServices(), kAtlas));
    else t.showView(new BranchesSettingsView(t.settingsServices(), kAtlas));
    t.pressRowAction(contacts ? "contactRows" : "branchRows", 0, "edit");
    if (::testing::Test::HasFatalFailure()) return;
    if (edit && contacts) t.retype("contactName", QStringLiteral("Service clients"));
    if (edit && !contacts) t.retype("branchStreet", QStringLiteral("14 rue Didouche Mourad"));
    t.pressInDialog("formSubmitButton");
  };
}
// The tagline dialog of the settings index (its one edit the title).
SavePathDrive storeTaglineSave() {
  return [](SavePathTest& t, bool edit) {
    StoreSettingsIndexServices services;
    services.stores = t.holder.get();
    services.saver = &IntegrationSaver::of(*t.holder);
    auto* index = t.showView(new StoreSettingsIndexPage(services));
    ASSERT_TRUE(index->openTaglineDialog());
    if (edit) t.retype("taglineTitle", QStringLiteral("Soldes d'hiver"));
    t.pressInDialog("formSubmitButton");
  };
}
// The primary colour's dialog (its one edit a new colour typed).
SavePathDrive storeColourSave() {
  return [](SavePathTest& t, bool edit) {
    auto* colours = t.showView(new ColorsSettingsView(t.settingsServices(), kAtlas));
    ASSERT_TRUE(colours->openColorDialog(StoreColorSlot::primary));
    if (edit) t.retype("colorValue", QStringLiteral("ff445566"));
    t.pressInDialog("formSubmitButton");
  };
}
// The first custom status's editor, through its row's edit button (its one
// edit the name).
SavePathDrive customStatusSave() {
  return [](SavePathTest& t, bool edit) {
    auto* page = t.showView(new CustomStatusesSettingsView(t.settingsServices(), kAtlas));
    QAbstractButton* editButton = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      editButton = page->findChild<QAbstractButton*>(QStringLiteral("customStatusEdit_0"));
      return editButton && editButton->isVisible();
    }));
    ASSERT_TRUE(test_support::clickReaches(editButton));
    ASSERT_TRUE(t.waitFor<FormPanel>(QStringLiteral("customStatusEditor")));
    if (edit) t.retype("customStatusName", QStringLiteral("Injoignable (2)"));
    auto* panel = t.shown<FormPanel>(QStringLiteral("customStatusEditor"));
    ASSERT_TRUE(panel && panel->shell().submitButton());
    QPushButton* save = panel->shell().submitButton();
    // The panel has slid in: the pointer finds the button at its place.
    ASSERT_TRUE(waitUntil([&] {
      test_support::scrollIntoView(save);
      return save->window()->childAt(test_support::windowPoint(save)) == save;
    }));
    ASSERT_TRUE(test_support::clickReaches(save));
  };
}
// The first order label's dialog, through its row's edit button (its one
// edit the name).
SavePathDrive storeLabelSave() {
  return [](SavePathTest& t, bool edit) {
    auto* page = t.showView(new CustomLabelsSettingsView(t.settingsServices(), kAtlas));
    QAbstractButton* editButton = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      editButton = page->findChild<QAbstractButton*>(QStringLiteral("customTagEdit_0"));
      return editButton && editButton->isVisible();
    }));
    ASSERT_TRUE(test_support::clickReaches(editButton));
    if (edit) t.retype("customTagName", QStringLiteral("VIP+"));
    t.pressInDialog("formSubmitButton");
  };
}
// The store's address on the platform's domain (its one edit a new one).
SavePathDrive storeSubdomainSave() {
  return [](SavePathTest& t, bool edit) {
    auto* page = t.showView(new SubdomainSettingsView(t.settingsServices(), kAtlas));
    ASSERT_TRUE(page->openSlugDialog());
    if (edit) t.retype("slugField", QStringLiteral("atlas-mode-dz"));
    t.pressInDialog("formSubmitButton");
  };
}
// The store's address dialog, saved as it opened.
SavePathDrive storeLocationSave() {
  return [](SavePathTest& t, bool) {
    auto* location = t.showView(new LocationSettingsView(t.settingsServices(), kAtlas));
    location->editAddress();
    QPushButton* save = t.waitFor(QStringLiteral("addressSave"));
    ASSERT_TRUE(save);
    ASSERT_TRUE(test_support::clickReaches(save));
  };
}

const std::vector<SavePathRow>& savePathRows() {
  static const std::vector<SavePathRow> rows{
      SavePathRow{"ProductEditor", SavedRecord::product, productEditorSave(), {},
                  SavePathRewrite{"/name", "Caftan de fête", "the edit"}},
      SavePathRow{"ProductOffer", SavedRecord::product, productOfferSave(), {},
                  SavePathRewrite{"/offers/1/title", "Trois pieces", "the edit: the offer's title"}},
      SavePathRow{"ProductAddon", SavedRecord::product, productAddonSave(), {},
                  SavePathRewrite{"/addons/0/title", "Boite cadeau", "the edit: the add-on's title"}},
      SavePathRow{"ProductMetaPixel", SavedRecord::product,
                  productPixelSave(ProductIntegrationSection::metaPixel, "metaPixelProductDialog"), {},
                  SavePathRewrite{"/integrationsData/metaPixelData/objective", "none", "the edit: the first event"}},
      SavePathRow{"ProductTiktokPixel", SavedRecord::product,
                  productPixelSave(ProductIntegrationSection::tiktokPixel, "tiktokPixelProductDialog"), {},
                  SavePathRewrite{"/integrationsData/tiktokPixelData/objective", "none", "the edit: the first event"}},
      SavePathRow{"ProductPaymentMethod", SavedRecord::product, productPaymentMethodSave(), {},
                  SavePathRewrite{"/integrationsData/paymentMethodData/methodIds", Json::array({"webOnlyMethod"}),
                                  "the edit: Chargily unticked"}},
      SavePathRow{"ProductGoogleSheets", SavedRecord::product, productGoogleSheetsSave(), kSheetsDialogRewrites,
                  SavePathRewrite{"/integrationsData/googleSheetsData/enabled", false, "the edit: export off"}},
      SavePathRow{"ProductCopy", SavedRecord::productCopy, [](SavePathTest& t, bool) { t.copyProduct(); },
                  kProductCopyRewrites},
      SavePathRow{"AiLandingPage", SavedRecord::landingPage, [](SavePathTest& t, bool) { t.saveLandingPage(); }, {},
                  std::nullopt,
                  [](SavePathTest& t) {
                    // Its content written since by another client.
                    t.makeAiLandingPage(
                        [](Json& page) { page["defaults"] = template_testing::templateWithUnknownMembers().raw(); });
                  }},
      SavePathRow{"AiLandingPageEmpty", SavedRecord::landingPage, [](SavePathTest& t, bool) { t.saveLandingPage(); },
                  {{"/defaults", Json(quelva::emptyLandingPageDefaults().raw()),
                    "empty content opens as the empty landing page a new page starts with, and is saved so"}},
                  std::nullopt, [](SavePathTest& t) { t.makeAiLandingPage([](Json&) {}); }},
      SavePathRow{"StoreLanguages", SavedRecord::store, storeLanguagesSave(), {},
                  SavePathRewrite{"/configs/defaultLanguage", "fr", "the edit: French the default"}},
      SavePathRow{"StoreContact", SavedRecord::store, storeListEntrySave(true), {},
                  SavePathRewrite{"/contacts/0/name", "Service clients", "the edit: the contact's name"}},
      SavePathRow{"StoreBranch", SavedRecord::store, storeListEntrySave(false), {},
                  SavePathRewrite{"/addresses/0/street", "14 rue Didouche Mourad", "the edit: the street"}},
      SavePathRow{"StoreTagline", SavedRecord::store, storeTaglineSave(), {},
                  SavePathRewrite{"/banner/title", "Soldes d'hiver", "the edit: the tagline's title"}},
      SavePathRow{"StoreColour", SavedRecord::store, storeColourSave(), {},
                  SavePathRewrite{"/decoration/primary", 4282668390LL, "the edit: the primary colour"}},
      SavePathRow{"StoreCustomStatus", SavedRecord::store, customStatusSave(), {},
                  SavePathRewrite{"/configs/customStatusMappings/0/name", "Injoignable (2)", "the edit: the name"}},
      SavePathRow{"StoreLocation", SavedRecord::store, storeLocationSave(), {}},
      SavePathRow{"StoreSubdomain", SavedRecord::store, storeSubdomainSave(), {},
                  SavePathRewrite{"/slug", "atlas-mode-dz", "the edit: the subdomain"}},
      SavePathRow{"StoreOrderLabel", SavedRecord::store, storeLabelSave(), {},
                  SavePathRewrite{"/metadata/customOrderTags/0/name", "VIP+", "the edit: the label's name"}},
      SavePathRow{"StoreCountries", SavedRecord::store, storeRegionalSave(RegionalKind::countries), {}},
      SavePathRow{"StoreCurrencies", SavedRecord::store, storeRegionalSave(RegionalKind::currencies), {}},
      SavePathRow{"Category", SavedRecord::category, categorySave(), {},
                  SavePathRewrite{"/name", "Robes longues", "the edit: the category's name"}},
      SavePathRow{"PaymentMethodEdited", SavedRecord::storeIntegrations, storePaymentMethodSave(), {},
                  SavePathRewrite{"/payment/methods/0/name", "Chargily", "the edit: the method's name"}},
      SavePathRow{"Yalidine", SavedRecord::storeIntegrations, cardSaveInDialog("yalidineSettings"), {}},
      SavePathRow{"Ecotrack", SavedRecord::storeIntegrations,
                  cardSaveWith("ecotrackSettings", "ecotrackSettingsSave"), {}},
      SavePathRow{"ZrExpress", SavedRecord::storeIntegrations,
                  cardSaveWith("zrexpressSettings", "zrexpressSettingsSave"), {}},
      SavePathRow{"Noest", SavedRecord::storeIntegrations, cardSaveInDialog("noestIntegrationCardSettings"), {}},
      SavePathRow{"Procolis", SavedRecord::storeIntegrations, cardSaveInDialog("procolisIntegrationCardSettings"), {}},
      SavePathRow{"Maystro", SavedRecord::storeIntegrations, cardSaveInDialog("maystroSettings"), {}},
      SavePathRow{"ZimouExpress", SavedRecord::storeIntegrations, cardSaveInDialog("zimouSettings"), {}},
      SavePathRow{"Ecomanager", SavedRecord::storeIntegrations, cardSaveInDialog("ecomanagerSettings"), {}},
      SavePathRow{"OrderDz", SavedRecord::storeIntegrations, cardSaveInPanel("orderdzCardSettings"), {}},
      SavePathRow{"Dispatcher", SavedRecord::storeIntegrations,
                  cardSaveWith("dispatcherSettings", "dispatcherSave"), {}},
      SavePathRow{"MetaPixel", SavedRecord::storeIntegrations, cardSaveInPanel("metaPixelCardSettings"), {}},
      SavePathRow{"TiktokPixel", SavedRecord::storeIntegrations, cardSaveInPanel("tiktokPixelCardSettings"), {}},
      SavePathRow{"GoogleAnalytics", SavedRecord::storeIntegrations,
                  cardSaveInPanel("googleAnalyticsCardSettings"), {}},
      SavePathRow{"Ai", SavedRecord::storeIntegrations, cardSaveInPanel("aiIntegrationCardSettings"), {}},
      SavePathRow{"PaymentMethods", SavedRecord::storeIntegrations,
                  cardSaveInPanel("paymentIntegrationCardSettings"), {}},
      SavePathRow{"CustomFields", SavedRecord::storeIntegrations, cardSaveInPanel("customFieldsCardConnect"), {}},
      SavePathRow{"GoogleSheets", SavedRecord::storeIntegrations,
                  [](SavePathTest& t, bool) {
                    GoogleSheetsPageServices services;
                    services.stores = t.holder.get();
                    services.actions = &quelva::qv().actions();
                    auto* page = t.showView(new GoogleSheetsIntegrationSettingsPage(services));
                    GoogleSheetsIntegrationSettings* settings = nullptr;
                    ASSERT_TRUE(waitUntil([&] {
                      settings = page->settings();
                      return settings && settings->selector()->tabs() && !settings->selector()->filesLoading() &&
                             !settings->selector()->tabsLoading();
                    }));
                    settings->columnsEditor()->toggleColumn(0, false);
                    settings->save();
                    // The header row follows the stored record.
                    ASSERT_TRUE(waitUntil([] {
                      return common_views_test::shownSnackText() == QStringLiteral("Headers synced successfully");
                    }));
                  },
                  {{"/googleSheet/columns/0/enabled", false,
                    "the page saves only a changed record: the row switches the first column off"}}},
      SavePathRow{"Webhooks", SavedRecord::storeIntegrations,
                  [](SavePathTest& t, bool) {
                    auto* page = t.showView(new WebhooksSettingsView(*t.holder, kAtlas, &t.window));
                    WebhookCardList* list = page->cards();
                    ASSERT_TRUE(waitUntil([&] { return list->count() == 1; }));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->headRect(0).center());
                    ASSERT_TRUE(waitUntil([&] { return list->expandedBody() != nullptr; }));
                    auto* edit = list->expandedBody()->findChild<QPushButton*>(QStringLiteral("webhookEdit"));
                    ASSERT_TRUE(edit);
                    // The opened card's body is placed by the list once it has measured it.
                    ASSERT_TRUE(waitUntil([&] { return edit->visibleRegion().contains(edit->rect().center()); }));
                    ASSERT_TRUE(test_support::clickReaches(edit));
                    t.submitDialog();
                  },
                  {}},
      SavePathRow{"Security", SavedRecord::storeIntegrations,
                  [](SavePathTest& t, bool) {
                    auto* page = t.showView(new SecurityIntegrationSettingsView(*t.holder, kAtlas, &t.window));
                    ASSERT_TRUE(waitUntil([&] { return page->controller().state().hydrated; }));
                    auto* save = page->findChild<QPushButton*>(QStringLiteral("securitySaveOrders"));
                    ASSERT_TRUE(save && save->isEnabled());
                    ASSERT_TRUE(test_support::clickReaches(save));
                  },
                  {}}
  };
  return rows;
}

// Each row saved unchanged, and edited where it names its edit.
std::vector<SavePathCase> savePathCases() {
  std::vector<SavePathCase> cases;
  for (const SavePathRow& row : savePathRows()) {
    cases.push_back({row, false});
    if (row.edited) cases.push_back({row, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPath, SavePathTest, ::testing::ValuesIn(savePathCases()),
                         [](const ::testing::TestParamInfo<SavePathCase>& info) {
                           return std::string(info.param.row.name) + (info.param.edit ? "Edited" : "Unchanged");
                         });

}  // namespace
}  // namespace ravureda
