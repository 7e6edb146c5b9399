// The records held by the store's integrations other than the carriers, and
// the settings screen's changes of the webhooks record with the platform's
// test delivery of a webhook.
#include "quelva/integrations/analytics_integrations.h"

#include "quelva/core/http_client.h"
#include "quelva/integrations/custom_fields_integration.h"
#include "quelva/integrations/dispatcher_integration.h"
#include "quelva/integrations/google_sheets_integration.h"
#include "quelva/integrations/payment_integration.h"
#include "quelva/integrations/pixel_integrations.h"
#include "quelva/integrations/pixel_settings.h"
#include "quelva/integrations/security_integration.h"
#include "quelva/integrations/webhooks_integration.h"
#include "quelva/integrations/webhooks_service.h"
#include "tests/quelva/integrations/record_rows.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using namespace integration_tests;
using integrations::PaymentMethodConfig;

// Each row pairs an input with the exact JSON expected after reading and writing it. The written
// members come in a fixed order with defaults filled in, whatever the input's order; a payment
// method keeps a member it does not know, "x", after its own. Numbers are cut toward zero, so an
// order of 2.9 becomes 2 and a maxCount of -3.5 becomes -3, while a default value is kept
// untouched down to its key order.
INSTANTIATE_TEST_SUITE_P(
    Payments, RecordWrite,
    ::testing::Values(
        WriteRow{"PaymentEmpty", RECORD(PaymentIntegration), "{}",
                 R"({"active":true,"methods":[],"defaultMethod":null,"metadata":{}})"},
        WriteRow{"MethodWithIdAndName", RECORD(PaymentMethodConfig), R"({"name":"Chargily","id":"chargily","x":1})",
                 R"({"id":"chargily","name":"Chargily","active":true,"apiKey":null,"clientId":null,"clientSecret":null,"metadata":{},"x":1})"},
        WriteRow{"PaymentWithMethods", RECORD(PaymentIntegration),
                 R"({"methods":[{"id":"paypal","name":"PayPal","clientId":"c","clientSecret":"s"},{"id":"cod","name":"Cash","active":false}],"defaultMethod":"cod"})",
                 R"({"active":true,"methods":[{"id":"paypal","name":"PayPal","active":true,"apiKey":null,"clientId":"c","clientSecret":"s","metadata":{}},{"id":"cod","name":"Cash","active":false,"apiKey":null,"clientId":null,"clientSecret":null,"metadata":{}}],"defaultMethod":"cod","metadata":{}})"},
        WriteRow{"CustomFieldDefaults", RECORD(CustomField), R"({"id":"a","label":"Size","type":"text"})",
                 R"({"id":"a","label":"Size","type":"text","required":false,"multiple":false,"minCount":null,"maxCount":null,"placeholder":null,"helpText":null,"regexPattern":null,"defaultValue":null,"order":0,"active":true,"metadata":{}})"},
        WriteRow{"CustomFieldNumbersTruncatedDefaultKept", RECORD(CustomField),
                 R"({"id":"a","label":"L","type":"daterange","order":2.9,"minCount":1.0,"maxCount":-3.5,"defaultValue":{"b":[3,1.5],"a":null}})",
                 R"({"id":"a","label":"L","type":"daterange","required":false,"multiple":false,"minCount":1,"maxCount":-3,"placeholder":null,"helpText":null,"regexPattern":null,"defaultValue":{"b":[3,1.5],"a":null},"order":2,"active":true,"metadata":{}})"},
        WriteRow{"CustomFieldsEmpty", RECORD(CustomFieldsIntegration), "{}", R"({"fields":[],"active":true,"metadata":{}})"},
        WriteRow{"DispatcherEmpty", RECORD(DispatcherIntegration), R"({"strategy":null})",
                 R"({"active":true,"strategy":null,"metadata":{}})"},
        WriteRow{"DispatcherRoundRobin", RECORD(DispatcherIntegration), R"({"active":false,"strategy":{"type":"roundRobin"}})",
                 R"({"active":false,"strategy":{"lastAssignedConfirmerId":null,"sortBy":"name","type":"roundRobin"},"metadata":{}})"}),
    rowName<WriteRow>);

// A null is treated like an absent member where a default exists: a null draftObjective becomes
// "lead" for Meta and a null textModel the default model. An expiry of 3600.9 is cut to 3600, and
// the expiry date keeps its offset. Analytics differs from its neighbours: an empty input gives an
// inactive record with the id "EMPTY". The two pixel records have different defaults for the draft
// objective, so they cannot share one.
INSTANTIATE_TEST_SUITE_P(
    PixelsAndAnalytics, RecordWrite,
    ::testing::Values(
        WriteRow{"MetaEmpty", RECORD(MetaPixelIntegration), "{}",
                 R"({"id":"default","pixels":[],"objective":"purchase","draftObjective":"lead","active":true,"metadata":{},"oauth2":null,"mode":null})"},
        WriteRow{"MetaFull", RECORD(MetaPixelIntegration),
                 R"({"pixels":[{"id":"123"},{"id":"9","name":"Shop","key":"k"}],"objective":"none","draftObjective":null,"mode":"both","oauth2":{"accessToken":"a","expiresIn":3600.9,"expiresAt":"2026-01-02T03:04:05.678+01:00","scopes":["ads_read"]}})",
                 R"({"id":"default","pixels":[{"name":"إسم البكسل","id":"123","key":null},{"name":"Shop","id":"9","key":"k"}],"objective":"none","draftObjective":"lead","active":true,"metadata":{},"oauth2":{"accessToken":"a","tokenType":"bearer","expiresIn":3600,"expiresAt":"2026-01-02T03:04:05.678+01:00","scopes":["ads_read"]},"mode":"both"})"},
        WriteRow{"TiktokEmpty", RECORD(TiktokPixelIntegration), R"({"mode":null})",
                 R"({"id":"default","pixels":[],"objective":"purchase","draftObjective":"purchase","active":true,"metadata":{},"mode":null})"},
        WriteRow{"TiktokPixelDefaultName", RECORD(TiktokPixelIntegration),
                 R"({"pixels":[{"id":"7"}],"objective":"placeAnOrder","mode":"server"})",
                 R"({"id":"default","pixels":[{"name":"TikTok Pixel","id":"7","accessToken":null}],"objective":"placeAnOrder","draftObjective":"purchase","active":true,"metadata":{},"mode":"server"})"},
        WriteRow{"AnalyticsEmpty", RECORD(GoogleAnalyticsIntegration), "{}", R"({"id":"EMPTY","active":false,"metadata":{}})"},
        WriteRow{"Tags", RECORD(GoogleTagsIntegration), R"({"key":"GTM-1"})", R"({"key":"GTM-1","active":true,"metadata":{}})"},
        WriteRow{"AiDefaults", RECORD(AiIntegration), R"({"textModel":null})",
                 R"({"active":true,"apiKey":null,"planningModel":"gemini-3.1-pro-preview","textModel":"gemini-flash-lite-latest","imageModel":"gemini-3.1-flash-image-preview","metadata":{}})"}),
    rowName<WriteRow>);

