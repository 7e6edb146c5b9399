/*
 * Checks how stores, members, order summaries and the create and update bodies pass between JSON
 * and records. Two builders supply the data: a store of six members, and a full one that lays the
 * nested families over it. Tests read one of them, write it and often read it again, comparing key
 * order, number kinds and record equality. A table then spoils the full store one member at a time
 * and looks for the cause in the error text. The payload tests show the main contrast: a creation
 * body spells out its unset fields, while an update body holds only what was set or cleared.
 */
#include "quelva/stores/store.h"
#include "quelva/stores/store_summary.h"

#include "quelva/core/json_raw.h"
#include "tests/support/json_members.h"

#include <gtest/gtest.h>

namespace {

using quelva::Json;
using quelva::Store;

Json storeJson(const char* text) { return Json::parse(QByteArray(text)); }

// These six members are enough for a store to read. Tests add to this base or start from it, so a
// member added here would also weaken the checks on defaults.
Json minimalStore() {
  return storeJson(R"({"id": "sto_1", "createdAt": "2026-01-02T03:04:05.000Z", "updatedAt": "2026-01-03T00:00:00Z",
                   "slug": "souk", "name": "Souk", "userId": "usr_1"})");
}

// Every nested family at once: members, configs with custom statuses,
// contacts, addresses with a location, rates with null entries, dates in UTC
// and in local time.
Json fullStore() {
  Json json = minimalStore();
  // Several values are chosen for their edge: fractions where whole numbers are kept
  // (4283215696.9, 2.7), an empty address, an empty list beside a null one, and a verifiedAt
  // without a zone.
  const Json extra = storeJson(R"({
    "banner": {"title": "Soldes", "url": null, "enabled": true, "metadata": {"k": 1}},
    "action": {"label": "WhatsApp", "url": "https://wa.me/213550", "type": "whatsapp"},
    "domain": {"name": "souk.dz", "verifiedAt": "2026-02-01T10:00:00.123456Z"},
    "decoration": {"primary": 4283215696.9, "theme": {"mode": "dark"}, "showStoreNameInHeader": false},
    "categories": [{"id": "c1", "name": "Robes"}],
    "categoriesRelation": [],
    "addresses": [{"city": "Oran", "location": {"lat": 35, "long": -0.63}}],
    "address": {},
    "metadata": {"onboardingPassed": true, "templateData": {"blocks": []}},
    "contacts": [{"type": "phone", "value": "0550"}, {"name": "Page", "type": "facebook", "value": "souk"}],
    "defaultShippingRates": [[400, 600], null, [], [null, 650.5]],
    "verifiedAt": "2026-03-01T09:00:00",
    "configs": {"currencies": [{"code": "DZD", "symbol": "DA", "precision": 2.7, "rate": 1},
                               {"code": "EUR", "symbol": "€", "precision": 2, "rate": 0.0068}],
                "selectedCurrency": "DZD",
                "customStatusMappings": [{"name": "Rappel", "color": 1.0, "status": "pending", "next": ["ok"]}],
                "customStatusEnabled": true},
    "metaPixelIds": [],
    "members": {"usr_2": {"userId": "usr_2", "name": "Amina", "role": "confermer",
                          "createdAt": "2026-01-05T00:00:00Z", "scopes": ["orders"]}}
  })");
  // No key of the extra part occurs in the minimal store, so this only adds members and leaves the
  // six base ones as they were.
  for (const QString& key : extra.keys()) json.set(key, extra.value(key));
  return json;
}

