/*
 * Supplies the delivery carrier records with rows for the shared RecordWrite and RecordFailure
 * suites, then tests what those rows do not cover: the parcel stock switch, the masked text form,
 * and equality with hashing. A write row reads a JSON text into a record and compares what the
 * record writes back, so defaults, null handling and key order are checked together. A failure row
 * names the message the reading must produce. Because rows are plain data, a new carrier or
 * default is covered by adding a row.
 */
#include "quelva/integrations/carrier_integrations.h"

#include "tests/quelva/integrations/record_rows.h"

namespace {

using namespace quelva;
using namespace integration_tests;

// Each row holds a test name, the record, the input and the exact JSON expected back. Output
// follows the record's own key order, whatever the input order, and unknown keys such as "extra"
// are kept at the end. A null counts as missing where a default exists: "agent":null becomes
// "yalidine" and "active":null becomes true. Optional texts without a default are written as null,
// as with url for Orderdz. Defaults vary by carrier: autoSend starts as true for Ecomanager but
// false for Yalidine, so they cannot be shared blindly.
INSTANTIATE_TEST_SUITE_P(
    Carriers, RecordWrite,
    ::testing::Values(
        WriteRow{"YalidineDefaults", RECORD(YalidineDeliveryIntegration), R"({"id":"01234567890123456789","token":"t"})",
                 R"({"id":"01234567890123456789","token":"t","agent":"yalidine","active":true,"autoSend":false,"forceFreeShipping":false,"metadata":{}})"},
        WriteRow{"YalidineNullAgentMetadataAndUnknownKept", RECORD(YalidineDeliveryIntegration),
                 R"({"metadata":{"state":"16","webhook_secret":"w"},"agent":null,"token":"t","id":"i","active":false,"extra":1})",
                 R"({"id":"i","token":"t","agent":"yalidine","active":false,"autoSend":false,"forceFreeShipping":false,"metadata":{"state":"16","webhook_secret":"w"},"extra":1})"},
        WriteRow{"YalidineGuepex", RECORD(YalidineDeliveryIntegration), R"({"id":"i","token":"t","agent":"guepex"})",
                 R"({"id":"i","token":"t","agent":"guepex","active":true,"autoSend":false,"forceFreeShipping":false,"metadata":{}})"},
        WriteRow{"Ecotrack", RECORD(EcotrackDeliveryIntegration), R"({"baseUrl":"https://a.example","token":"t","active":null})",
                 R"({"baseUrl":"https://a.example","token":"t","active":true,"metadata":{}})"},
        WriteRow{"EcomanagerSendsAutomaticallyByDefault", RECORD(EcomanagerDeliveryIntegration),
                 R"({"baseUrl":"b","token":"t"})", R"({"baseUrl":"b","token":"t","active":true,"autoSend":true,"metadata":{}})"},
        WriteRow{"Procolis", RECORD(ProcolisDeliveryIntegration), R"({"key":"k","token":"t","active":false})",
                 R"({"key":"k","token":"t","active":false,"metadata":{}})"},
        WriteRow{"Noest", RECORD(NoestDeliveryIntegration), R"({"guid":"g","token":"t"})",
                 R"({"guid":"g","token":"t","active":true,"metadata":{}})"},
        WriteRow{"OrderdzWithoutUrl", RECORD(OrderdzDeliveryIntegration), R"({"token":"t"})",
                 R"({"url":null,"token":"t","active":true,"autoSend":false,"metadata":{}})"},
        WriteRow{"Zimou", RECORD(ZimouExpressDeliveryIntegration), R"({"id":"default","apiKey":"k","silentMode":true})",
                 R"({"id":"default","apiKey":"k","active":true,"silentMode":true,"autoSend":false,"metadata":{}})"},
        WriteRow{"Zrexpress", RECORD(ZrexpressDeliveryIntegration), R"({"id":"1700000000000","apiKey":"k","tenantId":"u"})",
                 R"({"id":"1700000000000","apiKey":"k","tenantId":"u","webhookSecret":null,"active":true,"silentMode":false,"autoSend":false,"metadata":{}})"},
        WriteRow{"MaystroNullsWritten", RECORD(MaystroDeliveryIntegration), R"({"token":"t"})",
                 R"({"token":"t","baseUrl":null,"webhookSecret":null,"active":true,"autoSend":false,"metadata":{}})"}),
    rowName<WriteRow>);

// Messages for a missing or mistyped key name the record and the field, so a bad value can be
// found without seeing the data. Agent names are matched with case, so "GUEPEX" is rejected
// although "guepex" is valid, and the message lists the accepted values. Defaults do not soften
// wrong types: active may be left out, yet the text "true" is an error, and metadata may be left
// out, yet an array is an error.
INSTANTIATE_TEST_SUITE_P(
    Carriers, RecordFailure,
    ::testing::Values(
        FailRow{"AgentInCapitals", &writeBack<YalidineDeliveryIntegration>, R"({"id":"i","token":"t","agent":"GUEPEX"})",
                "`GUEPEX` is not one of the supported values: yalidine, guepex", true},
        FailRow{"ZrexpressWithoutTenant", &writeBack<ZrexpressDeliveryIntegration>, R"({"id":"i","apiKey":"k"})",
                "ZrexpressDeliveryIntegration.tenantId", false},
        FailRow{"TokenNotText", &writeBack<NoestDeliveryIntegration>, R"({"guid":"g","token":5})",
                "NoestDeliveryIntegration.token: expected a string", false},
        FailRow{"ActiveAsText", &writeBack<ProcolisDeliveryIntegration>, R"({"key":"k","token":"t","active":"true"})",
                "ProcolisDeliveryIntegration.active: expected a boolean", false},
        FailRow{"MetadataArray", &writeBack<EcotrackDeliveryIntegration>, R"({"baseUrl":"b","token":"t","metadata":[]})",
                "EcotrackDeliveryIntegration.metadata: expected an object", false}),
    rowName<FailRow>);

TEST(CarrierIntegration, ParcelStockFieldIsOffOnlyForAnExplicitFalse) {
  // Puts the given metadata into an otherwise minimal valid record, so the answer depends on the
  // metadata alone.
  const auto enabled = [](const char* metadata) {
    Json json = parse(R"({"baseUrl":"b","token":"t"})");
    json.set("metadata", parse(metadata));
    return EcotrackDeliveryIntegration::fromJson(json).parcelStockFieldEnabled();
  };
  // The switch is on unless told otherwise. A missing key, null, the text "false" and the number 0
  // all leave it on, because none of them is the JSON boolean false.
  for (const char* on : {"{}", R"({"parcelStock":null})", R"({"parcelStock":"false"})", R"({"parcelStock":true})",
                         R"({"parcelStock":0})"})
    EXPECT_TRUE(enabled(on)) << on;
  EXPECT_FALSE(enabled(R"({"parcelStock":false})"));
}

TEST(CarrierIntegration, TextFormMasksCredentialsAndMetadata) {
  // Metadata is masked as a whole, so the nested webhook_secret cannot show through. For this
  // carrier the id is masked along with the token, while the agent and the flags stay readable.
  EXPECT_EQ(textOf<YalidineDeliveryIntegration>(
                R"({"id":"01234567890123456789","token":"s3cr3t","agent":"guepex","metadata":{"webhook_secret":"w5"}})"),
            "YalidineDeliveryIntegration(id: ****, token: ****, agent: YalidineAgent.guepex, active: true, "
            "autoSend: false, forceFreeShipping: false, metadata: ****)");
  // Here the id is shown in clear, but apiKey and tenantId are masked. An unset webhookSecret
  // prints as null, which tells an absent secret from a hidden one, whereas metadata is masked
  // even when it is empty.
  EXPECT_EQ(textOf<ZrexpressDeliveryIntegration>(R"({"id":"7","apiKey":"k9","tenantId":"u1"})"),
            "ZrexpressDeliveryIntegration(id: 7, apiKey: ****, tenantId: ****, webhookSecret: null, active: true, "
            "silentMode: false, autoSend: false, metadata: ****)");
  // The base address stays readable, while the webhookSecret, now set, is masked.
  EXPECT_EQ(textOf<MaystroDeliveryIntegration>(R"({"token":"k9","baseUrl":"https://m.example","webhookSecret":"w"})"),
            "MaystroDeliveryIntegration(token: ****, baseUrl: https://m.example, webhookSecret: ****, active: true, "
            "autoSend: false, metadata: ****)");
}

TEST(CarrierIntegration, EqualityFollowsEveryField) {
  const auto a = NoestDeliveryIntegration::fromJson(parse(R"({"guid":"g","token":"t","metadata":{"a":1,"b":[2]}})"));
  // Same content with the keys in another order and 1 written as 1.0: neither difference may
  // affect equality.
  const auto reordered = NoestDeliveryIntegration::fromJson(parse(R"({"token":"t","guid":"g","metadata":{"b":[2],"a":1.0}})"));
  EXPECT_EQ(a, reordered);
  // Equal records must hash alike, or lookups in a QHash or QSet would miss them; the hash
  // therefore has to ignore key order and number spelling too.
  EXPECT_EQ(qHash(a), qHash(reordered));
  // Only an element inside a nested array differs, so the comparison has to go all the way down.
  EXPECT_NE(a, NoestDeliveryIntegration::fromJson(parse(R"({"guid":"g","token":"t","metadata":{"a":1,"b":[3]}})")));
  // The first record left active out and got the default true, so an explicit false makes the two
  // unequal.
  EXPECT_NE(a, NoestDeliveryIntegration::fromJson(parse(R"({"guid":"g","token":"t","active":false,"metadata":{"a":1,"b":[2]}})")));
}

}  // namespace
