#pragma once
// The Zimou Express bulk-send dialog: the counters, the Pending and Sent
// tabs over the shared painted rows, and one send of every pending order.
// A pending row opens the single send panel. The dialog draws its bulk
// send (zimou_bulk_send.h); snack bars go to the orders screen.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;

namespace quelva {
class HttpClient;
}

namespace ravureda {

class DispatchBulkRowList;
class FormDialog;
class ZimouBulkSend;

class ZimouBulkView final : public QWidget {
  Q_OBJECT

 public:
  explicit ZimouBulkView(ZimouBulkSend& send, QWidget* parent = nullptr);

  [[nodiscard]] QTabBar* tabs() const { return tabs_; }
  [[nodiscard]] DispatchBulkRowList* pendingList() const { return pending_; }
  [[nodiscard]] DispatchBulkRowList* sentList() const { return sent_; }
  // "Total", "Pending", "Sent".
  [[nodiscard]] QLabel* counter(int index) const { return counters_.at(index); }

 signals:
  // A pending row, by its place among all rows.
  void editRequested(int row);
  // The "Check" of a pending row whose send had no answer in time.
  void checkRequested(int row);

 private:
  void render();

  ZimouBulkSend& send_;
  QList<QLabel*> counters_;
  QTabBar* tabs_;
  QStackedWidget* pages_;
  DispatchBulkRowList* pending_;
  DispatchBulkRowList* sent_;
  QLabel* emptyPending_;
  QLabel* emptySent_;
};

// Refuses an inactive integration, no orders, or orders all sent already
// (snack bars), reads Zimou's wilayas, then opens the dialog over `context`
// and completes with it; none when it does not open. Every request goes
// through the platform client `http`.
QCoro::Task<QPointer<FormDialog>> openBulkSendToZimouExpressDialog(QWidget* context, QList<quelva::Order> orders,
                                                                   quelva::Store store, quelva::HttpClient& http);

// The same, completing when the dialog has closed (at once when it did not
// open).
QCoro::Task<void> showBulkSendToZimouExpressDialog(QWidget* context, QList<quelva::Order> orders,
                                                   quelva::Store store, quelva::HttpClient& http);

}  // namespace ravureda
