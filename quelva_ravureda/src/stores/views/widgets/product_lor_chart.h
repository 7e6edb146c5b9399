#pragma once
// The order-activity sparkline of each product in the products table's
// painted rows: the product's lite orders report, asked of the activity
// holder the first time its row is painted and drawn small in the name
// cell; a click opens the panel of the report, titled with the product's
// name, whose action asks for the report again. A product that is going
// (`skipped`, such as the products of a running bulk deletion) is drawn
// without its report and never asked for it: the rows that come into view
// as others leave would otherwise each ask for a report nobody will see.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/widgets/store_lor_chart.h"

#include <QObject>
#include <QString>

#include <functional>

class QPainter;
class QRectF;
class QWidget;

namespace ravureda {

class StoreActivityBloc;

class ProductLorChart final : public QObject {
  Q_OBJECT

 public:
  // The chart's box, logical pixels: 32 high, 16/9 as wide, corners of 4,
  // with room of 6 on either side in the cell.
  static constexpr double kHeight = 32;
  static constexpr double kWidth = kHeight * 16 / 9;
  static constexpr double kRadius = 4;
  static constexpr double kSpace = 6;

  // Whether no report is to be asked for a product.
  using Skipped = std::function<bool(const QString& productId)>;

  // `activity` holds the reports by product id and outlives the chart.
  explicit ProductLorChart(StoreActivityBloc& activity, Skipped skipped = {}, QObject* parent = nullptr);

  // Idle until the product's row is first painted.
  [[nodiscard]] StoreLorChart::Status statusOf(const QString& productId) const;
  // Draws the product's chart in `box`; the first time asks for its report.
  void paint(QPainter& painter, const QRectF& box, const QString& productId);
  void openPanel(QWidget* anchor, const quelva::Product& product);

 signals:
  // A report came, failed or is asked for again: the rows paint again.
  void changed();

 private:
  StoreActivityBloc& activity_;
  Skipped skipped_;
};

}  // namespace ravureda