TEST(StoreRecord, MinimalStoreReadsDefaultsAndWritesEveryKey) {
  const Store store = Store::fromJson(minimalStore());
  EXPECT_TRUE(store.categories.isEmpty() && store.addresses.isEmpty() && store.contacts.isEmpty());
  EXPECT_TRUE(store.defaultShippingRates.isEmpty() && store.members.isEmpty());
  // Absence is read in two ways. Plain lists such as categories become empty, while these members
  // stay without a value, which lets the writer tell "not given" from "given but empty".
  EXPECT_FALSE(store.categoriesRelation || store.metaPixelIds || store.configs || store.domain);
  const Json written = store.toJson();
  const QStringList keys{"id",          "createdAt",   "updatedAt",  "slug",         "banner",
                         "action",      "domain",      "decoration", "name",         "iconUrl",
                         "logoUrl",     "ondarkLogoUrl", "userId",   "categories",   "categoriesRelation",
                         "title",       "description", "addresses",  "address",      "metadata",
                         "contacts",    "integrations", "defaultShippingRates", "verifiedAt", "blockedAt",
                         "configs",     "shippingPriceId", "metaPixelIds", "members"};
  // The lists are compared in order, so this fixes the sequence of the keys as well as their
  // presence: six keys go in and twenty-nine come out.
  EXPECT_EQ(written.keys(), keys);
  // An absent list of this kind is written as null and not as []; the full store's empty
  // metaPixelIds comes back as [].
  EXPECT_TRUE(written.value("categoriesRelation").isNull());
  EXPECT_TRUE(written.value("metaPixelIds").isNull());
  EXPECT_EQ(written.value("metadata"), Json::object());
  EXPECT_EQ(written.value("createdAt").toString(), "2026-01-02T03:04:05.000Z");
  EXPECT_EQ(Store::fromJson(written), store);
}

TEST(StoreRecord, FullStoreSurvivesWriteAndRead) {
  const Store store = Store::fromJson(fullStore());
  // The fraction is cut off, not rounded, since 4283215696.9 would round to 4283215697. The value
  // is also above 2147483647, so it does not fit a signed 32-bit integer.
  EXPECT_EQ(store.decoration->primary, 4283215696);
  // The JSON gives no onPrimary and no useLogoDarkFilter, so this and the next check are on the
  // defaults.
  EXPECT_EQ(store.decoration->onPrimary, 0xFFFFFFFF);
  EXPECT_TRUE(store.decoration->useLogoDarkFilter);
  EXPECT_EQ(store.addresses[0].location->lat, 35.0);
  // Cut off in the same way: 2.7 gives 2.
  EXPECT_EQ(store.configs->currencies[0].precision, 2);
  // A status mapping that does not mention enabled counts as enabled, whereas a missing
  // deliveryStatus stays without a value.
  EXPECT_TRUE(store.configs->customStatusMappings[0].enabled);
  EXPECT_EQ(store.configs->customStatusMappings[0].color, 1);
  EXPECT_FALSE(store.configs->customStatusMappings[0].deliveryStatus);
  EXPECT_EQ(store.members.value("usr_2").scopes, QStringList{"orders"});
  ASSERT_EQ(store.defaultShippingRates.size(), 4);
  // The null at position 1 is an entry without a value. It keeps its place, so the rates after it
  // do not move, and it differs from the empty list at position 2.
  EXPECT_FALSE(store.defaultShippingRates[1]);
  ASSERT_TRUE(store.categoriesRelation);
  EXPECT_TRUE(store.categoriesRelation->isEmpty());
  ASSERT_EQ(store.categories.size(), 1);
  EXPECT_EQ(store.categories[0].name, QStringLiteral("Robes"));
  // The text "2026-03-01T09:00:00" carries no Z, so it is taken as local time. The last check of
  // this test confirms that the moment survives the round trip.
  EXPECT_FALSE(store.verifiedAt->isUtc());

  const Json written = store.toJson();
  // Numbers keep their kind, lists their empty and null entries.
  EXPECT_EQ(written.value("defaultShippingRates").dump(), R"([[400,600],null,[],[null,650.5]])");
  const Json currencies = written.value("configs").value("currencies");
  // A rate keeps the kind it was read with, so 1 stays an integer and 0.0068 a real. A latitude
  // does not: 35 comes back as a real.
  EXPECT_TRUE(currencies.at(0).value("rate").isInteger());
  EXPECT_TRUE(currencies.at(1).value("rate").isReal());
  EXPECT_TRUE(written.value("addresses").at(0).value("location").value("lat").isReal());
  EXPECT_EQ(written.value("metaPixelIds"), Json::array());
  // The input gave four config keys, and the other four are written from defaults.
  EXPECT_EQ(written.value("configs").keys().size(), 8);
  const Store again = Store::fromJson(written);
  EXPECT_EQ(again, store);
  // Equal records must hash alike, or a QHash or QSet would fail to find a store that had been
  // written and read again.
  EXPECT_EQ(qHash(again), qHash(store));
  EXPECT_EQ(again.verifiedAt, store.verifiedAt);
}

