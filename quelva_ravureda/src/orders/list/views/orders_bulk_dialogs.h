#pragma once
// The confirmations of the selection's "More" actions and of the swipe's
// "Assign": deletion, assignment to a member, dispatch by a strategy, pixel
// events. Each holds its own choice while open and sends the holder's event
// on its press; it stays busy until the holder's notice of that action, and
// only the deletion keeps its failure (the others are told by the screen).

#include "quelva/actions/actions.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class FormDialog;
class OrdersBloc;

FormDialog* confirmDeleteSelected(QWidget* context, OrdersBloc& bloc);

// Bulk (the selection) or for `order` alone. Without a store or members:
// "No members in this store" and no dialog.
FormDialog* showAssignDialog(QWidget* context, OrdersBloc& bloc, const std::optional<quelva::Store>& store,
                             OrderRef order = {});

// The four strategies in the dialog's order: random, then the configured
// weighted random, round robin and priority strategies where the store's
// dispatcher holds one of that kind, else their plain forms.
[[nodiscard]] QList<quelva::OrdersDispatchStrategy> dispatchStrategyOptions(const quelva::Store& store);
// The store's confirmers: members other than the owner with that role.
[[nodiscard]] qsizetype storeConfirmerCount(const quelva::Store& store);
// Without confirmers: the message and no dialog.
FormDialog* showDispatchDialog(QWidget* context, OrdersBloc& bloc, const std::optional<quelva::Store>& store);

// The display name of a pixel event in the current language.
[[nodiscard]] QString metaPixelEventName(quelva::SendEventToMetaPixelActionEvents event);
[[nodiscard]] QString tiktokPixelEventName(quelva::SendEventToTiktokPixelActionEvents event);
// `event`: a value of the Meta (meta) or TikTok enumeration.
FormDialog* confirmPixelEvents(QWidget* context, OrdersBloc& bloc, const std::optional<quelva::Store>& store, bool meta,
                               int event);

// The merchant's message for a notice of these actions; empty when the
// notice is none of theirs or its dialog shows it.
[[nodiscard]] QString bulkNoticeText(const OrdersNotice& notice, bool* isError);

}  // namespace ravureda
