/*
 * Reads a store's integrations from JSON and writes them back, checking that nothing is invented,
 * lost or shown on the way. There are two written forms: the record's own toJson has a key for
 * every field, while storeIntegrationsToJson, the form a store sends, leaves out integrations that
 * are not set up. The round trips run over fixed rows, over the container's own field table and
 * over the sample stores. Further tests cover the container as a field of other records, its
 * errors, equality and the masked text form.
 */
#include "quelva/integrations/store_integrations.h"

#include "tests/quelva/integrations/record_rows.h"

#include "quelva/core/record_codec.h"

#include <QFile>

namespace {

using namespace quelva;
using namespace integration_tests;

// Gives text rather than Json, so a comparison also covers the order of the keys.
QByteArray storeForm(const char* in) { return storeIntegrationsToJson(storeIntegrationsFromJson(parse(in))).dump(); }

// The name becomes part of the test's name through rowName, so it must be unique and hold only
// letters, digits and underscores.
struct ContainerRow {
  const char* name;
  const char* in;
  const char* written;  // what a store sends back
};

class ContainerRead : public ::testing::TestWithParam<ContainerRow> {};

TEST_P(ContainerRead, NormalisesAndWritesOnlyWhatIsSetUp) {
  EXPECT_EQ(storeForm(GetParam().in), QByteArray(GetParam().written));
  // Whatever was read, the written form reads back to the same container.
  const StoreIntegrations read = storeIntegrationsFromJson(parse(GetParam().in));
  EXPECT_EQ(storeIntegrationsFromJson(storeIntegrationsToJson(read)), read);
}

// metadata, sms and telegram are written as {} even when null was read. An entry read as {}
// disappears, one with content gains its defaults (noest gets active and metadata), and a key the
// container does not know is kept whole after the others.
INSTANTIATE_TEST_SUITE_P(
    Rows, ContainerRead,
    ::testing::Values(
        ContainerRow{"Null", "null", R"({"metadata":{},"sms":{},"telegram":{}})"},
        ContainerRow{"EmptyObject", "{}", R"({"metadata":{},"sms":{},"telegram":{}})"},
        ContainerRow{"EmptyRecordsAreNotSetUp", R"({"yalidine":{},"security":{},"googleSheet":{},"metadata":{},"dispatcher":null})",
                     R"({"metadata":{},"sms":{},"telegram":{}})"},
        ContainerRow{"OnlyNoestAndAnIntegrationOfAnotherClient", R"({"telegram":{"chat":"1"},"noest":{"guid":"g","token":"t"},"unknownKey":{"a":1}})",
                     R"({"metadata":{},"noest":{"guid":"g","token":"t","active":true,"metadata":{}},"sms":{},"telegram":{"chat":"1"},"unknownKey":{"a":1}})"},
        // Inside an entry read, a null read stays null and a member the entry
        // did not hold stays out: the container replaces the stored one.
        ContainerRow{"NullsReadStayMembersNotReadStayOut",
                     R"({"maystroDelivery":{"token":"t","baseUrl":null},"metadata":{"k":[1,2]}})",
                     R"({"metadata":{"k":[1,2]},"maystroDelivery":{"token":"t","baseUrl":null,"active":true,"autoSend":false,"metadata":{}},"sms":{},"telegram":{}})"},
        ContainerRow{"KeysFollowFieldOrder", R"({"dispatcher":{"active":false},"metaPixel":{"id":"default"}})",
                     R"({"metadata":{},"metaPixel":{"id":"default","pixels":[],"objective":"purchase","draftObjective":"lead","active":true,"metadata":{}},"dispatcher":{"active":false,"metadata":{}},"sms":{},"telegram":{}})"}),
    rowName<ContainerRow>);

// Every entry of the container, taken from its field table: an entry read
// without its empty members goes back without them, so that a new entry is
// written as read with the others.
TEST(StoreIntegrations, EveryEntryGoesBackWithoutTheMembersItDidNotHold) {
  int entries = 0;
  // Generic because each field descriptor has a type of its own; it is called once per field.
  const auto check = [&](const auto& field) {
    using Type = typename std::decay_t<decltype(field)>::Type;
    // Must be decided at compile time: a field that is not optional has no value_type, and the
    // branch would not compile for it.
    if constexpr (record::IsOptional<Type>::value) {
      using Entry = typename Type::value_type;
      // The entry's own members, its empty ones left out.
      Json held = record::dropNullMembers(Entry{}.toJson());
      // An entry read as {} counts as not set up and would not be written at all. An empty
      // metadata gives it content without adding a null.
      if (held.size() == 0) held.raw()["metadata"] = Json::Raw::object();
      Json container = Json::object();
      container.raw()[field.key] = held.raw();
      const Json written = storeIntegrationsToJson(storeIntegrationsFromJson(container));
      // Leaves only the lambda, before the entry is counted, so the other fields are still checked
      // and the count at the end falls short.
      ASSERT_TRUE(written.contains(field.key)) << field.key;
      for (const auto& [key, value] : written.raw()[field.key].items())
        EXPECT_FALSE(value.is_null()) << field.key << "." << key << " written as null, never read";
      ++entries;
    }
  };
  // The comma fold runs check on the fields one after another.
  StoreIntegrations::quelvaVisitFields<StoreIntegrations>([&](const auto&... field) { (check(field), ...); });
  // The container's 23 keys less metadata, sms and telegram, which are not optional. Adding an
  // integration means raising this number; it also proves that the visit reached the entries.
  EXPECT_EQ(entries, 20);
}

// Where `written` holds a null that `read` did not hold, at any depth (lists
// element for element).
void nullsNotRead(const Json::Raw& read, const Json::Raw& written, const std::string& at, std::string& out) {
  // Only a key absent from `read` is reported: {"a":null} against {"a":null,"b":null} at "x" adds
  // " x.b" to `out` and nothing for "a".
  if (read.is_object() && written.is_object()) {
    for (auto it = written.begin(); it != written.end(); ++it) {
      const std::string path = at + "." + it.key();
      if (!read.contains(it.key())) {
        if (it.value().is_null()) out += " " + path;
      } else {
        nullsNotRead(read[it.key()], it.value(), path, out);
      }
    }
  } else if (read.is_array() && written.is_array() && read.size() == written.size()) {
    // Lists of different lengths are passed over, since their elements can no longer be paired by
    // index.
    for (std::size_t i = 0; i < read.size(); ++i) nullsNotRead(read[i], written[i], at + "[" + std::to_string(i) + "]", out);
  }
}

// The sample stores' integrations, every entry and every record they hold
// (a webhook in its list, a payment method, the security's protections): a
// member another client left out goes back left out, never as null.
TEST(StoreIntegrations, SampleStoresGoBackWithoutANullTheyDidNotHold) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/stores.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const Json stores = Json::parse(file.readAll());
  // An empty list would let the loop pass without checking a store.
  ASSERT_GT(stores.size(), 0);
  for (const auto& store : stores.raw()) {
    // value() returns a new object; binding it to a const reference keeps it alive for the rest of
    // the loop body. A store without the key gives null and is skipped.
    const auto& read = store.value("integrations", Json::Raw());
    if (!read.is_object()) continue;
    std::string nulls;
    nullsNotRead(read, storeIntegrationsToJson(storeIntegrationsFromJson(Json(read))).raw(), "integrations", nulls);
    // Comparing the collected paths with an empty text prints all of them at once, next to the
    // store's id.
    EXPECT_EQ(nulls, "") << store.value("id", std::string());
  }
}

