/*
 * Checks how a member's access scopes turn into areas with view-only flags, how those turn back
 * into scopes, and how the picker widget lets a user change them. The functions are tested with
 * tables, and the last test joins them to the widget. The picker reports wanted values through two
 * callbacks and shows a change once its owner hands the new state back.
 */
#include "quelva_ravureda/src/store_settings/member_scope_area_picker.h"

#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace ravureda {
namespace {

// Full access to the nine areas, in area order. Both "*" and "store" are written back as this
// list.
const QStringList kNineFullScopes{"orders", "products", "categories", "pages", "product_landing_pages",
                                  "shipping_prices", "store.settings", "store.integrations", "store.members"};

struct AreaReadCase {
  QStringList scopes;
  // "key" for full access, "key:view" for view only, in area order.
  QStringList areas;
};

// Writes a state as short words for the tables. A key with no flag counts as full access.
QStringList memberAreaCaseText(const MemberAreaScopeState& state) {
  QStringList out;
  for (const QString& key : state.selectedAreas)
    out.append(state.readOnlyAreas.value(key, false) ? key + QStringLiteral(":view") : key);
  return out;
}

// Unknown scopes are dropped, so "orders.write" gives nothing. Full access wins over a read scope
// for the same area. "pages" covers landing pages too, unless they have a scope of their own: with
// "product_landing_pages.read" beside it they become view only. The result follows area order, so
// "store.members" given first still comes out last.
TEST(MemberAreas, ScopeListsReadAsAreas) {
  const QStringList all = memberScopeAreaKeys();
  const std::vector<AreaReadCase> cases{
      {{}, {}},
      {{"nothing", "orders.write"}, {}},
      {{"*"}, all},
      {{"store", "orders.read"}, all},
      {{"orders", "orders.read"}, {"orders"}},
      {{"pages"}, {"cms_pages", "product_landing_pages"}},
      {{"pages", "product_landing_pages.read"}, {"cms_pages", "product_landing_pages:view"}},
      {{"pages.read"}, {"cms_pages:view", "product_landing_pages:view"}},
      {{"shipping_methods.read"}, {"shipping_prices:view"}},
      {{"shipping", "shipping_prices.read"}, {"shipping_prices"}},
      {{"store.read"}, {"storeSettings:view"}},
      {{"store.settings", "store.members"}, {"storeSettings", "team"}},
      {{"store.members", "orders.read", "products"}, {"orders:view", "products", "team"}},
  };
  for (const AreaReadCase& c : cases)
    EXPECT_EQ(memberAreaCaseText(memberAreaStateFromScopes(c.scopes)), c.areas) << c.scopes.join(u',').toStdString();
}

// The order of selection does not matter: team before orders still writes orders first. A
// view-only flag turns categories into "categories.read". Integrations and team have no read
// scope, so with the flag set integrations keeps its full scope while team writes none. An unknown
// area is dropped.
TEST(MemberAreas, SelectionsWriteScopesInAreaOrder) {
  struct WriteCase {
    MemberAreaSelection selected;
    MemberAreaFlags readOnly;
    QStringList scopes;
  };
  const std::vector<WriteCase> cases{
      {{}, {}, {}},
      {{"team", "orders"}, {{"orders", true}}, {"orders.read", "store.members"}},
      {{"integrations"}, {{"integrations", true}}, {"store.integrations"}},
      {{"team"}, {{"team", true}}, {}},
      {{"unknown", "categories"}, {{"categories", true}}, {"categories.read"}},
      {{"storeSettings", "cms_pages"}, {{"storeSettings", true}}, {"pages", "store.read"}},
  };
  for (const WriteCase& c : cases)
    EXPECT_EQ(memberScopesFromAreaSelection(c.selected, c.readOnly), c.scopes) << c.selected.join(u',').toStdString();
}

// Reading and writing back rewrites the older forms into the current ones.
TEST(MemberAreas, ReadingAndWritingBackGivesTheCurrentScopes) {
  const std::vector<std::pair<QStringList, QStringList>> cases{
      {{"*"}, kNineFullScopes},
      {{"store"}, kNineFullScopes},
      {{"pages"}, {"pages", "product_landing_pages"}},
      {{"shipping_methods"}, {"shipping_prices"}},
      {{"orders.read", "products"}, {"orders.read", "products"}},
  };
  for (const auto& [scopes, written] : cases) {
    // The state between the two calls is what the picker edits, so saving an untouched member
    // writes these lists.
    const MemberAreaScopeState state = memberAreaStateFromScopes(scopes);
    EXPECT_EQ(memberScopesFromAreaSelection(state.selectedAreas, state.readOnlyAreas), written)
        << scopes.join(u',').toStdString();
  }
}

TEST(MemberAreas, PickerReportsNextValuesAndShowsOnlyWhatItIsHanded) {
  MemberAreaScopeState kept = memberAreaStateFromScopes({"orders.read"});
  int selectionCalls = 0;
  // Declared before it is made, because the flags callback refers to it and runs after the
  // assignment.
  std::unique_ptr<MemberScopeAreaPicker> picker;
  picker = std::make_unique<MemberScopeAreaPicker>(
      kept,
      [&](const MemberAreaSelection& selected) {
        ++selectionCalls;
        kept.selectedAreas = selected;
      },
      [&](const MemberAreaFlags& flags) {
        kept.readOnlyAreas = flags;
        // Only this callback hands the state back. A changed selection therefore shows once the
        // flags are reported after it.
        picker->setAreaState(kept);
      });
  picker->show();
  // isVisible() is true only for a widget whose parents are shown too, so the picker has to be on
  // screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
  EXPECT_TRUE(picker->viewOnlySwitch("orders")->isChecked());
  EXPECT_TRUE(picker->viewOnlySwitch("orders")->isVisible());
  // Products is not selected, so its switch exists but is hidden; team below has none at all.
  EXPECT_FALSE(picker->viewOnlySwitch("products")->isVisible());
  // Integrations and team have no view-only switch.
  EXPECT_EQ(picker->viewOnlySwitch("team"), nullptr);
  EXPECT_EQ(picker->viewOnlySwitch("integrations"), nullptr);

  // Unticked and ticked again: full access (the flag went with it).
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(picker->areaCheck("orders")));
  EXPECT_TRUE(kept.selectedAreas.isEmpty());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(picker->areaCheck("orders")));
  EXPECT_EQ(memberScopesFromAreaSelection(kept.selectedAreas, kept.readOnlyAreas), QStringList{"orders"});

  // The switch reports the flags alone.
  const int before = selectionCalls;
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(picker->viewOnlySwitch("orders")));
  EXPECT_EQ(memberScopesFromAreaSelection(kept.selectedAreas, kept.readOnlyAreas), QStringList{"orders.read"});
  EXPECT_EQ(selectionCalls, before);

  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(picker->selectAllButton()));
  // Orders was view only just before, and selecting all gives it full access again.
  EXPECT_EQ(memberScopesFromAreaSelection(kept.selectedAreas, kept.readOnlyAreas), kNineFullScopes);
  EXPECT_FALSE(picker->viewOnlySwitch("orders")->isChecked());
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(picker->clearAllButton()));
  EXPECT_TRUE(memberScopesFromAreaSelection(kept.selectedAreas, kept.readOnlyAreas).isEmpty());
  EXPECT_FALSE(picker->areaCheck("orders")->isChecked());

  // An owner that keeps nothing: the picker goes back to what it shows.
  MemberScopeAreaPicker still(memberAreaStateFromScopes({"products"}), {}, {});
  still.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&still));
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressOnScreen(still.areaCheck("orders")));
  EXPECT_FALSE(still.areaCheck("orders")->isChecked());
}

}  // namespace
}  // namespace ravureda
