#pragma once
// The columns of the orders table: the five data columns, the choice of
// those a window width shows, and the action column that always ends a row.

#include "quelva_ravureda/src/core/helpers/tavlo_field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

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

// The same choice as positions in `fields`, without the action column.
[[nodiscard]] QList<qsizetype> activeOrderFieldIndexes(const QList<OrderField>& fields, double width);

// The stable keys of the five data columns, in their declared order.
[[nodiscard]] QStringList orderFieldKeys();
// The columns with those whose key is in `hidden` turned off; the order
// column stays on whatever the list says.
[[nodiscard]] QList<OrderField> withHiddenColumns(QList<OrderField> fields, const QStringList& hidden);

class PreferencesStore;
class MenuController;

// The column chooser: a button whose menu holds one check box per data
// column after the first. Each change is written to the preferences at once
// and announced; the screen then builds its active columns anew.
class OrdersColumnChooser final : public QWidget {
  Q_OBJECT
 public:
  OrdersColumnChooser(PreferencesStore& preferences, const QStringList& titles, QWidget* parent = nullptr);

  // The hidden column keys as stored (none stored: none hidden).
  [[nodiscard]] static QStringList hiddenColumns(const PreferencesStore& preferences);
  [[nodiscard]] MenuController& controller() const { return *controller_; }
  [[nodiscard]] QWidget* menuContent() const { return content_; }

 signals:
  void hiddenColumnsChanged(const QStringList& hidden);

 private:
  PreferencesStore& preferences_;
  MenuController* controller_;
  QWidget* content_;
};

}  // namespace ravureda
