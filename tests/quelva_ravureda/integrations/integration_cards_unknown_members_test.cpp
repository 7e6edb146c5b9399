// Every integration card's save, with nothing changed (the spreadsheet page,
// which saves only a change, with one), against a store whose integrations
// hold what this program does not model: members of their own at the top of
// each entry and inside its records, list elements and union alternatives,
// an integration this program does not know and one that no card edits.
// Another client wrote them; the platform must hold them after the save as
// before, but for the members a card writes anew on purpose, which each row
// names with its reason.

#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheet_file_and_tab_selector.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_columns_editor.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_integration_settings_page.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_controller.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_view.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"
#include "tests/quelva_ravureda/integrations/integration_hub_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;
using test_support::waitUntil;

// The store's integrations as another client left them. Every entry holds
// each key its record declares, so that what a save writes differs from it
// only where a card means it to; the keys this program does not model are
// marked "web…" (the web back office wrote them).
Json integrationsWithUnknownMembers() {
  // Parsed afresh on each call, so one row's save cannot reach the data of the next. The entries
  // "sms", "telegram" and "speedCarrier" have no row in the table below, so a difference in them
  // after a save is a loss. A row that expects an emptied metadata needs a non-empty one here,
  // such as {"webLegacy": 1}, or its check that the value really changes fails.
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

// Declared ahead because the types lean on each other: the fixture takes CardSaveRow as its
// parameter, the row holds a CardSave, and CardSave names the fixture in its signature.
class CardSaveKeepsUnknownMembersTest;

// A member the card's save writes anew on purpose: its JSON pointer under
// the store's integrations, what the save writes there, and why.
struct CardSaveRewrite {
  // Starts with a slash and counts list elements from 0, as in "/googleSheet/columns/0/enabled".
  // It must name a member the store already holds, since the test reads the old value with at(),
  // which throws on a missing path.
  const char* pointer;
  // Compared as a whole: for an object or a list this is the full content expected after the save,
  // not a part merged into the old one.
  Json value;
  // Shown in the failure message when the stored value already equals the new one.
  const char* why;
};

// Opens a card's settings as the merchant does and saves them.
using CardSave = std::function<void(CardSaveKeepsUnknownMembersTest& test)>;

// One test case: how to save a card, and the differences that save is allowed to make.
struct CardSaveRow {
  // Becomes the last part of the test's name, as in
  // ".../LeavesTheStoredIntegrationsAsTheyWere/Yalidine", so it must be unique in the table and
  // made of letters and digits.
  const char* name;
  // Has to set off a store update before it returns or soon after, because the test then waits for
  // that request.
  CardSave save;
  // Empty means that the integrations must come back exactly equal. Listing a member here also
  // demands the change: if the card stops writing it anew, the row fails.
  std::vector<CardSaveRewrite> rewritten;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CardSaveRow. Without it a failing row would be printed as raw bytes.
void PrintTo(const CardSaveRow& row, std::ostream* out) { *out << row.name; }

// The helpers, and the holder and window taken over from the base, are public because the row
// functions live outside the class and reach them through a reference to the running test.
class CardSaveKeepsUnknownMembersTest : public integrations_testing::IntegrationHubTest,
                                        public ::testing::WithParamInterface<CardSaveRow> {
 public:
  using IntegrationHubTest::holder;
  using IntegrationHubTest::window;

  // Presses a card's button on the integrations page.
  void pressOnPage(const char* button) {
    // The page has to be up first, since the button is looked for among the shown widgets.
    showPage();
    press(button);
  }
  void press(const char* button) {
    // Waits for the button rather than looking once, so it also serves buttons that appear after
    // an earlier press, such as "ecotrackSettingsSave" after "ecotrackSettings".
    QPushButton* found = waitFor(QString::fromLatin1(button));
    // A failed ASSERT returns from this helper alone and the calling row function goes on. The
    // test body asks HasFatalFailure afterwards for that reason.
    ASSERT_TRUE(found) << button;
    found->click();
  }
  void submitDialog() {
    // Assigned inside the polled condition, so once the wait has succeeded it points at the dialog
    // that was found.
    FormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shown<FormDialog>(QString())) != nullptr; }));
    // Submits through the dialog's shell, so the rows need not know what its save button is
    // called.
    dialog->shell().submit();
  }
  void submitPanel() {
    // The panel must exist before submit() from the base fixture is called.
    ASSERT_TRUE(waitFor<FormPanel>(QStringLiteral("formPanel")));
    submit();
  }
  // A settings page of its own, as the router shows it.
  template <typename View>
  View* showView(View* view) {
    // Remembered before the view joins the window, so TearDown can delete it even when a later
    // step of the row fails.
    settingsView = view;
    window.layout()->addWidget(view);
    window.show();
    test_support::drainEvents();
    return view;
  }

 protected:
  // Rows that work on the integrations page never set the view; the pointer is then null and the
  // delete does nothing.
  void TearDown() override {
    // Before the holder it watches goes.
    delete settingsView.data();
    IntegrationHubTest::TearDown();
  }
  // The platform has answered the card's one store update.
  [[nodiscard]] bool savedOnce() {
    // Both halves are needed. Before the save starts isSaving is false as well, so that alone
    // would pass too early; the request alone shows that the update was sent, not that its answer
    // has been handled.
    return !server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty() &&
           !IntegrationSaver::of(*holder).isSaving(kAtlas);
  }

  // Turns null by itself if the window or something else destroys the view first, which keeps
  // TearDown from deleting it twice.
  QPointer<QWidget> settingsView;
};

