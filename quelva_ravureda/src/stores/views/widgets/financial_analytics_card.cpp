/*
 * Fetches a store's financial timeline and shows it as four total cards above a hand-painted line
 * chart. A new fold number passed to setFilter starts a fetch on the query bloc, whose state
 * changes lead to render, which throws away the card's body and builds it again from the current
 * state. Resizing across the narrow limit and a language change rebuild it the same way, so what
 * must outlast a rebuild is kept in the card's fields. The chart copies the figures when it is
 * made and afterwards changes only its touched day, which mouse events set and painting reads.
 */
#include "quelva_ravureda/src/stores/views/widgets/financial_analytics_card.h"

#include "quelva/analytics/analytics.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_distribution_map.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/analytics/analytics_query_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace ravureda {
namespace {

// Shared by the summary cards and the chart, so a total and its line have the same colour.
const QColor kFinancialRevenues = QColor::fromRgba(0xFF4CAF50);
const QColor kFinancialCosts = QColor::fromRgba(0xFFF44336);
const QColor kFinancialProfits = QColor::fromRgba(0xFF2196F3);
const QColor kFinancialOrders = QColor::fromRgba(0xFFFF9800);
const QColor kFinancialOther = QColor::fromRgba(0xFF9E9E9E);

// The index is the place in the chart's series_ (revenues, costs, profits); financialLineLabel
// uses the same order, and all three must change together.
QColor financialLineColor(int line) {
  return line == 0 ? kFinancialRevenues : line == 1 ? kFinancialCosts : line == 2 ? kFinancialProfits : kFinancialOther;
}

QString financialLineLabel(int line) {
  const auto& texts = LocaleSettings::instance().currentTranslations().ordersDistributionMap().analytics().financial();
  return line == 0 ? texts.revenues() : line == 1 ? texts.costs() : line == 2 ? texts.profits() : texts.value();
}

// A smooth curve through `points` (smoothness 0.35 of the neighbours' span).
QPainterPath financialCurve(const QList<QPointF>& points) {
  // Each segment is a cubic whose control points lie along the span of the neighbouring points,
  // 0.175 of it from each end. With points at x 0, 10 and 20, the second segment has its controls
  // at 10 + 20 * 0.175 = 13.5 and 20 - 10 * 0.175 = 18.25.
  QPainterPath path;
  if (points.isEmpty()) return path;
  path.moveTo(points[0]);
  constexpr double smoothness = 0.35;
  for (qsizetype i = 1; i < points.size(); ++i) {
    const QPointF previous = points[i - 1];
    const QPointF current = points[i];
    // The first and last points lack an outer neighbour and stand in for it themselves, which
    // shortens the control arm there.
    const QPointF before = i >= 2 ? points[i - 2] : previous;
    const QPointF after = i + 1 < points.size() ? points[i + 1] : current;
    const QPointF c1 = previous + (current - before) * (smoothness / 2);
    const QPointF c2 = current - (after - previous) * (smoothness / 2);
    path.cubicTo(c1, c2, current);
  }
  return path;
}

QWidget* financialSummaryCard(LineIcon glyph, const QColor& color, const QString& label, const QString& value,
                              const char* name) {
  // The name is both the object name and the style sheet's id selector, so the tinted background
  // applies to the card and not to the labels inside it.
  const Theme theme = currentTheme();
  auto* card = new QWidget;
  card->setObjectName(QString::fromLatin1(name));
  // A plain QWidget paints a style sheet background only with this attribute.
  card->setAttribute(Qt::WA_StyledBackground);
  // Its amount never widens the page: the row shares what width there is
  // (before the card learns it is narrow, it lays the four out in a row).
  card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QColor fill = color;
  fill.setAlphaF(0.1);
  // HexArgb keeps the 10% opacity in the colour text; the default name() would drop the alpha and
  // fill the card solid.
  card->setStyleSheet(QStringLiteral("#%1{background:%2;border-radius:12px;}").arg(card->objectName(), fill.name(QColor::HexArgb)));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(UiScale::instance().margins(12));
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(lineIcon(glyph, color, 16).pixmap(UiScale::instance().size(16, 16)));
  head->addWidget(icon);
  QLabel* caption = storesLabel(label, theme.textTheme.bodySmall, 600);
  caption->setStyleSheet(QStringLiteral("color:%1;").arg(color.name()));
  head->addWidget(caption, 1);
  column->addLayout(head);
  QLabel* figure = storesLabel(value, theme.textTheme.titleMedium, 700);
  figure->setObjectName(QStringLiteral("financialValue"));
  figure->setStyleSheet(QStringLiteral("color:%1;").arg(color.name()));
  // Under its caption: the amount's digits would set it at the left in Arabic.
  placeDataTextAtStart(*figure);
  column->addWidget(figure);
  return card;
}

}  // namespace

