/*
 * Paints list rows as rounded cards and sets up the views that show them. For a row, paint asks
 * rowMotion how far it is shifted, faded or resized, fills a RecordCardPaint with geometry and
 * state, draws the surface if paintsSurface agrees, and hands the content to paintRow. The drawing
 * helpers rely on the font and layout direction that paint has put on the painter. Row height
 * comes from the metrics and the scale alone.
 */
#include "quelva_ravureda/src/widgets/record_card_delegate.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QToolTip>

namespace ravureda {

// Mirrors a rectangle inside content for right-to-left text: with content 100 wide from x = 0, a
// box at x = 10 of width 20 lands at x = 70.
QRect RecordCardPaint::visual(const QRect& logical) const { return QStyle::visualRect(direction, content, logical); }

int RecordCardPaint::px(double logical) const { return scale->px(logical); }

RecordCardDelegateBase::RecordCardDelegateBase(Metrics metrics, QObject* parent)
    : RecordCardDelegateBase(metrics, UiScale::instance(), parent) {}

// The scale is held by reference and must outlive the delegate.
RecordCardDelegateBase::RecordCardDelegateBase(Metrics metrics, UiScale& scale, QObject* parent)
    : QAbstractItemDelegate(parent), metrics_(metrics), scale_(scale) {
  // Views lay their rows out again when a delegate's sizes change.
  connect(&scale_, &UiScale::zoomChanged, this, [this] { emit sizeHintChanged({}); });
}

void RecordCardDelegateBase::installOn(QListView* view) {
  view->setItemDelegate(this);
  // Holds because sizeHint ignores the index; rows of differing heights would break it.
  view->setUniformItemSizes(true);
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Tracking and the hover attribute let the view notice the pointer without a pressed button,
  // which paint needs for card.hovered.
  view->setMouseTracking(true);
  view->viewport()->setAttribute(Qt::WA_Hover);
  view->viewport()->setBackgroundRole(QPalette::Window);
}

// For a view inside a page that does the scrolling: no scroll bars, no frame, a fixed vertical
// policy. It runs installOn first and then turns the background filling off, so that the page
// shows between the cards.
void RecordCardDelegateBase::installInPage(QListView* view) {
  installOn(view);
  view->viewport()->setAutoFillBackground(false);
  view->setAutoFillBackground(false);
  view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setFrameShape(QFrame::NoFrame);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The gap belongs to the row, and paint takes it off the bottom again: card 72 and gap 8 make a
// row of 80 at scale 1.
QSize RecordCardDelegateBase::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // No width of its own: a list gives every row its full width.
  return {0, scale_.px(metrics_.cardHeight + metrics_.gap)};
}

void RecordCardDelegateBase::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  const RowMotion motion = rowMotion(index, option.rect);
  if (motion.opacity <= 0) return;
  QRect row = option.rect;
  // A row that is opening or closing keeps its full layout and is cut off by the clip below: with
  // 30 pixels of a full 80 in sight, the card is still laid out for 80.
  if (motion.fullHeight > 0) row.setHeight(motion.fullHeight);
  const bool moved = !motion.offset.isNull() || motion.opacity < 1 || row != option.rect;
  if (moved) {
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    // Comes before the opacity and the shift, so what lies behind is drawn in place and not faded
    // with the row.
    if (!motion.offset.isNull()) paintBehindRow(painter, option.rect, index, option);
    painter->setOpacity(painter->opacity() * motion.opacity);
    row.translate(motion.offset);
  }
  RecordCardPaint card;
  card.card = row.adjusted(0, 0, 0, -scale_.px(metrics_.gap));
  const int padding = scale_.px(metrics_.padding);
  card.content = card.card.adjusted(padding, padding, -padding, -padding);
  card.direction = option.direction;
  card.selected = option.state.testFlag(QStyle::State_Selected);
  card.hovered = option.state.testFlag(QStyle::State_MouseOver);
  card.palette = option.palette;
  card.font = option.font;
  card.scale = &scale_;

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::TextAntialiasing);
  // Alignment flags and the base direction of bidirectional text follow it.
  painter->setLayoutDirection(card.direction);
  painter->setFont(card.font);
  if (paintsSurface(index)) paintSurface(painter, card);
  // Keeps paintRow inside the card; intersecting preserves the clip of a moving row.
  painter->setClipRect(card.card, Qt::IntersectClip);
  painter->setPen(card.palette.color(QPalette::Text));
  paintRow(painter, card, index);
  painter->restore();
  if (moved) painter->restore();
}

void RecordCardDelegateBase::paintSurface(QPainter* painter, const RecordCardPaint& card) const {
  // The path moves in by half of this, so the thicker outline of a selected card grows inwards and
  // is not cut at the card's edge.
  const double outline = card.selected ? scale_.scaled(2) : 1.0;
  const QRectF rect = QRectF(card.card).adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
  const QPainterPath path = superellipseShape(scale_.scaled(kCardBorderRadius)).path(rect);
  painter->fillPath(path, card.palette.color(card.hovered ? QPalette::AlternateBase : QPalette::Base));
  painter->setPen(QPen(card.palette.color(card.selected ? QPalette::Highlight : QPalette::Midlight), outline));
  painter->setBrush(Qt::NoBrush);
  painter->drawPath(path);
}

void RecordCardDelegateBase::drawLine(QPainter* painter, const RecordCardPaint& card, const QRect& logical,
                                      const QString& text, Qt::Alignment alignment) {
  drawDataText(*painter, card.visual(logical), static_cast<int>(alignment), text);
}

// Returns the number of lines drawn, 0 for blank text. The layout serves just to find the first
// break; all that follows goes on the second line. Unlike drawLine it does not mirror, so box must
// already be in visual coordinates.
int RecordCardDelegateBase::drawTwoLines(QPainter* painter, const QRect& box, const QString& text, bool bottomWhenOneLine) {
  const QString flat = text.simplified();
  if (flat.isEmpty()) return 0;
  QTextLayout layout(flat, painter->font());
  QTextOption option;
  option.setTextDirection(painter->layoutDirection());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine first = layout.createLine();
  QString firstText = flat;
  QString rest;
  if (first.isValid()) {
    // The line has no text range until it is given a width, so this must come before textLength.
    first.setLineWidth(box.width());
    firstText = flat.mid(first.textStart(), first.textLength()).trimmed();
    rest = flat.mid(first.textStart() + first.textLength()).trimmed();
  }
  layout.endLayout();
  const int line = QFontMetrics(painter->font()).height();
  const int flags = Qt::AlignLeading | Qt::AlignVCenter;
  if (rest.isEmpty()) {
    // QRect::bottom() is the last row inside the box, hence the + 1: a box of height 40 at 0 with
    // a line of 18 starts it at 22 and ends it at 39.
    const int top = bottomWhenOneLine ? box.bottom() - line + 1 : box.top();
    drawDataText(*painter, QRect(box.left(), top, box.width(), line), flags, firstText);
    return 1;
  }
  drawDataText(*painter, QRect(box.left(), box.top(), box.width(), line), flags, firstText);
  drawDataText(*painter, QRect(box.left(), box.top() + line, box.width(), line), flags, rest);
  return 2;
}

// An empty tip also hides one still showing from another part of the row. The result tells the
// caller whether a tip was shown.
bool RecordCardDelegateBase::showPartToolTip(QHelpEvent* event, QAbstractItemView* view, const QString& tip) {
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
    return false;
  }
  QToolTip::showText(event->globalPos(), tip, view);
  return true;
}

}  // namespace ravureda
