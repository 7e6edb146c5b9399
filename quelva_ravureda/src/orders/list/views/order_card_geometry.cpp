/*
 * Works out the rectangles of one order card in two passes. The cell row comes first, its height
 * and its column widths taken from what the row menu leaves. The control line then starts under
 * that row: the chips at its end are placed from the right and shrink the limit that the other
 * items wrap against. The total height is known only after the last item is placed.
 */
#include "quelva_ravureda/src/orders/list/views/order_card_geometry.h"

#include "quelva_ravureda/src/core/ui_scale.h"

#include <algorithm>

namespace ravureda {

namespace {

// Logical pixels.
constexpr double kCardNoteLine = 14;
constexpr double kCardNameLine = 22;
constexpr double kCardSubtitleLine = 18;
constexpr double kCardSummaryRow = 30;
constexpr double kCardRowMenu = 40;
constexpr double kCardControlGap = 4;
constexpr double kCardControlHeight = 30;
constexpr double kCardItemGap = 3;
constexpr double kCardStatusMaxWidth = 140;
constexpr double kCardMarkSide = 16;

// Without a note the two text lines make 22 + 18 = 40, the same as the row menu; a note makes 54,
// and a narrow summary adds 4 + 30.
double orderCellsHeight(bool hasNote, bool narrowSummary) {
  const double tile = std::max(kCardRowMenu, (hasNote ? kCardNoteLine : 0) + kCardNameLine + kCardSubtitleLine);
  return tile + (narrowSummary ? kCardControlGap + kCardSummaryRow : 0);
}

}  // namespace

// Holds for a single control line: a wide card without a note gives 40 + 4 + 30 = 74. A card whose
// items wrap is higher, which only layoutOrderCard() can tell.
double orderCardContentHeight(bool hasNote, bool narrowSummary) {
  return orderCellsHeight(hasNote, narrowSummary) + kCardControlGap + kCardControlHeight;
}

OrderCardGeometry layoutOrderCard(const OrderCardShape& shape, int contentWidth, const OrderCardAdvance& advance,
                                  const UiScale& scale) {
  OrderCardGeometry g;
  g.cellsHeight = scale.px(orderCellsHeight(shape.hasNote, shape.narrowSummary));
  const int menu = scale.px(kCardRowMenu);
  g.rowMenu = QRect(contentWidth - menu, 0, menu, menu);

  // The data columns share what the row menu leaves: fixed widths first,
  // the rest by flex factor.
  const int dataWidth = std::max(0, contentWidth - menu);
  int fixed = 0;
  int flexSum = 0;
  for (const OrderColumnSlot& column : shape.columns) {
    if (column.layout.width) fixed += scale.px(*column.layout.width);
    else flexSum += column.layout.flex.value_or(1);
  }
  const int flexible = std::max(0, dataWidth - fixed);
  int x = 0;
  for (const OrderColumnSlot& column : shape.columns) {
    // Integer division rounds down: three columns of flex 1 sharing 100 pixels get 33 each and one
    // pixel stays empty. The flexSum test avoids dividing by zero.
    const int width = column.layout.width ? scale.px(*column.layout.width)
                                          : (flexSum ? flexible * column.layout.flex.value_or(1) / flexSum : 0);
    g.cells.append({column.key, QRect(x, 0, width, g.cellsHeight)});
    x += width;
  }

  const int top = g.cellsHeight + scale.px(kCardControlGap);
  const int height = scale.px(kCardControlHeight);
  const int gap = scale.px(kCardItemGap);
  const int markWidth = (int(shape.carrierMark) + int(shape.dispatchMark)) * scale.px(kCardMarkSide + 4);
  // The marks widen the upper bound too, so they take no room from the label.
  const int statusWidth = std::clamp(advance(shape.statusLabel) + scale.px(20) + markWidth, height,
                                     scale.px(kCardStatusMaxWidth) + markWidth);

  const int addTagWidth = shape.addTagText.isEmpty()
                              ? height
                              : scale.px(5 + 18 + 4 + 10) + advance(shape.addTagText);
  int end = contentWidth;
  if (!shape.stateChip.isEmpty()) {
    const int chipWidth = advance(shape.stateChip) + scale.px(16);
    g.stateChip = QRect(contentWidth - chipWidth, top, chipWidth, height);
    end = g.stateChip.left() - gap;
  }
  if (!shape.riskBadge.isEmpty()) {
    const int badgeWidth = advance(shape.riskBadge) + scale.px(16);
    g.riskBadge = QRect(end - badgeWidth, top, badgeWidth, height);
    end = g.riskBadge.left() - gap;
  }
  // The group before the chips at the line's end wraps: an item that does
  // not fit starts a new line, 3 pixels under the last; an item wider than
  // the whole line keeps a line of its own.
  x = 0;
  int y = top;
  const auto place = [&](int width) {
    // The x > 0 test keeps an overwide item from leaving an empty line above it. Later lines stop
    // at the same end, short of the chips, although the chips stand on the first line only.
    if (x > 0 && x + width > end) {
      x = 0;
      y += height + gap;
    }
    const QRect rect(x, y, width, height);
    x += width + gap;
    return rect;
  };
  g.checkbox = place(height);
  g.status = place(statusWidth);
  for (const QString& name : shape.tagNames) g.tags.append(place(advance(name) + scale.px(25)));
  g.addTag = place(addTagWidth);
  // y is the top of the last line begun, so one line height completes the card.
  g.height = y + height;
  return g;
}

}  // namespace ravureda
