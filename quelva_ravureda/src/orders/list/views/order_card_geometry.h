#pragma once
// Where the parts of one painted order card go: the table cells of the
// active columns with the row menu at the end, then the control line
// (selection box, status button, tag chips, the tag button, the payment or
// delivery chip). The box, the button, the chips and the tag button wrap
// onto further lines when they do not fit; the card grows with them. Painting and hit-testing read the same geometry, so a
// press lands on what is drawn.

#include "quelva_ravureda/src/core/flex_table_item_config.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace ravureda {

class UiScale;

// One active data column: its key ("order", "cart", ...) and its share.
struct OrderColumnSlot {
  QString key;
  FlexTableItemConfig layout;
};

// What decides the card's shape.
struct OrderCardShape {
  QList<OrderColumnSlot> columns;
  bool hasNote = false;
  // The window is narrower than 500: the order cell carries the cart and
  // the total under its tile.
  bool narrowSummary = false;
  QString statusLabel;
  // The status button leads with the carrier's mark, then the mark of what
  // the dispatch ledger knows of a send of the order.
  bool carrierMark = false;
  bool dispatchMark = false;
  QStringList tagNames;
  // Empty on narrow windows, where the tag button is its icon alone.
  QString addTagText;
  QString stateChip;
  // The return-risk badge of an order whose metadata holds its Ecotrack
  // score; empty without one.
  QString riskBadge;
};

// Rectangles in device pixels, placed left to right from the content's
// top-left corner at (0, 0); mirror them for right-to-left views.
struct OrderCardGeometry {
  int cellsHeight = 0;
  QList<QPair<QString, QRect>> cells;
  QRect rowMenu;
  QRect checkbox;
  QRect status;
  // Every chip, in the order's order.
  QList<QRect> tags;
  QRect addTag;
  QRect stateChip;
  QRect riskBadge;
  // The content's height: the cells and every control line.
  int height = 0;
};

// The content height of a card with one control line, in logical pixels.
[[nodiscard]] double orderCardContentHeight(bool hasNote, bool narrowSummary);

// The advance of one of the control line's texts in its font (12 logical
// pixels): a list that measures thousands of cards measures each text once.
using OrderCardAdvance = std::function<int(const QString&)>;

[[nodiscard]] OrderCardGeometry layoutOrderCard(const OrderCardShape& shape, int contentWidth,
                                                const OrderCardAdvance& advance, const UiScale& scale);

}  // namespace ravureda
