#include "quelva_ravureda/src/widgets/tab_chip.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QSet>
#include <QHelpEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QToolTip>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace ravureda {

namespace {

constexpr double kTabRadius = 14;
constexpr double kTabIcon = 18;
constexpr double kTabGap = 6;
constexpr double kTabPadding = 12;
constexpr double kTabBoxHeight = 36;
constexpr double kIndicatorHeight = 3;
constexpr double kIndicatorWidth = 50;
constexpr double kBadgeMin = 20;
constexpr double kTabMenuMark = 24;
constexpr double kTabMenuGlyph = 15;
constexpr auto kTabMotion = std::chrono::milliseconds(300);

QFont statusTabFont() { return UiScale::instance().font(currentTheme().textTheme.titleSmall); }

QFont statusBadgeFont() {
  TextStyle style = currentTheme().textTheme.labelSmall;
  style.size = 10;
  style.weight = 700;
  return UiScale::instance().font(style);
}

}  // namespace

TabChip::TabChip(QString name, std::optional<QColor> color, QIcon icon, bool selected, std::optional<qint64> count,
                 std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      name_(std::move(name)),
      color_(color.value_or(currentTheme().colorScheme.primary)),
      icon_(std::move(icon)),
      selected_(selected),
      count_(count),
      onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("tabChip"));
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(name_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TabChip::setBadgeColor(QColor color) {
  badgeColor_ = std::move(color);
  update();
}

void TabChip::setGlyph(LineIcon glyph) {
  glyph_ = glyph;
  updateGeometry();
  update();
}

void TabChip::setMenuMark(QString toolTip, std::function<void(QPoint)> onMenu) {
  menuToolTip_ = std::move(toolTip);
  onMenu_ = std::move(onMenu);
  updateGeometry();
  update();
}

QRect TabChip::menuMarkRect() const {
  if (!onMenu_) return {};
  const int w = UiScale::instance().px(kTabMenuMark);
  const QRect box = boxRect();
  return QRect(layoutDirection() == Qt::RightToLeft ? 0 : box.width() - w, 0, w, box.height());
}

void TabChip::openMenu() {
  if (!onMenu_) return;
  const QRect mark = menuMarkRect();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  onMenu_(mapToGlobal(rtl ? mark.bottomRight() : mark.bottomLeft()));
}

bool TabChip::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (menuMarkRect().contains(help->pos()) && !menuToolTip_.isEmpty())
      QToolTip::showText(help->globalPos(), menuToolTip_, this, menuMarkRect());
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void TabChip::tap() {
  if (onTap_) onTap_();
}

QSize TabChip::sizeHint() const {
  const UiScale& scale = UiScale::instance();
  // A chip without an icon keeps no room for one.
  const bool hasIcon = glyph_ || !icon_.isNull();
  int width = scale.px(kTabPadding * 2 + (hasIcon ? kTabIcon + kTabGap : 0)) +
              QFontMetrics(statusTabFont()).horizontalAdvance(name_);
  if (count_)
    width += scale.px(kTabGap) +
             std::max(scale.px(kBadgeMin), QFontMetrics(statusBadgeFont()).horizontalAdvance(QString::number(*count_)) +
                                               scale.px(10));
  if (onMenu_) width += scale.px(kTabMenuMark);
  return {width, scale.px(kTabBoxHeight + kIndicatorHeight + 2)};
}

double TabChip::targetIndicatorWidth() const {
  return selected_ ? UiScale::instance().px(kIndicatorWidth) : 0;
}

double TabChip::targetBadgeWidth() const {
  if (!count_) return 0;
  const UiScale& scale = UiScale::instance();
  return std::max(scale.px(kBadgeMin),
                  QFontMetrics(statusBadgeFont()).horizontalAdvance(QString::number(*count_)) + scale.px(10));
}

double TabChip::progress() const {
  if (progress_ >= 1) return 1;
  // Read from the clock, not from the last frame: what is shown is where
  // the move stands now.
  const auto passed = std::chrono::duration<double>(timing::clock().steadyNow() - movedFrom_);
  return std::clamp(passed / std::chrono::duration<double>(kTabMotion), 0.0, 1.0);
}

double TabChip::indicatorWidth() const {
  return indicatorFrom_ + (targetIndicatorWidth() - indicatorFrom_) * progress();
}

double TabChip::badgeWidth() const {
  return badgeFrom_ + (targetBadgeWidth() - badgeFrom_) * progress();
}

void TabChip::continueFrom(const TabChip& earlier, timing::SteadyTime now) {
  const auto same = [](double a, double b) { return std::abs(a - b) < 0.5; };
  if (same(earlier.targetIndicatorWidth(), targetIndicatorWidth()) && same(earlier.targetBadgeWidth(), targetBadgeWidth())) {
    indicatorFrom_ = earlier.indicatorFrom_;
    badgeFrom_ = earlier.badgeFrom_;
    movedFrom_ = earlier.movedFrom_;
    progress_ = earlier.progress_;
  } else {
    indicatorFrom_ = earlier.indicatorWidth();
    badgeFrom_ = earlier.badgeWidth();
    movedFrom_ = now;
    progress_ = 0;
  }
  advance(now);
}

void TabChip::setSelected(bool selected, timing::SteadyTime now) {
  if (selected == selected_) return;
  indicatorFrom_ = indicatorWidth();
  badgeFrom_ = badgeWidth();
  selected_ = selected;
  movedFrom_ = now;
  progress_ = 0;
  advance(now);
}

void TabChip::setCount(std::optional<qint64> count, timing::SteadyTime now) {
  if (count == count_) return;
  const double wasTarget = targetBadgeWidth();
  const double shownIndicator = indicatorWidth();
  const double shownBadge = badgeWidth();
  count_ = count;
  // A badge of the same width only reads another number; any move under
  // way goes on.
  if (std::abs(targetBadgeWidth() - wasTarget) < 0.5) {
    update();
    return;
  }
  indicatorFrom_ = shownIndicator;
  badgeFrom_ = shownBadge;
  movedFrom_ = now;
  progress_ = 0;
  updateGeometry();
  advance(now);
}

bool TabChip::advance(timing::SteadyTime now) {
  if (progress_ >= 1) return false;
  const auto passed = std::chrono::duration<double>(now - movedFrom_);
  progress_ = std::clamp(passed / std::chrono::duration<double>(kTabMotion), 0.0, 1.0);
  update();
  return progress_ < 1;
}

QRect TabChip::boxRect() const {
  return QRect(0, 0, width(), UiScale::instance().px(kTabBoxHeight));
}

void TabChip::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect box = boxRect();
  QColor background = Qt::transparent;
  if (selected_)
    background = color_;
  else if (hovered_)
    background = withOpacity(color_, 8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(background);
  painter.drawRoundedRect(box, scale.px(kTabRadius), scale.px(kTabRadius));

  // A tab's own colour (often the store's data) as its label, as dark or
  // light as the ground needs to read it.
  const QColor ink = selected_ ? contrastForeground(color_) : currentTheme().readable(color_, background);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int iconSize = scale.px(kTabIcon);
  const int gap = scale.px(kTabGap);
  const QFontMetrics metrics(statusTabFont());
  const int labelWidth = metrics.horizontalAdvance(name_);
  // Laid out from the start edge; mirrored in right-to-left text.
  int x = scale.px(kTabPadding);
  const auto place = [&](int w) {
    const QRect r(rtl ? box.width() - x - w : x, 0, w, box.height());
    x += w;
    return r;
  };
  if (glyph_ || !icon_.isNull()) {
    const QRect iconSlot = place(iconSize);
    const QRect iconBox(iconSlot.x(), (box.height() - iconSize) / 2, iconSize, iconSize);
    if (glyph_)
      paintLineIcon(painter, iconBox, *glyph_, ink);
    else
      painter.drawPixmap(iconBox, icon_.pixmap(iconSize, iconSize));
    x += gap;
  }
  painter.setFont(statusTabFont());
  painter.setPen(ink);
  painter.drawText(place(labelWidth), Qt::AlignVCenter | Qt::AlignHCenter, name_);
  if (count_) {
    x += gap;
    const QString text = QString::number(*count_);
    // The slot has the badge's final width; while it grows or shrinks the
    // badge keeps to the slot's start.
    const QRect slot = place(static_cast<int>(targetBadgeWidth()));
    const int shownWidth = static_cast<int>(std::lround(badgeWidth()));
    const QRect badge(rtl ? slot.right() + 1 - shownWidth : slot.x(), (box.height() - scale.px(kBadgeMin)) / 2,
                      shownWidth, scale.px(kBadgeMin));
    painter.setPen(Qt::NoPen);
    painter.setBrush(badgeColor_.value_or(withOpacity(color_, 20)));
    painter.drawRoundedRect(badge, scale.px(10), scale.px(10));
    painter.setPen(ink);
    painter.setFont(statusBadgeFont());
    painter.drawText(badge, Qt::AlignCenter, text);
  }
  if (onMenu_) {
    const QRect mark = menuMarkRect();
    const double glyph = scale.px(kTabMenuGlyph);
    paintLineIcon(painter,
                  QRectF(mark.center().x() + 0.5 - glyph / 2, mark.center().y() + 0.5 - glyph / 2, glyph, glyph),
                  LineIcon::moreVertical, ink);
  }
  if (const double w = indicatorWidth(); w > 0.5) {
    const int h = scale.px(kIndicatorHeight);
    const QRectF bar((width() - w) / 2.0, box.bottom() + 1, w, h);
    QPainterPath path;
    const double r = scale.px(4);
    path.moveTo(bar.bottomLeft());
    path.lineTo(bar.left(), bar.top() + r);
    path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
    path.lineTo(bar.right() - r, bar.top());
    path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
    path.lineTo(bar.bottomRight());
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawPath(path);
  }
}

void TabChip::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void TabChip::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QWidget::leaveEvent(event);
}

