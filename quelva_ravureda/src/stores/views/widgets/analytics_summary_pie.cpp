/*
 * Draws order counts by status as a strip of cards over a ring, and orders over time as a line
 * chart. SummaryPie turns a list of statuses and a total into cards plus a SummaryRing, or a "no
 * data" box when the total is zero. AnalyticsSummaryPie feeds it from its own timeline query,
 * rebuilding its content at each state change, while StoreOrdersCountLineChart feeds
 * SimpleModelViewChartLine from the overview bloc. The ring and the line chart paint themselves
 * and find the touched item with the same geometry they paint by, so painting and hit testing must
 * be changed together.
 */
#include "quelva_ravureda/src/stores/views/widgets/analytics_summary_pie.h"

#include "quelva_ravureda/src/stores/overview/store_overview_bloc.h"
#include "quelva/analytics/analytics.h"
#include "quelva_ravureda/src/stores/analytics/analytics_query_bloc.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include <QPushButton>
#include "quelva/core/date_time.h"
#include "quelva/orders/order_status.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_distribution_map.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/animated_arrow_widget.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

namespace ravureda {
namespace {

// Radius of the hole before zoom. With a thickness of 40 the ring reaches 110 from the centre, and
// a touched section with 50 reaches 120, which still fits the half height of 125.
constexpr double kRingHole = 70;
// Left free at both ends of a section, so two wide neighbours stand 3 degrees apart.
constexpr double kRingGapDegrees = 1.5;

const Translations& chartTexts() { return LocaleSettings::instance().currentTranslations(); }

// The status's name in the interface language; a status the program does
// not know keeps its wire name.
QString summaryStatusDisplayName(const QString& wireName) {
  const std::optional<quelva::OrderStatus> status = quelva::enumFromText<quelva::OrderStatus>(wireName);
  return status ? orderStatusText(*status, chartTexts()) : wireName;
}

// The two looks take their status names from different translation groups, so the look has to be
// handed down to whatever prints a name.
QString summaryStatusName(const QString& wireName, SummaryLook look) {
  return look == SummaryLook::analytics ? analyticsStatusLabel(wireName) : summaryStatusDisplayName(wireName);
}

const auto& pieTexts() { return chartTexts().ordersDistributionMap().analytics().pie(); }

QString chartNumber(qint64 value) { return formatInteger(LocaleSettings::instance().currentLocale(), value); }

// The number is formatted for the locale first and the translation then adds the percent sign,
// since digits and sign placement differ between languages.
QString chartPercent(int percent) { return pieTexts().percent(chartNumber(percent)); }

// One status card: glyph and count, the name and the percent pill, the bar.
class SummaryStatusCard final : public QWidget {
 public:
  // The card paints all its text itself, so the accessible name is what gives a screen reader the
  // status, count and percentage. The percentage comes ready from the caller, because the card
  // does not know the total.
  SummaryStatusCard(SummaryStatus status, int percent, SummaryLook look, std::function<void()> onTap)
      : status_(std::move(status)), percent_(percent), look_(look), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("summaryCard_") + status_.name);
    setFixedSize(UiScale::instance().size(160, 80));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringList{summaryStatusName(status_.name, look_), chartNumber(status_.count), chartPercent(percent_)}
                          .join(u' '));
  }
  [[nodiscard]] int percent() const { return percent_; }
  [[nodiscard]] qint64 count() const { return status_.count; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Theme theme = currentTheme();
    const double z = UiScale::instance().zoom();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter does not mirror coordinates, so the horizontal positions below are chosen by
    // hand for right-to-left layouts.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF box = QRectF(rect()).adjusted(8 * z, 8 * z, -8 * z, -8 * z);
    painter.setPen(QPen(withOpacity(theme.roles.neutral, 20), 1));
    // The half pixel puts a line of width 1 on one pixel column; on a whole coordinate
    // antialiasing would smear it over two.
    const double end = rtl ? 0.5 : width() - 0.5;
    painter.drawLine(QPointF(end, 0), QPointF(end, height()));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));

    const double glyph = 28 * z;
    const QRectF glyphBox(rtl ? box.right() - glyph : box.left(), box.top(), glyph, glyph);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(status_.color, 10));
    painter.drawRoundedRect(glyphBox, 8 * z, 8 * z);
    paintLineIcon(painter, glyphBox.adjusted(4 * z, 4 * z, -4 * z, -4 * z), status_.glyph, status_.color);

    TextStyle countStyle = theme.textTheme.headlineMedium;
    countStyle.weight = 700;
    // Capped before the interface scale is applied, so a theme with a large headline cannot
    // outgrow the glyph's row while zooming still enlarges the count.
    countStyle.size = std::min(countStyle.size, 22.0);
    painter.setFont(UiScale::instance().font(countStyle));
    painter.setPen(theme.colorScheme.onSurface);
    // Takes what the glyph and a gap of 12 leave of the row, and is 4 taller at top and bottom
    // than the glyph so the larger digits have room.
    const QRectF countBox(rtl ? box.left() : glyphBox.right() + 12 * z, box.top() - 4 * z,
                          box.width() - glyph - 12 * z, glyph + 8 * z);
    painter.drawText(countBox, Qt::AlignVCenter | startSide(*this), chartNumber(status_.count));

    TextStyle small = theme.textTheme.bodySmall;
    small.size = 10;
    small.weight = 600;
    painter.setFont(UiScale::instance().font(small));
    const QString pill = chartPercent(percent_);
    // The pill is measured first, with its own font already set, because the name's box gets the
    // width that remains.
    const double pillWidth = painter.fontMetrics().horizontalAdvance(pill) + 12 * z;
    const QRectF pillBox(rtl ? box.left() : box.right() - pillWidth, glyphBox.bottom() + 6 * z, pillWidth, 16 * z);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(status_.color, 10));
    painter.drawRoundedRect(pillBox, 8 * z, 8 * z);
    painter.setPen(status_.color);
    painter.drawText(pillBox, Qt::AlignCenter, pill);
    small.weight = 500;
    painter.setFont(UiScale::instance().font(small));
    painter.setPen(withOpacity(theme.colorScheme.onSurface, 70));
    const QRectF nameBox(rtl ? pillBox.right() + 4 * z : box.left(), pillBox.top(), box.width() - pillWidth - 4 * z,
                         pillBox.height());
    // The name is the part that gives way: a long translation is cut with an ellipsis rather than
    // running under the pill.
    painter.drawText(nameBox, Qt::AlignVCenter | startSide(*this),
                     painter.fontMetrics().elidedText(summaryStatusName(status_.name, look_), Qt::ElideRight,
                                                      int(nameBox.width())));

    const QRectF bar(box.left(), pillBox.bottom() + 2 * z, box.width(), 4 * z);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(status_.color, 20));
    painter.drawRoundedRect(bar, 2 * z, 2 * z);
    // With a bar 144 wide, 25 percent fills 36. The fill is as exact as the whole percentage on
    // the pill, not as the count.
    const double filled = bar.width() * percent_ / 100.0;
    painter.setBrush(status_.color);
    // In a right-to-left layout the fill grows from the right in the overview look, while the
    // analytics look keeps filling from the left.
    const bool fromRight = rtl && look_ == SummaryLook::overview;
    painter.drawRoundedRect(QRectF(fromRight ? bar.right() - filled : bar.left(), bar.top(), filled, bar.height()), 2 * z,
                            2 * z);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acts on release and inside the card, so a press can be taken back by dragging off before
    // letting go.
    if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  SummaryStatus status_;
  int percent_;
  SummaryLook look_;
  std::function<void()> onTap_;
};

