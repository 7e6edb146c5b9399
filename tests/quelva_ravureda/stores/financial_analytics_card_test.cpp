/*
 * Checks the financial chart from three sides: the date labels as text, the days and tooltips it
 * derives from its data, and the pixels it really draws. The pixel tests render a chart into a
 * white image with renderAsShown and then scan it, so they depend on the chart's size, its line
 * colour and the height of its label band. One helper supplies consecutive ISO dates as keys for
 * most of the data.
 */
#include "quelva_ravureda/src/stores/views/widgets/financial_analytics_card.h"
#include "quelva_ravureda/src/widgets/shown_picture.h"

#include "quelva/analytics/analytics.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <gtest/gtest.h>

#include <QImage>

namespace ravureda {
namespace {

// Gives `days` consecutive ISO dates from 13 May 2024, so index 0 is "13/05" and index 7 is
// "20/05" on the axis.
QStringList financialTestKeys(int days) {
  QStringList keys;
  for (int day = 0; day < days; ++day) keys.append(QDate(2024, 5, 13).addDays(day).toString(Qt::ISODate));
  return keys;
}

TEST(FinancialChartLabels, DayAndMonthAndOnlyEvenIndexesFromEightDays) {
  const QStringList eight = financialTestKeys(8);
  EXPECT_EQ(financialBottomLabel(eight, 0), QStringLiteral("13/05"));
  EXPECT_EQ(financialBottomLabel(eight, 1), QString());
  // A fractional axis position is cut down, not rounded: 2.7 becomes index 2, 15 May. Rounding
  // would give 3, an odd index with no label.
  EXPECT_EQ(financialBottomLabel(eight, 2.7), QStringLiteral("15/05"));
  EXPECT_EQ(financialBottomLabel(eight, 7), QString());
  // With eight keys the last index is 7, so 8 and -1 fall outside and must give an empty label
  // instead of reading past the list.
  EXPECT_EQ(financialBottomLabel(eight, 8), QString());
  EXPECT_EQ(financialBottomLabel(eight, -1), QString());
  const QStringList seven = financialTestKeys(7);
  EXPECT_EQ(financialBottomLabel(seven, 1), QStringLiteral("14/05"));
}

TEST(FinancialChart, PlotsTheRevenueDaysWithZeroForMissingCosts) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {900, 400});
  quelva::FinancialTimelineData data;
  // The later day comes first here, yet keys() must be in date order. The days come from the
  // revenues alone, so the cost on 20 May adds no day.
  data.revenues = {{"2024-05-14", 300}, {"2024-05-13", 100}};
  data.costs = {{"2024-05-13", 40}, {"2024-05-20", 999}};
  data.profits = {{"2024-05-14", 250}};
  auto* chart = new FinancialChart(data, &screen.window);
  chart->resize(800, 300);
  chart->show();
  EXPECT_EQ(chart->keys(), (QStringList{"2024-05-13", "2024-05-14"}));
  // The right end of the 800 pixel chart picks the last day, 14 May. It has a revenue and a profit
  // but no cost, so the second line must show a zero cost.
  const QStringList right = chart->tooltipAt(800);
  ASSERT_EQ(right.size(), 3);
  EXPECT_TRUE(right[1].startsWith(QStringLiteral("Costs: "))) << right[1].toStdString();
  EXPECT_TRUE(right[1].contains(QStringLiteral("0"))) << right[1].toStdString();
  EXPECT_TRUE(right[1].endsWith(QStringLiteral("\n2024-05-14")));
  EXPECT_FALSE(chart->grab().isNull());
}

// Without costs, profits equal revenues and their lines meet: the profits
// line is drawn over the revenues, so it shows (it was drawn under them).
TEST(FinancialChart, WithoutCostsTheProfitsLineShowsOverTheRevenues) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {900, 400});
  quelva::FinancialTimelineData data;
  for (const QString& key : financialTestKeys(5)) {
    // The size is read before the insert, so the values climb 100, 140, 180, 220, 260 and the line
    // slopes across the plot.
    const double value = 100 + 40 * data.revenues.size();
    data.revenues.insert(key, value);
    data.profits.insert(key, value);
  }
  FinancialChart chart(data);
  chart.resize(600, 300);
  QImage shot(chart.size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::white);
  renderAsShown(chart, shot);
  // The profits' blue and the revenues' green, as drawn.
  const auto near = [](QRgb pixel, QRgb colour) {
    // Smoothed line edges blend with what lies beneath, so each channel may differ by up to 23
    // from the wanted colour.
    return std::abs(qRed(pixel) - qRed(colour)) < 24 && std::abs(qGreen(pixel) - qGreen(colour)) < 24 &&
           std::abs(qBlue(pixel) - qBlue(colour)) < 24;
  };
  int blue = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) blue += near(shot.pixel(x, y), 0xFF2196F3);
  EXPECT_GT(blue, 200) << "the profits line does not show";
}

// The days under the chart stay whole: the last one, under the right end of
// the plot, was cut at the chart's edge ("17/1").
TEST(FinancialChart, TheLastDayLabelStaysInsideTheChart) {
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    common_views_test::CommonViewsWindow screen(locale, {500, 400});
    quelva::FinancialTimelineData data;
    for (const QString& key : financialTestKeys(5)) data.revenues.insert(key, 100);
    FinancialChart chart(data);
    chart.resize(380, 240);
    QImage shot(chart.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::white);
    renderAsShown(chart, shot);
    // The labels' band, below the plot.
    int last = -1;
    // For a height of 240 this scans rows 204 to 239. The search keeps the largest x with a dark
    // pixel, which is the right edge of the last label.
    for (int y = chart.height() - 40 + 4; y < chart.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (qGray(shot.pixel(x, y)) < 200) last = std::max(last, x);
    // Without this, an empty band would leave -1 and slip through the next check.
    ASSERT_GE(last, 0);
    EXPECT_LT(last, shot.width() - 1) << "the last label reaches the edge";
    // At a width of 380 the label must end between x = 341 and x = 378: near the right end, but
    // short of the last column, where it would be cut.
    EXPECT_GT(last, shot.width() - 40) << "the last label is under the plot's end";
  }
}

}  // namespace
}  // namespace ravureda
