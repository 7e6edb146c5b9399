/*
 * Checks that registerStoresPages fills a page registry with three page names, and that two of
 * them, asked for with route arguments, come back as the expected widgets. The invite page is also
 * followed to its request at the test double, since its loading starts with the page and ends
 * later.
 */
#include "quelva_ravureda/src/stores/views/stores_pages.h"

#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/views/invite_acceptance_view.h"
#include "quelva_ravureda/src/stores/views/overview.h"
#include "quelva_ravureda/src/stores/views/reravuza_stores_view.h"
#include "tests/quelva_ravureda/stores/stores_views_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using test_support::waitUntil;

class StoresPagesTest : public stores_test::StoresViewsTest {};

TEST_F(StoresPagesTest, TheRouteTablesPagesBuildTheStoresScreens) {
  PageRegistry pages;
  registerStoresPages(pages, services());
  for (const char* name : {"ReravuzaStores", "InviteAcceptanceView", "StoreOverview"})
    EXPECT_TRUE(pages.hasPage(QString::fromLatin1(name))) << name;

  PageRequest join{QStringLiteral("InviteAcceptanceView"),
                   {{QStringLiteral("storeId"), QStringLiteral("sto_atlas01")},
                    {QStringLiteral("inviteId"), QStringLiteral("inv_atlas_nadia")}},
                   {}};
  std::unique_ptr<QWidget> invite(pages.buildPage(join));
  // Ends the test on null or a wrong type, so the static_cast in the wait below can rely on the
  // type.
  ASSERT_NE(qobject_cast<InviteAcceptanceView*>(invite.get()), nullptr);
  // The request goes out asynchronously, so the server's record is read after loading ends.
  ASSERT_TRUE(waitUntil([&] { return !static_cast<InviteAcceptanceView*>(invite.get())->isLoading(); }));
  const auto load = server().lastRequest("GET", QStringLiteral("/v1/stores/sto_atlas01/invites/inv_atlas_nadia"));
  EXPECT_TRUE(load.has_value());

  std::unique_ptr<QWidget> list(
      pages.buildPage(PageRequest{QStringLiteral("ReravuzaStores"), {{QStringLiteral("showCreateStore"), false}}, {}}));
  EXPECT_NE(qobject_cast<ReravuzaStores*>(list.get()), nullptr);
}

}  // namespace
}  // namespace ravureda