TEST(StoreIntegrations, OwnWriterHasAllKeysTheStoreFormDropsTheNullOnes) {
  const StoreIntegrations empty;
  const Json full = empty.toJson();
  EXPECT_EQ(full.keys().size(), 23);
  EXPECT_EQ(full.keys().front(), "metadata");
  EXPECT_EQ(full.keys().back(), "telegram");
  EXPECT_TRUE(full.value("yalidine").isNull());
}

TEST(StoreIntegrations, NullableReaderAndWriter) {
  // Null means no container at all, while {} is a container with nothing set up; the writer keeps
  // the two apart in the same way.
  EXPECT_FALSE(storeIntegrationsFromJsonNullable(Json()).has_value());
  EXPECT_EQ(storeIntegrationsFromJsonNullable(parse("{}")), StoreIntegrations{});
  EXPECT_TRUE(storeIntegrationsToJson(std::optional<StoreIntegrations>()).isNull());
}

// How a store and a store update hold the container.
struct Holder {
  // A key that is absent or null reads as an empty container here, whereas HolderUpdate keeps it
  // as no value. writeWith puts the store form in place of the record's own toJson, which would
  // write a null for each integration not set up.
  StoreIntegrations integrations;
  QUELVA_RECORD(Holder, QF(integrations).orDefault().writeWith(&storeIntegrationsToJson))
};
struct HolderUpdate {
  std::optional<StoreIntegrations> integrations;
  QUELVA_RECORD(HolderUpdate, QF(integrations).writeWith(&storeIntegrationsToJson))
};

QUELVA_DEFINE_RECORD(Holder)
QUELVA_DEFINE_RECORD(HolderUpdate)

