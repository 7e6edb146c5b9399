/*
 * Checks the manager that holds the list of dynamic filters and the chip that shows one of them.
 * The manager answers changes through two callbacks, one given the list and one given the query
 * made from it, and the fixture records both so that tests can count and compare them. The chip
 * tests cover caption, icon, tap and menu, then follow a choice from a chip's menu into a selector
 * dialog. Filters are shared records, so a test can pass the manager either a record it holds or a
 * new one with the same id.
 */
#include "quelva_ravureda/src/widgets/filter/dynamic_filter_manager.h"

#include "quelva/core/json.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// With neither value nor values given, the filter exists but has nothing to query by.
DynamicFilterRef dynamicFilter(const QString& id, std::optional<QString> value = std::nullopt,
                               std::optional<QStringList> values = std::nullopt) {
  auto filter = std::make_shared<DynamicFilter>();
  filter->id = id;
  filter->label = QStringLiteral("L");
  filter->value = std::move(value);
  filter->values = std::move(values);
  return filter;
}

// Separators become "---", so one list comparison checks both the entries and their order.
QStringList menuTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
  return texts;
}

class DynamicFilterManagerTest : public ::testing::Test {
 protected:
  // The two actions given here lead the menu whether or not there are filters. A missing query is
  // recorded as "none", which keeps it apart from a query that was sent.
  DynamicFilterManager manager{{FilterActionFactory::createCustomAction(QStringLiteral("tune"), QStringLiteral("Custom"), [] {}),
                                DynamicFilterAction::divider()},
                               [this](const QList<DynamicFilterRef>& list) { reported.append(list.size()); },
                               [this](const std::optional<filterator::ApiQuery>& query) {
                                 queries.append(query ? quelva::Json(query->toJson()).dumpString() : QStringLiteral("none"));
                               }};
  QList<qsizetype> reported;
  QStringList queries;
};

TEST_F(DynamicFilterManagerTest, FieldFiltersMakeOneAndQueryByTheirFirstValue) {
  // Both forms are set on purpose: the query takes "draft", the first of the values, and not the
  // single value "shown". The field name is the id without its "filterator_" prefix.
  manager.addFilter(dynamicFilter(QStringLiteral("filterator_status"), QStringLiteral("shown"), QStringList{"draft", "x"}));
  // A field filter without a value adds no condition, yet adding it sends the query again.
  manager.addFilter(dynamicFilter(QStringLiteral("filterator_empty")));
  manager.addFilter(dynamicFilter(QStringLiteral("advanced_1")));  // sends nothing
  ASSERT_EQ(queries.size(), 2);
  EXPECT_EQ(queries[0], QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"draft"}]}})"));
  EXPECT_EQ(queries[1], queries[0]);

  // Removing the advanced filter sends none, then the field filters' query.
  manager.removeFilter(manager.filters()[2]);
  EXPECT_EQ(queries.mid(2), (QStringList{QStringLiteral("none"), queries[0]}));
  // A record not in the list still reports and resends.
  manager.removeFilter(dynamicFilter(QStringLiteral("filterator_status")));
  // The new record shares its id with a listed one, and still two filters remain: removal goes by
  // the record, not by the id. The fifth query is the resend, after two from adding and two from
  // the first removal.
  EXPECT_EQ(reported.last(), 2);
  EXPECT_EQ(queries.size(), 5);
}

TEST_F(DynamicFilterManagerTest, UpdatesAndPinsKeepPlacesAndUnknownIdsChangeNothing) {
  manager.addFilter(dynamicFilter(QStringLiteral("filterator_a"), QStringLiteral("1")));
  manager.addFilter(dynamicFilter(QStringLiteral("filterator_b"), QStringLiteral("2")));
  const qsizetype reports = reported.size();
  manager.updateFilter(dynamicFilter(QStringLiteral("filterator_zz")), dynamicFilter(QStringLiteral("filterator_zz")));
  manager.togglePin(dynamicFilter(QStringLiteral("nope")));
  EXPECT_EQ(reported.size(), reports);
  // The replacement takes the place of the old record at index 0 instead of going to the end.
  manager.updateFilter(manager.filters()[0], dynamicFilter(QStringLiteral("filterator_a"), QStringLiteral("9")));
  EXPECT_EQ(manager.filters()[0]->value, QStringLiteral("9"));
  const qsizetype queriesBefore = queries.size();
  manager.togglePin(manager.filters()[1]);
  EXPECT_TRUE(manager.filters()[1]->isPinned);
  // A pin does not change what is asked for, so no query goes out.
  EXPECT_EQ(queries.size(), queriesBefore);

  QMenu menu;
  manager.buildMenuItems(&menu);
  // The first separator is the divider given to the manager; the second comes with "Clear All",
  // which is there only while the list has filters.
  EXPECT_EQ(menuTexts(menu), (QStringList{"Custom", "---", "---", "Clear All"}));
  manager.clearAllFilters();
  // Clearing an already empty list still sends "none".
  manager.clearAllFilters();
  EXPECT_EQ(queries.mid(queries.size() - 2), (QStringList{"none", "none"}));
  QMenu empty;
  manager.buildMenuItems(&empty);
  EXPECT_EQ(menuTexts(empty), (QStringList{"Custom", "---"}));
}

