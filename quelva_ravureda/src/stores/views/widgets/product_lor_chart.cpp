/*
 * Draws each product's order report as a sparkline and opens its panel, reading the reports from
 * the activity holder's state by product id and keeping no copy. A first paint that finds no entry
 * adds a fetch event; the holder's state change is passed on as changed, and a later paint finds
 * the report.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_lor_chart.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/stores/views/widgets/lor_analytics_panel.h"

#include <QPainter>
#include <QPointer>
#include <QRectF>

#include <utility>

namespace ravureda {

ProductLorChart::ProductLorChart(StoreActivityBloc& activity, Skipped skipped, QObject* parent)
    : QObject(parent), activity_(activity), skipped_(std::move(skipped)) {
  connect(&activity_, &BlocBase::stateChanged, this, &ProductLorChart::changed);
}

// An id without an entry, whether never painted or skipped, counts as idle.
StoreLorChart::Status ProductLorChart::statusOf(const QString& productId) const {
  const auto found = activity_.state().stores.constFind(productId);
  if (found == activity_.state().stores.cend()) return StoreLorChart::Status::idle;
  switch (found->status) {
    case StoreActivity::Status::loading:
      return StoreLorChart::Status::loading;
    case StoreActivity::Status::loaded:
      return StoreLorChart::Status::loaded;
    case StoreActivity::Status::failed:
      return StoreLorChart::Status::failed;
  }
  return StoreLorChart::Status::idle;
}

void ProductLorChart::paint(QPainter& painter, const QRectF& box, const QString& productId) {
  const auto found = activity_.state().stores.constFind(productId);
  // The holder asks once per product, however often the row is painted.
  if (found == activity_.state().stores.cend() && !(skipped_ && skipped_(productId)))
    activity_.add(activity_event::Fetch{productId});
  // Only a loaded entry yields its report; while loading or after a failure the sparkline gets a
  // null pointer.
  const bool loaded = found != activity_.state().stores.cend() && found->status == StoreActivity::Status::loaded;
  paintLorSparkline(painter, box, UiScale::instance().scaled(kRadius), loaded ? &found->report : nullptr);
}

void ProductLorChart::openPanel(QWidget* anchor, const quelva::Product& product) {
  const auto found = activity_.state().stores.constFind(product.id);
  // The panel starts with a copy of the report when one is loaded, else with none, and gets the
  // loader in both cases.
  std::optional<quelva::LiteOrdersReport> held;
  if (found != activity_.state().stores.cend() && found->status == StoreActivity::Status::loaded) held = found->report;
  showLorAnalyticsPanel(anchor, held, activityReportLoader(activity_, product.id), product.name);
}

}  // namespace ravureda

#include "moc_product_lor_chart.cpp"
