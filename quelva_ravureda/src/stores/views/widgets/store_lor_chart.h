#pragma once
// The small chart of a store's recent orders on its card: one stacked bar
// per day of the platform's lite orders report (completed, cancelled,
// other), asked of the activity holder when first shown. A click opens a panel with the
// same days drawn large, titled with the store's name.

#include "quelva/reports/lite_orders_report.h"

#include <QAbstractButton>
#include <QString>

#include <optional>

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

}  // namespace ravureda