// Another client's keys at every level of a store (the top, its banner,
// configs and their statuses, a contact, a member, an integration this
// program does not know and keys inside a known one) come back from a read
// and a write.
TEST(StoreRecord, AReadAndAWriteGiveBackEveryMemberOfAnotherClient) {
  // The full store in its written form (dates and numbers as the writer
  // spells them), with another client's members added.
  Json j = Store::fromJson(fullStore()).toJson();
  // This refers to the tree inside j, so each assignment below changes j itself, the value later
  // read and compared.
  Json::Raw& raw = j.raw();
  raw["loyalty"] = Json::Raw::parse(R"({"points": 3, "tiers": ["gold"]})");
  raw["banner"]["animation"] = "slide";
  raw["configs"]["taxMode"] = "inclusive";
  raw["configs"]["customStatusMappings"][0]["icon"] = "phone";
  raw["contacts"][1]["verified"] = true;
  raw["members"]["usr_2"]["lastSeenAt"] = "2026-12-01T00:00:00.000Z";
  // All members but pickupCenter are ones the writer puts out for this integration by itself. They
  // are spelled out here because defaults filled in on writing would otherwise make the result
  // differ from j.
  raw["integrations"]["yalidine"] = Json::Raw::parse(
      R"({"id": "y", "token": "t", "agent": "yalidine", "active": true, "autoSend": false,
          "forceFreeShipping": false, "metadata": {}, "pickupCenter": 16})");
  raw["integrations"]["speedCarrier"] = Json::Raw::parse(R"({"apiKey": "k", "zones": [1, 2]})");
  const Json written = Store::fromJson(j).toJson();
  // Reports whether a member got lost. The equality after it is stricter, as it also fails on
  // members that were added or changed.
  EXPECT_TRUE(test_support::holdsEveryMemberOf(j.raw(), written.raw()));
  EXPECT_EQ(written, j);
}

struct BadStore {
  const char* name;
  const char* key;    // the member replaced in the full store
  const char* value;  // its new JSON, or nullptr to remove it
  const char* message;  // a piece of the error's text
};

class UnreadableStore : public testing::TestWithParam<BadStore> {};

// One bad contact, category, address or config is enough to fail the whole read, unlike a single
// unreadable member or webhook, which is set aside while the store still reads.
TEST_P(UnreadableStore, FailsWholeNamingTheCause) {
  Json json = fullStore();
  if (GetParam().value)
    json.set(QString::fromLatin1(GetParam().key), Json::parse(QByteArray(GetParam().value)));
  else
    json.remove(QString::fromLatin1(GetParam().key));
  // Catching std::exception leaves the exact type open; what counts is that the text contains the
  // expected piece.
  try {
    (void)Store::fromJson(json);
    FAIL() << "read a store with a bad " << GetParam().key;
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
  }
}

