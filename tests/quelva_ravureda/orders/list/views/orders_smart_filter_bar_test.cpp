/*
 * Drives the orders filter bar through its real menus, checks the saved filter dialog, and renders
 * the bar with chips in Arabic and English. In the menu tests the fixture's filters are the single
 * source: params() copies them into the bar, and the bar's callback writes each choice back and
 * raises a counter. A choice therefore has to be followed by fresh params before the next one,
 * which choose() takes care of. The dialog test uses no bar, and the render test builds its own
 * preferences, window and params.
 */
#include "quelva_ravureda/src/orders/list/views/orders_smart_filter_bar.h"

#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/widgets/filter_builder/saved_filter_dialog.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"
#include "tests/quelva_ravureda/widgets/filter_render_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {


// The owner, usr_owner, is not among the members. The "[ADMIN]" choice must therefore find that id
// in the store's userId, as the member map holds only usr_amine.
quelva::Store sampleBarStore() {
  quelva::Store store;
  store.id = QStringLiteral("sto_1");
  store.userId = QStringLiteral("usr_owner");
  store.metadata = quelva::JsonObject(quelva::Json::parse(QStringLiteral(
      R"({"customOrderTags":[{"name":"vip","color":4294901760},{"name":"late","color":4278190335}]})")));
  quelva::StoreMember member;
  member.userId = QStringLiteral("usr_amine");
  member.name = QStringLiteral("Amine");
  store.members.insert(member.userId, member);
  return store;
}


class OrdersSmartFilterBarTest : public ::testing::Test {
 protected:
  // The returned filters are a snapshot, while the callback writes to the fixture through `this`,
  // so a bar given these params must not call back after the fixture is gone.
  OrdersSmartFilterBarParams params() {
    OrdersSmartFilterBarParams p;
    p.filters = filters;
    p.onFiltersChanged = [this](const OrderListFilters& next) {
      filters = next;
      ++changes;
    };
    p.store = sampleBarStore();
    return p;
  }
  // Presses the bar's filters button, then `key`'s submenu and its entry
  // `text`, as the merchant does.
  void choose(OrdersSmartFilterBar& bar, const QString& key, const QString& text) {
    // Hands over the filters as the previous choice left them, since the earlier params hold an
    // older copy. The helper returns void because ASSERT macros need that; a failed one ends this
    // call alone, not the test that made it.
    bar.setParams(params());
    if (!bar.isVisible()) {
      bar.resize(1000, 80);
      bar.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    QToolButton* filtersButton = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] {
      // Cleared on each poll so that a button found earlier but hidden since is not kept. Several
      // buttons may share this name, and only a visible one can be pressed.
      filtersButton = nullptr;
      for (auto* button : bar.findChildren<QToolButton*>(QStringLiteral("smartFilterMenuButton")))
        if (button->isVisible()) filtersButton = button;
      return filtersButton != nullptr;
    }));
    common_views_test::chooseInMenuOf(filtersButton, {common_views_test::entryOpening(QStringLiteral("submenu_") + key),
                                                      common_views_test::entryWithText(text)});
  }

  // Declared before the store, whose path comes from it. Members are destroyed in reverse, so the
  // store goes before its directory is removed.
  QTemporaryDir dir;
  PreferencesStore store{dir.filePath(QStringLiteral("prefs.ini"))};
  OrderListFilters filters;
  int changes = 0;
};

TEST_F(OrdersSmartFilterBarTest, TheMenuOffersTheControlsEntriesAndChangesOnlyTheirFields) {
  // Set up front and not touched by the choices below, so its value at the end shows that they
  // kept unrelated fields.
  filters.shippingCity = QStringLiteral("Bab Ezzouar");
  OrdersSmartFilterBar bar(params(), PinnedFiltersService(store));
  choose(bar, QStringLiteral("tag"), QStringLiteral("vip"));
  // A second tag replaces the first: after "vip" then "late", both `tag` and `tags` hold "late"
  // alone.
  choose(bar, QStringLiteral("tag"), QStringLiteral("late"));
  ASSERT_TRUE(filters.tag);
  EXPECT_EQ(filters.tag->name, QStringLiteral("late"));
  EXPECT_EQ(filters.tags, QStringList{QStringLiteral("late")});
  choose(bar, QStringLiteral("member"), QStringLiteral("[ADMIN]"));
  EXPECT_EQ(filters.toQueryParams().value(QStringLiteral("confirmer")).toString(), QStringLiteral("usr_owner"));
  choose(bar, QStringLiteral("source"), QStringLiteral("TikTok"));
  EXPECT_EQ(filters.source, QStringLiteral("tiktok"));
  EXPECT_EQ(filters.shippingCity, QStringLiteral("Bab Ezzouar"));
  // Two tags, one member and one source: four choices, with exactly one callback for each.
  EXPECT_EQ(changes, 4);

  QMenu menu;
  EXPECT_EQ(bar.submenuItems(QStringLiteral("shippingState"), &menu).size(), 58);
  auto noStore = params();
  noStore.store.reset();
  bar.setParams(noStore);
  const auto members = bar.submenuItems(QStringLiteral("member"), &menu);
  ASSERT_EQ(members.size(), 1);
  EXPECT_FALSE(members[0]->isEnabled()) << "no owner to stand for without a store";
  // An upper bound alone makes the date filter count as active. An unknown key gives false.
  EXPECT_TRUE(orderFilterChecker(QStringLiteral("date"), [] {
    OrderListFilters f;
    f.createdBefore = quelva::DateTime::utc(2024, 1, 1);
    return f;
  }()));
  EXPECT_FALSE(orderFilterChecker(QStringLiteral("unknown"), OrderListFilters{}));
}

