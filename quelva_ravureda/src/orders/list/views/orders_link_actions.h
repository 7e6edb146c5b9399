#pragma once
// What the orders screen offers for orders a carrier holds: the linked
// entries of an order's carrier section (labels, the carrier's pages, the
// return-risk check, cancelling the link) and the selection bar's cancelled
// links. The confirmations send the holder's events and stay busy until its
// notice tells the outcome; a failure the holder does not report itself
// stays in the dialog.

#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"

#include <qcorotask.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace quelva {
struct Order;
struct Store;
}  // namespace quelva

namespace ravureda {

class FormDialog;
class OrdersBloc;
class UrlLauncher;

// The holder's next notice of one of `kinds` after the serial `after`; a
// notice of no kind when the holder goes first.
QCoro::Task<OrdersNotice> awaitOrdersNotice(QPointer<OrdersBloc> bloc, quint64 after,
                                            QList<OrdersNotice::Kind> kinds);

// A confirmation over `context`: the title, the body as plain text, Cancel
// and the submit label; `submit` runs on the press.
FormDialog* ordersConfirmDialog(QWidget* context, const QString& name, const QString& title, const QString& body,
                                const QString& submitLabel, std::function<QCoro::Task<QVariant>()> submit);

// Whether the order is linked: "delivery" or "ecomanager" holds a value.
[[nodiscard]] bool orderIsLinked(const quelva::Order& order);

// The linked groups of the order, in the carrier section's order: at most
// one carrier of "delivery" and then Ecomanager's. `store` is the one the
// menu was built with (its pages' addresses); `returnRisk` runs the check.
struct OrderLinkEntryInputs {
  QWidget* context = nullptr;
  OrdersBloc* bloc = nullptr;
  UrlLauncher* launcher = nullptr;
  const quelva::Store* store = nullptr;
  std::function<void()> closeMenu;
  std::function<void(const quelva::Order&)> returnRisk;
};
[[nodiscard]] QList<QWidget*> orderLinkEntries(const quelva::Order& order, const OrderLinkEntryInputs& inputs);

// The confirmation of one order's cancelled link with `service`.
FormDialog* confirmCancelLink(QWidget* context, OrdersBloc& bloc, const quelva::Order& order, const QString& service);

// The selection bar's cancelled links of one carrier ("ecotrack",
// "zrexpress", "maystroDelivery"); an information message instead when no
// selected order is linked to it.
FormDialog* confirmCancelSelectedLinks(QWidget* context, OrdersBloc& bloc, const QString& service);

// "3 orders" in the interface's language, in the plural form its grammar
// gives that number (Arabic has six).
[[nodiscard]] QString linkedOrdersCountText(qsizetype count);

// The merchant's message for a link notice; empty for one the dialog shows.
[[nodiscard]] QString linkNoticeText(const OrdersNotice& notice, bool* isError);

}  // namespace ravureda