TEST(DynamicFilterChip, CaptionIconTapAndMenu) {
  auto filter = std::make_shared<DynamicFilter>();
  filter->id = QStringLiteral("filterator_status");
  filter->label = QStringLiteral("Status");
  filter->values = QStringList{"a", "b"};
  filter->icon = QStringLiteral("Date");  // case counts
  filter->action.availableValues = QStringList{"a", "b"};
  filter->action.onValueSelected = [](const QString&) {};
  EXPECT_EQ(DynamicFilterChip::caption(*filter), QStringLiteral("Status: a, b"));
  int edits = 0;
  DynamicFilterChip chip(filter, [&] { ++edits; }, [] {}, [] {});
  // "Date" is not matched as an icon name, so the chip falls back to the general filter icon.
  EXPECT_EQ(chip.property("iconName").toString(), QStringLiteral("filter_list"));
  // Built without a parent, the menu belongs to the caller.
  std::unique_ptr<QMenu> menu(chip.buildMenu(nullptr));
  EXPECT_EQ(menuTexts(*menu), (QStringList{"a", "b", "---", "Pin", "Remove"}));  // no Edit with a value action

  int taps = 0, reactivations = 0;
  // A copy, so that changing the action and the pin leaves the first chip's record alone.
  auto custom = std::make_shared<DynamicFilter>(*filter);
  custom->action = FilterActionFactory::createCustomAction(QStringLiteral("date"), QStringLiteral("Pick"), [&] { ++taps; });
  custom->isPinned = true;
  DynamicFilterChip customChip(custom, [] {}, [] {}, [] {});
  customChip.tap();
  EXPECT_EQ(taps, 1);
  // The icon name is still "Date"; being pinned is what replaces the fallback icon.
  EXPECT_EQ(customChip.property("iconName").toString(), QStringLiteral("push_pin"));
  // Given the optional last callback, a tap calls that one and leaves the custom action alone, so
  // taps stays at 1.
  DynamicFilterChip reminder(custom, [] {}, [] {}, [] {}, [&] { ++reactivations; });
  reminder.tap();
  EXPECT_EQ(reactivations, 1);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(dynamicFilterIconName(QStringLiteral("theme")), QStringLiteral("palette"));
  EXPECT_EQ(dynamicFilterIconName(QStringLiteral("payment")), QStringLiteral("payment"));
  EXPECT_EQ(dynamicFilterIconName(std::nullopt), QStringLiteral("filter_list"));
}

TEST(DynamicFilterChip, ChildValueSelectorOutlivesARedrawOfItsChipAndReportsTheChoice) {
  QWidget bar;
  auto filter = std::make_shared<DynamicFilter>();
  filter->id = QStringLiteral("filterator_status");
  filter->label = QStringLiteral("Status");
  filter->value = QStringLiteral("b");
  DynamicFilterAction child;
  child.label = QStringLiteral("Choose");
  child.availableValues = QStringList{"a", "b", "c"};
  QStringList chosen;
  child.onValueSelected = [&](const QString& value) { chosen.append(value); };
  filter->action.label = QStringLiteral("Status");
  filter->action.children = QList<DynamicFilterAction>{child};
  auto* chip = new DynamicFilterChip(filter, [] {}, [] {}, [] {}, {}, &bar);
  bar.resize(400, 120);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  // A fatal failure inside the helper would only leave the helper; the wrapper ends this test too.
  ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenuOf(chip, common_views_test::entryWithText(QStringLiteral("Choose"))));

  QPointer<QDialog> selector = bar.findChild<QDialog*>(QStringLiteral("dynamicValueSelector"));
  ASSERT_TRUE(selector);
  EXPECT_EQ(selector->windowTitle(), QStringLiteral("Status"));
  auto* list = selector->findChild<QListWidget*>();
  ASSERT_EQ(list->count(), 3);
  // The selector opens with the filter's present value, "b", as its current item.
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("b"));
  // There is no button to confirm with: clicking an entry is the choice.
  EXPECT_TRUE(selector->findChildren<QPushButton*>().isEmpty());

  delete chip;  // the bar draws its chips again
  // The QPointer turns null if the dialog is destroyed, so this proves that the chip does not take
  // its selector with it.
  ASSERT_TRUE(selector);
  emit list->itemClicked(list->item(2));
  EXPECT_EQ(chosen, QStringList{"c"});
  // The dialog is still read here, so after the choice it may hide but must not be deleted at
  // once.
  EXPECT_FALSE(selector->isVisible());
}

}  // namespace
}  // namespace ravureda
