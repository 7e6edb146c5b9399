#pragma once
// The Ecomanager part of the bulk send: the selected orders with their
// default packages, sent in one request; each row shows what became of its
// order and can be corrected in the edit form, without sending or sent
// alone. A run sends the rows not sent yet, the failed ones again, so a
// second run never sends an accepted order twice.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_payload.h"

#include <QPointer>

class QWidget;

namespace quelva {
class HttpClient;
}

namespace ravureda {

class FormDialog;

class EcomanagerBulkSession : public CarrierBulkSend {
  Q_OBJECT

 public:
  // An order the platform already handed to Ecomanager starts skipped: it
  // stands as sent, and a run never sends it a second time.
  EcomanagerBulkSession(const QList<quelva::Order>& orders, quelva::Store store, quelva::HttpClient& http,
                        QObject* parent = nullptr);

  [[nodiscard]] const quelva::Json& payload(int row) const { return payloads_.at(row); }
  [[nodiscard]] QString statusMessage(const CarrierBulkRow& row) const override;
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kEcomanager); }
  // The edit form saved the row's package without sending it.
  DispatchBulkNotice saveEdit(int row, const EcomanagerOrder& edited);
  // "Edit and resend": the row's new package sent alone.
  QCoro::Task<DispatchBulkNotice> resend(int row, EcomanagerOrder edited);

 protected:
  // The row's default package, from its order's metadata.
  bool buildRequest(int row) override;
  // The one request of a run or a resend; its reply's body.
  virtual QCoro::Task<quelva::Json> post(quelva::Json body, QStringList orderIds);

  [[nodiscard]] bool checksRows() const override { return false; }
  [[nodiscard]] bool runRetriesFailed() const override { return true; }
  [[nodiscard]] std::optional<QString> pendingLine(const CarrierBulkRow& row) const override;
  // Ecomanager's packages in one body, a resend alone.
  [[nodiscard]] DispatchBulkAddress addressOf(int row) const override;
  QCoro::Task<quelva::DeliveryBulkSendApiResult> sendMany(QList<int> rows) override;
  // A refusal of the order fails as a CarrierRefusal.
  QCoro::Task<std::optional<QString>> sendOne(int row) override;
  // Ecomanager writes nothing into the order: there is no parcel to record.
  QCoro::Task<std::optional<QString>> recordOne(int row, quelva::UnrecordedParcel parcel) override;
  // A refused order keeps the field messages of its package.
  [[nodiscard]] RowFailure failedEntry(const quelva::JsonObject& entry) const override;
  // A refusal of the whole request fails every row once; other failures
  // change no row.
  [[nodiscard]] CarrierFailureRules failureRules(FailureOf failure) const override;
  [[nodiscard]] RunFailureReader runFailureReader() const override;
  [[nodiscard]] CarrierBulkSummaryWords summaryWords() const override;

 private:
  QList<quelva::Json> payloads_;
};

// The card's view of a package.
[[nodiscard]] DispatchBulkAddress ecomanagerBulkAddress(const quelva::Json& payload);

// The dialog over `context`, sending through the platform client `http`;
// none (an info snack bar) for no orders.
FormDialog* openBulkSendToEcomanagerDialog(QWidget* context, const QList<quelva::Order>& orders,
                                           const quelva::Store& store, quelva::HttpClient& http);
// The same, completing when the dialog has closed.
QCoro::Task<void> showBulkSendToEcomanagerDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                                 quelva::HttpClient& http);

}  // namespace ravureda
