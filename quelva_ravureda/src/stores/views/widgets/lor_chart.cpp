/*
 * Turns a report's first eight day totals into a small filled line and puts that drawing on a
 * clickable button. Data runs from lorTotalsForDays through lorChartGeometry, which does the
 * arithmetic without a painter, to paintLorChart, which turns the result into paint calls.
 * LorChart holds the report and repaints when it changes. LandingPageLorChart fills it from the
 * state of a shared StoreActivityBloc: it asks for the report on the first show and reads the
 * state again on every stateChanged. No report and a report without orders take the same path and
 * give a flat, fainter line.
 */
#include "quelva_ravureda/src/stores/views/widgets/lor_chart.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/stores/views/widgets/lor_analytics_panel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <algorithm>

namespace ravureda {

std::array<qint64, 8> lorTotalsForDays(const quelva::LiteOrdersReport* report) {
  std::array<qint64, 8> totals{};
  if (report == nullptr) return totals;
  // Rows hold exactly three cells once read; a row of the report always
  // counts, so only the first eight matter.
  for (qsizetype day = 0; day < 8 && day < report->rows.size(); ++day) {
    const auto& row = report->rows[day];
    totals[std::size_t(day)] = row[0] + row[1] + row[2];
  }
  return totals;
}

LorChartGeometry lorChartGeometry(const quelva::LiteOrdersReport* report, const QSizeF& size) {
  LorChartGeometry geometry;
  // Kept free are 2 on each side, 6 above and 4 below, so the stroke stays inside the clip. In a
  // box of 49.8 x 28, w is 45.8 and h is 18: the days lie about 6.54 apart, the busiest at y 6 and
  // one without orders at y 24, which is the baseline.
  const double w = size.width() - 4;
  const double h = size.height() - 6 - 4;
  if (w <= 0 || h <= 0) return geometry;
  geometry.drawn = true;
  const std::array<qint64, 8> totals = lorTotalsForDays(report);
  const qint64 busiest = std::max<qint64>(0, *std::max_element(totals.begin(), totals.end()));
  const bool any = busiest > 0;
  // Without orders the scale is 1, which avoids dividing by zero and leaves all eight points on
  // the baseline.
  const double scale = busiest > 0 ? double(busiest) : 1.0;
  for (std::size_t day = 0; day < 8; ++day)
    geometry.points[day] = QPointF(double(day) * w / 7 + 2, 6 + h - double(totals[day]) / scale * h);
  geometry.baseline = size.height() - 4;
  geometry.areaAlphas = any ? std::array<double, 3>{0.28, 0.10, 0.0} : std::array<double, 3>{0.14, 0.05, 0.0};
  geometry.lineAlpha = any ? 0.72 : 0.45;
  // The floor of 1.25 holds until the shorter side passes about 44.6; at 28 the product would be
  // only 0.784.
  geometry.strokeWidth = std::max(0.028 * std::min(size.width(), size.height()), 1.25);
  return geometry;
}

void paintLorChart(QPainter& painter, const QRectF& box, const quelva::LiteOrdersReport* report, const QColor& color) {
  const LorChartGeometry geometry = lorChartGeometry(report, box.size());
  if (!geometry.drawn) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.topLeft());
  QPolygonF area;
  area.reserve(10);
  // The eight points are closed by a corner on the baseline at each end, ten in all, so the fill
  // ends straight below the first and last day.
  area.append(QPointF(geometry.points[0].x(), geometry.baseline));
  for (const QPointF& point : geometry.points) area.append(point);
  area.append(QPointF(geometry.points[7].x(), geometry.baseline));
  // The gradient spans the box, not the line's own height, so the fill under a low line starts
  // already faded.
  QLinearGradient fill(QPointF(0, 0), QPointF(0, box.height()));
  const double stops[] = {0.0, 0.55, 1.0};
  for (std::size_t stop = 0; stop < 3; ++stop) {
    QColor shade = color;
    shade.setAlphaF(geometry.areaAlphas[stop]);
    fill.setColorAt(stops[stop], shade);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawPolygon(area);
  // The line's ink as a gradient of one colour: the raster engine hands the
  // spans of a solid colour to its thread pool in slices, which for a chart
  // this small costs many times the drawing itself; a gradient's spans are
  // blended where they are made. The pixels are the same.
  QColor stroke = color;
  stroke.setAlphaF(geometry.lineAlpha);
  QLinearGradient ink(QPointF(0, 0), QPointF(0, box.height()));
  ink.setColorAt(0, stroke);
  ink.setColorAt(1, stroke);
  painter.setPen(QPen(QBrush(ink), geometry.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(geometry.points.data(), int(geometry.points.size()));
  painter.restore();
}

LorChart::LorChart(QWidget* parent) : QAbstractButton(parent) {
  // Days run left to right in every language.
  setLayoutDirection(Qt::LeftToRight);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(LocaleSettings::instance().currentTranslations().productsView().lorPanel().openChart());
  setToolTip(accessibleName());
}

void LorChart::setReport(std::optional<quelva::LiteOrdersReport> report) {
  // The bloc's state changes for other pages too; an equal report ends here without a repaint.
  if (report == report_) return;
  report_ = std::move(report);
  update();
}

void LorChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setClipRect(rect());
  if (isDown() || underMouse()) {
    QColor ink = currentTheme().colorScheme.onSurface;
    ink.setAlphaF(isDown() ? 0.12 : 0.06);
    painter.fillRect(rect(), ink);
  }
  paintLorChart(painter, QRectF(rect()), report_ ? &*report_ : nullptr, currentTheme().colorScheme.onSurface);
}

LandingPageLorChart::LandingPageLorChart(StoreActivityBloc& activity, QString landingPageId, QString title,
                                         QWidget* parent)
    : LorChart(parent), activity_(activity), landingPageId_(std::move(landingPageId)), title_(std::move(title)) {
  setObjectName(QStringLiteral("landingPageLorChart"));
  setFixedSize(UiScale::instance().px(49.8), UiScale::instance().px(28));
  connect(this, &QAbstractButton::clicked, this, &LandingPageLorChart::openPanel);
  connect(&activity_, &BlocBase::stateChanged, this, &LandingPageLorChart::follow);
}

void LandingPageLorChart::showEvent(QShowEvent* event) {
  LorChart::showEvent(event);
  // A widget is shown again each time its page returns, but only the first show sends the request.
  // The follow() after it picks up a report the state may already hold, for which no further
  // stateChanged need come.
  if (asked_) return;
  asked_ = true;
  activity_.add(activity_event::Fetch{landingPageId_});
  follow();
}

void LandingPageLorChart::follow() {
  const auto found = activity_.state().stores.constFind(landingPageId_);
  // An entry that is absent or not loaded clears the chart, so figures from an earlier state do
  // not stay on screen.
  if (found == activity_.state().stores.cend() || found->status != StoreActivity::Status::loaded) {
    setReport(std::nullopt);
    return;
  }
  setReport(found->report);
}

void LandingPageLorChart::openPanel() {
  showLorAnalyticsPanel(this, report(), activityReportLoader(activity_, landingPageId_), title_);
}

}  // namespace ravureda

#include "moc_lor_chart.cpp"
