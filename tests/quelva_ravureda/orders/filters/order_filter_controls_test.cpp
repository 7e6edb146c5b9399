/*
 * Exercises the order filter controls, the date filter and the filter row as separate widgets,
 * without the orders screen or a platform. The fixture plays their owner: context() passes in the
 * current `filters`, and the callback it installs stores the reported filters and counts the call
 * in `changes`. The helpers build a new control for each step, so a choice made through one
 * control is visible in the label of the next. The date panel and the filter row are driven
 * through their own callbacks in the same way. Expected texts are English, which SetUp puts in
 * place.
 */
#include "quelva_ravureda/src/orders/filters/order_filter_controls.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "quelva_ravureda/src/orders/filters/order_date_filter.h"
#include "quelva_ravureda/src/widgets/filter/active_filter_chip.h"
#include "quelva_ravureda/src/widgets/filter/filter_menu_button.h"
#include "quelva_ravureda/src/orders/filters/orders_filter_row.h"
#include "quelva_ravureda/src/orders/filters/orders_status_tab_bar.h"
#include "quelva_ravureda/src/orders/list/views/orders_smart_filter_bar.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/menu_columns.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "timing/test_clock.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;


// The owner's id is not among the members, so the member menu has to offer the owner by itself. Of
// the two custom statuses one is enabled and has a code, the other is disabled.
quelva::Store filterControlsStore() {
  quelva::Store store;
  store.id = QStringLiteral("sto_1");
  store.userId = QStringLiteral("usr_owner");
  store.metadata = quelva::JsonObject(quelva::Json::parse(QStringLiteral(
      R"({"customOrderTags":[{"name":"VIP","color":4294901760},{"name":"late","color":4278190335}]})")));
  quelva::StoreMember member;
  member.userId = QStringLiteral("usr_amine");
  member.name = QStringLiteral("Amine");
  store.members.insert(member.userId, member);
  quelva::StoreConfigs configs;
  quelva::CustomStatusMapping a;
  a.name = QStringLiteral("Injoignable");
  a.code = QStringLiteral("INJ");
  a.color = 0xFF00FF00;
  quelva::CustomStatusMapping b;
  b.name = QStringLiteral("Rappel");
  b.enabled = false;
  configs.customStatusMappings = {a, b};
  store.configs = configs;
  return store;
}

class OrderFilterControlsTest : public ::testing::Test {
 protected:
  // `kept_` is constructed with the fixture, before this runs, so it sees the language as it was
  // before the switch to English.
  void SetUp() override {
    applyLocaleToApplication(AppLocale::en);
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  }
  // Puts back the language the test set.
  test_support::KeptGlobalStates kept_;

  // The callback captures the fixture, so a control built from this context must not outlive the
  // test. Assigning `filters` there is what lets the next call of context() start from the last
  // choice.
  OrderFilterControlContext context() {
    OrderFilterControlContext c;
    c.filters = filters;
    c.store = filterControlsStore();
    c.onChange = [this](const OrderListFilters& next) {
      filters = next;
      ++changes;
    };
    return c;
  }
  // Presses `key`'s control, on screen, then its entry `text` in the menu it
  // opens, as the merchant does.
  void choose(const QString& key, const QString& text) {
    std::unique_ptr<QWidget> control(buildOrderFilterControl(key, context()));
    auto* button = qobject_cast<FilterMenuButton*>(control.get());
    // A failed ASSERT leaves this helper and not the calling test, which carries on with unchanged
    // filters; the later checks on `filters` and `changes` then fail too.
    ASSERT_TRUE(button);
    control->adjustSize();
    control->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
    // A control whose filter is set shows a chip in place of its button, and the menu has to be
    // opened from whichever of the two exists. The cast gives both branches one pointer type.
    QWidget* anchor = button->chip() != nullptr ? static_cast<QWidget*>(button->chip()) : button->button();
    common_views_test::chooseInMenuOf(anchor, common_views_test::entryWithText(text));
  }
  // An empty result stands for a control without a chip, which means an inactive filter, but also
  // for a key that builds something other than a menu button. The control is never shown; the
  // label is read straight after building.
  [[nodiscard]] QString chipLabel(const QString& key) {
    std::unique_ptr<QWidget> control(buildOrderFilterControl(key, context()));
    auto* button = qobject_cast<FilterMenuButton*>(control.get());
    if (!button || !button->chip()) return {};
    return button->chip()->label();
  }