TEST(StoreIntegrations, AsAFieldOfAStoreAndOfAStoreUpdate) {
  for (const char* in : {"{}", R"({"integrations":null})"}) {
    EXPECT_EQ(Holder::fromJson(parse(in)).integrations, StoreIntegrations{}) << in;
    EXPECT_FALSE(HolderUpdate::fromJson(parse(in)).integrations.has_value()) << in;
  }
  const char* in = R"({"integrations":{"yalidine":{},"noest":{"guid":"g","token":"t"}}})";
  const QByteArray sent = R"({"integrations":{"metadata":{},"noest":{"guid":"g","token":"t","active":true,"metadata":{}},"sms":{},"telegram":{}}})";
  EXPECT_EQ(Holder::fromJson(parse(in)).toJson().dump(), sent);
  EXPECT_EQ(HolderUpdate::fromJson(parse(in)).toJson().dump(), sent);
  // An update that holds no container writes null, not the empty container's
  // {"metadata":{},"sms":{},"telegram":{}}.
  EXPECT_EQ(HolderUpdate{}.toJson().dump(), R"({"integrations":null})");
  // The text form of what holds them still masks the carriers' credentials.
  for (const QString& text : {Holder::fromJson(parse(in)).toString(), HolderUpdate::fromJson(parse(in)).toString()})
    EXPECT_TRUE(text.contains(QStringLiteral("guid: ****, token: ****"))) << text.toStdString();
  // The default stands in for null or an absent key only; a value of the wrong kind is still an
  // error.
  EXPECT_THROW((void)Holder::fromJson(parse(R"({"integrations":[]})")), TypeError);
}

TEST(StoreIntegrations, OneMalformedIntegrationFailsTheWhole) {
  // Compares the start of the message, which names the path to the value that did not read, so the
  // rest of the wording is free to change.
  const auto fails = [](const char* in, const char* where) {
    try {
      (void)storeIntegrationsFromJson(parse(in));
      ADD_FAILURE() << "read without an error: " << in;
    } catch (const TypeError& e) {
      EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(where))) << e.message().toStdString();
    }
  };
  fails("5", "StoreIntegrations: expected an object");
  // One member is enough to make the entry count as set up, and then its token is required.
  fails(R"({"yalidine":{"id":"i"}})", "StoreIntegrations.yalidine.token");
  fails(R"({"noest":[]})", "StoreIntegrations.noest: expected an object");
  fails(R"({"sms":[]})", "StoreIntegrations.sms");
  // One webhook that does not read is kept aside (see the store's kept
  // entries); a list that is not one still fails.
  fails(R"({"webhooks":{"webhooks":{"id":"w"}}})", "StoreIntegrations.webhooks.webhooks: expected an array");
  // A value outside a closed set raises ArgumentError, not TypeError, so `fails` cannot check it.
  // The place, with the index in the list, is in path() and not in the message.
  try {
    (void)storeIntegrationsFromJson(parse(R"({"customFields":{"fields":[{"id":"a","label":"L","type":"number"}]}})"));
    ADD_FAILURE();
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.message(), "`number` is not one of the supported values: text, phone, email, image, file, date, "
                           "time, datetime, timerange, daterange, datetimerange");
    EXPECT_EQ(e.path(), "StoreIntegrations.customFields.fields[0].type");
  }
}

TEST(StoreIntegrations, ValueEqualityAndRemovingAnIntegration) {
  const char* in = R"({"yalidine":{"id":"i","token":"t"},"sms":{"provider":"x","sender":"s"},"metadata":{"a":1}})";
  const StoreIntegrations a = storeIntegrationsFromJson(parse(in));
  // The same content with the keys in another order and 1.0 in place of 1; neither may change
  // equality or the hash.
  const StoreIntegrations b =
      storeIntegrationsFromJson(parse(R"({"metadata":{"a":1.0},"sms":{"sender":"s","provider":"x"},"yalidine":{"token":"t","id":"i"}})"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));

  StoreIntegrations otherSms = a;
  otherSms.sms = JsonObject(parse(R"({"provider":"y","sender":"s"})"));
  EXPECT_NE(otherSms, a);

  StoreIntegrations withoutYalidine = a;
  // Clearing the optional is how an integration is removed: its key then leaves the store form
  // altogether.
  withoutYalidine.yalidine = std::nullopt;
  EXPECT_NE(withoutYalidine, a);
  EXPECT_FALSE(storeIntegrationsToJson(withoutYalidine).contains("yalidine"));
  EXPECT_EQ(withoutYalidine.sms, a.sms);
}

TEST(StoreIntegrations, TextFormShowsNoSecret) {
  const QString text = storeIntegrationsFromJson(
                           parse(R"({"noest":{"guid":"g-77","token":"tok-55"},"telegram":{"botToken":"bt-99"},
                                     "payment":{"methods":[{"id":"stripe","name":"Stripe","apiKey":"sk-33"}]}})"))
                           .toString();
  // The container's own metadata is shown, while the metadata inside an entry is masked.
  EXPECT_TRUE(text.startsWith("StoreIntegrations(metadata: {}, metaPixel: null, tiktokPixel: null,")) << text.toStdString();
  EXPECT_TRUE(text.contains("noest: NoestDeliveryIntegration(guid: ****, token: ****, active: true, metadata: ****)"));
  EXPECT_TRUE(text.endsWith("dispatcher: null, sms: ****, telegram: ****)")) << text.toStdString();
  // Searches for the values themselves too, which covers the payment method's apiKey that none of
  // the texts above mention.
  for (const char* secret : {"g-77", "tok-55", "bt-99", "sk-33"}) EXPECT_FALSE(text.contains(secret)) << secret;
}

}  // namespace