// Returned without a parent; the layout the caller adds it to takes it over. The equal stretches
// above and below keep icon and text in the middle.
QWidget* chartNoData(const QString& text) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("chartNoData"));
  auto* column = new QVBoxLayout(box);
  column->addStretch(1);
  column->addWidget(new LineIconWidget(LineIcon::errorOutline, currentTheme().roles.danger, 48), 0, Qt::AlignHCenter);
  QLabel* label = storesLabel(text, currentTheme().textTheme.bodyMedium);
  label->setObjectName(QStringLiteral("chartNoDataText"));
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);
  column->addStretch(1);
  return box;
}

}  // namespace

// The order here is the order of the cards and of the ring's sections, clockwise from the top. The
// names are also the keys looked up in a timeline's counts and passed to onStatus, so they must
// stay as they are on the wire. Without a summary the list is the same with default counts.
QList<SummaryStatus> summaryStatuses(const std::optional<quelva::StoreSummary>& summary) {
  const quelva::StoreOrdersSummary orders = summary ? summary->orders : quelva::StoreOrdersSummary{};
  return {{QStringLiteral("draft"), QColor(material::grey), orders.draft, LineIcon::edit},
          {QStringLiteral("pending"), QColor(material::orange), orders.pending, LineIcon::calendar},
          {QStringLiteral("review"), QColor(material::teal), orders.review, LineIcon::feedback},
          {QStringLiteral("accepted"), QColor(material::green), orders.accepted, LineIcon::check},
          {QStringLiteral("processing"), QColor(material::blue), orders.processing, LineIcon::systemUpdate},
          {QStringLiteral("completed"), QColor(material::green), orders.completed, LineIcon::checkCircleOutline},
          {QStringLiteral("cancelled"), QColor(material::red), orders.cancelled, LineIcon::close}};
}

// A status not listed here is shown under its wire name instead of vanishing.
QString analyticsStatusLabel(const QString& status) {
  const auto& texts = chartTexts().ordersDistributionMap().analytics().filters().status();
  if (status == u"draft") return texts.draft();
  if (status == u"pending") return texts.pending();
  if (status == u"review") return texts.review();
  if (status == u"accepted") return texts.accepted();
  if (status == u"processing") return texts.processing();
  if (status == u"completed") return texts.completed();
  if (status == u"cancelled") return texts.cancelled();
  return status;
}

// The share is cut, not rounded, to match the card's percentage: 2 of 3 reads 66 in both places.
QString summaryBadgeText(const SummaryStatus& status, qint64 total, SummaryLook look) {
  return pieTexts().badge(chartNumber(status.count),
                          chartPercent(static_cast<int>(std::trunc(summaryShare(status.count, total) * 100))),
                          summaryStatusName(status.name, look));
}

// A total of zero gives 0 instead of a division by zero. Both numbers become doubles first, as
// whole-number division would turn any part smaller than the total into 0.
double summaryShare(qint64 count, qint64 total) { return total == 0 ? 0.0 : double(count) / double(total); }

// Cutting the fraction means the cards need not add up to 100: three equal statuses show 33 each,
// 99 together. A total below 1 gives 0.
int summaryCardPercent(qint64 count, qint64 total) {
  if (total < 1) return 0;
  return static_cast<int>(std::trunc(double(count) / double(total) * 100));
}