  OrderListFilters filters;
  int changes = 0;
};

TEST_F(OrderFilterControlsTest, EachChoiceChangesOnlyItsFieldsAndReloadsOnce) {
  filters.shippingCity = QStringLiteral("Bab Ezzouar");
  // Two sources are set at first so that the choice of a single one has something to replace: it
  // fills `source` and must empty `sources`.
  filters.sources = {QStringLiteral("meta"), QStringLiteral("tiktok")};
  choose(QStringLiteral("source"), QStringLiteral("Instagram"));
  EXPECT_EQ(filters.source, QStringLiteral("instagram"));
  EXPECT_TRUE(filters.sources.isEmpty());
  EXPECT_EQ(chipLabel(QStringLiteral("source")), QStringLiteral("Instagram"));

  // The menu shows the wilaya's name but the filter stores its number as text, here "16". The city
  // set at the start has to survive the choice.
  choose(QStringLiteral("shippingState"), QStringLiteral("Alger"));
  EXPECT_EQ(filters.shippingState, QStringLiteral("16"));
  EXPECT_EQ(filters.shippingCity, QStringLiteral("Bab Ezzouar"));
  choose(QStringLiteral("shippingState"), QStringLiteral("Bordj bou arreridj"));
  // The name has 18 characters; the chip keeps the first 15 and adds three dots. "Meta
  // (Facebook)", checked in a later test, has exactly 15 and stays whole.
  EXPECT_EQ(chipLabel(QStringLiteral("shippingState")), QStringLiteral("Bordj bou arrer..."));

  // The order status menu sets again what is set; the custom one toggles.
  choose(QStringLiteral("status"), QStringLiteral("Confirmed"));
  choose(QStringLiteral("status"), QStringLiteral("Confirmed"));
  EXPECT_EQ(filters.status, quelva::OrderStatus::accepted);
  choose(QStringLiteral("customStatus"), QStringLiteral("Injoignable  ·  INJ"));
  EXPECT_EQ(filters.customStatus, QStringLiteral("Injoignable"));
  choose(QStringLiteral("customStatus"), QStringLiteral("Injoignable  ·  INJ"));
  EXPECT_FALSE(filters.customStatus);

  // The entry stands for the store's owner and resolves to the store's userId. The chip spells it
  // differently from the menu, hence the two literals.
  choose(QStringLiteral("member"), QStringLiteral("[ADMIN]"));
  ASSERT_TRUE(filters.member);
  EXPECT_EQ(filters.member->userId, QStringLiteral("usr_owner"));
  EXPECT_EQ(chipLabel(QStringLiteral("member")), QStringLiteral("[Admin]"));
  choose(QStringLiteral("tag"), QStringLiteral("VIP"));
  EXPECT_EQ(filters.tags, QStringList{QStringLiteral("VIP")});
  // One source, two wilayas, two order statuses, two custom statuses, one member and one tag.
  // Choosing "Confirmed" a second time counts although it changes nothing.
  EXPECT_EQ(changes, 9);
  // Every entry closes and reloads: nine choices, nine reloads.

  // The chip's clear button resets the control's fields only.
  std::unique_ptr<QWidget> wilaya(buildOrderFilterControl(QStringLiteral("shippingState"), context()));
  wilaya->adjustSize();
  wilaya->show();
  pressOnScreen(qobject_cast<FilterMenuButton*>(wilaya.get())->chip()->clearButton());
  // Clearing takes the city along with the wilaya, while choosing another wilaya above left the
  // city in place. The tag belongs to a different control and stays.
  EXPECT_FALSE(filters.shippingState);
  EXPECT_FALSE(filters.shippingCity);
  EXPECT_EQ(filters.tags, QStringList{QStringLiteral("VIP")});
}

