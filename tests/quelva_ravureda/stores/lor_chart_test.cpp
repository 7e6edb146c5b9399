/*
 * Checks the small orders chart and the analytics panel from the arithmetic up to the live widget.
 * The painter and figure tests call plain functions on reports built by lorTestReport and compare
 * exact points, sums and labels, without a window. The panel tests open the real panel in a window
 * with a loader of their own, which stands in for the network. In the first of them the loader
 * waits for a signal, so the test decides when each load ends and can press or close the panel in
 * between.
 */
#include "quelva_ravureda/src/stores/views/widgets/lor_analytics_panel.h"
#include "quelva_ravureda/src/stores/views/widgets/lor_chart.h"

#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <QCoro/QCoroSignal>
#include <QAction>
#include <QPointer>
#include <QSizeF>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

// Each row holds one day's three counts. The total is stored as given and not summed from the
// rows, so a test can build a report whose rows and total disagree.
quelva::LiteOrdersReport lorTestReport(QList<quelva::LiteOrdersReport::Row> rows, qint64 total = 0,
                                       QString lastItemDate = {}) {
  quelva::LiteOrdersReport report;
  report.rows = std::move(rows);
  report.totalOrders = total;
  report.lastItemDate = std::move(lastItemDate);
  return report;
}

// A null report stands for "none yet" and still gives a drawable chart. On a 200 by 100 box the
// eight points run from x = 2 to 198, 2 in from each side, and the base line lies 4 above the
// bottom edge.
TEST(LorChartPainter, WithoutAReportEveryPointLiesOnTheBaseLineInFaintColours) {
  const LorChartGeometry geometry = lorChartGeometry(nullptr, QSizeF(200, 100));
  ASSERT_TRUE(geometry.drawn);
  for (const QPointF& point : geometry.points) EXPECT_DOUBLE_EQ(point.y(), 96);
  EXPECT_DOUBLE_EQ(geometry.points[0].x(), 2);
  EXPECT_DOUBLE_EQ(geometry.points[7].x(), 198);
  EXPECT_EQ(geometry.areaAlphas, (std::array<double, 3>{0.14, 0.05, 0.0}));
  EXPECT_DOUBLE_EQ(geometry.lineAlpha, 0.45);
  EXPECT_DOUBLE_EQ(geometry.strokeWidth, 2.8);
}

// The third day sums to 2 + 1 + 1 = 4, the highest, and so lies at the top, y = 6. Empty days lie
// on the base line at 40 - 4 = 36, and so does day 7, for which the report has no row.
TEST(LorChartPainter, TheBusiestDayTouchesTheTopInStrongColours) {
  const quelva::LiteOrdersReport report = lorTestReport({{0, 0, 0}, {0, 0, 0}, {2, 1, 1}});
  const LorChartGeometry geometry = lorChartGeometry(&report, QSizeF(71.1, 40));
  EXPECT_DOUBLE_EQ(geometry.points[2].y(), 6);
  EXPECT_DOUBLE_EQ(geometry.points[0].y(), 36);
  EXPECT_DOUBLE_EQ(geometry.points[7].y(), 36);
  EXPECT_EQ(geometry.areaAlphas, (std::array<double, 3>{0.28, 0.10, 0.0}));
  EXPECT_DOUBLE_EQ(geometry.lineAlpha, 0.72);
  // The embedding screens' boxes keep the thinnest stroke.
  EXPECT_DOUBLE_EQ(geometry.strokeWidth, 1.25);
}

// The limits themselves are still too small: a width of 4 or a height of 10 draws nothing,
// whatever the other side measures, and anything just above both is drawn.
TEST(LorChartPainter, SmallBoxesDrawNothing) {
  EXPECT_FALSE(lorChartGeometry(nullptr, QSizeF(4, 100)).drawn);
  EXPECT_FALSE(lorChartGeometry(nullptr, QSizeF(100, 10)).drawn);
  EXPECT_TRUE(lorChartGeometry(nullptr, QSizeF(4.5, 10.5)).drawn);
}

