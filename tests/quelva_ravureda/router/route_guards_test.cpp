/*
 * Resolves locations through the router for a chosen kind of session and checks the address each
 * one ends at, then checks the path-to-scope lookup by itself. arrange() has to fill the session
 * before resolve() runs, since the guards judge by what the session holds at that moment. Every
 * table row gets a fresh fixture, so no row sees the session of another. Results are compared as
 * whole uris, so a change in the order or the escaping of query parameters fails a row too.
 */
#include "quelva_ravureda/src/router/route_guards.h"

#include "tests/quelva_ravureda/router/test_router_fixture.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using router_testing::RouterFixture;
using router_testing::TestStore;

// The signed-in user is "u1" throughout. A store record whose owner is "u1" is the user's own,
// while "u9" stands for somebody else.
enum class Who {
  SignedOut,
  Owner,             // owns s1, the dashboard's store
  NonMember,         // s1 belongs to someone else and lists no such member
  OrdersMember,      // member of s1 with "orders.read" only
  OtherStoreLoaded,  // dashboard holds s1 (own); s2 is known, and not the user's
  UnknownStore,      // signed in, no store record at hand
};

// Expects an untouched fixture: SignedOut returns without writing anything and so relies on the
// session starting out signed out.
void arrange(RouterFixture& fixture, Who who) {
  auto& session = fixture.session;
  if (who == Who::SignedOut) return;
  session.signedIn = true;
  // Set before the switch for all signed-in kinds, which is why UnknownStore has to take it back.
  session.current = QStringLiteral("s1");
  switch (who) {
    case Who::Owner: session.stores["s1"] = TestStore{"u1", {}}; break;
    case Who::NonMember: session.stores["s1"] = TestStore{"u9", {}}; break;
    // The second field maps a user id to the scopes that member holds, here "u1" with a single
    // one.
    case Who::OrdersMember: session.stores["s1"] = TestStore{"u9", {{"u1", {"orders.read"}}}}; break;
    // The current store stays s1 while s2 is known as well. A guard that judged by the current
    // store would let "/stores/s2/orders" through as the owner's, and judging by the store in the
    // path sends it to "/stores/s2".
    case Who::OtherStoreLoaded:
      session.stores["s1"] = TestStore{"u1", {}};
      session.stores["s2"] = TestStore{"u9", {}};
      break;
    // No store record is added either, so a guard has nothing to judge by, and the table expects
    // "/stores/s3/orders" to pass unchanged.
    case Who::UnknownStore: session.current.reset(); break;
    case Who::SignedOut: break;
  }
}

// A row whose ends equals its location says that the guards let the user stay. The name becomes
// part of the test's name, so it must be unique in the table and made of letters, digits and
// underscores.
struct GuardCase {
  const char* name;
  Who who;
  const char* location;
  const char* ends;
};

class GuardResolution : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardResolution, EndsWhereTheGuardsSend) {
  RouterFixture fixture;
  arrange(fixture, GetParam().who);
  const RouteMatch match = fixture.resolve(QString::fromUtf8(GetParam().location));
  // Stops before the address is compared, so that a failed resolution shows its own message. The
  // message is only read when the assertion fails, that is, when there is an error to read.
  ASSERT_FALSE(match.error) << match.error->message.toStdString();
  EXPECT_EQ(match.uri(), QString::fromUtf8(GetParam().ends));
}

