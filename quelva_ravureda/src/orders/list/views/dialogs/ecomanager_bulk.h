#pragma once
// The Ecomanager bulk send: the selected orders with their default
// packages, sent in one request; each row shows what became of its order
// and can be corrected in the edit form, without sending or sent alone. A
// run sends only the rows not marked sent, so a second run never sends an
// accepted order twice.

#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_payload.h"

#include <QPointer>

class QWidget;

namespace ravureda {

class FormDialog;

class EcomanagerBulkSession : public DispatchBulkSession {
  Q_OBJECT

 public:
  EcomanagerBulkSession(const QList<quelva::Order>& orders, quelva::Store store, QObject* parent = nullptr);

  [[nodiscard]] const quelva::Json& payload(int row) const { return payloads_.at(row); }
  // The edit form saved the row's package without sending it.
  DispatchBulkNotice saveEdit(int row, const EcomanagerOrder& edited);
  // "Edit and resend": the row's new package sent alone.
  QCoro::Task<DispatchBulkNotice> resend(int row, EcomanagerOrder edited);

 protected:
  // The one request of a run or a resend; its reply's body.
  virtual QCoro::Task<quelva::Json> post(quelva::Json body, QStringList orderIds);

 private:
  // The packages are built once, before the rows that show them.
  EcomanagerBulkSession(QList<quelva::Json> payloads, const QList<quelva::Order>& orders, quelva::Store store,
                        QObject* parent);

  QCoro::Task<RunOutcome> sendAll() override;
  [[nodiscard]] QString runResultText(int sent, int failed) const override;
  [[nodiscard]] QString allSentText(int count) const override;
  [[nodiscard]] QString missingFromReplyText() const override;
  [[nodiscard]] bool checksAddresses() const override { return false; }
  [[nodiscard]] bool runTakes(const DispatchBulkRow& row) const override { return !row.isSuccess; }
  [[nodiscard]] bool failsRowsMissingFromReply() const override { return false; }
  std::optional<DispatchBulkNotice> applyRunFailure(const std::exception_ptr& failure) override;

  QList<quelva::Json> payloads_;
};

// The card's view of a package.
[[nodiscard]] DispatchBulkAddress ecomanagerBulkAddress(const quelva::Json& payload);

// The dialog over `context`; none (an info snack bar) for no orders.
FormDialog* openBulkSendToEcomanagerDialog(QWidget* context, const QList<quelva::Order>& orders,
                                           const quelva::Store& store);
// The same, completing when the dialog has closed.
QCoro::Task<void> showBulkSendToEcomanagerDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store);

}  // namespace ravureda
