#pragma once
// The two figure elements of the store overview: the orders of the period by
// status (seven status cards above a ring chart with the total in its
// middle) and the orders per day as a line chart.

#include "quelva/stores/store_summary.h"

#include <QColor>
#include <QMap>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quelva {
class Analytics;
struct OrdersTimelineData;
}

namespace ravureda {

class LoadingBox;
struct OrderAnalyticsFilter;
template <typename Reply>
class AnalyticsQueryBloc;
class StoreOverviewBloc;
enum class LineIcon;

struct SummaryStatus {
  QString name;  // the wire name
  QColor color;
  qint64 count = 0;
  LineIcon glyph;  // one of its own per status
};

// How the strip and the ring name a status and fill a card's bar: the
// overview with the orders' status names, bars from the start side; the
// analytics screen with the names of its status filter, bars from the left in
// either direction. Both in the interface language.
enum class SummaryLook { overview, analytics };

// The analytics screen's name of a status (its filter's); a status the
// program does not know keeps its wire name.
[[nodiscard]] QString analyticsStatusLabel(const QString& status);

// The badge of a ring section, worded by the interface language: the name as
// `look` gives it, the count and the percent cut towards zero ("Accepted: 3
// (16%)").
[[nodiscard]] QString summaryBadgeText(const SummaryStatus& status, qint64 total, SummaryLook look);

// The seven statuses in their order, with the summary's counts.
[[nodiscard]] QList<SummaryStatus> summaryStatuses(const std::optional<quelva::StoreSummary>& summary);
// The same with the counts of an orders timeline (0 for a status it lacks).
[[nodiscard]] QList<SummaryStatus> summaryStatuses(const quelva::OrdersTimelineData& timeline);
// count / total; 0 without a summary or with a total of 0.
[[nodiscard]] double summaryShare(qint64 count, qint64 total);
// The card's whole percent: the share times 100, cut towards zero.
[[nodiscard]] int summaryCardPercent(qint64 count, qint64 total);

// The ring of shares with the total circle in its middle. Before any touch
// the first section (draft) is drawn as touched.
class SummaryRing final : public QWidget {
  Q_OBJECT
 public:
  SummaryRing(QList<SummaryStatus> statuses, qint64 total, SummaryLook look = SummaryLook::overview,
              QWidget* parent = nullptr);
  [[nodiscard]] int touchedIndex() const { return touched_; }
  // The section under `point`, or -1.
  [[nodiscard]] int sectionAt(QPointF point) const;
  // Whether section `index` carries its badge.
  [[nodiscard]] bool hasBadge(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QList<SummaryStatus> statuses_;
  qint64 total_;
  SummaryLook look_;
  int touched_ = 0;
};

class SummaryPie final : public QWidget {
  Q_OBJECT
 public:
  // `onStatus` gets the wire name of a tapped status card.
  SummaryPie(std::optional<quelva::StoreSummary> summary, std::function<void(const QString&)> onStatus,
             QWidget* parent = nullptr);
  // The strip and the ring of `statuses` out of `total`.
  SummaryPie(const QList<SummaryStatus>& statuses, qint64 total, SummaryLook look,
             std::function<void(const QString&)> onStatus, QWidget* parent = nullptr);

 private:
  void build(const QList<SummaryStatus>& statuses, qint64 total, SummaryLook look,
             const std::function<void(const QString&)>& onStatus);
};

// The analytics screen's orders by status: its own orders-timeline query
// over the screen's folded filters (the last 30 days without dates), the
// status strip and the ring; `onStatus` gets a tapped card's status.
class AnalyticsSummaryPie final : public QWidget {
  Q_OBJECT
 public:
  AnalyticsSummaryPie(quelva::Analytics& analytics, QString storeId, std::function<void(const QString&)> onStatus,
                      QWidget* parent = nullptr);
  ~AnalyticsSummaryPie() override;
  // Fetches when `fold` differs from the last one given.
  void setFilter(const OrderAnalyticsFilter& filter, quint64 fold);
  [[nodiscard]] bool isLoading() const;

 private:
  void fetch();
  void render();

  AnalyticsQueryBloc<quelva::OrdersTimelineData>* timeline_ = nullptr;
  std::unique_ptr<OrderAnalyticsFilter> filter_;
  std::optional<quint64> fold_;
  std::function<void(const QString&)> onStatus_;
  int shownFailures_ = 0;
  LoadingBox* loading_ = nullptr;
  QWidget* body_ = nullptr;
};

// The orders screen of the location `path` filtered by `status`: every
// "/analytics" becomes "/orders", with "?status=" and the status.
[[nodiscard]] QString analyticsOrdersLocation(QString path, const QString& status);

// The orders-per-day chart; the area above the line as the points give it.
class SimpleModelViewChartLine final : public QWidget {
  Q_OBJECT
 public:
  explicit SimpleModelViewChartLine(QList<QPointF> points, QWidget* parent = nullptr);
  // The left axis labels: whole multiples of 5 only.
  [[nodiscard]] static QString leftTitle(double value);
  // The bottom label of `value` (milliseconds since the epoch): its local day
  // of the month, or nothing when the label before had the same day.
  [[nodiscard]] QString bottomTitle(double value);
  // The tooltip of a point: how long ago its day was, in the current
  // language, then " : " and the count.
  [[nodiscard]] static QString tooltipText(QPointF point, qint64 nowMsecs);

  // The point under the pointer: the nearest by horizontal distance within
  // 10 logical pixels; -1 when none.
  [[nodiscard]] int touchedIndex() const { return touched_; }
  [[nodiscard]] int pointNear(QPointF position) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  [[nodiscard]] QRectF plot() const;
  // Where `point` is drawn in the plot `area`.
  [[nodiscard]] QPointF place(const QPointF& point, const QRectF& area) const;
  void paintTooltip(QPainter& painter) const;

  QList<QPointF> points_;
  double minX_ = 0;
  double maxX_ = 0;
  // The top of the left axis: the greatest count rounded up to a multiple of 5.
  double top_ = 5;
  int lastDay_ = 0;
  int touched_ = -1;
};

// The overview holder's orders-per-day series: waiting, the line, too few
// days, or the failure with Retry.
class StoreOrdersCountLineChart final : public QWidget {
  Q_OBJECT
 public:
  explicit StoreOrdersCountLineChart(StoreOverviewBloc& overview, QWidget* parent = nullptr);
  [[nodiscard]] const QMap<qint64, qint64>& data() const;

 private:
  void render();

  StoreOverviewBloc& overview_;
  QWidget* body_ = nullptr;
};

}  // namespace ravureda
