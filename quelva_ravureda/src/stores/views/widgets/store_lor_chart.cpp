#include "quelva_ravureda/src/stores/views/widgets/store_lor_chart.h"

#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace ravureda {
namespace {

const QColor kLorCompleted = QColor::fromRgba(0xFF4CAF50);
const QColor kLorCancelled = QColor::fromRgba(0xFFF44336);
const QColor kLorOther = QColor::fromRgba(0xFF9E9E9E);

qint64 lorDayTotal(const quelva::LiteOrdersReport::Row& row) { return row[0] + row[1] + row[2]; }

// The chart and its figures are of eight days: the newest rows of a report
// that holds more.
constexpr qsizetype kLorDays = 8;
QList<quelva::LiteOrdersReport::Row> lorLastDays(const QList<quelva::LiteOrdersReport::Row>& rows) {
  return rows.size() > kLorDays ? rows.mid(rows.size() - kLorDays) : rows;
}

// One stacked bar per day, oldest at the left, scaled to the busiest day;
// an empty day keeps a thin baseline so the days stay countable.
void paintLorBars(QPainter& painter, const QRectF& area, const QList<quelva::LiteOrdersReport::Row>& rows, double gap) {
  if (rows.isEmpty() || area.width() <= 0 || area.height() <= 0) return;
  qint64 busiest = 1;
  for (const auto& row : rows) busiest = std::max(busiest, lorDayTotal(row));
  const double n = double(rows.size());
  const double barWidth = std::max(1.0, (area.width() - gap * (n - 1)) / n);
  QColor baseline = currentTheme().colorScheme.onSurface;
  baseline.setAlphaF(0.15);
  painter.setPen(Qt::NoPen);
  for (qsizetype day = 0; day < rows.size(); ++day) {
    const double x = area.left() + double(day) * (barWidth + gap);
    double bottom = area.bottom();
    painter.setBrush(baseline);
    painter.drawRect(QRectF(x, area.bottom() - 1, barWidth, 1));
    const std::pair<qint64, QColor> parts[] = {
        {rows[day][0], kLorCompleted}, {rows[day][1], kLorCancelled}, {rows[day][2], kLorOther}};
    for (const auto& [count, color] : parts) {
      if (count <= 0) continue;
      const double height = area.height() * double(count) / double(busiest);
      painter.setBrush(color);
      painter.drawRect(QRectF(x, bottom - height, barWidth, height));
      bottom -= height;
    }
  }
}

// The panel's large chart.
class LorBarsView final : public QWidget {
 public:
  explicit LorBarsView(QList<quelva::LiteOrdersReport::Row> rows) : rows_(std::move(rows)) {
    setObjectName(QStringLiteral("lorPanelChart"));
    setLayoutDirection(Qt::LeftToRight);
    setMinimumSize(UiScale::instance().size(280, 140));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintLorBars(painter, QRectF(rect()), rows_, UiScale::instance().scaled(6));
  }

