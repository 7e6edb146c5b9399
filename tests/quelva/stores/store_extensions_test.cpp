/*
 * Checks the helpers around a store: its public address, icon, currency and API key, and who may
 * do what in it. Access is tested in two layers, first a member's scopes alone, then a session's
 * user looked up as the store's owner or as one of its members. The last test covers the invite
 * record, whose token is written to JSON but kept out of its text form. The two builders at the
 * top give stores that differ only in what a test is about.
 */
#include "quelva/stores/store_extensions.h"
#include "quelva/stores/store_invite.h"
#include "quelva/users/user.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using quelva::Store;

// Has no domain, configs or members set here; the owner's id is what the access test further down
// signs in with.
Store store(const char* id = "sto_1", const char* slug = "souk") {
  Store s;
  s.id = QString::fromLatin1(id);
  s.slug = QString::fromLatin1(slug);
  s.userId = QStringLiteral("usr_owner");
  return s;
}

Store withDomain(const QString& name) {
  Store s = store();
  s.domain = quelva::StoreDomain{name, std::nullopt, {}};
  return s;
}

TEST(StoreExtensions, PublicUrlPrefersANamedCustomDomain) {
  const QString sub = QStringLiteral("https://souk.") + quelva::storefrontDomain();
  EXPECT_EQ(quelva::getPublicUrl(store()), sub);
  EXPECT_EQ(quelva::getPublicUrl(withDomain("souk.dz")), "https://souk.dz");
  // With true as the second argument the custom domain is passed over.
  EXPECT_EQ(quelva::getPublicUrl(withDomain("souk.dz"), true), sub);
  // A domain record without a name does not count here, and the address falls back to the slug.
  // getApiKey treats the same record differently, as its test shows.
  EXPECT_EQ(quelva::getPublicUrl(withDomain("")), sub);
  EXPECT_EQ(quelva::getPublicUrl(withDomain("souk.dz"), false, "/p/robe-kabyle"), "https://souk.dz/p/robe-kabyle");
}

TEST(StoreExtensions, IconOrLogoSkipsEmptyTexts) {
  Store s = store();
  EXPECT_FALSE(quelva::iconOrLogoONull(s));
  s.iconUrl = QString();
  s.logoUrl = QStringLiteral("https://cdn/logo.png");
  EXPECT_EQ(quelva::iconOrLogoONull(s), "https://cdn/logo.png");
  // With both texts filled in, the icon goes before the logo.
  s.iconUrl = QStringLiteral("https://cdn/icon.png");
  EXPECT_EQ(quelva::iconOrLogoONull(s), "https://cdn/icon.png");
  s.iconUrl = QString();
  s.logoUrl = QString();
  EXPECT_FALSE(quelva::iconOrLogoONull(s));
}

TEST(StoreExtensions, SelectedCurrencyIsTheFirstOfItsCode) {
  Store s = store();
  EXPECT_FALSE(quelva::getCurrency(s));
  EXPECT_EQ(quelva::getCurrencySymbol(s), "");
  quelva::StoreConfigs configs;
  // Two entries share the code DZD but have different symbols, so the result tells which one was
  // picked.
  configs.currencies = {{"DZD", "DA", 2, quelva::Number(1)}, {"DZD", "د.ج", 2, quelva::Number(1)}};
  s.configs = configs;
  EXPECT_FALSE(quelva::getCurrency(s));  // nothing selected
  s.configs->selectedCurrency = QStringLiteral("DZD");
  EXPECT_EQ(quelva::getCurrencySymbol(s), "DA");
  // The code is matched with regard to case; without a match the symbol is an empty text.
  s.configs->selectedCurrency = QStringLiteral("dzd");
  EXPECT_EQ(quelva::getCurrencySymbol(s), "");
}

TEST(StoreExtensions, ApiKeyIsStableUrlSafeAndSizedByTheJoinedText) {
  const Store s = store();
  const QString key = quelva::getApiKey(s);
  EXPECT_EQ(key, quelva::getApiKey(s));
  const QString host = QStringLiteral("souk.") + quelva::storefrontDomain();
  const qsizetype bytes = (s.id + u':' + host).toUtf8().size();
  // The length of padded Base64: four characters for each started group of three bytes. A joined
  // text of 7 bytes gives 4 * ((7 + 2) / 3) = 12 characters, and the 6 bytes of "sto_1:" give 8.
  EXPECT_EQ(key.size(), 4 * ((bytes + 2) / 3));
  // Plain Base64 would also use + and /, which have a meaning of their own in a URL.
  for (const QChar c : key)
    EXPECT_TRUE(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'=') << c.toLatin1();
  EXPECT_NE(key, quelva::getApiKey(store("sto_2")));
  // The host's case does not matter, so two spellings of one domain share a key.
  EXPECT_EQ(quelva::getApiKey(withDomain("SOUK.dz")), quelva::getApiKey(withDomain("souk.dz")));
  // A domain record with an empty name is still the host.
  EXPECT_EQ(quelva::getApiKey(withDomain("")).size(), 4 * ((QByteArray("sto_1:").size() + 2) / 3));
}

struct ScopeCase {
  const char* name;
  QStringList held;
  const char* asked;
  bool granted;
};

