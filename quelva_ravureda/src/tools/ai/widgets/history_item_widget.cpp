/*
 * Lays out and paints one row by hand, with no Qt layout. The constructor takes over the two
 * optional child widgets, fixes the height and calls place(), which runs again on every resize;
 * the title, the selection fill, the plus and the dot are drawn in paintEvent(). place(),
 * titleRect() and paintEvent() each compute left-to-right rectangles from the same four constants
 * and mirror them with QStyle::visualRect for right-to-left layouts, so a change of geometry has
 * to be made in all three.
 */
#include "quelva_ravureda/src/tools/ai/widgets/history_item_widget.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace ravureda {

namespace {
constexpr int kHistoryLeadSide = 38;
constexpr int kHistoryPadding = 8;
constexpr int kHistoryGap = 10;
constexpr int kHistoryDot = 8;
}  // namespace

HistoryItemWidget::HistoryItemWidget(QWidget* leading, const QString& title, bool isSelected,
                                     std::function<void()> onTap, QWidget* trailing, QWidget* parent)
    : QWidget(parent), title_(title), selected_(isSelected), onTap_(std::move(onTap)), leading_(leading),
      trailing_(trailing) {
  setObjectName(QStringLiteral("historyItem"));
  setCursor(Qt::PointingHandCursor);
  // The title is painted, not held by a label, so a screen reader learns it only from here.
  setAccessibleName(title);
  if (leading_) leading_->setParent(this);
  if (trailing_) trailing_->setParent(this);
  const UiScale& scale = UiScale::instance();
  TextStyle style = currentTheme().textTheme.bodyMedium;
  style.weight = isSelected ? 600 : 500;
  setFont(scale.font(style));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(scale.px(kHistoryLeadSide + 2 * kHistoryPadding));
  place();
}

QSize HistoryItemWidget::sizeHint() const {
  const UiScale& scale = UiScale::instance();
  return {scale.px(240), scale.px(kHistoryLeadSide + 2 * kHistoryPadding)};
}

// The title starts at 8 + 38 + 10 = 56 even without a leading element, because the plus fills that
// place. At a scale of 1, a selected row 240 wide without a trailing element ends its title at 240
// - 8 - 18 = 214, leaving 158. A trailing element takes precedence over the dot, as in showsDot().
// The width stops at 0 when the row is too narrow.
QRect HistoryItemWidget::titleRect() const {
  const UiScale& scale = UiScale::instance();
  const int start = scale.px(kHistoryPadding + kHistoryLeadSide + kHistoryGap);
  int end = width() - scale.px(kHistoryPadding);
  if (trailing_) {
    end -= trailing_->sizeHint().width() + scale.px(kHistoryGap);
  } else if (selected_) {
    end -= scale.px(kHistoryDot + kHistoryGap);
  }
  return QStyle::visualRect(layoutDirection(), rect(), QRect(start, 0, std::max(0, end - start), height()));
}

void HistoryItemWidget::place() {
  const UiScale& scale = UiScale::instance();
  const int side = scale.px(kHistoryLeadSide);
  const int pad = scale.px(kHistoryPadding);
  if (leading_)
    leading_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), QRect(pad, (height() - side) / 2, side, side)));
  if (trailing_) {
    const QSize hint = trailing_->sizeHint();
    trailing_->setGeometry(QStyle::visualRect(
        layoutDirection(), rect(),
        QRect(width() - pad - hint.width(), (height() - hint.height()) / 2, hint.width(), hint.height())));
  }
}

void HistoryItemWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void HistoryItemWidget::paintEvent(QPaintEvent*) {
  const ColorScheme& s = currentTheme().colorScheme;
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (selected_) {
    // A scheme may leave the container colour unset; the fallback here pairs with the one for the
    // title colour below, so text and fill come from the same colour family.
    QColor fill = s.primaryContainer.isValid() ? s.primaryContainer : s.primary;
    fill.setAlphaF(0.7);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), scale.px(10), scale.px(10));
    painter.fillPath(shape, fill);
  }
  // The plus is centred in the box that place() would give a leading element.
  if (!leading_) {
    const int side = scale.px(kHistoryLeadSide);
    const int pad = scale.px(kHistoryPadding);
    const QRect box = QStyle::visualRect(layoutDirection(), rect(), QRect(pad, (height() - side) / 2, side, side));
    const int icon = scale.px(22);
    paintLineIcon(painter, QRectF(box.center().x() - icon / 2.0, box.center().y() - icon / 2.0, icon, icon),
                  LineIcon::plus, s.onSurfaceVariant, 1.5);
  }
  const QColor titleColor =
      selected_ ? (s.onPrimaryContainer.isValid() ? s.onPrimaryContainer : s.onPrimary) : s.onSurface;
  painter.setPen(titleColor);
  painter.setFont(font());
  drawDataText(painter, titleRect(), int(Qt::AlignVCenter | startSide(*this)), title_);
  // In the 240 wide row the dot covers 224 to 232, which keeps the gap of 10 after the title's end
  // at 214.
  if (showsDot()) {
    const int dot = scale.px(kHistoryDot);
    const int pad = scale.px(kHistoryPadding);
    const QRect box = QStyle::visualRect(layoutDirection(), rect(),
                                         QRect(width() - pad - dot, (height() - dot) / 2, dot, dot));
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.primary);
    painter.drawEllipse(box);
  }
}

// The release must still be inside the row, so dragging off it before letting go cancels the tap.
void HistoryItemWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

}  // namespace ravureda

#include "moc_history_item_widget.cpp"