void TabChip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && boxRect().contains(event->position().toPoint())) {
    if (menuMarkRect().contains(event->position().toPoint()))
      openMenu();
    else
      tap();
  }
  QWidget::mouseReleaseEvent(event);
}

// A notch of the wheel moves the chips by a chip's height or so, as a list
// scrolls by its lines.
TabChipRow::TabChipRow(QWidget* parent) : SidewaysScrollArea(kTabBoxHeight, parent) {
  const UiScale& scale = UiScale::instance();
  setFixedHeight(scale.px(kTabBoxHeight + kIndicatorHeight + 2));
  setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
  row_ = new QWidget;
  auto* tabs = new QHBoxLayout(row_);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(scale.px(4));
  tabs->setAlignment(Qt::AlignTop | Qt::AlignLeading);
  tabs->addStretch(1);
  setWidget(row_);
}

void TabChipRow::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  // Chips placed while the row's page was hidden (its strip built again for
  // a change of language under another page) asked for no room then: the
  // content kept the width of the chips before and squeezed the new ones
  // below their text.
  row_->layout()->invalidate();
  refit();
}

void TabChipRow::refit() {
  // The area fits its content to the content's least size on a layout request.
  QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

QList<TabChip*> TabChipRow::chips() const {
  QList<TabChip*> out;
  auto* layout = row_->layout();
  for (int i = 0; i < layout->count(); ++i)
    if (auto* tab = qobject_cast<TabChip*>(layout->itemAt(i)->widget())) out.append(tab);
  return out;
}

namespace {

// Widgets deleted when this is.
class TabChipsLeaving final : public QObject {
 public:
  using QObject::QObject;
  ~TabChipsLeaving() override {
    for (const QPointer<QWidget>& widget : std::as_const(widgets)) delete widget.data();
  }
  QList<QPointer<QWidget>> widgets;
};

bool tabChipMoving(const TabChip* tab) {
  return tab->indicatorWidth() != tab->targetIndicatorWidth() || tab->badgeWidth() != tab->targetBadgeWidth();
}

}  // namespace

void TabChipRow::setChips(const QList<TabChip*>& next) {
  auto* layout = static_cast<QHBoxLayout*>(row_->layout());
  const QList<TabChip*> current = chips();
  if (current == next) {
    // Nothing placed or removed: only the kept chips' own moves to follow,
    // and a width a count changed in place.
    refit();
    followMotion(std::any_of(next.cbegin(), next.cend(), tabChipMoving));
    return;
  }
  const QSet<const TabChip*> staying(next.cbegin(), next.cend());
  QHash<QString, const TabChip*> earlier;
  // The chips left out go together in one deferred deletion: each
  // deleteLater() posts an event, and deleting an object that has one
  // searches the whole event queue, so hundreds deleted one by one cost
  // their square.
  auto* leaving = new TabChipsLeaving(this);
  for (TabChip* tab : current) {
    if (staying.contains(tab)) continue;
    earlier.insert(tab->name(), tab);
    delete layout->takeAt(layout->indexOf(tab));
    tab->hide();
    // Found by name no more: its successor may carry the same one.
    tab->setObjectName(QString());
    leaving->widgets.append(tab);
  }
  leaving->deleteLater();
  // The kept chips are in their old order: each place is filled by moving
  // or inserting only the chip that belongs there. The stretch stays last.
  // New chips are shown here with the layout off, then the row is laid out
  // once: left to the loop, each one's show would lay the whole row out
  // again, the square of hundreds.
  layout->setEnabled(false);
  for (qsizetype i = 0; i < next.size(); ++i) {
    TabChip* tab = next[i];
    const int at = static_cast<int>(i);
    QLayoutItem* item = layout->itemAt(at);
    if (item && item->widget() == tab) continue;
    if (const int was = layout->indexOf(tab); was >= 0) delete layout->takeAt(was);
    layout->insertWidget(at, tab, 0, Qt::AlignTop);
    if (row_->isVisible() && !tab->testAttribute(Qt::WA_WState_ExplicitShowHide)) tab->show();
  }
  layout->setEnabled(true);
  layout->activate();
  refit();

  // A new chip whose name was in the last build moves on from its look
  // there, a kept one goes on with its own move, any other shows its look
  // at once.
  const timing::SteadyTime now = timing::clock().steadyNow();
  bool moving = false;
  const QSet<const TabChip*> shown(current.cbegin(), current.cend());
  for (TabChip* tab : next) {
    if (!shown.contains(tab))
      if (const TabChip* before = earlier.value(tab->name())) tab->continueFrom(*before, now);
    moving = moving || tabChipMoving(tab);
  }
  followMotion(moving);
}

void TabChipRow::followMotion(bool moving) {
  if (!moving) {
    motionTicker_.reset();
  } else if (!motionTicker_.isActive()) {
    motionTicker_ = FrameClock::instance().subscribe(nullptr, [this] {
      const timing::SteadyTime at = timing::clock().steadyNow();
      bool still = false;
      for (TabChip* tab : chips()) still = tab->advance(at) || still;
      if (!still) motionTicker_.reset();
    });
  }
}

}  // namespace ravureda

#include "moc_tab_chip.cpp"
