#pragma once
// The quick-filter controls of the orders screen, one per filter key: an
// icon button while its field is empty, an active chip with the chosen value
// and a clear button while it is set. A choice or a clear hands a copy of
// the screen's filters, with only the control's own fields changed, to the
// screen, which keeps it and loads the first page again.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QDateTime;
class QMenu;
class QToolButton;

namespace ravureda {

class Translations;

// What every control reads and where its changes go.
struct OrderFilterControlContext {
  OrderListFilters filters;
  // The store of the screen: custom statuses, members, tags, its owner.
  std::optional<quelva::Store> store;
  // The screen's update of its filters; reloads the first page.
  std::function<void(const OrderListFilters&)> onChange;
  // Asks the merchant for a product and calls back with it; none (or a
  // callback never called) leaves the filters as they are.
  std::function<void(QWidget* context, std::function<void(const quelva::Product&)> chosen)> chooseProduct;
};

// The control of `key`; an empty control of no size for any other key and
// for the custom statuses of a store that has none.
[[nodiscard]] QWidget* buildOrderFilterControl(const QString& key, const OrderFilterControlContext& context,
                                               QWidget* parent = nullptr);

// The menu entries of `key`, children of `menu`, in display order; each
// hands its changed copy of the filters to the context. Empty for "date",
// "product" and unknown keys.
[[nodiscard]] QList<QAction*> orderFilterMenuEntries(const QString& key, const OrderFilterControlContext& context,
                                                     QMenu* menu);

// Labels longer than 15 characters as their first 15 and "...".
[[nodiscard]] QString shortenedFilterLabel(const QString& label);
// "Meta (Facebook)", "TikTok" ...; any other source as it stands.
[[nodiscard]] QString orderSourceDisplayName(const QString& source);
// The wilaya name of a stored code "1" to "58" in the current language;
// anything else as stored.
[[nodiscard]] QString wilayaFilterLabel(const QString& stored, const Translations& texts);

}  // namespace ravureda