// The 58 wilayas run in columns; a right-to-left menu starts them in its
// rightmost column ("01"-"19" stood in the leftmost one), each column read
// top to bottom, and keeps every wilaya once.
TEST_F(OrderFilterControlsTest, TheWilayaColumnsRunFromTheRightInARightToLeftMenu) {
  // Both directions run through the same steps, so the mirroring is also shown to leave a
  // left-to-right menu in its normal column order.
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QMenu menu;
    menu.setLayoutDirection(direction);
    const QList<QAction*> entries = orderFilterMenuEntries(QStringLiteral("shippingState"), context(), &menu);
    ASSERT_EQ(entries.size(), 58);
    menu.addActions(entries);
    mirrorMenuColumns(menu);
    menu.adjustSize();
    const QRect first = menu.actionGeometry(entries.first());
    const QRect second = menu.actionGeometry(entries.at(1));
    const QRect last = menu.actionGeometry(entries.last());
    // The column checks mean something only if the first and last entries stand in different
    // columns; with a single column the test stops here.
    ASSERT_NE(first.x(), last.x()) << "the menu no longer needs columns";
    EXPECT_EQ(first.x(), second.x());
    EXPECT_LT(first.y(), second.y());
    if (direction == Qt::RightToLeft) {
      EXPECT_GT(first.x(), last.x());
    } else {
      EXPECT_LT(first.x(), last.x());
    }
    // Counts just the enabled entries with a text, so separators or blank fillers in the menu do
    // not matter, while a wilaya lost or doubled by the mirroring moves the sum away from 58.
    int shown = 0;
    for (QAction* action : menu.actions()) shown += action->isEnabled() && !action->text().isEmpty() ? 1 : 0;
    EXPECT_EQ(shown, 58);
  }
}

TEST_F(OrderFilterControlsTest, ChipLabelsForValuesOutsideTheLists) {
  // With several sources the chip names the first in the list, "tiktok" here. A single `source`
  // set afterwards takes precedence over the list, and a value without a known name is shown as
  // stored.
  filters.sources = {QStringLiteral("tiktok"), QStringLiteral("meta")};
  EXPECT_EQ(chipLabel(QStringLiteral("source")), QStringLiteral("TikTok"));
  filters.source = QStringLiteral("sms");
  EXPECT_EQ(chipLabel(QStringLiteral("source")), QStringLiteral("sms"));
  EXPECT_EQ(shortenedFilterLabel(QStringLiteral("Meta (Facebook)")), QStringLiteral("Meta (Facebook)"));
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  // Not a number, below the range and above the 58 wilayas: each comes back as it was stored, not
  // as an empty label.
  for (const QString& stored : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("99"), QStringLiteral("-3")})
    EXPECT_EQ(wilayaFilterLabel(stored, texts), stored);
  // No mapping of the store has this name; the chip stays and shows the first mapping's name.
  filters.customStatus = QStringLiteral("Gone");
  EXPECT_EQ(chipLabel(QStringLiteral("customStatus")), QStringLiteral("Injoignable"));
  // With `tags` alone the tag control stays inactive.
  filters.tags = {QStringLiteral("VIP")};
  EXPECT_EQ(chipLabel(QStringLiteral("tag")), QString());

  // Keys outside the eleven, and custom statuses of a store without any.
  for (const QString& key : {QString(), QStringLiteral("bogus")}) {
    // An unknown key gives a real widget of maximum size 0 by 0 and not a null pointer, so the
    // result can be used without a check and takes no room.
    std::unique_ptr<QWidget> control(buildOrderFilterControl(key, context()));
    EXPECT_EQ(control->maximumSize(), QSize(0, 0)) << key.toStdString();
  }
  OrderFilterControlContext bare = context();
  bare.store->configs.reset();
  std::unique_ptr<QWidget> none(buildOrderFilterControl(QStringLiteral("customStatus"), bare));
  EXPECT_EQ(none->maximumSize(), QSize(0, 0));
}