SummaryRing::SummaryRing(QList<SummaryStatus> statuses, qint64 total, SummaryLook look, QWidget* parent)
    : QWidget(parent), statuses_(std::move(statuses)), total_(total), look_(look) {
  setObjectName(QStringLiteral("summaryRing"));
  // Without tracking, move events would arrive only while a button is held, and hovering would not
  // highlight a section.
  setMouseTracking(true);
  setFixedHeight(UiScale::instance().px(250));
}

// Returns the index of the section under the point, or -1. The band tested is 50 thick for all
// sections, the thickness of a touched one, so a section that has grown under the pointer does not
// lose it at its outer edge.
int SummaryRing::sectionAt(QPointF point) const {
  const double z = UiScale::instance().zoom();
  const QPointF centre = QRectF(rect()).center();
  const QPointF d = point - centre;
  const double distance = std::hypot(d.x(), d.y());
  if (distance < kRingHole * z || distance > (kRingHole + 50) * z) return -1;
  // Sections run clockwise from the top.
  double angle = std::atan2(d.x(), -d.y()) * 180 / std::numbers::pi;
  // The angle is 0 at the top and grows clockwise, so right is 90. The left half comes out
  // negative and is shifted: straight left is -90 and becomes 270.
  if (angle < 0) angle += 360;
  double start = 0;
  for (int index = 0; index < statuses_.size(); ++index) {
    // Counts of 3 and 1 out of 4 sweep 270 and 90 degrees, so an angle of 300 falls in the second
    // section.
    const double sweep = summaryShare(statuses_[index].count, total_) * 360;
    // The start belongs to the section and the end to the next one, so a border angle matches one
    // section. Statuses with no orders cover no angle and are passed over.
    if (sweep > 0 && angle >= start && angle < start + sweep) return index;
    start += sweep;
  }
  // Reached when the counts add up to less than the total and the point lies in the part no
  // section covers.
  return -1;
}

bool SummaryRing::hasBadge(int index) const {
  // The limit itself is excluded: 5 of 100 orders get no badge, 6 do. A smaller section shows its
  // badge while it is touched.
  return index == touched_ || summaryShare(statuses_[index].count, total_) > 0.05;
}

void SummaryRing::mouseMoveEvent(QMouseEvent* event) {
  touched_ = sectionAt(event->position());
  update();
}

// A press selects in the same way as a move, which serves touch input, where no hover comes first.
void SummaryRing::mousePressEvent(QMouseEvent* event) { mouseMoveEvent(event); }