// Messages name the place where they can, down to the index, as in categories[0].name. Matching is
// strict: "Pending" is refused though "pending" reads, and the text "400" does not pass for a
// rate. The case names become parts of test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableStore,
    testing::Values(
        BadStore{"NoSlug", "slug", nullptr, "slug"}, BadStore{"NoUserId", "userId", nullptr, "userId"},
        BadStore{"CreatedAtNotADate", "createdAt", R"("yesterday")", "createdAt"},
        BadStore{"UnknownContactType", "contacts", R"([{"type": "tiktok", "value": "x"}])",
                 "`tiktok` is not one of the supported values: phone, email, facebook, twitter, instagram, linkedin, "
                 "website, whatsapp, telegram, signal, viber, skype, zoom, other"},
        BadStore{"ContactWithoutType", "contacts", R"([{"value": "x"}])", "A value must be provided"},
        // One member that does not read is kept aside; members that are not a map fail.
        BadStore{"MembersNotAMap", "members", R"([{"userId": "u"}])", "expected an object"},
        BadStore{"CurrencyWithoutSymbol", "configs", R"({"currencies": [{"code": "DZD", "precision": 2, "rate": 1}]})",
                 "symbol"},
        BadStore{"ConfigsWithoutCurrencies", "configs", R"({"selectedCurrency": "DZD"})", "currencies"},
        BadStore{"StatusInWrongCase", "configs",
                 R"({"currencies": [], "customStatusMappings": [{"name": "x", "status": "Pending"}]})", "`Pending`"},
        BadStore{"LocationWithoutLong", "address", R"({"location": {"lat": 36}})", "long"},
        BadStore{"BannerWithoutTitle", "banner", R"({"enabled": true})", "title"},
        BadStore{"CategoryNotAnObject", "categories", R"(["Robes"])", "categories"},
        BadStore{"CategoryWithoutName", "categories", R"([{"id": "c1"}])", "categories[0].name"},
        BadStore{"RelatedCategoryWithoutStore", "categoriesRelation",
                 R"([{"id": "c1", "createdAt": "2026-01-02T03:04:05Z", "updatedAt": "2026-01-02T03:04:05Z",
                      "name": "Robes"}])",
                 "categoriesRelation[0].storeId"},
        BadStore{"RateWithText", "defaultShippingRates", R"([["400", 600]])", "defaultShippingRates"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the name, the slug and the banner title are set, so the rest of the body shows what a
// creation sends by default: null for single values, [] for lists and {} for metadata.
TEST(StorePayloads, CreateWritesAllNineteenKeys) {
  quelva::StoreCreate create;
  create.name = QStringLiteral("Souk");
  create.slug = QStringLiteral("souk");
  create.banner.title = QStringLiteral("Bienvenue");
  const Json body = create.toJson();
  EXPECT_EQ(body.keys().size(), 19);
  for (const char* key : {"id", "action", "domain", "address", "logoUrl", "ondarkLogoUrl", "title", "description",
                          "shippingPriceId"})
    EXPECT_TRUE(body.contains(QLatin1String(key)) && body.value(QLatin1String(key)).isNull()) << key;
  for (const char* key : {"categories", "addresses", "contacts", "defaultShippingRates"})
    EXPECT_EQ(body.value(QLatin1String(key)), Json::array()) << key;
  EXPECT_EQ(body.value("metadata"), Json::object());
  // The decoration was not touched either, yet it goes out with fourteen keys of defaults, among
  // them a primary colour.
  EXPECT_EQ(body.value("decoration").keys().size(), 14);
  EXPECT_EQ(body.value("decoration").value("primary").toInt(), 4283215696);
}

TEST(StorePayloads, UpdateBodyHoldsSetFieldsAndTheClearedOnes) {
  quelva::StoreUpdate nameOnly;
  nameOnly.name = QStringLiteral("Souk");
  EXPECT_EQ(nameOnly.toUpdateJson().dump(), R"({"name":"Souk"})");

  quelva::StoreUpdate images;
  images.logoUrl = QStringLiteral("https://cdn/logo.png");
  // logoUrl is both set and listed to be cleared. The set value wins, and only iconUrl goes out as
  // null, after the fields that were set.
  images.setToNull = {QStringLiteral("iconUrl"), QStringLiteral("logoUrl")};
  EXPECT_EQ(images.toUpdateJson().dump(), R"({"logoUrl":"https://cdn/logo.png","iconUrl":null})");

  quelva::StoreUpdate unknown = nameOnly;
  // Neither name is a field that can be cleared, and setToNull is not one itself, so both are left
  // out of the body.
  unknown.setToNull = {QStringLiteral("setToNull"), QStringLiteral("nothing")};
  EXPECT_EQ(unknown.toUpdateJson(), nameOnly.toUpdateJson());
  EXPECT_NE(unknown, nameOnly);  // setToNull takes part in equality

  // A null read from JSON means "not set" and not "clear this", so the body is empty. Clearing a
  // field has to go through setToNull in code.
  EXPECT_EQ(quelva::StoreUpdate::fromJson(storeJson(R"({"name": null})")).toUpdateJson(), Json::object());
  // setToNull is not taken from JSON either. The empty contacts list counts as set, so it is sent
  // and is not mistaken for an absent one.
  const auto cleared = quelva::StoreUpdate::fromJson(storeJson(R"({"contacts": [], "setToNull": ["name"]})"));
  EXPECT_TRUE(cleared.setToNull.isEmpty());
  EXPECT_EQ(cleared.toUpdateJson().dump(), R"({"contacts":[]})");
  EXPECT_THROW((void)quelva::StoreUpdate::fromJson(storeJson(R"({"contacts": [{"type": "tiktok", "value": "x"}]})")),
               quelva::ArgumentError);
}

// The same token has to be hidden in the text form of both the store and the update, yet reach the
// update body in full.
TEST(StoreRecord, IntegrationsAreTypedMaskedAndSentWithoutAbsentOnes) {
  Json json = minimalStore();
  json.set(QStringLiteral("integrations"), storeJson(R"({"yalidine": {"id": "y1", "token": "secret-yal-token"}})"));
  const Store store = Store::fromJson(json);
  const QString text = store.toString();
  EXPECT_TRUE(text.startsWith("Store(id: sto_1, createdAt: "));
  EXPECT_FALSE(text.contains("secret-yal-token"));
  EXPECT_TRUE(text.contains("integrations: StoreIntegrations(metadata: {}, "));
  // The mask is the same four stars for id and token, so it does not give away the length of the
  // value.
  EXPECT_TRUE(text.contains("yalidine: YalidineDeliveryIntegration(id: ****, token: ****"));
  quelva::StoreUpdate update;
  update.integrations = store.integrations;
  EXPECT_FALSE(update.toString().contains("secret-yal-token"));
  // The integration was read from an id and a token, and its other members are defaults.
  // Integrations that were not given are left out, but sms and telegram are still written as empty
  // objects.
  EXPECT_EQ(update.toUpdateJson().dump(),
            R"({"integrations":{"metadata":{},"yalidine":{"id":"y1","token":"secret-yal-token","agent":"yalidine",)"
            R"("active":true,"autoSend":false,"forceFreeShipping":false,"metadata":{}},"sms":{},"telegram":{}}})");
}

TEST(StoreMemberRecord, ReadsDefaultsAndKeepsScopes) {
  const auto member = quelva::StoreMember::fromJson(
      storeJson(R"({"userId": "u", "name": "Amina", "role": "editor", "createdAt": "2026-01-01T00:00:00Z"})"));
  // The JSON leaves out active and scopes. A member is inactive unless the JSON says otherwise,
  // the opposite of a status mapping's enabled.
  EXPECT_FALSE(member.active);
  EXPECT_TRUE(member.scopes.isEmpty());
  const Json written = member.toJson();
  EXPECT_EQ(written.keys(), (QStringList{"userId", "name", "role", "acceptedAt", "expiredAt", "createdAt", "active",
                                         "metadata", "scopes"}));
  EXPECT_EQ(written.value("active"), Json(false));
  EXPECT_EQ(written.value("role").toString(), "editor");
  EXPECT_TRUE(member.toString().startsWith("StoreMember(userId: u, name: Amina, role: StoreMemberRole.editor"));
}

TEST(StoreSummaryRecord, CountsAreWholeNumbersAndAllRequired) {
  const auto summary = quelva::StoreSummary::fromJson(storeJson(
      R"({"orders": {"total": 9, "draft": 0, "pending": 2, "review": 1, "processing": 1, "accepted": 1,
                     "completed": 1, "cancelled": 3.0}})"));
  // 3.0 has no fraction, so it is accepted as a count and written back as the integer 3.
  EXPECT_EQ(summary.orders.cancelled, 3);
  EXPECT_TRUE(summary.toJson().value("orders").value("cancelled").isInteger());
  // The review count is missing here. It is reported as an error and not taken as 0, which would
  // pass for a real count.
  EXPECT_THROW((void)quelva::StoreSummary::fromJson(storeJson(
                   R"({"orders": {"total": 9, "draft": 0, "pending": 2, "processing": 1, "accepted": 1,
                                  "completed": 1, "cancelled": 3}})")),
               quelva::TypeError);
  EXPECT_THROW((void)quelva::StoreSummary::fromJson(storeJson(R"({"orders": null})")), quelva::TypeError);
}

}  // namespace
