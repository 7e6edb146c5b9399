#pragma once
// The eight-day order activity of a store, product or landing page in
// detail: figures, the window's mix, one stacked bar per day. The charts
// open it with the report they hold (or none) and a loader; it shows what it
// was given at once and refreshes once from the server.

#include "quelva/reports/lite_orders_report.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace ravureda {

class StoreActivityBloc;

// A new request of the report each time it is called.
using LorReportLoader = std::function<QCoro::Task<quelva::LiteOrdersReport>()>;

// The loader over `activity`'s own request of `key`.
[[nodiscard]] LorReportLoader activityReportLoader(StoreActivityBloc& activity, QString key);

// A side panel 520 wide (a sheet below 500) with its close button.
void showLorAnalyticsPanel(QWidget* anchor, std::optional<quelva::LiteOrdersReport> report, LorReportLoader loader,
                           QString title);

// Whether some day row has orders; else whether the report counts any.
[[nodiscard]] bool lorHasAnyOrders(const quelva::LiteOrdersReport& report);
// Cell `column` summed over every row.
[[nodiscard]] qint64 lorColumnSum(const quelva::LiteOrdersReport& report, int column);
// The busiest of the eight days, "—" when none has orders.
[[nodiscard]] QString lorPeakDayShort(const quelva::LiteOrdersReport& report);
// The chart's top: 8 % above the busiest day, rounded up; 3 without orders.
[[nodiscard]] double lorStackMaxY(const quelva::LiteOrdersReport* report);
[[nodiscard]] double lorStackGapY(double maxY);

struct LorStackSegment {
  int kind = 0;  // 0 completed, 1 cancelled, 2 other
  qint64 count = 0;
  double from = 0;
  double to = 0;
  friend bool operator==(const LorStackSegment&, const LorStackSegment&) = default;
};
// The day's present kinds bottom to top, `gapY` apart (at most 35 % of the
// total in all); the last ends at the total.
[[nodiscard]] QList<LorStackSegment> lorStackSegments(qint64 completed, qint64 cancelled, qint64 other, double gapY);

// Day `day` (0 .. 7) under the chart: `today` for day 7; else the month and
// day counted back from the report's last item date, or 1 .. 7 without one.
[[nodiscard]] QString lorDayTickLabel(const quelva::LiteOrdersReport* report, int day, const QString& today);

}  // namespace ravureda
