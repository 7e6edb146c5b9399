#pragma once
// The holder behind the Zimou Express bulk-send dialog: the rows of the
// orders not yet sent, their packages, the one sendMany of the pending rows
// and the tab the dialog shows. The dialog draws the rows through the shared
// painted list (dispatch_bulk_rows.h) and opens the single send panel for a
// pending row; nothing of it outlives the dialog, except a send under way,
// whose reply and marks still complete.

#include "quelva/places/state.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"

#include <qcorotask.h>

#include <QList>
#include <QObject>

#include <memory>

namespace ravureda {

struct ZimouBulkState {
  QList<ZimouBulkRow> rows;
  bool isSending = false;
  // 0 the Pending tab, 1 the Sent tab.
  int tab = 0;

  [[nodiscard]] qsizetype pendingCount() const;
  [[nodiscard]] qsizetype sentCount() const { return rows.size() - pendingCount(); }
  // The pending rows a Send posts: not those whose outcome is unknown.
  [[nodiscard]] qsizetype sendableCount() const;
};

class ZimouBulkSession final : public QObject {
  Q_OBJECT

 public:
  // `orders` are those not yet sent, in the order given.
  ZimouBulkSession(const QList<quelva::Order>& orders, QList<quelva::places::ZimouState> wilayas,
                   quelva::Store store, QObject* parent = nullptr);
  ~ZimouBulkSession() override;

  [[nodiscard]] const ZimouBulkState& state() const { return state_; }
  [[nodiscard]] const quelva::Store& store() const { return store_; }
  // The rows of one tab as the painted list shows them, with their place
  // among all rows.
  [[nodiscard]] QList<DispatchBulkRow> shownRows(bool pending) const;
  [[nodiscard]] QList<int> rowsOf(bool pending) const;

  void chooseTab(int tab);
  // One sendMany of the pending rows; the notice is for the orders screen.
  QCoro::Task<DispatchBulkNotice> sendOrders();
  // The single send panel of a pending row was opened: its package is built
  // again from the order; its state stays whatever the panel did.
  void rebuildPayload(int row);
  // The merchant checked a row whose send had no answer: found sent, it
  // moves to the Sent tab; to be sent again, it goes back among the rows a
  // Send posts; kept, it stays as it is.
  void applyCheck(int row, DispatchCheck check);

 signals:
  void changed();

 private:
  [[nodiscard]] quelva::Json payloadOf(const quelva::Order& order) const;

  ZimouBulkState state_;
  // The painted rows share one record of each order.
  QList<std::shared_ptr<const quelva::Order>> shared_;
  QList<quelva::places::ZimouState> wilayas_;
  quelva::Store store_;
};

}  // namespace ravureda