// Absent and empty are kept apart: without "orders" the member is null, but an empty object gives
// protections whose two sides are null, and an empty "backend" gives one that is switched off. An
// empty list of columns stays empty, in contrast to an absent one, which gives the default sheet.
// The rate limit 5.5 is cut to 5, and repeated webhook events are kept as given.
INSTANTIATE_TEST_SUITE_P(
    OrdersHandling, RecordWrite,
    ::testing::Values(
        WriteRow{"SecurityEmpty", RECORD(SecurityIntegration), "{}",
                 R"({"key":null,"active":true,"ordersRateLimit":null,"ordersRateLimitDuration":null,"hideProducts":null,"orders":null,"metadata":{}})"},
        WriteRow{"SecurityEmptyProtections", RECORD(SecurityIntegration), R"({"orders":{},"hideProducts":false,"ordersRateLimit":5.5})",
                 R"({"key":null,"active":true,"ordersRateLimit":5,"ordersRateLimitDuration":null,"hideProducts":false,"orders":{"frontend":null,"backend":null},"metadata":{}})"},
        WriteRow{"SecurityBackendOff", RECORD(SecurityIntegration), R"({"key":"s1","orders":{"backend":{},"frontend":{"active":true}}})",
                 R"({"key":"s1","active":true,"ordersRateLimit":null,"ordersRateLimitDuration":null,"hideProducts":null,"orders":{"frontend":{"active":true},"backend":{"active":false,"phoneTtl":null,"ipTtl":null,"blockDirectOrders":false,"adsOnlyMode":false}},"metadata":{}})"},
        WriteRow{"BackendTtlTruncated", RECORD(SecurityIntegrationBackendProtection), R"({"active":true,"phoneTtl":86400.5,"ipTtl":60})",
                 R"({"active":true,"phoneTtl":86400,"ipTtl":60,"blockDirectOrders":false,"adsOnlyMode":false})"},
        WriteRow{"WebhookRepeatsKeptNoHeaders", RECORD(WebhookConfig),
                 R"({"id":"w","name":"n","url":"https://h.example/x","events":["orderCreated","orderCreated","orderDeleted"]})",
                 R"({"id":"w","name":"n","url":"https://h.example/x","events":["orderCreated","orderCreated","orderDeleted"],"secret":null,"active":true,"headers":{},"metadata":{}})"},
        WriteRow{"WebhooksEmpty", RECORD(WebhooksIntegration), "{}", R"({"webhooks":[],"active":true,"metadata":{}})"},
        WriteRow{"SheetNoColumns", RECORD(GoogleSheetsIntegration), R"({"columns":[],"id":"s","oauth2":{"refresh":"r","n":[1]}})",
                 R"({"id":"s","name":null,"active":true,"oauth2":{"refresh":"r","n":[1]},"columns":[],"metadata":{}})"},
        WriteRow{"ColumnFieldNullDefaultKept", RECORD(GoogleSheetsColumn), R"({"field":null,"name":"N","enabled":false,"defaultValue":[1,"a"]})",
                 R"({"field":null,"name":"N","enabled":false,"defaultValue":[1,"a"]})"}),
    rowName<WriteRow>);

// The text in a row names the place of the fault down to the index or key, such as fields[0] or
// headers.X-N. The last flag is true on the rows whose message lists the supported values of an
// enumeration and false on the others, a wrong union type included. Enumeration values are matched
// with their case, so "Text" and "Purchase" are refused, and an absent or null value has its own
// wording.
INSTANTIATE_TEST_SUITE_P(
    Integrations, RecordFailure,
    ::testing::Values(
        FailRow{"MethodWithoutName", &writeBack<PaymentMethodConfig>, R"({"id":"x"})", "PaymentMethodConfig.name", false},
        FailRow{"MethodsAsObject", &writeBack<PaymentIntegration>, R"({"methods":{}})", "PaymentIntegration.methods: expected an array", false},
        FailRow{"FieldNotAnObject", &writeBack<CustomFieldsIntegration>, R"({"fields":["a"]})", "CustomFieldsIntegration.fields[0]", false},
        FailRow{"FieldTypeCapitalised", &writeBack<CustomField>, R"({"id":"a","label":"L","type":"Text"})",
                "`Text` is not one of the supported values: text, phone, email, image, file, date, time, datetime, timerange, daterange, datetimerange", true},
        FailRow{"FieldWithoutType", &writeBack<CustomField>, R"({"id":"a","label":"L"})",
                "A value must be provided. Supported values: text, phone, email, image, file, date, time, datetime, timerange, daterange, datetimerange", true},
        FailRow{"StrategyUnknown", &writeBack<DispatcherIntegration>, R"({"strategy":{"type":"x"}})", R"(Invalid union type "x"!)", false},
        FailRow{"PixelWithoutId", &writeBack<MetaPixelIntegration>, R"({"pixels":[{"name":"p"}]})", "MetaPixelIntegration.pixels[0].id", false},
        FailRow{"ObjectiveCapitalised", &writeBack<MetaPixelIntegration>, R"({"objective":"Purchase"})",
                "`Purchase` is not one of the supported values: none, lead, purchase, viewContent, addToCart, initiateCheckout", true},
        FailRow{"ModeUnknown", &writeBack<TiktokPixelIntegration>, R"({"mode":"Both"})",
                "`Both` is not one of the supported values: server, client, both", true},
        FailRow{"ExpiresInAsText", &writeBack<FacebookMarketingOAuth>, R"({"accessToken":"a","expiresIn":"3600"})",
                "FacebookMarketingOAuth.expiresIn: expected a number", false},
        FailRow{"ScopeNotText", &writeBack<FacebookMarketingOAuth>, R"({"accessToken":"a","scopes":[1]})",
                "FacebookMarketingOAuth.scopes[0]", false},
        FailRow{"TagsWithoutKey", &writeBack<GoogleTagsIntegration>, "{}", "GoogleTagsIntegration.key", false},
        FailRow{"EventUnknown", &writeBack<WebhookConfig>, R"({"id":"w","name":"n","url":"u","events":["created"]})",
                "`created` is not one of the supported values: orderCreated, orderUpdated, orderDeleted", true},
        FailRow{"EventNull", &writeBack<WebhookConfig>, R"({"id":"w","name":"n","url":"u","events":[null]})",
                "A value must be provided. Supported values: orderCreated, orderUpdated, orderDeleted", true},
        FailRow{"HeaderNotText", &writeBack<WebhookConfig>, R"({"id":"w","name":"n","url":"u","headers":{"X-N":1}})",
                "WebhookConfig.headers.X-N: expected a string", false},
        FailRow{"WebhooksAsObject", &writeBack<WebhooksIntegration>, R"({"webhooks":{}})", "WebhooksIntegration.webhooks", false},
        FailRow{"TtlAsText", &writeBack<SecurityIntegration>, R"({"orders":{"backend":{"phoneTtl":"60"}}})",
                "SecurityIntegration.orders.backend.phoneTtl: expected a number", false},
        FailRow{"ColumnWithoutEnabled", &writeBack<GoogleSheetsIntegration>, R"({"columns":[{"name":"N"}]})",
                "GoogleSheetsIntegration.columns[0].enabled", false},
        FailRow{"ColumnNotAnObject", &writeBack<GoogleSheetsIntegration>, R"({"columns":["id"]})",
                "GoogleSheetsIntegration.columns[0]: expected an object", false}),
    rowName<FailRow>);

// Runs over rows that hold an input, the function that turns it into a record's text, and the text
// expected.
class IntegrationText : public ::testing::TestWithParam<TextRow> {};

TEST_P(IntegrationText, ShowsFieldsAndMasksCredentials) {
  // The member text is the function and text_ the expected UTF-8, so the two must not be swapped
  // when a row is added.
  EXPECT_EQ(GetParam().text(GetParam().in), QString::fromUtf8(GetParam().text_));
}

// A credential prints as **** when it is set and as null when it is not, so a log still tells
// whether one exists; the whole grant of a sheet is masked, not just its token. Headers print
// sorted by key, X-A before X-B although X-B was given first. A real keeps its form, so [1, 2.0]
// is not printed as [1, 2].
INSTANTIATE_TEST_SUITE_P(
    Rows, IntegrationText,
    ::testing::Values(
        TextRow{"MethodKeySet", &textOf<PaymentMethodConfig>, R"({"id":"stripe","name":"Stripe","apiKey":"sk_live_1"})",
                "PaymentMethodConfig(id: stripe, name: Stripe, active: true, apiKey: ****, clientId: null, clientSecret: null, metadata: {})"},
        TextRow{"CustomField", &textOf<CustomField>, R"({"id":"a","label":"L","type":"daterange","defaultValue":[1,2.0]})",
                "CustomField(id: a, label: L, type: CustomFieldType.daterange, required: false, multiple: false, minCount: null, "
                "maxCount: null, placeholder: null, helpText: null, regexPattern: null, defaultValue: [1, 2.0], order: 0, active: true, metadata: {})"},
        TextRow{"MetaPixelKey", &textOf<MetaPixel>, R"({"id":"1","name":"P","key":"EAAB"})", "MetaPixel(name: P, id: 1, key: ****)"},
        TextRow{"TiktokPixelNoToken", &textOf<TiktokPixel>, R"({"id":"1"})", "TiktokPixel(name: TikTok Pixel, id: 1, accessToken: null)"},
        TextRow{"TiktokIntegration", &textOf<TiktokPixelIntegration>, R"({"pixels":[{"id":"1","accessToken":"tt"}],"mode":"both"})",
                "TiktokPixelIntegration(id: default, pixels: [TiktokPixel(name: TikTok Pixel, id: 1, accessToken: ****)], "
                "objective: TiktokPixelEvent.purchase, draftObjective: TiktokPixelEvent.purchase, active: true, metadata: {}, mode: PixelReportMode.both)"},
        TextRow{"Grant", &textOf<FacebookMarketingOAuth>, R"({"accessToken":"EAAG","scopes":["a","b"]})",
                "FacebookMarketingOAuth(accessToken: ****, tokenType: bearer, expiresIn: null, expiresAt: null, scopes: [a, b])"},
        TextRow{"AiKey", &textOf<AiIntegration>, R"({"apiKey":"AIza"})",
                "AiIntegration(active: true, apiKey: ****, planningModel: gemini-3.1-pro-preview, textModel: gemini-flash-lite-latest, "
                "imageModel: gemini-3.1-flash-image-preview, metadata: {})"},
        TextRow{"WebhookSecret", &textOf<WebhookConfig>,
                R"({"id":"w","name":"n","url":"u","events":["orderUpdated"],"secret":"whsec","headers":{"X-B":"2","X-A":"1"}})",
                "WebhookConfig(id: w, name: n, url: u, events: [WebhookEvent.orderUpdated], secret: ****, active: true, "
                "headers: {X-A: 1, X-B: 2}, metadata: {})"},
        TextRow{"SheetGrant", &textOf<GoogleSheetsIntegration>, R"({"id":"s","oauth2":{"refresh_token":"1//x"},"columns":[]})",
                "GoogleSheetsIntegration(id: s, name: null, active: true, oauth2: ****, columns: [], metadata: {})"},
        TextRow{"SheetNoGrant", &textOf<GoogleSheetsIntegration>, R"({"columns":[{"field":"id","name":"N","enabled":true}]})",
                "GoogleSheetsIntegration(id: null, name: null, active: true, oauth2: null, "
                "columns: [GoogleSheetsColumn(field: id, name: N, enabled: true, defaultValue: null)], metadata: {})"},
        TextRow{"Security", &textOf<SecurityIntegration>, R"({"orders":{"frontend":{}}})",
                "SecurityIntegration(key: null, active: true, ordersRateLimit: null, ordersRateLimitDuration: null, hideProducts: null, "
                "orders: SecurityIntegrationOrdersProtection(frontend: SecurityIntegrationFrontendProtection(active: false), backend: null), metadata: {})"}),
    rowName<TextRow>);

TEST(GoogleSheetsIntegration, MissingColumnsGiveTheDefaultSheet) {
  // Absent and null columns both mean that nothing was chosen, and give the full set of 22.
  for (const char* in : {"{}", R"({"columns":null})"}) {
    const auto sheet = GoogleSheetsIntegration::fromJson(parse(in));
    ASSERT_EQ(sheet.columns.size(), 22) << in;
    EXPECT_EQ(sheet.columns, defaultGoogleSheetsColumns());
  }
  const Json written = GoogleSheetsIntegration::fromJson(parse("{}")).toJson().value("columns");
  ASSERT_EQ(written.size(), 22);
  // The first, ninth and last columns are spot checks on the order: with 22 columns the last index
  // is 21, and a column inserted or moved among them shifts at least one of these.
  EXPECT_EQ(written.at(0).dump(), QByteArray(R"({"field":"id","name":"معرف الطلب","enabled":true,"defaultValue":null})"));
  EXPECT_EQ(written.at(8).value("field").toString(), "shippingType");
  EXPECT_EQ(written.at(21).dump(), QByteArray(R"({"field":"link","name":"رابط","enabled":true,"defaultValue":null})"));
  // Every column of the default sheet starts enabled.
  for (qsizetype i = 0; i < written.size(); ++i) EXPECT_TRUE(written.at(i).value("enabled").toBool()) << i;
}

TEST(IntegrationRecords, AnyJsonValuesCompareDeeplyAndInOrder) {
  // Makes fields that differ in nothing but their default value, so the comparisons below depend
  // on that value alone.
  const auto field = [](const char* defaultValue) {
    Json json = parse(R"({"id":"a","label":"L","type":"text"})");
    json.set("defaultValue", parse(defaultValue));
    return CustomField::fromJson(json);
  };
  // The order of a list is part of its value.
  EXPECT_NE(field("[1,2]"), field("[2,1]"));
  // The order of an object's keys is not, and 2 equals 2.0.
  EXPECT_EQ(field(R"({"a":[1],"b":2})"), field(R"({"b":2.0,"a":[1]})"));
  // Equal values must hash alike, or a lookup in a Qt hash would miss the equal field; the hash
  // therefore has to ignore the key order and the form of the number just as the comparison does.
  EXPECT_EQ(qHash(field(R"({"a":[1],"b":2})")), qHash(field(R"({"b":2.0,"a":[1]})")));
  // A null default is a value of its own and does not pass for zero.
  EXPECT_NE(field("null"), field("0"));
}

TEST(PixelEvents, StandardNamesAndLabels) {
  // An event has three texts that are easy to mix up: the capitalised name, the Arabic label, and
  // enumDisplay with the type in front. The records write a fourth, "placeAnOrder", so name()
  // cannot be used to build their JSON.
  EXPECT_EQ(name(TiktokPixelEvent::placeAnOrder), "PlaceAnOrder");
  EXPECT_EQ(name(TiktokPixelEvent::completeRegistration), "CompleteRegistration");
  EXPECT_EQ(name(MetaPixelEvent::lead), "Lead");
  EXPECT_EQ(name(MetaPixelEvent::initiateCheckout), "InitiateCheckout");
  EXPECT_EQ(name(MetaPixelEvent::none), "None");
  EXPECT_EQ(label(MetaPixelEvent::addToCart), "إضافة إلى السلة");
  EXPECT_EQ(label(TiktokPixelEvent::addToWishlist), "إضافة إلى قائمة الرغبات");
  EXPECT_EQ(enumDisplay(TiktokPixelEvent::placeAnOrder), "TiktokPixelEvent.placeAnOrder");
}

}  // namespace