TEST(LorChartPainter, TakesTheFirstEightRowsAndPadsFewer) {
  QList<quelva::LiteOrdersReport::Row> rows;
  // Row `day` sums to day + 1, so the ten rows give 1 to 10 and the cut after eight shows in the
  // values.
  for (int day = 0; day < 10; ++day) rows.append({day, 0, 1});
  const quelva::LiteOrdersReport many = lorTestReport(rows);
  EXPECT_EQ(lorTotalsForDays(&many), (std::array<qint64, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  const quelva::LiteOrdersReport few = lorTestReport({{1, 1, 1}, {0, 2, 0}});
  EXPECT_EQ(lorTotalsForDays(&few), (std::array<qint64, 8>{3, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(lorTotalsForDays(nullptr), (std::array<qint64, 8>{}));
}

TEST(LorPanelChart, StacksTheDaysKindsWithGaps) {
  // Counts 4, 3, 0 on a chart whose busiest day has 19.
  QList<quelva::LiteOrdersReport::Row> rows = {{4, 3, 0}, {10, 9, 0}};
  const quelva::LiteOrdersReport report = lorTestReport(rows);
  // The axis ends above the busiest day's 10 + 9 = 19, at 21, and the gap between segments is
  // derived from that axis end.
  const double maxY = lorStackMaxY(&report);
  EXPECT_DOUBLE_EQ(maxY, 21);
  EXPECT_DOUBLE_EQ(lorStackGapY(maxY), 0.1);
  // The gap is taken out of the bar, not added to it. Of 7 orders, 7 - 0.1 = 6.9 is shared 4 to 3:
  // the first segment ends at 6.9 * 4 / 7 = 3.943, the second starts 0.1 higher and still ends at
  // 7. The third kind has no orders and gets neither segment nor gap.
  const QList<LorStackSegment> segments = lorStackSegments(4, 3, 0, lorStackGapY(maxY));
  ASSERT_EQ(segments.size(), 2);
  EXPECT_EQ(segments[0].kind, 0);
  EXPECT_NEAR(segments[0].from, 0, 1e-9);
  EXPECT_NEAR(segments[0].to, 3.943, 5e-4);
  EXPECT_EQ(segments[1].kind, 1);
  EXPECT_NEAR(segments[1].from, 4.043, 5e-4);
  EXPECT_DOUBLE_EQ(segments[1].to, 7);
  // One kind alone fills its bar without gaps; an empty day has none.
  EXPECT_EQ(lorStackSegments(5, 0, 0, 0.1), (QList<LorStackSegment>{{0, 5, 0, 5}}));
  EXPECT_TRUE(lorStackSegments(0, 0, 0, 0.1).isEmpty());
  // Even an axis of height 0 gives a small positive gap.
  EXPECT_DOUBLE_EQ(lorStackGapY(0), 0.01);
}

// The total alone is enough to count as having orders, while the peak and the sums come from the
// rows: the peak shows a dash and the columns add up to 0. The axis still gets a height of 3, so
// it does not collapse.
TEST(LorPanelFigures, AllZeroRowsWithATotalStillShowFigures) {
  const quelva::LiteOrdersReport zeros = lorTestReport({{0, 0, 0}, {0, 0, 0}}, 5);
  EXPECT_TRUE(lorHasAnyOrders(zeros));
  EXPECT_EQ(lorPeakDayShort(zeros), QStringLiteral("—"));
  EXPECT_DOUBLE_EQ(lorStackMaxY(&zeros), 3);
  EXPECT_EQ(lorColumnSum(zeros, 0) + lorColumnSum(zeros, 1) + lorColumnSum(zeros, 2), 0);
  EXPECT_FALSE(lorHasAnyOrders(lorTestReport({}, 0)));
  // The mix counts every row, the peak only the eight days.
  QList<quelva::LiteOrdersReport::Row> rows(9, {0, 0, 0});
  // Index 8 is the ninth row, outside the chart's eight days. Column 1 sums to 2 + 9 = 11 with it,
  // but the peak stays at row 1's 1 + 2 + 0 = 3 instead of 27.
  rows[8] = {9, 9, 9};
  rows[1] = {1, 2, 0};
  const quelva::LiteOrdersReport long_ = lorTestReport(rows);
  EXPECT_EQ(lorColumnSum(long_, 1), 11);
  EXPECT_EQ(lorPeakDayShort(long_), QStringLiteral("3"));
}

// The last of the eight ticks takes the "Today" text, with or without a date. With a date, the
// others count back from it: from the 10th, tick 0 is seven days earlier, on the 3rd, and tick 6
// is on the 9th. Only the day number is checked, not the label's format.
TEST(LorPanelFigures, DayLabelsWithoutADateCountOneToSeven) {
  const quelva::LiteOrdersReport undated = lorTestReport({{1, 0, 0}});
  QStringList labels;
  for (int day = 0; day < 8; ++day) labels.append(lorDayTickLabel(&undated, day, QStringLiteral("Today")));
  EXPECT_EQ(labels, (QStringList{"1", "2", "3", "4", "5", "6", "7", "Today"}));
  const quelva::LiteOrdersReport dated = lorTestReport({{1, 0, 0}}, 1, QStringLiteral("2025-03-10"));
  EXPECT_EQ(lorDayTickLabel(&dated, 7, QStringLiteral("Today")), QStringLiteral("Today"));
  EXPECT_TRUE(lorDayTickLabel(&dated, 0, QStringLiteral("Today")).contains(QStringLiteral("3")));
  EXPECT_TRUE(lorDayTickLabel(&dated, 6, QStringLiteral("Today")).contains(QStringLiteral("9")));
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

// The panel's own refresh: one at a time, and a reply that lands after the
// panel closed changes nothing.
TEST(LorAnalyticsPanel, RefreshesOnceAtATimeAndIgnoresAReplyAfterClosing) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1280, 800});
  // The loader's gate, no control of the screen: each trigger lets a reply go.
  QAction release;
  int calls = 0;
  // The coroutine stops at the signal until `release` is triggered, then returns its report. Both
  // captures are references, so `release` and `calls` must outlive any load still waiting.
  LorReportLoader loader = [&release, &calls]() -> QCoro::Task<quelva::LiteOrdersReport> {
    // Counted before the wait, so `calls` tells how many loads have started, not how many have
    // ended.
    ++calls;
    co_await qCoro(&release, &QAction::triggered);
    co_return lorTestReport({{5, 0, 0}}, 5);
  };
  showLorAnalyticsPanel(&screen.window, std::nullopt, loader, QStringLiteral("Atlas"));
  QWidget* panel = nullptr;
  // Waits for the load as well as the panel: a trigger sent before the loader awaits the signal
  // would be lost and the load would never end. Once `calls` is 1, the loader has reached its
  // wait.
  ASSERT_TRUE(test_support::waitUntil([&] {
    panel = screen.window.findChild<QWidget*>(QStringLiteral("lorPanel"));
    return panel != nullptr && calls == 1;
  }));
  auto* refresh = panel->findChild<QToolButton*>(QStringLiteral("lorPanelReload"));
  ASSERT_NE(refresh, nullptr);
  EXPECT_FALSE(refresh->isEnabled());
  // Pressed while its first load runs, the disabled button does nothing.
  test_support::clickThroughWindow(refresh);
  // Still the one load from opening; the press started no second one.
  EXPECT_EQ(calls, 1);
  EXPECT_NE(panel->findChild<QWidget*>(QStringLiteral("lorPanelBusy")), nullptr);
  // Released while open: the figures come.
  release.trigger();
  // The peak label exists only once a report has been shown, so its appearance marks the end of
  // the load.
  ASSERT_TRUE(test_support::waitUntil([&] { return panel->findChild<QLabel*>(QStringLiteral("lorPanelPeak")) != nullptr; }));
  EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lorPanelPeak"))->text(), QStringLiteral("5"));
  test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("lor_panel_1280_en"));

  // Another refresh, then the panel closes before its reply.
  ASSERT_TRUE(refresh->isEnabled());
  pressOnScreen(refresh);
  // The second load must be waiting before the panel closes, or there would be no late reply to
  // test.
  ASSERT_TRUE(test_support::waitUntil([&] { return calls == 2; }));
  auto* content = screen.window.findChild<StandardPanelContent*>();
  ASSERT_NE(content, nullptr);
  ASSERT_NE(content->closeButton(), nullptr);
  // Becomes null by itself when the panel is destroyed, which the plain pointer would not show.
  QPointer<QWidget> body(panel);
  pressOnScreen(content->closeButton());
  // The result is left unchecked on purpose of the steps below: they hold whether the closed panel
  // is destroyed within the second or lives on.
  test_support::waitUntil([&] { return body.isNull(); }, std::chrono::milliseconds(1000));
  release.trigger();
  test_support::drainEvents();
  EXPECT_EQ(calls, 2);
  // Only a panel that still exists can be read, and it must still show its peak.
  if (body) { EXPECT_EQ(body->findChild<QLabel*>(QStringLiteral("lorPanelPeak"))->text(), QStringLiteral("5")); }
}

// At 400 wide the same call gives a sheet instead of the side frame. This loader never waits, so
// the figures come without a gate to open.
TEST(LorAnalyticsPanel, NarrowWindowsOpenItAsASheet) {
  common_views_test::CommonViewsWindow screen(AppLocale::ar, {400, 800});
  LorReportLoader loader = []() -> QCoro::Task<quelva::LiteOrdersReport> {
    co_return lorTestReport({{4, 3, 0}, {1, 0, 2}, {0, 0, 0}, {0, 1, 0}, {2, 2, 2}, {0, 0, 0}, {3, 0, 1}, {1, 1, 0}}, 24,
                            QStringLiteral("2025-03-10"));
  };
  showLorAnalyticsPanel(&screen.window, std::nullopt, loader, QStringLiteral("أطلس"));
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return screen.window.findChild<QLabel*>(QStringLiteral("lorPanelPeak")) != nullptr; }));
  auto* content = screen.window.findChild<StandardPanelContent*>();
  ASSERT_NE(content, nullptr);
  EXPECT_FALSE(content->isSideFrame());
  // The condition never holds, so this is a plain pause of 400 ms with events still handled, which
  // gives the opening sheet time to come to rest before the screenshot.
  test_support::waitUntil([] { return false; }, std::chrono::milliseconds(400));
  test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("lor_panel_400_ar"));
}

}  // namespace
}  // namespace ravureda