 private:
  QList<quelva::LiteOrdersReport::Row> rows_;
};

QWidget* lorPanelBody(const QString& storeName, const QString& storeSlug, StoreLorChart::Status status,
                      const quelva::LiteOrdersReport& report) {
  // A title and, when there is one, what stands before the period.
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().productsView().lorPanel();
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("lorPanel"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(UiScale::instance().margins(20));
  column->setSpacing(UiScale::instance().px(8));
  QLabel* title = storesElidedLabel(storeName, theme.textTheme.titleMedium, 700);
  title->setObjectName(QStringLiteral("lorPanelTitle"));
  column->addWidget(title);
  const QString lead = storeSlug.isEmpty() ? QString() : isolatedText(storeSlug) + QStringLiteral(" · ");
  QLabel* subtitle = storesLabel(lead + texts.period(), theme.textTheme.bodySmall, 0, 0, 0.6);
  column->addWidget(subtitle);
  if (status == StoreLorChart::Status::failed) {
    QLabel* failed = storesLabel(texts.loadFailed(), theme.textTheme.bodyMedium);
    failed->setObjectName(QStringLiteral("lorPanelMessage"));
    column->addWidget(failed);
    return body;
  }
  const QList<quelva::LiteOrdersReport::Row> days = lorLastDays(report.rows);
  qint64 total = 0;
  qint64 peak = 0;
  for (const auto& row : days) {
    total += lorDayTotal(row);
    peak = std::max(peak, lorDayTotal(row));
  }
  if (total == 0) {
    QLabel* none = storesLabel(texts.noOrders(), theme.textTheme.bodyMedium, 0, 0, 0.7);
    none->setObjectName(QStringLiteral("lorPanelMessage"));
    column->addWidget(none);
  } else {
    column->addWidget(new LorBarsView(days));
    QLabel* legend = storesLabel(texts.legend(), theme.textTheme.bodySmall, 0, 0, 0.6);
    legend->setWordWrap(true);
    column->addWidget(legend);
    QLabel* figures = storesLabel(QStringLiteral("%1: %2 · %3: %4").arg(texts.eightDayTotal()).arg(total).arg(texts.peak()).arg(peak),
                                  theme.textTheme.bodyMedium, 600);
    figures->setObjectName(QStringLiteral("lorPanelFigures"));
    column->addWidget(figures);
  }
  if (!report.lastSync.isEmpty())
    column->addWidget(storesLabel(texts.updated() + QStringLiteral(": ") + report.lastSync, theme.textTheme.bodySmall, 0, 0, 0.5));
  column->addStretch(1);
  return body;
}

}  // namespace

StoreLorChart::StoreLorChart(StoreActivityBloc& activity, QString storeId, QString storeName, QString storeSlug,
                             QWidget* parent)
    : QAbstractButton(parent),
      activity_(activity),
      storeId_(std::move(storeId)),
      storeName_(std::move(storeName)),
      storeSlug_(std::move(storeSlug)) {
  setObjectName(QStringLiteral("storeLorChart"));
  // Days run left to right in every language.
  setLayoutDirection(Qt::LeftToRight);
  setCursor(Qt::PointingHandCursor);
  // 40 high and 16/9 as wide.
  setFixedSize(UiScale::instance().px(71.11), UiScale::instance().px(40));
  setAccessibleName(LocaleSettings::instance().currentTranslations().productsView().lorPanel().openChart());
  setToolTip(accessibleName());
  connect(this, &QAbstractButton::clicked, this, &StoreLorChart::openPanel);
  connect(&activity_, &BlocBase::stateChanged, this, &StoreLorChart::follow);
}

void StoreLorChart::showEvent(QShowEvent* event) {
  QAbstractButton::showEvent(event);
  if (status_ != Status::idle) return;
  status_ = Status::loading;
  activity_.add(activity_event::Fetch{storeId_});
  follow();
}

void StoreLorChart::follow() {
  if (status_ == Status::idle) return;
  const auto found = activity_.state().stores.constFind(storeId_);
  if (found == activity_.state().stores.cend()) return;
  Status next = Status::loading;
  if (found->status == StoreActivity::Status::loaded) next = Status::loaded;
  if (found->status == StoreActivity::Status::failed) next = Status::failed;
  if (next == status_ && found->report == report_) return;
  const bool settled = next != Status::loading;
  status_ = next;
  report_ = found->report;
  update();
  if (settled) emit reportSettled();
}

void StoreLorChart::openPanel() { showLorPanel(this, storeName_, storeSlug_, status_, report_); }

void StoreLorChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintLorSparkline(painter, QRectF(rect()), UiScale::instance().scaled(8), report_);
}

void paintLorSparkline(QPainter& painter, const QRectF& box, double radius, const quelva::LiteOrdersReport& report) {
  const Theme theme = currentTheme();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor background = theme.colorScheme.surfaceContainerHighest;
  background.setAlphaF(background.alphaF() * 0.6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(background);
  painter.drawRoundedRect(box, radius, radius);
  const double inset = std::min(UiScale::instance().scaled(5), box.height() / 6);
  paintLorBars(painter, box.adjusted(inset, inset, -inset, -inset), lorLastDays(report.rows),
               std::max(1.0, box.width() / 24));
  painter.restore();
}

void showLorPanel(QWidget* anchor, const QString& title, const QString& subtitle, StoreLorChart::Status status,
                  const quelva::LiteOrdersReport& report, std::function<void()> reload) {
  showPanel(anchor, [title, subtitle, status, report, reload](PanelRoute& route) -> QWidget* {
    StandardPanelContent::Options options;
    if (reload) {
      auto* again = new QToolButton;
      again->setObjectName(QStringLiteral("lorPanelReload"));
      again->setAutoRaise(true);
      again->setIcon(lineIcon(LineIcon::systemUpdate, currentTheme().colorScheme.onSurface, 18));
      again->setToolTip(LocaleSettings::instance().currentTranslations().app().general().retry());
      QObject::connect(again, &QToolButton::clicked, again, [reload, &route] {
        reload();
        route.dismiss();
      });
      options.actions.append(again);
    }
    return new StandardPanelContent(route, lorPanelBody(title, subtitle, status, report), options);
  });
}

}  // namespace ravureda

#include "moc_store_lor_chart.cpp"