QString financialBottomLabel(const QStringList& keys, double value) {
  // Truncation goes towards zero, so 2.9 gives the label of index 2 and -0.5 that of index 0.
  const qsizetype index = qsizetype(std::trunc(value));
  if (index < 0 || index >= keys.size()) return {};
  if (keys.size() >= 8 && index % 2 == 1) return {};
  const QStringList parts = keys[index].split(u'-');
  // A key without a dash has no day and month to swap and is shown whole.
  if (parts.size() < 2) return keys[index];
  return parts[parts.size() - 1] + QLatin1Char('/') + parts[parts.size() - 2];
}

QString financialCompact(double value) {
  const QLocale locale = qtLocale(LocaleSettings::instance().currentLocale());
  const auto& texts = LocaleSettings::instance().currentTranslations().ordersDistributionMap().analytics().financial();
  // The size picks only the unit and the signed value is what gets formatted: -2500 becomes -2.5
  // in the thousands form, and 1,250,000 becomes 1.25 in the millions form.
  const double size = std::abs(value);
  if (size >= 1e9) return texts.billions(locale.toString(value / 1e9, 'g', 3));
  if (size >= 1e6) return texts.millions(locale.toString(value / 1e6, 'g', 3));
  if (size >= 1e3) return texts.thousands(locale.toString(value / 1e3, 'g', 3));
  return locale.toString(value, 'g', 3);
}

FinancialChart::FinancialChart(const quelva::FinancialTimelineData& data, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("financialChart"));
  // Days run from left to right in right-to-left languages too, in step with the x positions,
  // which are computed from the left.
  setLayoutDirection(Qt::LeftToRight);
  // Without tracking, move events come only while a button is held and hovering would show no
  // tooltip.
  setMouseTracking(true);
  setFixedHeight(UiScale::instance().px(300));
  // The days come from the revenues alone: a day missing from costs or profits counts as 0 there,
  // and a day found only in those maps is not drawn. Each series therefore has exactly one value
  // per key, which the indexing in tooltipAt and paintEvent relies on.
  keys_ = data.revenues.keys();  // QMap keys are sorted as text
  std::sort(keys_.begin(), keys_.end());
  const QMap<QString, double>* maps[] = {&data.revenues, &data.costs, &data.profits};
  // Starting both limits at 0 keeps the zero line inside the axis: values from 200 to 900 give an
  // axis from 0 to 900, and a loss of -50 lowers its foot to -50.
  top_ = 0;
  bottom_ = 0;
  for (const auto* map : maps) {
    QList<double> values;
    values.reserve(keys_.size());
    for (const QString& key : keys_) {
      const double value = map->value(key, 0.0);
      values.append(value);
      top_ = std::max(top_, value);
      bottom_ = std::min(bottom_, value);
    }
    series_.append(values);
  }
  // When no value differs from zero both limits are 0; the axis then runs from 0 to 1, so that
  // paintEvent never divides by a zero span.
  if (top_ <= bottom_) top_ = bottom_ + 1;
}

FinancialChart::~FinancialChart() = default;

QRectF FinancialChart::plot() const {
  // The left margin holds the axis amounts and the bottom one the day labels. Painting and mouse
  // handling both go through this rectangle, so a point is touched where it is drawn.
  return QRectF(rect()).adjusted(UiScale::instance().scaled(60), 8, -8, -UiScale::instance().scaled(40));
}

