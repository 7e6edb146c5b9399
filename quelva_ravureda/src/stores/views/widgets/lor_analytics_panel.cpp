/*
 * Shows a side panel with eight days of order counts, split into completed, cancelled and other.
 * showLorAnalyticsPanel places the body in the panel and queues a first refresh; the loader
 * fetches a report, the body stores it, and render rebuilds the content from the body's fields.
 * The free functions at the end turn a report into the scale, segments and labels that the chart
 * paints. Day 0 is the oldest and day 7 is today, and the kinds run 0 completed, 1 cancelled, 2
 * other through the row columns, colours and segments, so these orders must change together.
 */
#include "quelva_ravureda/src/stores/views/widgets/lor_analytics_panel.h"

#include "quelva/core/date_time.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_leaderboard.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/widgets/lor_chart.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "timing/clock.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <tuple>

namespace ravureda {
namespace {

const QColor kLorPanelCompleted = QColor::fromRgba(0xFF2E7D32);
const QColor kLorPanelCancelled = QColor::fromRgba(0xFFC62828);
// The first byte is alpha: 0x32 is 50 of 255, so this grey lets the surface behind it show
// through, while the other two colours are opaque.
const QColor kLorPanelOther = QColor::fromRgba(0x32868686);

QColor lorPanelKindColor(int kind) {
  return kind == 0 ? kLorPanelCompleted : kind == 1 ? kLorPanelCancelled : kLorPanelOther;
}

// A day's three counts; a missing row or cell counts 0.
std::array<qint64, 3> lorPanelDayCells(const quelva::LiteOrdersReport* report, int day) {
  // Only the upper end is checked, so `day` must not be negative. A report with five rows gives
  // zeros for days 5 to 7.
  if (report == nullptr || day >= report->rows.size()) return {0, 0, 0};
  const auto& row = report->rows[day];
  return {row[0], row[1], row[2]};
}

// The date of day 0, or nothing when the report's last item date does not parse; lorDayTickLabel
// then falls back to plain numbers.
std::optional<QDate> lorPanelWindowStart(const quelva::LiteOrdersReport& report) {
  const auto parsed = quelva::DateTime::tryParse(report.lastItemDate);
  if (!parsed) return std::nullopt;
  // The calendar date as written (the window is counted in UTC).
  const QDateTime moment = parsed->toQDateTime();
  const QDate day = parsed->isUtc() ? moment.toUTC().date() : moment.date();
  // Seven days back makes eight days with both ends counted: a last item date of 10 March gives 3
  // March as day 0 and 10 March as day 7.
  return day.addDays(-7);
}

// The month and day in the order the language writes them.
QString lorPanelMonthDay(const QDate& date) {
  QString format = qtLocale(LocaleSettings::instance().currentLocale()).dateFormat(QLocale::ShortFormat);
  // Matches the year together with the separators around it, so "M/d/yy" becomes "M/d" and
  // "yyyy-MM-dd" becomes "MM-dd". Stopping at d and M keeps the day and month in their own order.
  static const QRegularExpression year(QStringLiteral("[^dM]*y+[^dM]*"));
  format.remove(year);
  if (format.isEmpty()) format = QStringLiteral("M/d");
  return qtLocale(LocaleSettings::instance().currentLocale()).toString(date, format);
}

// The stacked bars, one per day, today at the right.
class LorStackedBarsChart final : public QWidget {
 public:
  // The chart owns its copy of the report, so it never changes after construction; new figures
  // reach the screen when render builds a new chart.
  explicit LorStackedBarsChart(quelva::LiteOrdersReport report) : report_(std::move(report)) {
    setObjectName(QStringLiteral("lorPanelChart"));
    // Under an inherited right-to-left direction drawText would mirror Qt::AlignRight, and the
    // axis figures would move away from the axis.
    setLayoutDirection(Qt::LeftToRight);
    // Without tracking, move events come only while a button is held, and the tooltip would not
    // follow a plain hover.
    setMouseTracking(true);
    setFixedHeight(UiScale::instance().px(250));
    setMinimumWidth(UiScale::instance().px(240));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Theme theme = currentTheme();
    const auto& texts = LocaleSettings::instance().currentTranslations().productsView().lorPanel();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One scale serves all eight bars. It is at least 2, even for a single order, so the divisions
    // by maxY below are never by zero.
    const double maxY = lorStackMaxY(&report_);
    const double gapY = lorStackGapY(maxY);
    const QRectF plot = plotArea();
    QFont small = font();
    small.setPixelSize(UiScale::instance().px(10));
    painter.setFont(small);
    QColor grid = theme.colorScheme.outline;
    grid.setAlphaF(0.12);
    // Whole steps keep the axis figures whole. A busiest day of 40 gives maxY 44 and step 11,
    // hence lines at 0, 11, 22, 33 and 44; with maxY 4 or less there is a line for every order.
    const double step = maxY > 4 ? std::ceil(maxY / 4) : 1;
    for (double y = 0; y <= maxY + 1e-9; y += step) {
      const double py = plot.bottom() - y / maxY * plot.height();
      painter.setPen(QPen(grid, 1));
      painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
      painter.setPen(theme.colorScheme.onSurfaceVariant);
      painter.drawText(QRectF(0, py - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(qint64(y)));
    }
    const double slot = plot.width() / 8;
    // The bar narrows with its slot so that neighbours do not touch. At scale 1 and the minimum
    // width of 240 the plot is 208 wide, a slot 26 and a bar 20.8.
    const double barWidth = std::min(UiScale::instance().scaled(37), slot * 0.8);
    for (int day = 0; day < 8; ++day) {
      const auto cells = lorPanelDayCells(&report_, day);
      const qint64 total = cells[0] + cells[1] + cells[2];
      const double cx = plot.left() + slot * (day + 0.5);
      painter.setPen(theme.colorScheme.onSurfaceVariant);
      painter.drawText(QRectF(cx - slot / 2, plot.bottom() + 7, slot, 14), Qt::AlignHCenter | Qt::AlignTop,
                       lorDayTickLabel(&report_, day, texts.today()));
      // The label is already drawn at this point, so a day without orders keeps its date and lacks
      // only the bar.
      if (total < 1) continue;
      const bool today = day == 7;
      // Pixel y grows downwards, so a count of 0 lies on the plot's bottom edge and maxY on its
      // top edge.
      const auto yOf = [&](double value) { return plot.bottom() - value / maxY * plot.height(); };
      QColor rod = theme.colorScheme.surfaceContainerHighest;
      rod.setAlphaF(today ? 0.24 : 0.4);
      QPainterPath bar;
      // A rod of the day's full height goes down first; it shows through the gaps between the
      // segments painted over it.
      bar.addRoundedRect(QRectF(cx - barWidth / 2, yOf(double(total)), barWidth, yOf(0) - yOf(double(total))), 5, 5);
      painter.fillPath(bar, rod);
      for (const LorStackSegment& segment : lorStackSegments(cells[0], cells[1], cells[2], gapY)) {
        QColor color = lorPanelKindColor(segment.kind);
        if (today) color.setAlphaF(0.6);
        const QRectF box(cx - barWidth / 2, yOf(segment.to), barWidth, yOf(segment.from) - yOf(segment.to));
        painter.fillRect(box, color);
        // A segment lower than 11 pixels has no room for its figure, so its count can be read only
        // in the tooltip.
        if (box.height() >= 11) {
          QFont label = small;
          label.setPixelSize(UiScale::instance().px(9));
          label.setBold(true);
          painter.setFont(label);
          // The count is drawn twice, a dark copy half a pixel lower and then the white one, which
          // gives the figure an edge on pale segments.
          painter.setPen(QColor(0, 0, 0, 115));
          painter.drawText(box.translated(0, 0.5), Qt::AlignCenter, QString::number(segment.count));
          painter.setPen(Qt::white);
          painter.drawText(box, Qt::AlignCenter, QString::number(segment.count));
          // The next day's date label uses whatever font the painter holds, so the small one has
          // to be put back.
          painter.setFont(small);
        }
      }
    }
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    const QRectF plot = plotArea();
    // The conversion to int cuts towards zero, so a point just left of the plot also yields 0; the
    // contains test rejects it. The right edge counts as inside the plot but yields 8, which the
    // range test rejects.
    const int day = int((event->position().x() - plot.left()) / (plot.width() / 8));
    if (!plot.contains(event->position()) || day < 0 || day >= 8 || day >= report_.rows.size()) {
      QToolTip::hideText();
      return;
    }
    const auto& texts = LocaleSettings::instance().currentTranslations().productsView().lorPanel();
    const auto cells = lorPanelDayCells(&report_, day);
    const QString dot = QStringLiteral(" · ");
    const QString text =
        QString(texts.dayTotal()).replace(QStringLiteral("{count}"), QString::number(cells[0] + cells[1] + cells[2])) +
        QLatin1Char('\n') + texts.completed() + QStringLiteral(": ") + QString::number(cells[0]) + dot +
        texts.cancelled() + QStringLiteral(": ") + QString::number(cells[1]) + dot + texts.other() +
        QStringLiteral(": ") + QString::number(cells[2]) + QLatin1Char('\n') + lorDayTickLabel(&report_, day, texts.today());
    QToolTip::showText(event->globalPosition().toPoint(), text, this, rect());
  }

 private:
  // Both painting and hit testing take the plot from here, so the tooltip's day matches the bar
  // under the pointer. The left margin holds the axis figures, the bottom one the day labels.
  [[nodiscard]] QRectF plotArea() const {
    return QRectF(rect()).adjusted(UiScale::instance().scaled(28), 6, -4, -UiScale::instance().scaled(24));
  }

  quelva::LiteOrdersReport report_;
};

// Splits a thin bar by layout stretch instead of painting: counts of 6, 3 and 1 become stretches
// 6, 3 and 1, and so about 60, 30 and 10 percent of the width. The caller gets a widget without a
// parent and must place it in a layout.
QWidget* lorPanelMixBar(qint64 completed, qint64 cancelled, qint64 other) {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("lorPanelMixBar"));
  bar->setFixedHeight(UiScale::instance().px(8));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const auto part = [](const QColor& color) {
    auto* piece = new QWidget;
    piece->setAttribute(Qt::WA_StyledBackground);
    piece->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(color.name(QColor::HexArgb)));
    return piece;
  };
  // With no orders there would be no pieces at all, so one neutral piece fills the bar.
  if (completed + cancelled + other < 1) {
    QColor plain = currentTheme().colorScheme.outlineVariant;
    plain.setAlphaF(0.45);
    row->addWidget(part(plain), 1);
    return bar;
  }
  const qint64 counts[] = {completed, cancelled, other};
  // Kinds with a zero count get no piece. Stretch factors are ints, so a count is capped at
  // 1,048,576 before the cast; above that the proportions are no longer exact.
  for (int kind = 0; kind < 3; ++kind)
    if (counts[kind] > 0) row->addWidget(part(lorPanelKindColor(kind)), int(std::min<qint64>(counts[kind], 1 << 20)));
  return bar;
}

// Builds the three headline figures, the mix bar and the count per kind. The report total is the
// report's own field while the second figure is summed from the daily totals, so the two may
// differ.
QWidget* lorPanelFigures(const quelva::LiteOrdersReport& report) {
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().productsView().lorPanel();
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("lorPanelFigures"));
  box->setAttribute(Qt::WA_StyledBackground);
  // The id selector confines the background to this box; a bare declaration would apply to the
  // labels inside it as well.
  box->setStyleSheet(QStringLiteral("#lorPanelFigures{background:%1;border-radius:12px;}")
                         .arg(theme.colorScheme.surfaceContainerLow.name(QColor::HexArgb)));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(UiScale::instance().margins(12));
  column->setSpacing(UiScale::instance().px(10));
  auto* heroes = new QHBoxLayout;
  qint64 windowSum = 0;
  for (qint64 total : lorTotalsForDays(&report)) windowSum += total;
  const std::tuple<QString, QString, QColor, const char*> figures[] = {
      {texts.report(), QString::number(report.totalOrders), theme.colorScheme.primary, "lorPanelReportTotal"},
      {texts.eightDayTotal(), QString::number(windowSum), theme.colorScheme.secondary, "lorPanelWindowSum"},
      {texts.peak() + QStringLiteral(" · ") + texts.bestDay(), lorPeakDayShort(report), theme.colorScheme.tertiary,
       "lorPanelPeak"}};
  for (const auto& [label, value, accent, name] : figures) {
    auto* tile = new QVBoxLayout;
    QLabel* caption = storesLabel(label, theme.textTheme.labelSmall, 0, 0, 0.7);
    caption->setStyleSheet(QStringLiteral("border-left:3px solid %1;padding-left:4px;").arg(accent.name()));
    tile->addWidget(caption);
    QLabel* figure = storesLabel(value, theme.textTheme.titleLarge, 800);
    figure->setObjectName(QString::fromLatin1(name));
    tile->addWidget(figure);
    heroes->addLayout(tile, 1);
  }
  column->addLayout(heroes);
  const qint64 completed = lorColumnSum(report, 0);
  const qint64 cancelled = lorColumnSum(report, 1);
  const qint64 other = lorColumnSum(report, 2);
  column->addWidget(lorPanelMixBar(completed, cancelled, other));
  auto* breakdown = new QHBoxLayout;
  breakdown->setSpacing(UiScale::instance().px(8));
  const std::tuple<QString, qint64, int> kinds[] = {
      {texts.done(), completed, 0}, {texts.canceled(), cancelled, 1}, {texts.other(), other, 2}};
  for (const auto& [label, count, kind] : kinds) {
    auto* tile = new QVBoxLayout;
    QLabel* value = storesLabel(QString::number(count), theme.textTheme.titleSmall, 700);
    placeDataTextAtStart(*value);
    value->setStyleSheet(
        QStringLiteral("border-top:3px solid %1;padding-top:2px;").arg(lorPanelKindColor(kind).name(QColor::HexArgb)));
    tile->addWidget(value);
    tile->addWidget(storesLabel(label, theme.textTheme.labelSmall, 0, 0, 0.7));
    breakdown->addLayout(tile, 1);
  }
  column->addLayout(breakdown);
  return box;
}