// Paints in layers: the sections, then the centre circle with the total, then the badges. start
// must advance by the same sweeps as in sectionAt(), or the highlight would land on another
// section than the pointer.
void SummaryRing::paintEvent(QPaintEvent*) {
  const Theme theme = currentTheme();
  const double z = UiScale::instance().zoom();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  double start = 0;
  // Badges are collected while the sections are drawn and painted at the end, since a later
  // section would otherwise cover an earlier badge.
  struct Badge {
    QPointF at;
    QString text;
    QColor color;
  };
  QList<Badge> badges;
  for (int index = 0; index < statuses_.size(); ++index) {
    const SummaryStatus& status = statuses_[index];
    const double share = summaryShare(status.count, total_);
    const double sweep = share * 360;
    const double thickness = (index == touched_ ? 50 : 40) * z;
    if (sweep > 0) {
      const double outer = kRingHole * z + thickness;
      // Limited to a quarter of the sweep so that a narrow section keeps at least half of its
      // angle: a sweep of 4 has a gap of 1 at each end and 2 degrees left to fill.
      const double gap = std::min(kRingGapDegrees, sweep / 4);
      QPainterPath path;
      const QRectF outerBox(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
      const double inner = kRingHole * z;
      const QRectF innerBox(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner);
      // Qt's angles run counter-clockwise from three o'clock.
      const double qtStart = 90 - start - gap;
      // Negative because the ring runs clockwise. For a first section of 90 degrees with gaps of
      // 1.5, the arc starts at 88.5 and sweeps -87, ending at 1.5, just short of three o'clock.
      const double qtSweep = -(sweep - 2 * gap);
      path.arcMoveTo(outerBox, qtStart);
      path.arcTo(outerBox, qtStart, qtSweep);
      // Goes back along the inner edge in the opposite direction. arcTo joins the two arcs with a
      // straight line, and closing the path draws the other side.
      path.arcTo(innerBox, qtStart + qtSweep, -qtSweep);
      path.closeSubpath();
      painter.fillPath(path, status.color);
    }
    if (hasBadge(index)) {
      const double middle = (start + sweep / 2) * std::numbers::pi / 180;
      // Three quarters of the way out through the band: 100 from the centre for a resting section
      // and 107.5 for a touched one, before zoom.
      const double radius = kRingHole * z + thickness * 0.75;
      // Sine and negative cosine suit an angle counted clockwise from the top: a middle of 90
      // degrees lands directly to the right of the centre.
      badges.append({centre + QPointF(std::sin(middle) * radius, -std::cos(middle) * radius),
                     summaryBadgeText(status, total_, look_), status.color});
    }
    start += sweep;
  }
  // The total circle.
  const double circle = 134 * z;
  // A diameter of 134 gives a radius of 67, which leaves a rim of 3 inside the ring's hole of 70.
  const QRectF circleBox(centre.x() - circle / 2, centre.y() - circle / 2, circle, circle);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withOpacity(theme.colorScheme.primary, 30));
  // A soft shadow, 3 larger all round and 6 lower; it has to be painted before the circle that
  // covers most of it.
  painter.drawEllipse(circleBox.translated(0, 6 * z).adjusted(-3 * z, -3 * z, 3 * z, 3 * z));
  QLinearGradient fill(circleBox.topLeft(), circleBox.bottomRight());
  fill.setColorAt(0, theme.colorScheme.primary);
  fill.setColorAt(1, withOpacity(theme.colorScheme.primary, 80));
  painter.setBrush(fill);
  painter.drawEllipse(circleBox);
  TextStyle label = theme.textTheme.titleMedium;
  label.weight = 500;
  painter.setFont(UiScale::instance().font(label));
  painter.setPen(withOpacity(theme.roles.onAccent, 90));
  // The label is set against the bottom of the upper half, reaching 4 below the centre line, and
  // the total below starts at the centre line, so the two read as one block.
  painter.drawText(circleBox.adjusted(0, 0, 0, -circle / 2 + 4 * z), Qt::AlignHCenter | Qt::AlignBottom,
                   look_ == SummaryLook::analytics ? chartTexts().ordersDistributionMap().analytics().pie().all()
                                                   : chartTexts().app().general().all());
  TextStyle totalStyle = theme.textTheme.headlineLarge;
  totalStyle.weight = 700;
  painter.setFont(UiScale::instance().font(totalStyle));
  painter.setPen(Qt::white);
  painter.drawText(circleBox.adjusted(0, circle / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, chartNumber(total_));
  // Badges last, above the ring.
  TextStyle badgeStyle = theme.textTheme.labelSmall;
  painter.setFont(UiScale::instance().font(badgeStyle));
  // Neighbouring small sections put their badges on one another: a badge
  // that meets one already drawn moves outward, and none leaves the ring's
  // box.
  QList<QRectF> placed;
  // Two pixels inside the widget, so the rounded edges of a badge are not cut off.
  const QRectF bounds = QRectF(rect()).adjusted(2, 2, -2, -2);
  for (const Badge& badge : badges) {
    // As wide as its text plus 6 on either side. The height of 18 matches the corner radius of 9
    // used below, which makes the ends half circles.
    const QSizeF size(painter.fontMetrics().horizontalAdvance(badge.text) + 12 * z, 18 * z);
    QRectF box(badge.at - QPointF(size.width() / 2, size.height() / 2), size);
    const QPointF away = badge.at - centre;
    const double length = std::hypot(away.x(), away.y());
    // One search step, 3 long before zoom and pointing away from the centre. A badge exactly at
    // the centre has no such direction and gets straight down, which also avoids dividing by zero.
    const QPointF step = length > 0 ? away / length * (3 * z) : QPointF(0, 3 * z);
    // Moves the area back without resizing it. The right and bottom edges are checked last, so an
    // area too large for the bounds ends flush with those.
    const auto keepInside = [&bounds](QRectF area) {
      if (area.left() < bounds.left()) area.moveLeft(bounds.left());
      if (area.right() > bounds.right()) area.moveRight(bounds.right());
      if (area.top() < bounds.top()) area.moveTop(bounds.top());
      if (area.bottom() > bounds.bottom()) area.moveBottom(bounds.bottom());
      return area;
    };
    box = keepInside(box);
    // Badges that merely share an edge do not count as meeting.
    const auto meets = [&placed](const QRectF& area) {
      return std::any_of(placed.begin(), placed.end(), [&](const QRectF& other) { return other.intersects(area); });
    };
    // The nearest free place, outward first, then along the ring either way.
    const QPointF along(-step.y(), step.x());
    // Candidates are measured from this first place, not from the last one tried, so the search
    // widens evenly around where the badge belongs.
    const QRectF start = box;
    // Tries up to 40 distances of 3, so at most 120 away before zoom. The break below leaves the
    // inner loop, and the outer one then ends because box no longer meets another. When no place
    // is free, box keeps its first position and overlaps.
    for (int distance = 1; distance <= 40 && meets(box); ++distance) {
      for (const QPointF& way : {step, along, -along, -step}) {
        // The candidate is pulled inside before it is tested, because the pull itself may push it
        // onto another badge.
        const QRectF candidate = keepInside(start.translated(way * distance));
        if (!meets(candidate)) {
          box = candidate;
          break;
        }
      }
    }
    // Recorded even if it overlaps, so the badges after it still avoid it. Earlier sections
    // therefore keep the better places.
    placed.append(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badge.color);
    painter.drawRoundedRect(box, 9 * z, 9 * z);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, badge.text);
  }
}

// The overview's form. Without a summary it shows the animated logo and stops there; the widget
// does not fill itself in later, so the owner makes a new one when the summary arrives.
SummaryPie::SummaryPie(std::optional<quelva::StoreSummary> summary, std::function<void(const QString&)> onStatus,
                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("summaryPie"));
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (!summary) {
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("summaryWaiting"));
    // As tall as the ring and the "no data" box, which limits the jump when the figures replace
    // it.
    area->setFixedHeight(scale.px(250));
    auto* centre = new QVBoxLayout(area);
    auto* logo = new QuelvaAnimatedLogo;
    logo->setFixedSize(scale.size(60, 60));
    logo->setTrackColor(QColor::fromRgba(0x4A6D6D6D));
    centre->addWidget(new AnimatedArrowWidget(logo), 0, Qt::AlignCenter);
    column->addWidget(area);
    return;
  }
  build(summaryStatuses(summary), summary->orders.total, SummaryLook::overview, onStatus);
}