int FinancialChart::indexAt(double x) const {
  if (keys_.isEmpty()) return -1;
  const QRectF area = plot();
  // A single day has no step to divide by; it answers for every x.
  if (keys_.size() == 1) return 0;
  const double step = area.width() / double(keys_.size() - 1);
  // Picks the nearest day, not the one to the left. With seven keys over 600 pixels the step is
  // 100, so an x 240 pixels into the plot gives index 2 and 260 gives 3. The clamp holds positions
  // outside the plot to the first or last day.
  const int index = int(std::lround((x - area.left()) / step));
  return std::clamp(index, 0, int(keys_.size()) - 1);
}

QStringList FinancialChart::tooltipAt(double x) const {
  const int index = indexAt(x);
  if (index < 0) return {};
  // Each entry is itself two rows, label with amount and then the day key, split by a newline; the
  // tooltip in paintEvent counts on two rows per entry.
  QStringList lines;
  for (int line = 0; line < series_.size(); ++line)
    lines.append(financialLineLabel(line) + QStringLiteral(": ") +
                 moneyText(MoneyForm::financialFigure, series_[line][index]) + QLatin1Char('\n') + keys_[index]);
  return lines;
}

void FinancialChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = plot();
  const double span = top_ - bottom_;
  // Widget y grows downwards, so values are measured up from the bottom edge.
  const auto yOf = [&](double value) { return area.bottom() - (value - bottom_) / span * area.height(); };
  const auto xOf = [&](qsizetype index) {
    // A lone day is centred, which also avoids dividing by zero keys.
    return keys_.size() <= 1 ? area.center().x() : area.left() + double(index) * area.width() / double(keys_.size() - 1);
  };
  QFont small = font();
  small.setPixelSize(UiScale::instance().px(10));
  painter.setFont(small);
  QColor grid = kFinancialOther;
  grid.setAlphaF(0.2);
  // Four equal steps make five lines, the limits included: 0 to 1000 gives 0, 250, 500, 750 and
  // 1000.
  for (int step = 0; step <= 4; ++step) {
    const double value = bottom_ + span * step / 4;
    const double y = yOf(value);
    painter.setPen(QPen(grid, 1));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(currentTheme().roles.mutedText);
    painter.drawText(QRectF(0, y - 8, area.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, financialCompact(value));
  }
  // A label that would run into the one before it is left out (a narrow
  // chart of many days).
  double labelsEnd = -1e9;
  for (qsizetype index = 0; index < keys_.size(); ++index) {
    const QString label = financialBottomLabel(keys_, double(index));
    if (label.isEmpty()) continue;
    const double half = painter.fontMetrics().horizontalAdvance(label) / 2.0;
    // Under its day, but kept whole inside the chart: the last one was cut
    // at the right edge ("17/1").
    const double centre = std::clamp(xOf(index), half + 2, std::max(half + 2, width() - half - 2));
    if (centre - half < labelsEnd + 4) continue;
    labelsEnd = centre + half;
    painter.drawText(QRectF(centre - half - 2, area.bottom() + 8, 2 * half + 4, 14), Qt::AlignHCenter | Qt::AlignTop,
                     label);
  }
  // Revenues first, under the others: where the lines meet (no costs, so
  // profits equal revenues), profits are drawn last and show.
  const double widths[] = {3, 2, 3};
  for (int line = 0; line < int(series_.size()); ++line) {
    QList<QPointF> points;
    points.reserve(keys_.size());
    for (qsizetype index = 0; index < keys_.size(); ++index) points.append({xOf(index), yOf(series_[line][index])});
    const QPainterPath curve = financialCurve(points);
    if (line == 0 && !points.isEmpty()) {
      QPainterPath fill = curve;
      // bottom_ is never above 0, so the fill closes on the zero line, even when losses take the
      // axis below it.
      fill.lineTo(points.back().x(), yOf(std::max(0.0, bottom_)));
      fill.lineTo(points.front().x(), yOf(std::max(0.0, bottom_)));
      fill.closeSubpath();
      QColor faint = kFinancialRevenues;
      faint.setAlphaF(0.1);
      painter.fillPath(fill, faint);
    }
    painter.setPen(QPen(financialLineColor(line), widths[line], Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
  }
  // Nothing is touched, so the tooltip is left out. It is painted last to lie over the lines.
  if (touched_ < 0 || touched_ >= keys_.size()) return;
  // The day's own x leads indexAt back to the same index, so the text belongs to the day the box
  // is centred on.
  const QStringList lines = tooltipAt(xOf(touched_));
  QFont bold = small;
  bold.setPixelSize(UiScale::instance().px(12));
  bold.setBold(true);
  painter.setFont(bold);
  const QFontMetricsF metrics(bold);
  double width = 0;
  for (const QString& text : lines)
    for (const QString& part : text.split(u'\n')) width = std::max(width, metrics.horizontalAdvance(part));
  const double lineHeight = metrics.height();
  // Two rows for each entry, with 8 pixels of padding at each side and 4 above and below.
  const QSizeF box(width + 16, lineHeight * 2 * lines.size() + 8);
  QPointF at(xOf(touched_) - box.width() / 2, area.top());
  // Near the edges the box slides inwards to stay whole; one wider than the chart starts at 0 and
  // runs over the right edge.
  at.setX(std::clamp(at.x(), 0.0, std::max(0.0, double(this->width()) - box.width())));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x37, 0x47, 0x4F, 230));
  painter.drawRoundedRect(QRectF(at, box), 4, 4);
  double y = at.y() + 4;
  for (int line = 0; line < lines.size(); ++line) {
    painter.setPen(financialLineColor(line));
    for (const QString& part : lines[line].split(u'\n')) {
      painter.drawText(QRectF(at.x(), y, box.width(), lineHeight), Qt::AlignCenter, part);
      y += lineHeight;
    }
  }
}