TEST_F(OrdersSmartFilterBarTest, SavedFilterDialogKeepsTheIdWhenEditingAndTheOrGroup) {
  // The "or" group makes a loss visible: the whole query is compared after submitting, so a dialog
  // that fell back to another condition would fail.
  const SavedFilter edited(QStringLiteral("sf_7"), QStringLiteral("Old"),
                           quelva::Json::parse(QStringLiteral(
                               R"({"filtering":{"condition":"or","filters":[{"field":"status","operation":"equals","value":"pending"}]}})")));
  SavedFilterDialog dialog({}, edited);
  dialog.builder()->nameField()->setText(QStringLiteral("New"));
  dialog.submit();
  ASSERT_TRUE(dialog.result());
  EXPECT_EQ(dialog.result()->id(), QStringLiteral("sf_7"));
  EXPECT_EQ(dialog.result()->name(), QStringLiteral("New"));
  EXPECT_EQ(dialog.result()->queryJson(), edited.queryJson());

  // It has a name but no conditions, so submitting must give no result and show the message about
  // the missing condition.
  SavedFilterDialog withoutFiltering({}, SavedFilter(QStringLiteral("sf_8"), QStringLiteral("N"), quelva::Json::object()));
  EXPECT_TRUE(withoutFiltering.builder()->rootGroup()->isEmpty());
  withoutFiltering.submit();
  EXPECT_FALSE(withoutFiltering.result());
  EXPECT_EQ(withoutFiltering.errorText(), LocaleSettings::instance().currentTranslations().filterBuilder().conditionRequired());
}

using OrdersSmartFilterBarRenderTest = FilterRenderTest;

TEST_P(OrdersSmartFilterBarRenderTest, ShowsActiveAndPinnedChipsInTheLocalesDirection) {
  QTemporaryDir dir;
  PreferencesStore store(dir.filePath(QStringLiteral("prefs.ini")));
  OrdersSmartFilterBarParams p;
  p.filters.status = quelva::OrderStatus::pending;
  p.filters.source = QStringLiteral("meta");
  p.store = sampleBarStore();
  p.itemCount = 12;
  p.selectedCount = 3;
  p.savedFilters = {SavedFilter(QStringLiteral("sf_1"), QStringLiteral("Unpaid Algiers"),
                                quelva::Json::parse(QStringLiteral(R"({"filtering":{"condition":"and"}})")))};
  // Declared after the store and its directory, so the window, which owns the bar through its
  // layout, is destroyed while both still exist.
  QWidget window;
  window.setLayoutDirection(layoutDirection(GetParam()));
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new OrdersSmartFilterBar(p, PinnedFiltersService(store));
  layout->addWidget(bar);
  layout->addStretch(1);
  // No date value is set, so its chip can come only from this pin, while "source" and "status"
  // show because they have values. The expected three keys cover both reasons.
  bar->bar()->toggleFilterPin(QStringLiteral("date"));
  bar->bar()->toggleSavedFilterPin(QStringLiteral("sf_1"));
  window.resize(1000, 80);
  window.show();
  QApplication::processEvents();
  test_support::keepScreenshot(window.grab().toImage(), shotName("orders_smart_filter_bar"));
  EXPECT_EQ(bar->bar()->visibleFilterKeys(), (QStringList{"date", "source", "status"}));
  EXPECT_EQ(bar->bar()->visibleSavedFilterIds(), QStringList{QStringLiteral("sf_1")});
  // The direction was set on the window alone, so this checks that the bar inherits it: true for
  // Arabic, false for English.
  EXPECT_EQ(bar->bar()->isRightToLeft(), GetParam() == AppLocale::ar);
  // The names follow the interface language of the moment.
  EXPECT_EQ(orderFilterConfigProvider().getDisplayName(QStringLiteral("status")),
            LocaleSettings::instance().currentTranslations().ordersView().filters().orderStatusFilter());
}

INSTANTIATE_TEST_SUITE_P(Locales, OrdersSmartFilterBarRenderTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         filterRenderLocaleName);

}  // namespace
}  // namespace ravureda