TEST_P(CardSaveKeepsUnknownMembersTest, LeavesTheStoredIntegrationsAsTheyWere) {
  // Replaces the store's integrations before it is opened, so the program loads the foreign
  // members in its first read.
  openStore(kAtlas, [](Json& store) { store["integrations"] = integrationsWithUnknownMembers(); });
  // Taken from the platform's own copy instead of the literal, so both sides of the comparison
  // come from the same place.
  const Json before = stored(kAtlas)["integrations"];
  GetParam().save(*this);
  // Assertions inside the row function end just that function. Without this check a button that
  // was not found would be followed by a wait for a save that never began.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitUntil([&] { return savedOnce(); }));

  // Starts as the untouched record and receives the row's intended changes, so whatever else
  // differs in the end was changed by the save.
  Json expected = before;
  for (const CardSaveRewrite& member : GetParam().rewritten) {
    // For "/noest/metadata" the old value {"webLegacy": 1} differs from the new {}, so the check
    // passes and the expectation becomes {}.
    const Json::json_pointer at(member.pointer);
    // A member the record already holds so would hide a lost one.
    EXPECT_NE(before.at(at), member.value) << member.pointer << " (" << member.why << ") is already "
                                           << member.value.dump();
    expected[at] = member.value;
  }
  // Key order aside, as the platform compares records.
  const nlohmann::json want = nlohmann::json::parse(expected.dump());
  // Parsing into plain nlohmann::json sorts the keys of objects, while list order still counts.
  // The diff is a JSON Patch from wanted to held: a dropped "webBudget" would show as a "remove"
  // at "/ai/webBudget".
  const nlohmann::json held = nlohmann::json::parse(stored(kAtlas)["integrations"].dump());
  // Empty when the platform holds what was expected; else what the save changed.
  EXPECT_EQ(nlohmann::json::diff(want, held).dump(), "[]");
}

// The cards that build their entry from the form with an empty metadata: an
// older entry's metadata is not carried over.
CardSaveRewrite cardSaveEmptiedMetadata(const char* pointer) {
  // Json::object() gives {}; a default-made Json would be null and would not match the empty
  // object the card writes.
  return {pointer, Json::object(), "the card's entry starts with an empty metadata"};
}

// The card's settings button on the integrations page, then the save of the
// dialog or the panel it opens, or the button named `save`.
CardSave cardSaveInDialog(const char* settings) {
  // Captures the pointer, not a copy of the text. The lambda runs long after this function has
  // returned, so callers must pass string literals.
  return [settings](CardSaveKeepsUnknownMembersTest& t) {
    t.pressOnPage(settings);
    t.submitDialog();
  };
}
CardSave cardSaveInPanel(const char* settings) {
  return [settings](CardSaveKeepsUnknownMembersTest& t) {
    t.pressOnPage(settings);
    t.submitPanel();
  };
}
CardSave cardSaveWith(const char* settings, const char* save) {
  // For settings whose save has its own button name. The second press waits for that button, which
  // covers the time the settings take to open.
  return [settings, save](CardSaveKeepsUnknownMembersTest& t) {
    t.pressOnPage(settings);
    t.press(save);
  };
}