// A case describes its start bound in one of two ways: midnight a number of days back, or a number
// of seconds before now. `afterSecondsAgo` is dereferenced whenever `afterAtMidnight` is false, so
// it must be set then. `name` becomes part of the test's name and has to stay alphanumeric and
// unique.
struct DateLabelCase {
  const char* name;
  std::optional<qint64> afterSecondsAgo;  // from now
  bool afterAtMidnight = false;
  int midnightDaysBack = 0;
  const char* expected;
};

// Inherits the fixture for its English SetUp; the filters it carries play no part here.
class OrderDateLabelTest : public OrderFilterControlsTest, public ::testing::WithParamInterface<DateLabelCase> {};

TEST_P(OrderDateLabelTest, NamesTheBound) {
  const DateLabelCase& c = GetParam();
  // A fixed moment, 15 March 2025 at 14:30, makes the labels predictable. 7200 seconds back is
  // 12:30 and reads "Last 2 Hours"; 9000 seconds back is 12:00, already too far for that wording,
  // and falls back to the date, "Since 03/15".
  const QDateTime now(QDate(2025, 3, 15), QTime(14, 30));
  QDateTime after;
  if (c.afterAtMidnight)
    after = QDateTime(now.date().addDays(-c.midnightDaysBack), QTime(0, 0));
  else
    after = now.addSecs(-*c.afterSecondsAgo);
  EXPECT_EQ(orderDateFilterLabel(quelva::DateTime::fromQDateTime(after), std::nullopt, now), QString::fromUtf8(c.expected));
}

// The cases sit on the borders between wordings. A bound at yesterday's midnight reads "Since
// Yesterday", yet exactly 86400 seconds back, also yesterday, reads "Last 24 Hours".
INSTANTIATE_TEST_SUITE_P(
    Spans, OrderDateLabelTest,
    ::testing::Values(DateLabelCase{"today", std::nullopt, true, 0, "Since Today"},
                      DateLabelCase{"yesterday", std::nullopt, true, 1, "Since Yesterday"},
                      DateLabelCase{"twoHours", 7200, false, 0, "Last 2 Hours"},
                      DateLabelCase{"threeHours", 10800, false, 0, "Since 03/15"},
                      DateLabelCase{"twoAndAHalfExactly", 9000, false, 0, "Since 03/15"},
                      DateLabelCase{"day", 86400, false, 0, "Last 24 Hours"},
                      DateLabelCase{"week", 604800, false, 0, "Last Week"},
                      DateLabelCase{"month", 2592000, false, 0, "Last 30 Days"}),
    [](const auto& info) { return std::string(info.param.name); });

// Once an end bound is given the label uses plain dates and no relative span; with neither bound
// it falls back to the general name.
TEST_F(OrderFilterControlsTest, DateLabelWithBothOrOnlyTheEndBound) {
  const QDateTime now(QDate(2025, 3, 20), QTime(9, 0));
  const auto at = [](int day) { return quelva::DateTime::fromQDateTime(QDateTime(QDate(2025, 3, day), QTime(12, 0))); };
  EXPECT_EQ(orderDateFilterLabel(at(1), at(15), now), QStringLiteral("03/01 - 03/15"));
  EXPECT_EQ(orderDateFilterLabel(std::nullopt, at(15), now), QStringLiteral("Before 03/15"));
  EXPECT_EQ(orderDateFilterLabel(std::nullopt, std::nullopt, now), QStringLiteral("Custom Date"));
}

