#pragma once
// The small order-activity chart of a store, product or landing page: the
// day totals of the first eight rows of a lite orders report (row 7 is
// today) as a filled line without axes. The cards that hold it ask for their
// report once and open the eight-day panel when clicked.

#include "quelva/reports/lite_orders_report.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>

class QPainter;
class QRectF;
class QSizeF;

namespace ravureda {

class StoreActivityBloc;

// The day totals of rows 0 to 7 (completed + cancelled + other); a missing
// row, or one of fewer than three cells, counts 0.
[[nodiscard]] std::array<qint64, 8> lorTotalsForDays(const quelva::LiteOrdersReport* report);

// Where the chart of `report` (none: loading or failed) goes in a box of
// `size`, and how strongly it is drawn.
struct LorChartGeometry {
  // False in a box at most 4 wide or 10 high: nothing is drawn.
  bool drawn = false;
  std::array<QPointF, 8> points{};
  // Where a day without orders lies, and the area's lower edge.
  double baseline = 0;
  // Alphas of the area's gradient at 0, 0.55 and 1 of the height.
  std::array<double, 3> areaAlphas{};
  double lineAlpha = 0;
  double strokeWidth = 0;
};
[[nodiscard]] LorChartGeometry lorChartGeometry(const quelva::LiteOrdersReport* report, const QSizeF& size);
// Draws the chart into `box` in `color` (the alphas of the geometry
// replace its own).
void paintLorChart(QPainter& painter, const QRectF& box, const quelva::LiteOrdersReport* report, const QColor& color);

// The clickable chart alone: transparent, clipped to its box, drawn in the
// theme's on-surface colour.
class LorChart : public QAbstractButton {
  Q_OBJECT
 public:
  explicit LorChart(QWidget* parent = nullptr);
  void setReport(std::optional<quelva::LiteOrdersReport> report);
  [[nodiscard]] const std::optional<quelva::LiteOrdersReport>& report() const { return report_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<quelva::LiteOrdersReport> report_;
};

// The chart of one landing page on its card (49.8 x 28): its report asked of
// `activity` (a holder keyed by landing page id, see
// landingPageActivityFetch) when first shown; a click opens the eight-day
// panel titled `title`, whose refresh asks for the report anew.
class LandingPageLorChart final : public LorChart {
  Q_OBJECT
 public:
  // `activity` outlives the chart.
  LandingPageLorChart(StoreActivityBloc& activity, QString landingPageId, QString title, QWidget* parent = nullptr);
  void openPanel();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void follow();

  StoreActivityBloc& activity_;
  QString landingPageId_;
  QString title_;
  bool asked_ = false;
};

}  // namespace ravureda