void FinancialChart::mouseMoveEvent(QMouseEvent* event) {
  // Over the margins the index is -1, which hides the tooltip, although indexAt alone would clamp
  // to the nearest day.
  const int index = plot().contains(event->position()) ? indexAt(event->position().x()) : -1;
  // Repaints only when the day changes, not for every pixel the pointer moves.
  if (index == touched_) return;
  touched_ = index;
  update();
}

void FinancialChart::leaveEvent(QEvent*) {
  touched_ = -1;
  update();
}

FinancialAnalyticsCard::FinancialAnalyticsCard(quelva::Analytics& analytics, QString storeId, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("FinancialAnalyticsCard"));
  // The analytics object is captured by reference and must outlive the card. The duration is seven
  // days in seconds.
  figures_ = new AnalyticsQueryBloc<quelva::FinancialTimelineData>(
      [&analytics](quelva::AnalyticsFilter filter, quelva::CancelToken token) {
        return analytics.getFinancialTimeline(std::move(filter), token);
      },
      std::move(storeId), std::chrono::seconds(604'800), this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* frame = storesOutlinedBox(QStringLiteral("financialFrame"));
  body_ = new QWidget;
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(UiScale::instance().margins(16));
  loading_ = new LoadingBox(body_, false);
  auto* frameColumn = new QVBoxLayout(frame);
  frameColumn->setContentsMargins(0, 0, 0, 0);
  frameColumn->addWidget(loading_);
  outer->addWidget(frame);
  // A rebuild follows each change of the query's state, so no widget in the body needs updating on
  // its own.
  connect(figures_, &BlocBase::stateChanged, this, &FinancialAnalyticsCard::render);
  // Its titles, labels and figures are written when it renders.
  onLanguageChange(this, [this] { render(); });
  render();
}

FinancialAnalyticsCard::~FinancialAnalyticsCard() = default;

bool FinancialAnalyticsCard::isLoading() const { return figures_->state().loading || figures_->isBusy(); }

void FinancialAnalyticsCard::setFilter(const OrderAnalyticsFilter& filter, quint64 fold) {
  // fold_ starts empty, so the first call fetches whatever its number is, even 0. Later the number
  // alone decides: a changed filter under the same number is ignored.
  if (fold_ == fold) return;
  filter_ = filter;
  fold_ = fold;
  fetch();
}

// Uses the stored filter, so the retry button repeats the last request unchanged.
void FinancialAnalyticsCard::fetch() { figures_->add(AnalyticsQueryFetch{filter_}); }

void FinancialAnalyticsCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // By the card's own width in logical pixels, not the window's: the small
  // class (below 500) stacks the figures.
  const bool narrow =
      forScreen(width() / UiScale::instance().zoom(), ScreenValues<bool>{.sm = true, .md = false}).value_or(false);
  // A resize within the same class keeps the widgets; rebuilding at each step of a drag would
  // waste work. At zoom 2, a card 900 pixels wide counts as 450 and is narrow.
  if (narrow == narrow_) return;
  narrow_ = narrow;
  render();
}

