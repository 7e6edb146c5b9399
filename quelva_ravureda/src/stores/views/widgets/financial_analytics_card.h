#pragma once
// The store's money over the analytics screen's range: four summary cards
// (revenues, costs, profits, orders) and a curved line per series per day.
// The card asks for the figures itself, again for every new fold of the
// screen's filters.

#include "quelva_ravureda/src/stores/analytics/order_analytics_filter.h"

#include <QStringList>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace quelva {
class Analytics;
struct FinancialTimelineData;
}

namespace ravureda {

template <typename Reply>
class AnalyticsQueryBloc;
class LoadingBox;

// The bottom label at `value` over the day keys ("2024-05-13" is "13/05");
// empty outside the keys and, from eight keys on, at odd indexes.
[[nodiscard]] QString financialBottomLabel(const QStringList& keys, double value);
// A count in the short form of the interface language ("1.2K", "1,2 k", "1,2 ألف").
[[nodiscard]] QString financialCompact(double value);

// The chart: revenues (filled), costs and profits, one point per day key of
// the revenues, curved, with a grid, labels and a tooltip on touch.
class FinancialChart final : public QWidget {
  Q_OBJECT
 public:
  explicit FinancialChart(const quelva::FinancialTimelineData& data, QWidget* parent = nullptr);
  ~FinancialChart() override;
  [[nodiscard]] const QStringList& keys() const { return keys_; }
  // The tooltip's lines for the day under `x` (widget pixels); empty when none.
  [[nodiscard]] QStringList tooltipAt(double x) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  [[nodiscard]] QRectF plot() const;
  [[nodiscard]] int indexAt(double x) const;

  QStringList keys_;
  QList<QList<double>> series_;  // revenues, costs, profits, by key
  double top_ = 1;
  double bottom_ = 0;
  int touched_ = -1;
};

class FinancialAnalyticsCard final : public QWidget {
  Q_OBJECT
 public:
  // Fetches from the first setFilter on (without dates the last seven days).
  FinancialAnalyticsCard(quelva::Analytics& analytics, QString storeId, QWidget* parent = nullptr);
  ~FinancialAnalyticsCard() override;

  // The screen's record and the number of its fold: fetches when the number changed.
  void setFilter(const OrderAnalyticsFilter& filter, quint64 fold);
  [[nodiscard]] bool isLoading() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fetch();
  void render();

  AnalyticsQueryBloc<quelva::FinancialTimelineData>* figures_ = nullptr;
  OrderAnalyticsFilter filter_;
  std::optional<quint64> fold_;
  int shownFailures_ = 0;
  bool narrow_ = false;
  LoadingBox* loading_ = nullptr;
  QWidget* body_ = nullptr;
};

}  // namespace ravureda