TEST_F(OrderFilterControlsTest, DatePanelPresetsAndApply) {
  // Thursday 15 May 2025, 14:30 local.
  timing::TestClock clock(timing::WallTime(
      std::chrono::milliseconds(QDateTime(QDate(2025, 5, 15), QTime(14, 30)).toMSecsSinceEpoch())));
  std::optional<DateRange> reported;
  int reports = 0;
  // The callback writes to the locals above by reference, so they are declared before the panel.
  // Choosing a preset reports at once, without apply().
  DateRangePickerContent panel(
      [&](std::optional<DateRange> range) {
        reported = range;
        ++reports;
      },
      std::nullopt, std::nullopt, nullptr, ordersDateRangeOptions());
  const auto range = [](QDate a, QTime at, QDate b, QTime bt) { return DateRange{QDateTime(a, at), QDateTime(b, bt)}; };
  panel.selectPreset(3);  // the day before yesterday
  EXPECT_EQ(reported, range(QDate(2025, 5, 13), QTime(0, 0), QDate(2025, 5, 13), QTime(23, 59, 59)));
  // Unlike the single day above, which ends at 23:59:59, this preset ends at the current moment,
  // 14:30 on the pinned clock. Monday of that week is 12 May.
  panel.selectPreset(6);  // this week, from Monday
  EXPECT_EQ(reported, range(QDate(2025, 5, 12), QTime(0, 0), QDate(2025, 5, 15), QTime(14, 30)));
  // Editing a time by hand drops the preset, shown by the index -1, and reports nothing until
  // apply(), so the count stays at the two presets.
  panel.setEndTime(QTime(10, 0));
  EXPECT_EQ(panel.selectedPresetIndex(), -1);
  EXPECT_EQ(reports, 2);

  DateRangePickerContent opened([&](std::optional<DateRange> r) { reported = r; },
                                QDateTime(QDate(2025, 6, 10), QTime(8, 15)), std::nullopt, nullptr,
                                ordersDateRangeOptions());
  EXPECT_EQ(opened.startDate(), QDate(2025, 6, 10));
  EXPECT_FALSE(opened.endDate());
  opened.apply();
  // `reported` still held the range of the last preset before apply(), so finding it empty proves
  // that the callback ran and passed no range.
  EXPECT_FALSE(reported) << "one end only clears the range";
  DateRangePickerContent days([&](std::optional<DateRange> r) { reported = r; }, std::nullopt, std::nullopt, nullptr,
                              ordersDateRangeOptions());
  days.setStartDate(QDate(2025, 6, 10));
  days.setEndDate(QDate(2025, 6, 12));
  days.apply();
  // Days chosen without times cover whole days: midnight at the start and 23:59:59 at the end.
  EXPECT_EQ(reported, range(QDate(2025, 6, 10), QTime(0, 0), QDate(2025, 6, 12), QTime(23, 59, 59)));
}

TEST_F(OrderFilterControlsTest, DateControlChipClearsWithoutOpeningAndTheCardAppliesOnce) {
  filters.createdAfter = quelva::DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
  filters.createdBefore = quelva::DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 15), QTime(23, 59, 59)));
  filters.status = quelva::OrderStatus::pending;
  QWidget window;
  window.resize(800, 600);
  auto* control = new OrderDateFilterControl(context(), &window);
  window.show();
  ASSERT_TRUE(control->chip());
  EXPECT_EQ(control->chip()->label(), QStringLiteral("03/01 - 03/15"));
  pressOnScreen(control->chip()->clearButton());
  EXPECT_FALSE(control->menuController()->isOpen());
  // One press removes both bounds in a single report and leaves the status alone.
  EXPECT_FALSE(filters.createdAfter || filters.createdBefore);
  EXPECT_EQ(filters.status, quelva::OrderStatus::pending);
  EXPECT_EQ(changes, 1);

  // 500 wide and more: the card under the control.
  auto* fresh = new OrderDateFilterControl(context(), &window);
  // The bounds are gone by now, so a control built from the current filters shows its button and
  // no chip.
  ASSERT_TRUE(fresh->button());
  fresh->open();
  EXPECT_TRUE(fresh->menuController()->isOpen());
  fresh->cardPanel()->setStartDate(QDate(2025, 4, 2));
  fresh->cardPanel()->setEndDate(QDate(2025, 4, 3));
  fresh->cardPanel()->apply();
  EXPECT_FALSE(fresh->menuController()->isOpen());
  // Setting the two dates reports nothing by itself; apply() closes the card and adds the one
  // report.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(filters.createdAfter->toQDateTime().toLocalTime(), QDateTime(QDate(2025, 4, 2), QTime(0, 0)));
}

