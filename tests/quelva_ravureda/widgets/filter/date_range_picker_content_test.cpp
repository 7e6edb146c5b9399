/*
 * Checks the date presets and the picker built on them. The presets are tested as a function of a
 * kind and a given instant, so no clock is involved there. The picker is driven through its
 * setters and hands its result to a callback, which the tests collect in a list where an empty
 * optional means no range. A last test draws the picker once per locale and looks at the chosen
 * button and the direction.
 */
#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "tests/support/async_helpers.h"
#include "tests/quelva_ravureda/widgets/filter_render_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// A QDateTime made from a date and a time alone is in local time, and its milliseconds are zero
// here, so ranges can be compared exactly.
QDateTime localAt(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

TEST(DateRangePresets, RangesAtFixedInstants) {
  struct Row {
    const char* name;
    DatePresetKind kind;
    QDateTime now;
    QDateTime start, end;
  };
  const QDateTime march1 = localAt(2024, 3, 1, 10, 15, 42);  // a Friday in a leap year
  // Whole-day presets end at 23:59:59, the running ones at the given instant. Weeks start on
  // Monday: Sunday 10 March goes back six days to 4 March, while Monday 4 March starts on itself.
  const Row rows[] = {
      {"yesterday rolls back into February", DatePresetKind::yesterday, march1, localAt(2024, 2, 29), localAt(2024, 2, 29, 23, 59, 59)},
      {"yesterday rolls back a year", DatePresetKind::yesterday, localAt(2025, 1, 1, 8), localAt(2024, 12, 31), localAt(2024, 12, 31, 23, 59, 59)},
      {"today", DatePresetKind::today, march1, localAt(2024, 3, 1), localAt(2024, 3, 1, 23, 59, 59)},
      {"last two hours keep the seconds", DatePresetKind::last2Hours, march1, localAt(2024, 3, 1, 8, 15, 42), march1},
      {"last seven days", DatePresetKind::last7Days, march1, localAt(2024, 2, 23, 10, 15, 42), march1},
      {"this week on a Monday", DatePresetKind::thisWeek, localAt(2024, 3, 4, 9), localAt(2024, 3, 4), localAt(2024, 3, 4, 9)},
      {"this week on a Sunday", DatePresetKind::thisWeek, localAt(2024, 3, 10, 9), localAt(2024, 3, 4), localAt(2024, 3, 10, 9)},
      {"this month", DatePresetKind::thisMonth, march1, localAt(2024, 3, 1), march1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const DateRange range = datePresetRange(row.kind, row.now);
    EXPECT_EQ(range.first, row.start);
    EXPECT_EQ(range.second, row.end);
  }
}

TEST(DateRangePickerContent, PresetReportsAtOnceOnTheProcessClockAndApplyRoundsToMinutes) {
  // The picker is never handed this clock; the range it reports must still end at the time set
  // here.
  timing::TestClock clock;
  clock.setWallTime(std::chrono::system_clock::time_point(
      std::chrono::milliseconds(localAt(2024, 3, 1, 10, 15, 42).toMSecsSinceEpoch())));
  QList<std::optional<DateRange>> reports;
  DateRangePickerContent picker([&](std::optional<DateRange> range) { reports.append(range); });

  picker.selectPreset(1);  // last two hours
  ASSERT_EQ(reports.size(), 1);
  ASSERT_TRUE(reports[0]);
  EXPECT_EQ(reports[0]->first, localAt(2024, 3, 1, 8, 15, 42));
  EXPECT_EQ(reports[0]->second, localAt(2024, 3, 1, 10, 15, 42));
  EXPECT_EQ(picker.selectedPresetIndex(), 1);
  // Apply widens to full minutes: 08:15:42 drops to 08:15:00 and 10:15:42 rises to 10:15:59.
  picker.apply();
  EXPECT_EQ(reports.last(), DateRange(localAt(2024, 3, 1, 8, 15, 0), localAt(2024, 3, 1, 10, 15, 59)));

  // A day set by hand drops the preset but keeps the times it filled in, so 08:15 is still the
  // start below.
  picker.setStartDate(QDate(2024, 2, 10));
  EXPECT_EQ(picker.selectedPresetIndex(), -1);
  picker.setEndTime(QTime(15, 30));
  picker.apply();
  EXPECT_EQ(reports.last(), DateRange(localAt(2024, 2, 10, 8, 15, 0), localAt(2024, 3, 1, 15, 30, 59)));
  EXPECT_EQ(reports.size(), 3);  // days and times alone report nothing
}

TEST(DateRangePickerContent, ApplyNeedsBothDaysAndClearEmptiesEverything) {
  QList<std::optional<DateRange>> reports;
  DateRangePickerContent picker([&](std::optional<DateRange> range) { reports.append(range); });
  picker.setStartDate(QDate(2024, 5, 2));
  // With one day missing, apply reports no range but keeps the day already entered.
  picker.apply();
  ASSERT_EQ(reports.size(), 1);
  EXPECT_FALSE(reports[0]);
  EXPECT_EQ(picker.startDate(), QDate(2024, 5, 2));
  picker.setEndDate(QDate(2024, 5, 1));  // before the start: passed on as it is
  picker.apply();
  // Without times, the start day counts from 00:00:00 and the end day to 23:59:59.
  EXPECT_EQ(reports.last(), DateRange(localAt(2024, 5, 2), localAt(2024, 5, 1, 23, 59, 59)));
  picker.clear();
  // The report before this was a range, so clear itself must have reported the empty one.
  EXPECT_FALSE(reports.last());
  EXPECT_FALSE(picker.startDate() || picker.endDate() || picker.startTime() || picker.endTime());
}

using DateRangePickerRenderTest = FilterRenderTest;

TEST_P(DateRangePickerRenderTest, ShowsTheChosenPresetInTheLocalesDirection) {
  timing::TestClock clock;
  QWidget window;
  window.setLayoutDirection(layoutDirection(GetParam()));
  auto* layout = new QVBoxLayout(&window);
  auto* picker = new DateRangePickerContent([](std::optional<DateRange>) {});
  layout->addWidget(picker);
  window.resize(460, 640);
  window.show();
  picker->selectPreset(2);
  QApplication::processEvents();
  test_support::keepScreenshot(window.grab().toImage(), shotName("date_range_picker"));
  const auto* yesterday = picker->findChild<QPushButton*>(QStringLiteral("datePreset2"));
  ASSERT_TRUE(yesterday);
  EXPECT_TRUE(yesterday->property("selected").toBool());
  // The caption is the same under both locales; only the direction differs.
  EXPECT_EQ(yesterday->text(), QStringLiteral("Yesterday"));
  EXPECT_EQ(picker->isRightToLeft(), GetParam() == AppLocale::ar);
}

INSTANTIATE_TEST_SUITE_P(Locales, DateRangePickerRenderTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         filterRenderLocaleName);

}  // namespace
}  // namespace ravureda