// The redirect value is escaped as a whole, because its own "?", "&" and "=" would otherwise be
// read as part of the outer query: with a bare "&" in "/join?storeId=s1&inviteId=i1" the redirect
// would end after "s1" and the invite would be lost. A refused redirect falls back to "/stores",
// and a missing scope to the store's overview, which itself must stay open to a non-member or the
// redirect would never settle. An empty inviteId counts as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardResolution,
    ::testing::Values(
        GuardCase{"SignedOutRoot", Who::SignedOut, "/", "/auth?form=signin&redirect=%2F"},
        GuardCase{"SignedOutEmptyPath", Who::SignedOut, "", "/auth?form=signin&redirect=%2F"},
        GuardCase{"SignedOutDeepLocation", Who::SignedOut, "/stores/s1/orders?status=new",
                  "/auth?form=signin&redirect=%2Fstores%2Fs1%2Forders%3Fstatus%3Dnew"},
        GuardCase{"SignedOutGroupRoute", Who::SignedOut, "/profile", "/auth?form=signin&redirect=%2Fprofile"},
        GuardCase{"SignedOutInvite", Who::SignedOut, "/join?storeId=s1&inviteId=i1",
                  "/auth?form=signin&redirect=%2Fjoin%3FstoreId%3Ds1%26inviteId%3Di1"},
        GuardCase{"SignedOutStaysOnSignIn", Who::SignedOut, "/auth?form=signup", "/auth?form=signup"},
        GuardCase{"SignedInAuthGoesToStores", Who::Owner, "/auth", "/stores"},
        GuardCase{"SignedInReturnsToRedirect", Who::Owner,
                  "/auth?form=signin&redirect=%2Fstores%2Fs1%2Forders%3Fstatus%3Dnew", "/stores/s1/orders?status=new"},
        GuardCase{"OutsideRedirectRefused", Who::Owner, "/auth?redirect=https%3A%2F%2Fevil.example%2F", "/stores"},
        GuardCase{"SchemeRelativeRedirectRefused", Who::Owner, "/auth?redirect=%2F%2Fevil.example", "/stores"},
        GuardCase{"JoinWithoutInviteId", Who::Owner, "/join?storeId=s1", "/stores"},
        GuardCase{"JoinWithEmptyInviteId", Who::Owner, "/join?storeId=s1&inviteId=", "/stores"},
        GuardCase{"JoinComplete", Who::Owner, "/join?storeId=s1&inviteId=i1", "/join?storeId=s1&inviteId=i1"},
        GuardCase{"OwnerOpensSettings", Who::Owner, "/stores/s1/settings/members", "/stores/s1/settings/members"},
        GuardCase{"NonMemberOrdersToOverview", Who::NonMember, "/stores/s1/orders", "/stores/s1"},
        GuardCase{"NonMemberStaysOnOverview", Who::NonMember, "/stores/s1", "/stores/s1"},
        GuardCase{"NonMemberMediaNeedsNoScope", Who::NonMember, "/stores/s1/media", "/stores/s1/media"},
        GuardCase{"NonMemberPosNeedsNoScope", Who::NonMember, "/stores/s1/pos", "/stores/s1/pos"},
        GuardCase{"NonMemberSettingsShipping", Who::NonMember, "/stores/s1/settings/shipping", "/stores/s1"},
        GuardCase{"NonMemberTemplatesOld", Who::NonMember, "/stores/s1/templates_old", "/stores/s1"},
        GuardCase{"NonMemberTemplateSingular", Who::NonMember, "/stores/s1/template", "/stores/s1/template"},
        GuardCase{"MemberWithScopeOpensOrders", Who::OrdersMember, "/stores/s1/orders/o1", "/stores/s1/orders/o1"},
        GuardCase{"MemberWithScopeOpensLeaderboard", Who::OrdersMember, "/stores/s1/leaderboard",
                  "/stores/s1/leaderboard"},
        GuardCase{"MemberWithoutScopeProducts", Who::OrdersMember, "/stores/s1/products", "/stores/s1"},
        GuardCase{"RouteStoreJudgedNotDashboards", Who::OtherStoreLoaded, "/stores/s2/orders", "/stores/s2"},
        GuardCase{"UnknownStorePasses", Who::UnknownStore, "/stores/s3/orders", "/stores/s3/orders"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreScope, FirstMatchingRowOfThePathWins) {
  // An empty right column means that the path asks for no scope. Near misses are listed on purpose
  // of the matching: "templates_old" needs "store.read" while "template" needs nothing, and
  // "import/youcan" is free with or without "tools" before it in the way
  // "tools/import/woocommerce" is.
  const std::pair<const char*, const char*> rows[] = {
      {"/stores/s1/products/p1/report", "products.read"},
      {"/stores/s1/orders/create", "orders.read"},
      {"/stores/s1/integrations/webhooks", "store.integrations"},
      {"/stores/s1/settings/shipping", "store.settings"},
      {"/stores/s1/productLandingPages/create/wizard", "product_landing_pages.read"},
      {"/stores/s1/shipping_rates", "shipping_prices.read"},
      {"/stores/s1/shipping-prices/new", "shipping_prices.read"},
      {"/stores/s1/templates_old", "store.read"},
      {"/stores/s1/leaderboard", "orders.read"},
      {"/stores/s1/analytics", "store.read"},
      {"/stores/s1", "store.read"},
      {"/stores/s1/", "store.read"},
      {"/stores/s1/template", ""},
      {"/stores/s1/statistics", ""},
      {"/stores/s1/tools/import/woocommerce", ""},
      {"/stores/s1/import/youcan", ""},
  };
  for (const auto& [path, scope] : rows) {
    // The lookup gives an optional, and value_or() folds "no scope" into an empty string to fit
    // the table. EXPECT rather than ASSERT lets the remaining rows run after a failure, with the
    // path printed to tell them apart.
    EXPECT_EQ(requiredStoreScope(QString::fromLatin1(path), QStringLiteral("s1")).value_or(QString()),
              QString::fromLatin1(scope))
        << path;
  }
}

}  // namespace
}  // namespace ravureda