QWidget* lorPanelLegend() {
  const auto& texts = LocaleSettings::instance().currentTranslations().productsView().lorPanel();
  auto* legend = new QWidget;
  auto* row = new QHBoxLayout(legend);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(UiScale::instance().px(14));
  row->addStretch(1);
  const QString names[] = {texts.completed(), texts.cancelled(), texts.other()};
  for (int kind = 0; kind < 3; ++kind) {
    QLabel* entry = storesLabel(QStringLiteral("● ") + names[kind], currentTheme().textTheme.labelSmall);
    // This markup replaces the plain text so that only the dot takes the kind's colour. The name
    // is escaped because a translation holding "&" or "<" would otherwise be read as markup.
    entry->setText(QStringLiteral("<span style='color:%1'>●</span> %2")
                       .arg(lorPanelKindColor(kind).name(QColor::HexArgb), names[kind].toHtmlEscaped()));
    entry->setTextFormat(Qt::RichText);
    row->addWidget(entry);
  }
  row->addStretch(1);
  return legend;
}

// The panel's body: its own copy of the report, refreshed one request at a
// time; a refresh that ends after the panel closed changes nothing.
class LorAnalyticsPanelBody final : public QWidget {
 public:
  // Builds the header and an empty content area once; everything that depends on the report or the
  // loading state is left to render.
  LorAnalyticsPanelBody(QString title, LorReportLoader loader, std::optional<quelva::LiteOrdersReport> report)
      : title_(std::move(title)), loader_(std::move(loader)), report_(std::move(report)) {
    setObjectName(QStringLiteral("lorPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(UiScale::instance().margins(20));
    outer->setSpacing(UiScale::instance().px(12));
    auto* header = new QHBoxLayout;
    auto* circle = new QLabel;
    circle->setPixmap(lineIcon(LineIcon::barChart, currentTheme().colorScheme.primary, 22).pixmap(22, 22));
    circle->setFixedSize(UiScale::instance().size(44, 44));
    circle->setAlignment(Qt::AlignCenter);
    QColor faint = currentTheme().colorScheme.primary;
    faint.setAlphaF(0.12);
    circle->setStyleSheet(QStringLiteral("background:%1;border-radius:22px;").arg(faint.name(QColor::HexArgb)));
    header->addWidget(circle);
    auto* names = new QVBoxLayout;
    auto* heading = new DataLabel(title_);
    heading->setObjectName(QStringLiteral("lorPanelTitle"));
    QFont big = heading->font();
    big.setPixelSize(UiScale::instance().px(18));
    big.setBold(true);
    heading->setFont(big);
    names->addWidget(heading);
    subtitle_ = storesLabel(QString(), currentTheme().textTheme.bodySmall, 0, 0, 0.7);
    subtitle_->setObjectName(QStringLiteral("lorPanelSubtitle"));
    names->addWidget(subtitle_);
    header->addLayout(names, 1);
    refreshButton_ = new QToolButton;
    refreshButton_->setObjectName(QStringLiteral("lorPanelReload"));
    refreshButton_->setAutoRaise(true);
    refreshButton_->setIcon(lineIcon(LineIcon::refresh, currentTheme().colorScheme.onSurface, 20));
    refreshButton_->setToolTip(LocaleSettings::instance().currentTranslations().leaderboard().refresh());
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(refreshButton_, &QToolButton::clicked, this, [this] { refresh(); });
    header->addWidget(refreshButton_);
    outer->addLayout(header);
    content_ = new QWidget;
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(UiScale::instance().px(10));
    outer->addWidget(content_);
    outer->addStretch(1);
    // Must come last, as render uses the subtitle, the refresh button and the content layout
    // created above.
    render();
  }

  [[nodiscard]] bool isLoading() const { return loading_; }

  // Closing and destruction are separate events: the widget may still exist after the close, and
  // this flag stops both new refreshes and the outcome of a running one.
  void markClosed() { closed_ = true; }

  QCoro::Task<void> refresh() {
    // The first timed refresh, the header button and the retry button all arrive here, so the
    // one-request rule is kept in this place and not by disabling a button.
    if (loading_ || closed_) co_return;
    loading_ = true;
    failed_ = false;
    render();
    // The widget can be destroyed while the request is awaited. The pointer lives in the
    // coroutine's frame and turns null then, so it must be tested before `closed_` or any other
    // member is read.
    QPointer<LorAnalyticsPanelBody> self(this);
    std::optional<quelva::LiteOrdersReport> fetched;
    try {
      QCoro::Task<quelva::LiteOrdersReport> pending = loader_();
      fetched = co_await std::move(pending);
    } catch (const std::exception& error) {
      // A failure is only logged here; the empty `fetched` carries it on to the code below.
      qInfo() << "The order activity could not be refreshed:" << error.what();
    }
    if (!self || closed_) co_return;
    loading_ = false;
    failed_ = !fetched;
    // A failed refresh leaves the earlier report in place, so render can go on showing it under a
    // notice.
    if (fetched) report_ = fetched;
    render();
  }

 private:
  // Rebuilds the content from `report_`, `loading_` and `failed_`, so callers set these first.
  // Without a report it shows a retry message after a failure and a busy sign otherwise, also
  // before the first request starts; with one it shows the figures or a "no orders" text.
  void render() {
    const Theme theme = currentTheme();
    const auto& texts = LocaleSettings::instance().currentTranslations().productsView().lorPanel();
    QString synced = QStringLiteral("—");
    if (report_ && !report_->lastSync.isEmpty()) {
      synced = report_->lastSync;
      // A sync time that does not parse is shown as it was received, and an empty one as a dash.
      // Otherwise the age is cut to whole seconds: 90,500,000 microseconds give 90.
      if (const auto at = quelva::DateTime::tryParse(report_->lastSync)) {
        const auto elapsed = quelva::DateTime::now().microsecondsSinceEpoch() - at->microsecondsSinceEpoch();
        synced = formatRelativeTime(LocaleSettings::instance().currentLocale(), std::chrono::seconds(elapsed / 1'000'000));
      }
    }
    subtitle_->setText(texts.period() + QStringLiteral(" · ") + texts.updated() + QStringLiteral(": ") + isolatedText(synced));
    refreshButton_->setEnabled(!loading_);
    refreshButton_->setText(loading_ ? QStringLiteral("…") : QString());
    while (QLayoutItem* item = contentLayout_->takeAt(0)) {
      // deleteLater is needed because the retry button sits in this layout and its click leads
      // here; deleting it at once would destroy the button inside its own signal. Spacers have no
      // widget, but takeAt hands over each item, so the item is deleted in either case.
      if (item->widget()) item->widget()->deleteLater();
      delete item;
    }
    if (failed_ && !report_) {
      QLabel* message = storesLabel(texts.loadFailed(), theme.textTheme.bodyMedium);
      message->setObjectName(QStringLiteral("lorPanelMessage"));
      message->setAlignment(Qt::AlignCenter);
      contentLayout_->addWidget(message);
      auto* retry = storesOutlinedButton(texts.retry());
      retry->setObjectName(QStringLiteral("lorPanelRetry"));
      connect(retry, &QPushButton::clicked, this, [this] { refresh(); });
      contentLayout_->addWidget(retry, 0, Qt::AlignHCenter);
      return;
    }
    if (!report_) {
      auto* busy = new QProgressBar;
      busy->setObjectName(QStringLiteral("lorPanelBusy"));
      // An equal minimum and maximum of 0 make Qt show a moving busy sign instead of a percentage.
      busy->setRange(0, 0);
      busy->setTextVisible(false);
      busy->setFixedSize(UiScale::instance().size(28, 28));
      contentLayout_->addSpacing(UiScale::instance().px(48));
      contentLayout_->addWidget(busy, 0, Qt::AlignHCenter);
      contentLayout_->addSpacing(UiScale::instance().px(48));
      return;
    }
    if (!lorHasAnyOrders(*report_)) {
      QLabel* none = storesLabel(texts.noOrders(), theme.textTheme.bodyMedium, 0, 0, 0.7);
      none->setObjectName(QStringLiteral("lorPanelMessage"));
      none->setAlignment(Qt::AlignCenter);
      contentLayout_->addWidget(none);
    } else {
      contentLayout_->addWidget(lorPanelFigures(*report_));
      contentLayout_->addWidget(new LorStackedBarsChart(*report_));
      contentLayout_->addWidget(lorPanelLegend());
      QLabel* caption = storesLabel(texts.legend(), theme.textTheme.bodySmall, 0, 0, 0.6);
      caption->setWordWrap(true);
      caption->setAlignment(Qt::AlignCenter);
      contentLayout_->addWidget(caption);
    }
    // Reached only with a report at hand, so this notice stands below older figures, never in
    // place of them.
    if (failed_) {
      QLabel* stale = storesLabel(texts.showingCached(), theme.textTheme.bodySmall);
      stale->setObjectName(QStringLiteral("lorPanelMessage"));
      stale->setAlignment(Qt::AlignCenter);
      stale->setStyleSheet(QStringLiteral("color:%1;").arg(theme.colorScheme.error.name()));
      contentLayout_->addWidget(stale);
    }
  }

  QString title_;
  LorReportLoader loader_;
  std::optional<quelva::LiteOrdersReport> report_;
  bool loading_ = false;
  bool failed_ = false;
  bool closed_ = false;
  QLabel* subtitle_ = nullptr;
  QToolButton* refreshButton_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* contentLayout_ = nullptr;
};

}  // namespace

// The loader keeps only a guarded pointer, so it does not prolong the bloc's life. The check runs
// at each request, not here; if the bloc is gone, the exception surfaces at the co_await in
// refresh and becomes a failed load.
LorReportLoader activityReportLoader(StoreActivityBloc& activity, QString key) {
  QPointer<StoreActivityBloc> holder(&activity);
  return [holder, key]() -> QCoro::Task<quelva::LiteOrdersReport> {
    if (!holder) throw std::runtime_error("The order activity is no longer available");
    co_return co_await holder->request(key);
  };
}

void showLorAnalyticsPanel(QWidget* anchor, std::optional<quelva::LiteOrdersReport> report, LorReportLoader loader,
                           QString title) {
  // The lambda holds copies of the report, loader and title, so it does not depend on this
  // function's arguments after the return.
  showPanel(anchor, [report, loader, title](PanelRoute& route) -> QWidget* {
    // Figures, to read.
    route.holdsNoDraft();
    auto* body = new LorAnalyticsPanelBody(title, loader, report);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the body, which is therefore destroyed along with it.
    scroll->setWidget(body);
    // Naming the body as context ties the connection, and likewise the timer below, to its life:
    // once it is destroyed neither lambda runs.
    QObject::connect(&route, &ModalOverlay::closed, body, [body] { body->markClosed(); });
    // Once the panel is on screen it asks for the report anew.
    QTimer::singleShot(0, body, [body] { body->refresh(); });
    StandardPanelContent::Options options;
    options.width = 520;
    options.showCloseButton = true;
    return new StandardPanelContent(route, scroll, options);
  });
}

// The report's own total counts too, so a report with no daily rows but a positive total still
// gets figures and an empty chart, not the "no orders" text.
bool lorHasAnyOrders(const quelva::LiteOrdersReport& report) {
  for (const auto& row : report.rows)
    if (row[0] + row[1] + row[2] > 0) return true;
  return report.totalOrders > 0;
}

// `column` must be 0, 1 or 2 and is not checked. Every row is added, even beyond the eight the
// chart draws; no rows give 0.
qint64 lorColumnSum(const quelva::LiteOrdersReport& report, int column) {
  qint64 sum = 0;
  for (const auto& row : report.rows) sum += row[std::size_t(column)];
  return sum;
}

// Gives the busiest day's number of orders, not its date, and a dash when that is zero. The list
// of totals must not be empty, since the result of max_element is dereferenced.
QString lorPeakDayShort(const quelva::LiteOrdersReport& report) {
  const auto totals = lorTotalsForDays(&report);
  const qint64 peak = *std::max_element(totals.begin(), totals.end());
  return peak > 0 ? QString::number(peak) : QStringLiteral("—");
}

// Leaves about 8 percent of air above the busiest day: 40 orders give 43.2, rounded up to 44.
// Without orders, or with a null report, the axis runs to 3.
double lorStackMaxY(const quelva::LiteOrdersReport* report) {
  qint64 busiest = 0;
  for (int day = 0; day < 8; ++day) {
    const auto cells = lorPanelDayCells(report, day);
    busiest = std::max(busiest, cells[0] + cells[1] + cells[2]);
  }
  return busiest >= 1 ? std::ceil(double(busiest) * 1.08) : 3.0;
}

double lorStackGapY(double maxY) {
  if (maxY <= 0) return 0.01;
  // The gap is in orders, not pixels: at scale 1 the plot is 220 pixels high, so 1/210 of the axis
  // is about one pixel. std::clamp needs its lower bound not above the upper one, which holds from
  // a maxY of about 0.017 up.
  return std::clamp(maxY / 210, 0.002, 0.12 * maxY);
}

// Stacks the kinds that have orders from the bottom up, in kind order. The gaps are taken out of
// the segments, not added on top, so the stack still ends at the day's total.
QList<LorStackSegment> lorStackSegments(qint64 completed, qint64 cancelled, qint64 other, double gapY) {
  const qint64 counts[] = {completed, cancelled, other};
  QList<int> present;
  for (int kind = 0; kind < 3; ++kind)
    if (counts[kind] > 0) present.append(kind);
  const double total = double(completed + cancelled + other);
  QList<LorStackSegment> segments;
  if (present.isEmpty()) return segments;
  if (present.size() == 1) return {LorStackSegment{present[0], counts[present[0]], 0, total}};
  const double n = double(present.size());
  // The cap keeps the gaps from swallowing a small day on a tall axis: for counts 1 and 1 with
  // gapY 10, the gap is 0.7 and the segments run 0 to 0.65 and 1.35 to 2.
  const double gaps = std::min(gapY * (n - 1), 0.35 * total);
  double y = 0;
  for (qsizetype index = 0; index < present.size(); ++index) {
    const int kind = present[index];
    const bool last = index + 1 == present.size();
    // For counts 6, 3 and 1 with gapY 0.5, the gaps take 1 of 10, and the segments run 0 to 5.4,
    // 5.9 to 8.6 and 9.1 to 10. The last top is set to the total directly, so rounding cannot
    // leave it short.
    const double top = last ? total : y + double(counts[kind]) / total * (total - gaps);
    segments.append(LorStackSegment{kind, counts[kind], y, top});
    y = top + gaps / (n - 1);
  }
  return segments;
}

// Day 7 takes the given word whatever the report's date says. The other days show month and day,
// or the numbers 1 to 7 when there is no report or no readable date.
QString lorDayTickLabel(const quelva::LiteOrdersReport* report, int day, const QString& today) {
  if (day == 7) return today;
  const std::optional<QDate> start = report ? lorPanelWindowStart(*report) : std::nullopt;
  if (!start) return QString::number(day + 1);
  return lorPanelMonthDay(start->addDays(day));
}

}  // namespace ravureda