SummaryPie::SummaryPie(const QList<SummaryStatus>& statuses, qint64 total, SummaryLook look,
                       std::function<void(const QString&)> onStatus, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("summaryPie"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  build(statuses, total, look, onStatus);
}

// Both constructors must have set the column layout before this runs, since it is fetched back
// with an unchecked cast.
void SummaryPie::build(const QList<SummaryStatus>& statuses, qint64 total, SummaryLook look,
                       const std::function<void(const QString&)>& onStatus) {
  const UiScale& scale = UiScale::instance();
  auto* column = static_cast<QVBoxLayout*>(layout());
  auto* cards = new QWidget;
  auto* row = new QHBoxLayout(cards);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Each card's callback holds its own copies of onStatus and the name, because the references
  // passed in here end with the call while the card lives on. An empty onStatus makes a tap do
  // nothing.
  for (const SummaryStatus& status : statuses)
    row->addWidget(new SummaryStatusCard(status, summaryCardPercent(status.count, total), look, [onStatus, name = status.name] {
      if (onStatus) onStatus(name);
    }));
  // The cards the width cannot hold are reached with the arrows at the
  // strip's ends (a bare scroll bar under them read as a divider).
  auto* strip = new ScrollableArea(cards, Qt::Horizontal);
  strip->setObjectName(QStringLiteral("summaryStrip"));
  strip->setFixedHeight(scale.px(80));
  column->addWidget(strip);
  // With no orders the ring would have no section to draw, so a message of the same height takes
  // its place. The cards above stay and show zeros.
  if (total != 0) {
    column->addWidget(new SummaryRing(statuses, total, look));
  } else {
    QWidget* empty = chartNoData(look == SummaryLook::analytics
                                     ? chartTexts().ordersDistributionMap().analytics().pie().noData()
                                     : chartTexts().app().stores().dashboard().noData());
    empty->setFixedHeight(scale.px(250));
    column->addWidget(empty);
  }
}

// Starts from the list for an absent summary, which supplies names, colours, glyphs and order, and
// puts the timeline's counts in. A status the timeline does not mention gets 0, and one missing
// from the list is not shown.
QList<SummaryStatus> summaryStatuses(const quelva::OrdersTimelineData& timeline) {
  QList<SummaryStatus> statuses = summaryStatuses(std::optional<quelva::StoreSummary>());
  for (SummaryStatus& status : statuses) status.count = timeline.statusCounts.value(status.name, 0);
  return statuses;
}

// Turns the analytics page's address into the orders list filtered by one status:
// "/stores/7/analytics?x=1" with "pending" becomes "/stores/7/orders?status=pending". The old
// query is cut off first, so the new one is the whole query.
QString analyticsOrdersLocation(QString path, const QString& status) {
  const qsizetype query = path.indexOf(u'?');
  if (query >= 0) path.truncate(query);
  path.replace(QStringLiteral("/analytics"), QStringLiteral("/orders"));
  // Encoding keeps a character such as "&" or a space in the status from breaking the query; the
  // encoded text is plain ASCII, so the Latin-1 conversion loses nothing.
  return path + QStringLiteral("?status=") + QString::fromLatin1(QUrl::toPercentEncoding(status));
}

AnalyticsSummaryPie::AnalyticsSummaryPie(quelva::Analytics& analytics, QString storeId,
                                         std::function<void(const QString&)> onStatus, QWidget* parent)
    : QWidget(parent), onStatus_(std::move(onStatus)) {
  setObjectName(QStringLiteral("AnalyticsSummaryPie"));
  // The query captures analytics by reference, so that object has to outlive this widget. Nothing
  // is fetched here; the first request goes out with setFilter().
  timeline_ = new AnalyticsQueryBloc<quelva::OrdersTimelineData>(
      [&analytics](quelva::AnalyticsFilter filter, quelva::CancelToken token) {
        return analytics.getOrdersTimeline(std::move(filter), token);
      },
      std::move(storeId), std::chrono::seconds(2'592'000), this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* frame = storesOutlinedBox(QStringLiteral("analyticsPieFrame"));
  body_ = new QWidget;
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(UiScale::instance().margins(16));
  loading_ = new LoadingBox(body_, false);
  auto* frameColumn = new QVBoxLayout(frame);
  frameColumn->setContentsMargins(0, 0, 0, 0);
  frameColumn->addWidget(loading_);
  outer->addWidget(frame);
  // Connected after the widgets exist, because render() writes into loading_ and body_.
  connect(timeline_, &BlocBase::stateChanged, this, &AnalyticsSummaryPie::render);
  // Its titles, labels and figures are written when it renders.
  onLanguageChange(this, [this] { render(); });
  render();
}

AnalyticsSummaryPie::~AnalyticsSummaryPie() = default;

// Covers a query that is already busy while its state does not say loading yet.
bool AnalyticsSummaryPie::isLoading() const { return timeline_->state().loading || timeline_->isBusy(); }

void AnalyticsSummaryPie::setFilter(const OrderAnalyticsFilter& filter, quint64 fold) {
  // The fold alone decides whether the filter is new: a call with the fold already held is dropped
  // without comparing the filters, so repeated calls cost no request.
  if (fold_ == fold) return;
  filter_ = std::make_unique<OrderAnalyticsFilter>(filter);
  fold_ = fold;
  fetch();
}

// Serves both a new filter and the retry button, which therefore repeats the last filter. Before
// any setFilter() a default filter is sent.
void AnalyticsSummaryPie::fetch() { timeline_->add(AnalyticsQueryFetch{filter_ ? *filter_ : OrderAnalyticsFilter{}}); }

// Rebuilds the whole body from the query's state: the heading first, then an error with a retry
// button, nothing more, or the pie.
void AnalyticsSummaryPie::render() {
  const Theme theme = currentTheme();
  const auto& texts = LocaleSettings::instance().currentTranslations().ordersDistributionMap().analytics().pie();
  const auto& state = timeline_->state();
  loading_->setLoading(state.loading);
  // render() also runs for a language change and for other state changes, so the failure count is
  // compared with the one last reported. Each new failure thus raises a single snack bar.
  if (state.failures > shownFailures_) {
    shownFailures_ = state.failures;
    SnackbarContextX::showErrorSnackBar(this, texts.failed() +
        (state.error ? failureText(*state.error, LocaleSettings::instance().currentTranslations()) : QString()));
  }
  // Must come before anything is added, or the new content would be stacked under the old.
  clearStoresLayout(body_);
  auto* column = static_cast<QVBoxLayout*>(body_->layout());
  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel;
  icon->setPixmap(lineIcon(LineIcon::barChart, theme.colorScheme.primary, 20).pixmap(UiScale::instance().size(20, 20)));
  headRow->addWidget(icon);
  headRow->addWidget(storesLabel(texts.title(), theme.textTheme.titleMedium, 700), 1);
  column->addWidget(head);
  column->addSpacing(UiScale::instance().px(16));
  // An error takes precedence over data that may still be held from an earlier load.
  if (state.error) {
    auto* failed = new QLabel;
    failed->setPixmap(lineIcon(LineIcon::errorOutline, QColor::fromRgba(0xFFE57373), 48).pixmap(UiScale::instance().size(48, 48)));
    column->addWidget(failed, 0, Qt::AlignHCenter);
    QLabel* message = storesLabel(texts.error(), theme.textTheme.bodyMedium);
    message->setObjectName(QStringLiteral("analyticsPieError"));
    message->setStyleSheet(QStringLiteral("color:#D32F2F;"));
    column->addWidget(message, 0, Qt::AlignHCenter);
    QPushButton* retry = storesTextButton(texts.retry());
    retry->setObjectName(QStringLiteral("analyticsPieRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { fetch(); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return;
  }
  // Before the first result the heading stands alone; loading_ shows the wait.
  if (!state.data) return;
  column->addWidget(new SummaryPie(summaryStatuses(*state.data), state.data->totalOrders, SummaryLook::analytics, onStatus_));
}

// The points are joined in the order given, so they should come sorted by x, which is a time in
// milliseconds since the epoch. With fewer than two points the widget paints nothing and reacts to
// no pointer.
SimpleModelViewChartLine::SimpleModelViewChartLine(QList<QPointF> points, QWidget* parent)
    : QWidget(parent), points_(std::move(points)) {
  setObjectName(QStringLiteral("ordersLineChart"));
  // The bounds every point is placed by, read once: a store's whole history
  // is thousands of days.
  if (!points_.isEmpty()) {
    // The range starts from a real point rather than 0, which would stretch the axis back to 1970.
    minX_ = maxX_ = points_.front().x();
    double maxY = 0;
    for (const QPointF& point : points_) {
      minX_ = std::min(minX_, point.x());
      maxX_ = std::max(maxX_, point.x());
      maxY = std::max(maxY, point.y());
    }
    // Rounds the highest value up to a multiple of 5: 12 gives 15, and 10 stays 10. The minimum of
    // 5 keeps a chart of zeros from dividing by zero in place().
    top_ = std::max(5.0, std::ceil(maxY / 5) * 5);
  }
  setMinimumHeight(UiScale::instance().px(200));
  setMouseTracking(true);
  // The tooltip's relative day follows the language.
  onLanguageChange(this, [this] { update(); });
}

// Labels multiples of 5 and gives an empty text for the rest: 10 yields "10", 7 yields nothing.
QString SimpleModelViewChartLine::leftTitle(double value) {
  const auto whole = static_cast<qint64>(std::trunc(value));
  return whole % 5 == 0 ? QString::number(whole) : QString();
}

// Gives the day of the month in local time, or an empty text when it equals the day last given.
// The result therefore depends on the calls before it, and points should be asked from left to
// right.
QString SimpleModelViewChartLine::bottomTitle(double value) {
  const int day = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::trunc(value))).toLocalTime().date().day();
  if (day == lastDay_) return {};
  lastDay_ = day;
  return QString::number(day);
}

// The current time is passed in, which makes the text depend on the arguments and the language
// alone. Milliseconds are cut to whole seconds: a point 90,500 ms back counts as 90 seconds ago.
QString SimpleModelViewChartLine::tooltipText(QPointF point, qint64 nowMsecs) {
  const auto elapsed = std::chrono::seconds((nowMsecs - static_cast<qint64>(std::trunc(point.x()))) / 1000);
  // Read left to right in every language: the marks on both sides of the
  // phrase keep an Arabic phrase from carrying the separator and the count
  // into its own direction (the text engine does not honour the isolate
  // alone).
  const QString phrase = isolatedText(formatRelativeTime(LocaleSettings::instance().currentLocale(), elapsed));
  return QStringLiteral("\u200E") + phrase + QStringLiteral("\u200E : ") +
         QString::number(static_cast<qint64>(std::trunc(point.y())));
}

// The area for the line itself, leaving 30 at the left for the value labels and 22 below for the
// days. Painting and pointNear() both start from it.
QRectF SimpleModelViewChartLine::plot() const {
  const double z = UiScale::instance().zoom();
  return QRectF(rect()).adjusted(30 * z, 8 * z, -8 * z, -22 * z);
}

// Maps a point's time and count to widget coordinates. The y axis is turned round because widget
// coordinates grow downward: with a top of 10, a value of 5 sits halfway up. If all points share
// one x they go to the middle, which avoids dividing by zero.
QPointF SimpleModelViewChartLine::place(const QPointF& point, const QRectF& area) const {
  const double x = maxX_ > minX_ ? (point.x() - minX_) / (maxX_ - minX_) : 0.5;
  return QPointF(area.left() + x * area.width(), area.bottom() - point.y() / top_ * area.height());
}

// Returns the index of the point nearest in x, or -1 when none is within 10 before zoom. The
// height does not count, so pointing anywhere above or below a day finds it. Of two equally near
// points the later one wins.
int SimpleModelViewChartLine::pointNear(QPointF position) const {
  if (points_.size() < 2) return -1;
  const double reach = 10 * UiScale::instance().zoom();
  int nearest = -1;
  double best = reach;
  const QRectF area = plot();
  for (qsizetype index = 0; index < points_.size(); ++index) {
    const double distance = std::abs(place(points_[index], area).x() - position.x());
    if (distance <= best) {
      best = distance;
      nearest = static_cast<int>(index);
    }
  }
  return nearest;
}

void SimpleModelViewChartLine::mouseMoveEvent(QMouseEvent* event) {
  const int near = pointNear(event->position());
  // Most moves stay near the same point, and a repaint walks the whole history, so nothing is
  // redrawn until the point changes.
  if (near == touched_) return;
  touched_ = near;
  update();
}

void SimpleModelViewChartLine::mousePressEvent(QMouseEvent* event) { mouseMoveEvent(event); }

void SimpleModelViewChartLine::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (touched_ < 0) return;
  // Takes the tooltip away with the pointer; no further move event would come to do so.
  touched_ = -1;
  update();
}

void SimpleModelViewChartLine::paintEvent(QPaintEvent*) {
  if (points_.size() < 2) return;
  const Theme theme = currentTheme();
  const double z = UiScale::instance().zoom();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = plot();
  const double ceiling = top_;
  // Grid and labels.
  TextStyle left = theme.textTheme.bodySmall;
  left.weight = 700;
  // top_ is a multiple of 5, so the last line falls on the upper edge of the plot: a top of 15
  // gives lines at 0, 5, 10 and 15.
  for (double value = 0; value <= ceiling; value += 5) {
    const double y = area.bottom() - value / ceiling * area.height();
    painter.setPen(QPen(withOpacity(theme.colorScheme.outline, 20), 1));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setFont(UiScale::instance().font(left));
    painter.setPen(theme.colorScheme.onSurface);
    painter.drawText(QRectF(0, y - 8 * z, area.left() - 6 * z, 16 * z), Qt::AlignRight | Qt::AlignVCenter, leftTitle(value));
  }
  TextStyle bottom = theme.textTheme.bodySmall;
  painter.setFont(UiScale::instance().font(bottom));
  // Labels closer than this to the one before are left out, as an axis
  // with an automatic interval would.
  const double labelGap = 28 * z;
  // Far to the left of any position, so the first point always passes the distance test.
  double lastLabelX = -1e9;
  for (const QPointF& point : points_) {
    const QPointF at = place(point, area);
    // Skips the vertical line together with the label, which keeps a long history from filling the
    // plot with lines.
    if (std::abs(at.x() - lastLabelX) < labelGap) continue;
    const QString label = bottomTitle(point.x());
    // The distance runs from the last label really written. A point whose day repeats still gets
    // its line but does not push the next label away.
    if (!label.isEmpty()) lastLabelX = at.x();
    painter.setPen(QPen(withOpacity(theme.colorScheme.outline, 20), 1));
    painter.drawLine(QPointF(at.x(), area.top()), QPointF(at.x(), area.bottom()));
    if (label.isEmpty()) continue;
    painter.setPen(theme.colorScheme.onSurface);
    painter.drawText(QRectF(at.x() - 15 * z, area.bottom() + 8 * z, 30 * z, 14 * z), Qt::AlignCenter, label);
  }
  // The line and the area under it.
  QPainterPath line;
  line.moveTo(place(points_.front(), area));
  for (qsizetype index = 1; index < points_.size(); ++index) line.lineTo(place(points_[index], area));
  // Copies the line and runs it down to the axis and back to the start, giving a closed shape for
  // the gradient. The line itself is drawn later so that it lies on top of the fill.
  QPainterPath under = line;
  under.lineTo(place(points_.back(), area).x(), area.bottom());
  under.lineTo(place(points_.front(), area).x(), area.bottom());
  under.closeSubpath();
  QLinearGradient below(0, area.top(), 0, area.bottom());
  below.setColorAt(0, withOpacity(theme.colorScheme.primary, 80));
  below.setColorAt(1, withOpacity(theme.colorScheme.primary, 0));
  painter.fillPath(under, below);
  painter.setPen(QPen(theme.colorScheme.primary, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(line);
  // Drawn last so the line and grid do not cross the tooltip. paintTooltip() indexes points_ with
  // touched_ unchecked, so this test is its precondition.
  if (touched_ >= 0 && touched_ < points_.size()) paintTooltip(painter);
}

void SimpleModelViewChartLine::paintTooltip(QPainter& painter) const {
  const Theme theme = currentTheme();
  const double z = UiScale::instance().zoom();
  const QRectF area = plot();
  const QPointF at = place(points_[touched_], area);
  painter.setPen(QPen(theme.colorScheme.primary, 1));
  painter.drawLine(QPointF(at.x(), area.top()), QPointF(at.x(), area.bottom()));
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme.colorScheme.primary);
  painter.drawEllipse(at, 5 * z, 5 * z);

  painter.setFont(UiScale::instance().font(theme.textTheme.bodySmall));
  // The clock gives microseconds and the points are in milliseconds, hence the division.
  const QString text = tooltipText(points_[touched_], quelva::DateTime::now().microsecondsSinceEpoch() / 1000);
  const double padX = 16 * z, padY = 8 * z;
  // The box is at most 120 wide before zoom, which leaves 88 for text after the padding of 16 on
  // both sides; longer text is elided below.
  const double textWidth = std::min<double>(painter.fontMetrics().horizontalAdvance(text), 120 * z - 2 * padX);
  const QSizeF size(textWidth + 2 * padX, painter.fontMetrics().height() + 2 * padY);
  // Above the point, 16 away, kept inside the chart.
  QRectF box(QPointF(at.x() - size.width() / 2, at.y() - 16 * z - size.height()), size);
  // Goes below the point when there is no room above: a point at 30 with a box 30 high would start
  // at -16, so the box is moved to 46.
  if (box.top() < 0) box.moveTop(at.y() + 16 * z);
  // The inner maximum covers a box wider than the chart. The upper limit would then be negative,
  // and clamp requires it not to lie below the lower one.
  box.moveLeft(std::clamp(box.left(), 0.0, std::max(0.0, width() - box.width())));
  painter.setBrush(theme.colorScheme.primary);
  painter.drawRoundedRect(box, 4 * z, 4 * z);
  painter.setPen(theme.colorScheme.surface);
  // Keeps the phrase before the count in right-to-left languages too, together with the marks set
  // in tooltipText().
  painter.setLayoutDirection(Qt::LeftToRight);
  painter.drawText(box.adjusted(padX, padY, -padX, -padY), Qt::AlignCenter,
                   painter.fontMetrics().elidedText(text, Qt::ElideRight, int(textWidth)));
}

// Holds the bloc by reference and draws from its state, so the bloc should outlive the chart. The
// first render() shows whatever state is already there, since a signal comes only with the next
// change.
StoreOrdersCountLineChart::StoreOrdersCountLineChart(StoreOverviewBloc& overview, QWidget* parent)
    : QWidget(parent), overview_(overview) {
  setObjectName(QStringLiteral("ordersCountChart"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* card = new QuelvaCard(nullptr);
  card->setMaximumHeight(UiScale::instance().px(250));
  card->contentLayout()->setContentsMargins(UiScale::instance().margins(12));
  body_ = card;
  column->addWidget(card);
  render();
  // Keeps a copy of the state last compared. It sits behind a shared pointer because a lambda not
  // marked mutable could not assign to a copy captured by value.
  connect(&overview_, &BlocBase::stateChanged, this, [this, shown = std::make_shared<StoreOverviewState>(overview_.state())] {
    const StoreOverviewState& now = overview_.state();
    // The bloc also reports changes that do not concern the chart. Skipping those avoids
    // rebuilding it, which would drop the touched point and its tooltip.
    if (now.chartLoad == shown->chartLoad && now.chart == shown->chart && now.chartError == shown->chartError) return;
    *shown = now;
    render();
  });
}

const QMap<qint64, qint64>& StoreOrdersCountLineChart::data() const { return overview_.state().chart; }

void StoreOrdersCountLineChart::render() {
  auto* card = static_cast<QuelvaCard*>(body_);
  clearStoresLayout(card);
  const StoreOverviewState& state = overview_.state();
  // A failed load hides points that an earlier one may have left in the state, so old figures are
  // not taken for current ones.
  if (state.chartLoad == OverviewLoad::failed) {
    // The button's callback holds a guarded pointer, so a click after the bloc is gone does
    // nothing.
    QPointer<StoreOverviewBloc> holder(&overview_);
    card->contentLayout()->addWidget(storesFailureWithRetry(
        state.chartError ? failureText(*state.chartError, LocaleSettings::instance().currentTranslations()) : QString(),
        [holder] {
      if (holder) holder->retryChart();
    }));
    return;
  }
  const QMap<qint64, qint64>& data = state.chart;
  // A line needs two points. With fewer, a load still running shows the logo, and any other state
  // says there is not enough data.
  if (data.size() < 2) {
    if (state.chartLoad == OverviewLoad::loading) {
      auto* logo = new QuelvaAnimatedLogo;
      logo->setObjectName(QStringLiteral("chartWaiting"));
      logo->setFixedSize(UiScale::instance().size(40, 40));
      card->contentLayout()->addWidget(logo, 0, Qt::AlignCenter);
    } else {
      card->contentLayout()->addWidget(chartNoData(chartTexts().app().stores().dashboard().notEnoughData()));
    }
    return;
  }
  QList<QPointF> points;
  // QMap iterates by ascending key, so the points come out in time order as the line chart
  // expects. Millisecond times are far below 2^53 and therefore exact as doubles.
  for (auto it = data.cbegin(); it != data.cend(); ++it) points.append(QPointF(double(it.key()), double(it.value())));
  card->contentLayout()->addWidget(new SimpleModelViewChartLine(points));
}

}  // namespace ravureda

#include "moc_analytics_summary_pie.cpp"
