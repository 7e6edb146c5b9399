#pragma once
// The columns of the orders table: the five data columns, the choice of
// those a window width shows, and the action column that always ends a row.

#include "quelva_ravureda/src/core/helpers/tavlo_field.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quelva {
struct Order;
struct Store;
}  // namespace quelva

namespace ravureda {

using OrderField = TavloField<quelva::Order>;

// What the cells read when they are built; each is asked afresh per build.
struct OrdersTableContext {
  // The current store; null when none is current.
  std::function<const quelva::Store*()> store;
  // The signed-in user, for the confirmer chip's "You".
  std::function<std::optional<QString>()> signedInUserId;
  // The search text as the view keeps it; empty when there is none.
  std::function<QString()> searchText;
  // The window width at the table's first build (the view's `size`): the
  // wilaya label after the name keeps to it, while the narrow summary row
  // looks at the live width.
  double firstWidth = 1000;
  // The live window width in logical pixels.
  std::function<double()> windowWidth;
  // The row-action menu of one order (the action column's cell).
  OrderField::CellBuilder actionCell;
};

// Order, Cart, Total, Shipping, Date: fresh descriptors, all visible.
[[nodiscard]] QList<OrderField> ordersTableFields(const OrdersTableContext& context);

// The fixed 40 by 40 column of the row menu.
[[nodiscard]] OrderField orderActionField(const OrdersTableContext& context);

// The visible columns by priority (stable), as many as `width` allows, then
// the action column. Computed once per view: later widths do not change it.
[[nodiscard]] QList<OrderField> activeOrderFields(const QList<OrderField>& fields, const OrderField& action,
                                                  double width);

}  // namespace ravureda