void FinancialAnalyticsCard::render() {
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().ordersDistributionMap().analytics().financial();
  const auto& state = figures_->state();
  loading_->setLoading(state.loading);
  // Rendering also happens on resize and language change, when an old error may still be in the
  // state. Comparing the failure count with the last one shown lets each failure raise its
  // snackbar once.
  if (state.failures > shownFailures_) {
    shownFailures_ = state.failures;
    SnackbarContextX::showErrorSnackBar(this, texts.failed() +
        (state.error ? failureText(*state.error, LocaleSettings::instance().currentTranslations()) : QString()));
  }
  clearStoresLayout(body_);
  // Relies on the constructor having given body_ a QVBoxLayout and on clearing leaving that layout
  // in place.
  auto* column = static_cast<QVBoxLayout*>(body_->layout());
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(lineIcon(LineIcon::payments, theme.colorScheme.primary, 20).pixmap(UiScale::instance().size(20, 20)));
  head->addWidget(icon);
  head->addWidget(storesLabel(texts.title(), theme.textTheme.titleMedium, 700), 1);
  column->addLayout(head);
  // An error takes the place of the figures, even if the state still holds data.
  if (state.error) {
    auto* failed = new QLabel;
    failed->setPixmap(lineIcon(LineIcon::errorOutline, QColor::fromRgba(0xFFE57373), 48).pixmap(UiScale::instance().size(48, 48)));
    column->addWidget(failed, 0, Qt::AlignHCenter);
    QLabel* message = storesLabel(texts.error(), theme.textTheme.bodyMedium);
    message->setObjectName(QStringLiteral("financialError"));
    message->setStyleSheet(QStringLiteral("color:#D32F2F;"));
    column->addWidget(message, 0, Qt::AlignHCenter);
    QPushButton* retry = storesTextButton(texts.retry());
    retry->setObjectName(QStringLiteral("financialRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { fetch(); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return;
  }
  // Before any reply only the title stands in the body.
  if (!state.data) return;
  const quelva::FinancialTotals& totals = state.data->totals;
  // The four cards are stacked in a narrow card and share the width equally otherwise.
  auto* cards = new QBoxLayout(narrow_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  cards->setSpacing(UiScale::instance().px(8));
  cards->addWidget(financialSummaryCard(LineIcon::payments, kFinancialRevenues, texts.revenues(),
                                        moneyText(MoneyForm::financialFigure, totals.revenues), "financialRevenues"), 1);
  cards->addWidget(financialSummaryCard(LineIcon::shoppingBag, kFinancialCosts, texts.costs(),
                                        moneyText(MoneyForm::financialFigure, totals.costs), "financialCosts"), 1);
  cards->addWidget(financialSummaryCard(LineIcon::barChart, kFinancialProfits, texts.profits(),
                                        moneyText(MoneyForm::financialFigure, totals.profits), "financialProfits"), 1);
  // Orders are a count, so they get the short number form and not the money form.
  cards->addWidget(financialSummaryCard(LineIcon::box, kFinancialOrders, texts.orders(), financialCompact(double(totals.orders)),
                                        "financialOrders"), 1);
  column->addLayout(cards);
  column->addSpacing(UiScale::instance().px(24));
  // The chart takes its days from the revenues, so without them it would have no points, whatever
  // the costs say. The message has the chart's height, which keeps the card from changing size.
  if (state.data->revenues.isEmpty()) {
    QLabel* none = storesLabel(texts.noData(), theme.textTheme.bodyMedium, 0, 0, 0.7);
    none->setObjectName(QStringLiteral("financialNoData"));
    none->setAlignment(Qt::AlignCenter);
    none->setFixedHeight(UiScale::instance().px(300));
    column->addWidget(none);
    return;
  }
  column->addWidget(new FinancialChart(*state.data));
}

}  // namespace ravureda

#include "moc_financial_analytics_card.cpp"