// The rows are built while the tests are being registered, before a fixture exists, so they hold
// deferred actions and touch no widget. Rows with an empty list include cards that keep their
// metadata: after Yalidine's save "webZone" must still be "centre".
INSTANTIATE_TEST_SUITE_P(
    EveryCard, CardSaveKeepsUnknownMembersTest,
    ::testing::Values(
        CardSaveRow{"Yalidine", cardSaveInDialog("yalidineSettings"), {}},
        CardSaveRow{"Ecotrack", cardSaveWith("ecotrackSettings", "ecotrackSettingsSave"), {}},
        CardSaveRow{"ZrExpress", cardSaveWith("zrexpressSettings", "zrexpressSettingsSave"), {}},
        CardSaveRow{"Noest", cardSaveInDialog("noestIntegrationCardSettings"),
                    {cardSaveEmptiedMetadata("/noest/metadata")}},
        CardSaveRow{"Procolis", cardSaveInDialog("procolisIntegrationCardSettings"),
                    {cardSaveEmptiedMetadata("/procolis/metadata")}},
        CardSaveRow{"Maystro", cardSaveInDialog("maystroSettings"),
                    {cardSaveEmptiedMetadata("/maystroDelivery/metadata")}},
        CardSaveRow{"ZimouExpress", cardSaveInDialog("zimouSettings"),
                    {{"/zimou/autoSend", false, "the dialog has no switch for it and always writes false"},
                     cardSaveEmptiedMetadata("/zimou/metadata")}},
        CardSaveRow{"Ecomanager", cardSaveInDialog("ecomanagerSettings"), {}},
        CardSaveRow{"OrderDz", cardSaveInPanel("orderdzCardSettings"), {cardSaveEmptiedMetadata("/orderdz/metadata")}},
        CardSaveRow{"Dispatcher", cardSaveWith("dispatcherSettings", "dispatcherSave"),
                    {cardSaveEmptiedMetadata("/dispatcher/metadata")}},
        CardSaveRow{"MetaPixel", cardSaveInPanel("metaPixelCardSettings"),
                    {cardSaveEmptiedMetadata("/metaPixel/metadata")}},
        CardSaveRow{"TiktokPixel", cardSaveInPanel("tiktokPixelCardSettings"),
                    {cardSaveEmptiedMetadata("/tiktokPixel/metadata")}},
        CardSaveRow{"GoogleAnalytics", cardSaveInPanel("googleAnalyticsCardSettings"),
                    {cardSaveEmptiedMetadata("/googleAnalytics/metadata")}},
        CardSaveRow{"Ai", cardSaveInPanel("aiIntegrationCardSettings"), {cardSaveEmptiedMetadata("/ai/metadata")}},
        CardSaveRow{"PaymentMethods", cardSaveInPanel("paymentIntegrationCardSettings"),
                    {cardSaveEmptiedMetadata("/payment/metadata")}},
        CardSaveRow{"CustomFields", cardSaveInPanel("customFieldsCardConnect"),
                    {cardSaveEmptiedMetadata("/customFields/metadata")}},
        CardSaveRow{"GoogleSheets",
                    [](CardSaveKeepsUnknownMembersTest& t) {
                      GoogleSheetsPageServices services;
                      services.stores = t.holder.get();
                      services.actions = &quelva::qv().actions();
                      auto* page = t.showView(new GoogleSheetsIntegrationSettingsPage(services));
                      // Filled by the wait below, since the page may not have its settings widget
                      // yet.
                      GoogleSheetsIntegrationSettings* settings = nullptr;
                      ASSERT_TRUE(waitUntil([&] {
                        settings = page->settings();
                        // The null check comes first because the rest goes through the pointer.
                        // Saving waits until the tabs are there and neither the files nor the tabs
                        // are still loading.
                        return settings && settings->selector()->tabs() && !settings->selector()->filesLoading() &&
                               !settings->selector()->tabsLoading();
                      }));
                      // Column 0 is "total", stored as enabled, so this makes the one difference
                      // the row lists. Its "webWidth" of 120 must outlive the change.
                      settings->columnsEditor()->toggleColumn(0, false);
                      settings->save();
                      // The header row follows the stored record.
                      ASSERT_TRUE(waitUntil([] {
                        // The test body waits for the store update alone. This wait keeps the page
                        // alive until the header step that comes after it has reported.
                        return common_views_test::shownSnackText() == QStringLiteral("Headers synced successfully");
                      }));
                    },
                    {{"/googleSheet/columns/0/enabled", false,
                      "the page saves only a changed record: the row switches the first column off"}}},
        CardSaveRow{"Webhooks",
                    [](CardSaveKeepsUnknownMembersTest& t) {
                      auto* page = t.showView(new WebhooksSettingsView(*t.holder, kAtlas, &t.window));
                      WebhookCardList* list = page->cards();
                      // The stored record holds one webhook, so a count of 1 means the list has
                      // loaded and row 0 can be asked for its rectangle.
                      ASSERT_TRUE(waitUntil([&] { return list->count() == 1; }));
                      // The click goes to the viewport, which receives a scroll area's mouse
                      // events, at the middle of the card's head, to unfold it.
                      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->headRect(0).center());
                      ASSERT_TRUE(waitUntil([&] { return list->expandedBody() != nullptr; }));
                      // Searched within the unfolded body, which does not exist until the click
                      // has taken effect.
                      auto* edit = list->expandedBody()->findChild<QPushButton*>(QStringLiteral("webhookEdit"));
                      ASSERT_TRUE(edit);
                      edit->click();
                      // Nothing is edited in the dialog, so the webhook's "webRetries", its
                      // headers and its metadata must all come back as stored.
                      t.submitDialog();
                    },
                    {}},
        CardSaveRow{"Security",
                    [](CardSaveKeepsUnknownMembersTest& t) {
                      auto* page = t.showView(new SecurityIntegrationSettingsView(*t.holder, kAtlas, &t.window));
                      // Waits for the controller's state to be hydrated, so the save works on the
                      // stored settings.
                      ASSERT_TRUE(waitUntil([&] { return page->controller().state().hydrated; }));
                      auto* save = page->findChild<QPushButton*>(QStringLiteral("securitySaveOrders"));
                      // click() on a disabled button does nothing, so without this check the
                      // failure would surface later as a save that never arrived.
                      ASSERT_TRUE(save && save->isEnabled());
                      // The row allows no difference, so the members nested under "orders", such
                      // as "webCaptcha" and "webGeoFence", must survive along with "webRuleSet" at
                      // the top.
                      save->click();
                    },
                    {}}),
    [](const ::testing::TestParamInfo<CardSaveRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