class MemberScopes : public testing::TestWithParam<ScopeCase> {};

TEST_P(MemberScopes, FollowTheVocabulary) {
  quelva::StoreMember member;
  member.scopes = GetParam().held;
  EXPECT_EQ(quelva::memberHasScope(&member, QString::fromLatin1(GetParam().asked)), GetParam().granted);
}

// A bare area grants itself and its ".read" form, but a read scope does not grant the full one.
// "*" and "store" grant everything asked here, while "store.settings" grants "store.read". The
// older "shipping" and "shipping_methods" scopes also count for shipping_prices. "pages" stands in
// for product_landing_pages only while the member holds no scope of that area: beside
// "product_landing_pages.read" it is ignored, so the full scope is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberScopes,
    testing::Values(ScopeCase{"FullGrantsRead", {"orders"}, "orders.read", true},
                    ScopeCase{"FullGrantsItself", {"orders"}, "orders", true},
                    ScopeCase{"OtherAreaRefused", {"orders"}, "products.read", false},
                    ScopeCase{"SettingsGrantRead", {"store.settings"}, "store.read", true},
                    ScopeCase{"ReadDoesNotGrantFull", {"store.read"}, "store.settings", false},
                    ScopeCase{"StarGrantsAll", {"*"}, "store.members", true},
                    ScopeCase{"StoreGrantsAll", {"store"}, "store.integrations", true},
                    ScopeCase{"OlderShippingRead", {"shipping.read"}, "shipping_prices.read", true},
                    ScopeCase{"OlderShippingFullGrantsRead", {"shipping_methods"}, "shipping_prices.read", true},
                    ScopeCase{"OlderShippingReadNotFull", {"shipping.read"}, "shipping_prices", false},
                    ScopeCase{"PagesCountForLandingPages", {"pages"}, "product_landing_pages.read", true},
                    ScopeCase{"PagesIgnoredBesideOwnScope",
                              {"pages", "product_landing_pages.read"},
                              "product_landing_pages",
                              false},
                    ScopeCase{"NothingHeld", {}, "orders.read", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreAccess, OwnerMayDoAllAndMembersWhatTheirScopesSay) {
  // A missing member is a plain refusal, so callers may pass the result of a failed lookup.
  EXPECT_FALSE(quelva::memberHasScope(nullptr, QStringLiteral("orders")));
  quelva::AuthResponse session;
  session.user.id = QStringLiteral("usr_owner");
  Store s = store();
  EXPECT_TRUE(quelva::isOwner(session, s));
  // The store has no members yet: ownership alone grants the scope, through the match of the
  // user's id with the store's userId.
  EXPECT_TRUE(quelva::hasScope(session, s, QStringLiteral("store.members")));

  quelva::StoreMember editor;
  editor.userId = QStringLiteral("usr_ed");
  editor.role = quelva::StoreMemberRole::editor;
  editor.scopes = {QStringLiteral("products")};
  // The map is keyed by user id, which is how the session's user is found among the members.
  s.members.insert(editor.userId, editor);
  session.user.id = editor.userId;
  EXPECT_FALSE(quelva::isOwner(session, s));
  EXPECT_TRUE(quelva::isEditor(session, s));
  EXPECT_TRUE(quelva::hasScope(session, s, QStringLiteral("products.read")));
  EXPECT_FALSE(quelva::hasScope(session, s, QStringLiteral("orders.read")));
  // Neither the owner nor a key in the members map, so both the role and the scope are refused.
  session.user.id = QStringLiteral("usr_stranger");
  EXPECT_FALSE(quelva::isEditor(session, s));
  EXPECT_FALSE(quelva::hasScope(session, s, QStringLiteral("orders.read")));
}

TEST(StoreInviteRecord, WritesThirteenKeysAndMasksTheToken) {
  const auto invite = quelva::StoreInvite::fromJson(quelva::Json::parse(QByteArray(R"({
      "id": "inv_1", "storeId": "sto_1", "email": "a@b.dz", "role": "editor", "invitedBy": "usr_1",
      "status": "pending", "expiresAt": "2027-01-01T00:00:00Z", "createdAt": "2026-12-01T00:00:00Z",
      "updatedAt": "2026-12-01T00:00:00Z", "store": {"id": "sto_1", "name": "Souk"},
      "token": "inv_secret_77", "scopes": ["orders"]})")));
  // The reply does carry scopes, but they are not taken into the record, and the written JSON
  // below has no such key either.
  EXPECT_FALSE(invite.scopes);
  EXPECT_EQ(invite.store->name, "Souk");
  const quelva::Json written = invite.toJson();
  // The reply has eleven keys besides scopes, so two more are written than were given.
  EXPECT_EQ(written.keys().size(), 13);
  EXPECT_FALSE(written.contains("scopes"));
  EXPECT_EQ(written.value("token").toString(), "inv_secret_77");
  // The text form may end up in a log, so the token must not appear there, while the JSON above
  // keeps it whole.
  EXPECT_FALSE(invite.toString().contains("inv_secret_77"));
  EXPECT_TRUE(invite.toString().contains("status: StoreInviteStatus.pending"));
}

}  // namespace