// The webhooks record's changes as the settings screen makes them, and the
// platform's test delivery against the test double: the body's order, the
// reply read with its defaults, and each kind of failure as a result.

namespace {

using namespace quelva;
using test_support::runTask;
using Kind = WebhookOperation::Kind;

// Fills the members an edit could lose by mistake, headers and metadata among them, and derives
// name, address and secret from the id, so an entry that was mixed up with another shows in the
// comparison.
WebhookConfig sampleWebhook(const char* id, bool active = true) {
  WebhookConfig webhook;
  webhook.id = QString::fromLatin1(id);
  webhook.name = QStringLiteral("Hook ") + webhook.id;
  webhook.url = QStringLiteral("https://hooks.example.dz/") + webhook.id;
  webhook.events = {WebhookEvent::orderCreated};
  webhook.secret = QStringLiteral("s-") + webhook.id;
  webhook.active = active;
  webhook.headers = {{QStringLiteral("X-Shop"), QStringLiteral("atlas")}};
  webhook.metadata = JsonObject(Json::parse(QStringLiteral(R"({"by":"w"})")));
  return webhook;
}

// Three webhooks with the middle one off: a change at the wrong position is visible, and the count
// of active ones differs from the count of all.
WebhooksIntegration sampleIntegration() {
  WebhooksIntegration integration;
  integration.webhooks = {sampleWebhook("a"), sampleWebhook("b", false), sampleWebhook("c")};
  integration.metadata = JsonObject(Json::parse(QStringLiteral(R"({"since":1})")));
  return integration;
}

// Gives the same empty list for an absent record and for one without webhooks, so a test that
// cares about the difference has to check the optional as well.
QStringList idsOf(const std::optional<WebhooksIntegration>& integration) {
  QStringList ids;
  if (integration)
    for (const WebhookConfig& webhook : integration->webhooks) ids.append(webhook.id);
  return ids;
}

TEST(WebhookOperations, EachChangesOnlyWhatItNames) {
  // Held const and used as the start of each operation below: the function returns a changed
  // record and the rows do not build on one another.
  const WebhooksIntegration before = sampleIntegration();
  // The secret is left empty, the address has no scheme, the name has blanks around it and the
  // events run against the order of their enumeration, so any tidying on the way would be noticed.
  WebhookDraft draft{QStringLiteral(" Renamed "), QStringLiteral("shop.dz/hook"), QString(),
                     {WebhookEvent::orderDeleted, WebhookEvent::orderCreated}};
  struct Row {
    const char* name;
    WebhookOperation operation;
    QStringList ids;
  };
  // The operation is one struct for all kinds, and each kind reads its own part: an add carries
  // the finished webhook, an edit the webhook to change plus the draft, and a switch the final
  // flag. The add has already gone through newWebhook, so its draft slot is empty.
  WebhookOperation add{Kind::add, newWebhook(QStringLiteral("d"), draft), {}, true};
  WebhookOperation edit{Kind::edit, sampleWebhook("b"), draft, true};
  WebhookOperation remove{Kind::remove, sampleWebhook("b"), {}, true};
  WebhookOperation off{Kind::setActive, sampleWebhook("a"), {}, false};
  WebhookOperation allOff{Kind::setAllActive, {}, {}, false};
  for (const Row& row : {Row{"add", add, {"a", "b", "c", "d"}}, Row{"edit", edit, {"a", "b", "c"}},
                         Row{"remove", remove, {"a", "c"}}, Row{"switch one", off, {"a", "b", "c"}},
                         Row{"switch all", allOff, {"a", "b", "c"}}}) {
    SCOPED_TRACE(row.name);
    const std::optional<WebhooksIntegration> after = applyWebhookOperation(before, row.operation);
    ASSERT_TRUE(after);
    EXPECT_EQ(idsOf(after), row.ids);
    EXPECT_EQ(after->metadata, before.metadata);
    // The record has a switch of its own beside those of its webhooks. Switching all off turns it
    // off, while switching one webhook off leaves it on.
    EXPECT_EQ(after->active, row.operation.kind != Kind::setAllActive);
  }

  // The edit takes the dialog's texts as typed, drops the emptied secret and
  // keeps the entry's id, switch, headers and metadata.
  const WebhookConfig edited = applyWebhookOperation(before, edit)->webhooks.at(1);
  // Entry "b" sits at position 1 and is off in the sample, so the checks also show that an edit
  // neither moves an entry nor turns it on.
  EXPECT_EQ(edited.id, QStringLiteral("b"));
  EXPECT_EQ(edited.name, QStringLiteral(" Renamed "));
  EXPECT_EQ(edited.url, QStringLiteral("shop.dz/hook"));
  EXPECT_FALSE(edited.secret);
  EXPECT_FALSE(edited.active);
  EXPECT_EQ(edited.headers, before.webhooks.at(1).headers);
  EXPECT_EQ(edited.metadata, before.webhooks.at(1).metadata);
  EXPECT_EQ(edited.events, draft.events);
  EXPECT_FALSE(applyWebhookOperation(before, off)->webhooks.at(0).active);
  // From the second webhook on, the list is equal to the one before, so the switch touched its
  // target alone.
  EXPECT_EQ(applyWebhookOperation(before, off)->webhooks.mid(1), before.webhooks.mid(1));

  // A new webhook: on, no secret for an empty field, nothing else set.
  const WebhookConfig added = applyWebhookOperation(before, add)->webhooks.last();
  EXPECT_TRUE(added.active);
  EXPECT_FALSE(added.secret);
  EXPECT_TRUE(added.headers.isEmpty());
  // The draft was copied into the operations above, so changing it here does not alter them. A
  // secret of blanks and a letter is kept whole, since trimming could break a signature made with
  // it.
  draft.secret = QStringLiteral(" x ");
  EXPECT_EQ(newWebhook(QStringLiteral("e"), draft).secret, QStringLiteral(" x "));

  // Enabling starts empty and on; removing all leaves no record; a change of
  // a webhook in a record that is gone leaves it gone.
  const std::optional<WebhooksIntegration> enabled = applyWebhookOperation(std::nullopt, {Kind::enable});
  ASSERT_TRUE(enabled);
  EXPECT_TRUE(enabled->webhooks.isEmpty());
  EXPECT_TRUE(enabled->active);
  // The result is an absent optional, which is not the same as a record with an empty list.
  EXPECT_FALSE(applyWebhookOperation(before, {Kind::removeAll}));
  EXPECT_FALSE(applyWebhookOperation(std::nullopt, remove));
  // An add differs from the remove just above: without a record it starts one that holds the new
  // webhook.
  EXPECT_EQ(idsOf(applyWebhookOperation(std::nullopt, add)), QStringList{"d"});
  // "a" and "c" are on and "b" is off, which gives 2 of 3.
  EXPECT_EQ(activeWebhookCount(before), 2);
}

TEST(WebhookOperations, TickingKeepsTheOrderOfTheTicks) {
  QList<WebhookEvent> events;
  events = withEventTicked(events, WebhookEvent::orderDeleted, true);
  events = withEventTicked(events, WebhookEvent::orderCreated, true);
  // Ticking an event that is already there neither repeats it nor moves it, so the list keeps two
  // entries.
  events = withEventTicked(events, WebhookEvent::orderCreated, true);
  EXPECT_EQ(events, (QList<WebhookEvent>{WebhookEvent::orderDeleted, WebhookEvent::orderCreated}));
  // Unticking takes the event out and leaves the rest in place; ticked again, it would go to the
  // end.
  events = withEventTicked(events, WebhookEvent::orderDeleted, false);
  EXPECT_EQ(events, QList<WebhookEvent>{WebhookEvent::orderCreated});
}

// Calls the platform's webhook test over a real HTTP client, signed in as the sample merchant,
// against the fake platform.
class WebhookTestCall : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, because the client is built from the address and the bearer it
    // provides.
    FakePlatformTest::SetUp();
    http_ = std::make_unique<HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
  }
  // Runs the asynchronous call to its end and hands back its result. The time-out can be
  // shortened, so that a test need not wait for the service's own.
  WebhookTestResult test(const WebhookConfig& webhook, std::chrono::milliseconds timeout = WebhooksService::kTestTimeout) {
    return runTask(WebhooksService::testWebhook(*http_, kStore, webhook, timeout));
  }
  // Replaces the platform's answer for one request; without it the double replies by itself.
  void answer(QByteArray body, int status = 200) {
    server().overrideRoute("POST", kPath, fake_platform::Override::reply(status, std::move(body), 1));
  }

  // The path below spells out this store id instead of a placeholder, so one string serves both to
  // override the route and to look up the request. The two have to be changed together.
  const QString kStore = QStringLiteral("sto_atlas01");
  const QString kPath = QStringLiteral("/v1/stores/sto_atlas01/integrations/webhooks/test");
  std::unique_ptr<HttpClient> http_;
};

