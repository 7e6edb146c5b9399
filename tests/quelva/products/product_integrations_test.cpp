/*
 * Feeds rows to two parameterized suites that cover the integration records of a product. A
 * RecordWrite row pairs an input JSON text with the JSON the record writes back, so it fixes
 * defaults, key order and the choice between null and an empty list. A RecordFailure row pairs a
 * bad input with the error text it must give. One plain test fixes the text form of a record.
 */
#include "quelva/products/product_integrations.h"

#include "tests/quelva/integrations/record_rows.h"

namespace {

using namespace quelva;
using namespace integration_tests;

// Defaults differ between the records: with no input, enabled is true for the Meta pixel and the
// sheet but false for payment methods. A null or absent list also differs: ids and columns stay
// null, while methodIds and fields become []. A fractional nextRow loses its fraction, so 12.9 is
// written as 12.
INSTANTIATE_TEST_SUITE_P(
    ProductIntegrations, RecordWrite,
    ::testing::Values(
        WriteRow{"AllAbsent", RECORD(IntegrationsData), "{}",
                 R"({"metaPixelData":null,"tiktokPixelData":null,"googleSheetsData":null,"paymentMethodData":null,"customFieldsData":null})"},
        WriteRow{"MetaEmpty", RECORD(MetaPixelData), "{}", R"({"enabled":true,"ids":null,"objective":null,"draftObjective":null})"},
        WriteRow{"TiktokEvents", RECORD(TiktokPixelData), R"({"enabled":false,"ids":[],"objective":"search","draftObjective":"none"})",
                 R"({"enabled":false,"ids":[],"objective":"search","draftObjective":"none"})"},
        WriteRow{"PaymentEmpty", RECORD(PaymentMethodData), R"({"methodIds":null})", R"({"enabled":false,"methodIds":[]})"},
        WriteRow{"SheetRowTruncated", RECORD(GoogleSheetsData), R"({"nextRow":12.9,"columns":[{"name":"N","enabled":true}]})",
                 R"({"enabled":true,"sheetId":null,"sheetName":null,"spreadsheetId":null,"nextRow":12,"columns":[{"field":null,"name":"N","enabled":true,"defaultValue":null}]})"},
        WriteRow{"SheetNoColumns", RECORD(GoogleSheetsData), "{}",
                 R"({"enabled":true,"sheetId":null,"sheetName":null,"spreadsheetId":null,"nextRow":null,"columns":null})"},
        WriteRow{"CustomFieldsEmpty", RECORD(CustomFieldsIntegrationData), "{}", R"({"fields":[],"useProductFields":false})"},
        WriteRow{"NestedEntries", RECORD(IntegrationsData),
                 R"({"paymentMethodData":{"enabled":true,"methodIds":["cod"]},"metaPixelData":{"ids":["1"],"objective":"lead"}})",
                 R"({"metaPixelData":{"enabled":true,"ids":["1"],"objective":"lead","draftObjective":null},"tiktokPixelData":null,"googleSheetsData":null,"paymentMethodData":{"enabled":true,"methodIds":["cod"]},"customFieldsData":null})"}),
    rowName<WriteRow>);

// Path messages name the record that was read, then the key, with a zero-based index for a list
// item, as in fields[0].label. An unknown enum value has no path and lists the supported names in
// declared order, so adding a value changes that text.
INSTANTIATE_TEST_SUITE_P(
    ProductIntegrations, RecordFailure,
    ::testing::Values(
        FailRow{"UnknownObjective", &writeBack<IntegrationsData>, R"({"metaPixelData":{"objective":"placeAnOrder"}})",
                "`placeAnOrder` is not one of the supported values: none, lead, purchase, viewContent, addToCart, initiateCheckout", true},
        FailRow{"EntryNotAnObject", &writeBack<IntegrationsData>, R"({"tiktokPixelData":[]})",
                "IntegrationsData.tiktokPixelData: expected an object", false},
        FailRow{"IdsAsText", &writeBack<MetaPixelData>, R"({"ids":"1"})", "MetaPixelData.ids: expected an array", false},
        FailRow{"NextRowAsText", &writeBack<GoogleSheetsData>, R"({"nextRow":"3"})", "GoogleSheetsData.nextRow: expected a number", false},
        FailRow{"CustomFieldBroken", &writeBack<CustomFieldsIntegrationData>, R"({"fields":[{"id":"a","type":"text"}]})",
                "CustomFieldsIntegrationData.fields[0].label", false}),
    rowName<FailRow>);

// The input leaves out enabled and objective, so the text shows their defaults, true and null.
// Strings in a list are printed without quotes.
TEST(ProductIntegrations, TextFormShowsEventsByName) {
  EXPECT_EQ(MetaPixelData::fromJson(parse(R"({"ids":["1","2"],"draftObjective":"addToCart"})")).toString(),
            "MetaPixelData(enabled: true, ids: [1, 2], objective: null, draftObjective: MetaPixelEvent.addToCart)");
}

}  // namespace