TEST_F(OrderFilterControlsTest, SavedFiltersPersistUnderTheirKeyAndApplyWhenSwitchedOn) {
  QTemporaryDir dir;
  // The directory, then the preferences, then the row: each is declared before the object that
  // uses it and so outlives it.
  PreferencesStore prefs(dir.filePath(QStringLiteral("prefs.ini")));
  prefs.set(filter_preferences::kOrdersSavedFilters, QStringLiteral(R"({"id":"x"})"));
  OrdersFilterRowServices services;
  services.preferences = &prefs;
  services.onFiltersChanged = [this](const OrderListFilters& next) {
    filters = next;
    ++changes;
  };
  OrdersFilterRow row(services);
  row.loadSavedFilters();
  EXPECT_TRUE(row.savedFilters().isEmpty()) << "not an array: nothing, silently";

  const SavedFilter pending(QStringLiteral("sf_1"), QStringLiteral("Pending"),
                            quelva::Json::parse(QStringLiteral(
                                R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"equals","value":"pending"}]}})")));
  // Writes the list as text and has the row read it back, so the comparison below covers both
  // directions of the conversion.
  prefs.set(filter_preferences::kOrdersSavedFilters, SavedFilter::listToJsonText({pending}));
  row.loadSavedFilters();
  EXPECT_EQ(row.savedFilters(), QList<SavedFilter>{pending});
  row.applySavedFilter(pending, true);
  EXPECT_EQ(filters.savedFilter, pending);
  EXPECT_EQ(filters.toQueryParams().value(QStringLiteral("filterator")).toString(), pending.queryText());
  // The row's owner is expected to hand reported filters back as the row's state. The test does so
  // here, so that switching the filter off starts from filters that contain it.
  row.setState(OrdersFilterRowState{filters, std::nullopt, std::nullopt, 0, false});
  row.applySavedFilter(pending, false);
  EXPECT_FALSE(filters.savedFilter);
  EXPECT_EQ(changes, 2);
}

TEST_F(OrderFilterControlsTest, NarrowRowFoldsTheSearchAndClosingItClearsAndReloads) {
  int submits = 0;
  QString searched;
  OrdersFilterRowServices services;
  services.onSearchChanged = [&](const QString& text) { searched = text; };
  services.onSearchSubmitted = [&] { ++submits; };
  OrdersFilterRow row(services);
  // 499 is the widest narrow row; at 500, tested at the end, the search field stands open without
  // a press.
  row.resize(499, 48);
  row.show();
  // Lets the resize and show events reach the row before its layout is judged.
  test_support::drainEvents();
  ASSERT_TRUE(row.isNarrow());
  EXPECT_TRUE(row.searchButton()->isVisible());
  EXPECT_FALSE(row.searchField()->isVisible());
  pressOnScreen(row.searchButton());
  EXPECT_TRUE(row.searchField()->isVisible());
  EXPECT_FALSE(row.smartBar()->isVisible());
  row.searchField()->setText(QStringLiteral("0555"));
  // Text changes are reported as they happen through one callback, while a separate one asks for a
  // reload. Typing uses just the first; closing the search uses both, clearing the text and
  // submitting once.
  EXPECT_EQ(searched, QStringLiteral("0555"));
  EXPECT_EQ(submits, 0) << "typing asks nothing of the platform";
  pressOnScreen(row.searchCloseButton());
  EXPECT_EQ(searched, QString());
  EXPECT_EQ(submits, 1);
  EXPECT_TRUE(row.smartBar()->isVisible());
  row.resize(500, 48);
  test_support::drainEvents();
  EXPECT_FALSE(row.isNarrow());
  EXPECT_TRUE(row.searchField()->isVisible());
}

}  // namespace
}  // namespace ravureda