TEST_F(WebhookTestCall, SendsTheWebhookInItsOrderAndReadsTheDelivery) {
  WebhookConfig webhook = sampleWebhook("w1");
  // Set against the order of the enumeration, so the body shows whether the webhook's own order is
  // kept.
  webhook.events = {WebhookEvent::orderDeleted, WebhookEvent::orderCreated};
  WebhookTestResult result = test(webhook);
  // The raw body is compared, not a parsed one, because parsing would hide the order of the
  // members.
  EXPECT_EQ(server().lastRequest("POST", kPath)->body,
            R"({"webhookId":"w1","url":"https://hooks.example.dz/w1","secret":"s-w1","events":["orderDeleted","orderCreated"]})");
  EXPECT_EQ(result, (WebhookTestResult{true, 200, QStringLiteral("Delivered"), 87}));

  webhook.secret.reset();
  // The double treats this host as an endpoint that fails. The endpoint's 500 is a normal result
  // with its text and time, not a failure of the call, so no failure kind is set.
  webhook.url = QStringLiteral("https://fail.example.dz/");
  result = test(webhook);
  // A webhook without a secret sends the member as null; it is not left out.
  EXPECT_NE(server().lastRequest("POST", kPath)->body.indexOf(R"("secret":null)"), -1);
  EXPECT_EQ(result, (WebhookTestResult{false, 500, QStringLiteral("Endpoint answered 500"), 12}));
}

TEST_F(WebhookTestCall, ReadsEveryReplyAndEveryFailureAsAResult) {
  using Failure = WebhookTestResult::Failure;
  // Two statuses must be kept apart here: status is the one the platform answers with, statusCode
  // the one it reports from the webhook's endpoint. In the first row they are 200 and 404.
  struct Row {
    const char* name;
    QByteArray reply;
    int status;
    bool success;
    std::optional<int> statusCode;
    Failure failure;
    QString message;  // the start of it
    qint64 time;
  };
  // Without "success" the delivery counts as failed, but the rest of the reply is still read. An
  // absent result leaves no status code and a time of 0. A member of the wrong type, or a reply
  // that is no object, becomes the failure "other" with a text that says what was wrong, and an
  // error status becomes "network".
  const QList<Row> rows{
      {"no success", R"({"message":"Nope","result":{"status":404,"response_time":5}})", 200, false, 404, Failure::none,
       "Nope", 5},
      {"no message", R"({"success":true,"result":{"status":201,"response_time":9}})", 200, true, 201, Failure::none, "",
       9},
      {"no result", R"({"success":true,"message":"Sent"})", 200, true, std::nullopt, Failure::none, "Sent", 0},
      {"wrong types", R"({"success":"yes","result":[]})", 200, false, std::nullopt, Failure::other, "\"success\"", 0},
      {"no object", R"([1,2])", 200, false, std::nullopt, Failure::other, "The webhook test reply", 0},
      {"error status", R"({"message":"Server error"})", 500, false, std::nullopt, Failure::network, "Server error", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    answer(row.reply, row.status);
    const WebhookTestResult result = test(sampleWebhook("w"));
    EXPECT_EQ(result.success, row.success);
    EXPECT_EQ(result.statusCode, row.statusCode);
    EXPECT_EQ(result.failure, row.failure);
    // Each text starts with the empty text, so a row that expects no message needs a check of its
    // own; the prefix test would pass on anything.
    if (row.message.isEmpty()) {
      EXPECT_TRUE(result.message.isEmpty()) << result.message.toStdString();
    } else {
      EXPECT_TRUE(result.message.startsWith(row.message)) << result.message.toStdString();
    }
    EXPECT_EQ(result.responseTime, row.time);
  }
}

TEST_F(WebhookTestCall, ATimeOutAndALostConnectionSayWhatToCheckAndLogNoSecret) {
  using Failure = WebhookTestResult::Failure;
  // Started before the first call so that the log of all three failures is searched for the
  // secret.
  test_support::LogCapture log;
  WebhookConfig webhook = sampleWebhook("w");
  webhook.secret = QStringLiteral("s3cr3t");
  // The server waits 2000 ms and the call is given 150 ms, so the client gives up first. A
  // time-out has no status and no message, just its kind.
  server().overrideRoute("POST", kPath, fake_platform::Override::delayed(std::chrono::milliseconds(2000), 1));
  WebhookTestResult result = test(webhook, std::chrono::milliseconds(150));
  EXPECT_EQ(result, (WebhookTestResult{false, std::nullopt, QString(), 0, Failure::timeout}));
  // Here the connection is dropped without an answer, which gives a kind separate from the
  // time-out. Both leave the message empty, so the kind is what a caller has to go by.
  server().overrideRoute("POST", kPath, fake_platform::Override::drop(2));
  result = test(webhook);
  EXPECT_EQ(result, (WebhookTestResult{false, std::nullopt, QString(), 0, Failure::connection}));
  answer(R"({"message":"Forbidden"})", 403);
  result = test(webhook);
  EXPECT_EQ(result.failure, Failure::network);
  EXPECT_FALSE(log.contains(QStringLiteral("s3cr3t")));
  // Shows that the service did log, so the absence of the secret above is not due to an empty log.
  EXPECT_TRUE(log.contains(QStringLiteral("[WebhooksService]")));
}

// An error status is told by the platform's message or the reader's text,
// never by the request's address or the error type.
TEST_F(WebhookTestCall, AnErrorStatusIsToldWithoutTheAddress) {
  struct Row {
    const char* name;
    QByteArray reply;
    int status;
    bool withReader;
    QString message;
  };
  // The rows go through the sources of the text: the platform's message, then a text made from the
  // status when the body is empty, and the reader's text, which wins even though the platform sent
  // "Forbidden".
  const QList<Row> rows{
      {"platform message", R"({"message":"Server error"})", 500, false, "Server error"},
      {"no message", "", 502, false, "Request failed with status code 502"},
      {"reader's text", R"({"message":"Forbidden"})", 403, true, "read 403"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    answer(row.reply, row.status);
    // Stays empty for the rows without a reader, and the call then chooses the text itself.
    WebhooksService::FailureText reader;
    if (row.withReader) {
      reader = [](std::exception_ptr failure) {
        try {
          // An exception pointer cannot be looked into directly; rethrowing it here is how the
          // reader gets at the status. For any other error the empty text says that it has nothing
          // to tell.
          std::rethrow_exception(failure);
        } catch (const HttpError& error) {
          return QStringLiteral("read %1").arg(error.statusCode());
        } catch (...) {
        }
        return QString();
      };
    }
    const WebhookTestResult result =
        runTask(WebhooksService::testWebhook(*http_, kStore, sampleWebhook("w"), std::chrono::seconds(5), reader));
    // The choice of the text does not touch the kind, which is "network" in each row.
    EXPECT_EQ(result.failure, WebhookTestResult::Failure::network);
    EXPECT_EQ(result.message, row.message);
    EXPECT_FALSE(result.message.contains(QStringLiteral("HttpError")));
    EXPECT_FALSE(result.message.contains(QStringLiteral("127.0.0.1")));
  }
}

TEST_F(WebhookTestCall, AnotherMerchantsStoreIsRefused) {
  // The path carries the other store's id, so kPath would not find this request.
  const QString other = QStringLiteral("/v1/stores/sto_nowhere/integrations/webhooks/test");
  const WebhookTestResult result =
      runTask(WebhooksService::testWebhook(*http_, QStringLiteral("sto_nowhere"), sampleWebhook("w")));
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.failure, WebhookTestResult::Failure::network);
  // The request did go out with its body; the refusal is the platform's answer and is not made up
  // by the client. The call still returns a result and does not throw.
  EXPECT_EQ(server().lastRequest("POST", other)->json.value("webhookId", std::string()), "w");
}

}  // namespace

// The pixel settings forms: where they start and what they save.
namespace {

using namespace quelva;

TEST(PixelSettingsForms, StartFromTheRecordOrTheDefaults) {
  // Without a record the drafts take the values an empty record would have: both are active with
  // purchase as the objective, but the draft objective is "lead" for Meta and "purchase" for
  // TikTok.
  const MetaPixelSettingsDraft meta = metaPixelSettingsDraft(std::nullopt);
  EXPECT_TRUE(meta.pixels.isEmpty());
  EXPECT_TRUE(meta.active);
  EXPECT_EQ(meta.objective, MetaPixelEvent::purchase);
  EXPECT_EQ(meta.draftObjective, MetaPixelEvent::lead);
  // No mode is chosen beforehand; the absent value is a choice of its own and is saved as null.
  EXPECT_FALSE(meta.mode);
  const TiktokPixelSettingsDraft tiktok = tiktokPixelSettingsDraft(std::nullopt);
  EXPECT_EQ(tiktok.objective, TiktokPixelEvent::purchase);
  EXPECT_EQ(tiktok.draftObjective, TiktokPixelEvent::purchase);
  EXPECT_TRUE(tiktok.active);

  // Each setting here differs from its default, so a draft that failed to copy one would show the
  // default and be caught.
  const auto stored = TiktokPixelIntegration::fromJson(Json::parse(QStringLiteral(
      R"({"pixels":[{"name":"A","id":"1"}],"objective":"none","draftObjective":"search","active":false,"mode":"client"})")));
  const TiktokPixelSettingsDraft read = tiktokPixelSettingsDraft(stored);
  EXPECT_EQ(read.pixels, stored.pixels);
  EXPECT_EQ(read.objective, TiktokPixelEvent::none);
  EXPECT_EQ(read.draftObjective, TiktokPixelEvent::search);
  EXPECT_FALSE(read.active);
  EXPECT_EQ(read.mode, PixelReportMode::client);

  // The menus offer every value in the order of its enumeration.
  EXPECT_EQ(enumTexts<MetaPixelEvent>(),
            (QStringList{"none", "lead", "purchase", "viewContent", "addToCart", "initiateCheckout"}));
  // A value added to the enumeration also appears in the menu and has to be counted here.
  EXPECT_EQ(enumTexts<TiktokPixelEvent>().size(), 10);
  EXPECT_EQ(enumTexts<PixelReportMode>(), (QStringList{"server", "client", "both"}));
}

TEST(PixelSettingsForms, SaveTheDefaultRecordWithoutEmptyIds) {
  // The old id, the metadata and the grant are there to show which parts of a stored record pass
  // through a save.
  const auto given = MetaPixelIntegration::fromJson(Json::parse(QStringLiteral(
      R"({"id":"old","metadata":{"x":1},"oauth2":{"accessToken":"held"},"mode":"server"})")));
  MetaPixelSettingsDraft meta = metaPixelSettingsDraft(given);
  // Three pixels, of which the second has an empty id and is dropped although it has a name and a
  // key. The third has an empty name and an empty key and is kept: the id alone decides.
  meta.pixels = {MetaPixel{QStringLiteral("Kept"), QStringLiteral("111"), std::nullopt},
                 MetaPixel{QStringLiteral("No id"), QString(), QStringLiteral("k")},
                 MetaPixel{QString(), QStringLiteral("222"), QString()}};
  meta.mode.reset();  // "Default (auto)"
  const MetaPixelIntegration saved = metaPixelIntegrationFromDraft(meta, given);
  // The saved record is written anew: its id is "default" and its metadata empty, whatever was
  // stored. Only the grant, which the draft does not hold here, is taken over from the stored
  // record, with its defaults filled in. An absent key stays null and an empty one stays an empty
  // text.
  EXPECT_EQ(saved.toJson().dumpString(),
            QStringLiteral(R"({"id":"default","pixels":[{"name":"Kept","id":"111","key":null},)"
                           R"({"name":"","id":"222","key":""}],"objective":"purchase","draftObjective":"lead",)"
                           R"("active":true,"metadata":{},"oauth2":{"accessToken":"held","tokenType":"bearer",)"
                           R"("expiresIn":null,"expiresAt":null,"scopes":[]},"mode":null})"));
  // A grant made in the form wins over the stored one.
  meta.oauth2 = FacebookMarketingOAuth{QStringLiteral("fresh")};
  EXPECT_EQ(metaPixelIntegrationFromDraft(meta, given).oauth2->accessToken, QStringLiteral("fresh"));

  // TikTok has no grant to carry over, so the save needs the draft alone. With its one pixel
  // dropped for want of an id, a record with an empty list is still made.
  TiktokPixelSettingsDraft tiktok;
  tiktok.pixels = {TiktokPixel{QStringLiteral("T"), QString(), std::nullopt}};
  const TiktokPixelIntegration none = tiktokPixelIntegrationFromDraft(tiktok);
  EXPECT_TRUE(none.pixels.isEmpty());
  EXPECT_EQ(none.id, QStringLiteral("default"));
  EXPECT_TRUE(none.toJson().value(QStringLiteral("mode")).isNull());

  // The pixel dialog: an edit keeps the position, an add goes to the end.
  QList<TiktokPixel> pixels{TiktokPixel{QStringLiteral("A"), QStringLiteral("1"), std::nullopt}};
  // Without a position the pixel is appended, even though its id "1" is already in the list.
  pixels = withPixelSaved(pixels, TiktokPixel{QStringLiteral("B"), QStringLiteral("1"), std::nullopt}, std::nullopt);
  // Position 0 replaces the first entry. Both entries have the id "1", so only the position can
  // tell them apart, and the result is A2 followed by B.
  pixels = withPixelSaved(pixels, TiktokPixel{QStringLiteral("A2"), QStringLiteral("1"), QString()}, qsizetype(0));
  ASSERT_EQ(pixels.size(), 2);
  EXPECT_EQ(pixels.at(0).name, QStringLiteral("A2"));
  EXPECT_EQ(pixels.at(1).name, QStringLiteral("B"));
}

}  // namespace
