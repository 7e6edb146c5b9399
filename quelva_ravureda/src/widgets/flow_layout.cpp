/*
 * Places items in lines that wrap at the available width. Measuring and arranging share one
 * routine, place: heightForWidth runs it without applying, setGeometry runs it with applying, so
 * the height promised for a width matches the lines drawn at it. Empty items, such as hidden
 * widgets, take neither room nor spacing.
 */
#include "quelva_ravureda/src/widgets/flow_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ravureda {

FlowLayout::FlowLayout(int across, int down, QWidget* parent) : QLayout(parent), across_(across), down_(down) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items. Deleting one does not delete the widget it wraps, which belongs to
// its parent widget.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  invalidate();
  return item;
}

int FlowLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

QSize FlowLayout::sizeHint() const {
  // One line of everything; the height for a width comes from heightForWidth.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    if (width > 0) width += across_;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size.grownBy(m);
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  place(rect, true);
}

int FlowLayout::place(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
  int x = area.x();
  int y = area.y();
  int lineHeight = 0;
  bool any = false;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize size = item->sizeHint().boundedTo(QSize(std::max(area.width(), 1), QWIDGETSIZE_MAX));
    // QRect::right() is x + width - 1, so the 1 gives the true edge. In an area 100 wide with 8
    // across, items of 46 and 46 end at 54 + 46 = 100 and share a line; a second of 47 wraps. The
    // first item of a line never wraps, which avoids empty lines.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += lineHeight + down_;
      lineHeight = 0;
    }
    if (apply) item->setGeometry(QStyle::visualRect(direction, area, QRect(QPoint(x, y), size)));
    x += size.width() + across_;
    lineHeight = std::max(lineHeight, size.height());
    any = true;
  }
  const QMargins m = contentsMargins();
  return (any ? y + lineHeight - area.y() : 0) + m.top() + m.bottom();
}

}  // namespace ravureda
