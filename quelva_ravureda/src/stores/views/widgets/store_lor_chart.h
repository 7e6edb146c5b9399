#pragma once
// The small chart of a store's recent orders on its card: the day totals of
// the platform's lite orders report as a filled line, asked of the activity
// holder when first shown. A click opens the eight-day panel titled with the
// store's name.

#include "quelva/reports/lite_orders_report.h"

#include <QAbstractButton>
#include <QString>

#include <optional>

class QPainter;
class QRectF;

namespace ravureda {

class StoreActivityBloc;

class StoreLorChart final : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Status { idle, loading, loaded, failed };

  // `activity` outlives the chart.
  StoreLorChart(StoreActivityBloc& activity, QString storeId, QString storeName, QString storeSlug,
                QWidget* parent = nullptr);

  [[nodiscard]] Status status() const { return status_; }
  [[nodiscard]] const quelva::LiteOrdersReport& report() const { return report_; }
  // Opens the panel of the report; the click does the same.
  void openPanel();

 signals:
  // The report request settled, well or not.
  void reportSettled();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void follow();

  StoreActivityBloc& activity_;
  QString storeId_;
  QString storeName_;
  QString storeSlug_;
  Status status_ = Status::idle;
  quelva::LiteOrdersReport report_;
};

// The small chart inside `box` as the store cards and the products table
// draw it, clipped to corners of `radius`; `report` none while loading and
// when it failed.
void paintLorSparkline(QPainter& painter, const QRectF& box, double radius, const quelva::LiteOrdersReport* report);

}  // namespace ravureda
