#pragma once
// The Zimou Express part of the bulk send: the package of each row, its
// one sendMany with the reply read and the "zimou" mark of each created
// order, its texts, and the tab the dialog shows. A Send posts the rows not
// sent yet (the failed ones again) and first marks the parcels created
// earlier whose mark failed; rows the reply leaves out keep their state.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/places/state.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"

namespace ravureda {

class ZimouBulkSend final : public CarrierBulkSend {
  Q_OBJECT

 public:
  // `orders` are those not yet sent, in the order given.
  ZimouBulkSend(const QList<quelva::Order>& orders, QList<quelva::places::ZimouState> wilayas, quelva::Store store,
                quelva::HttpClient& http, QObject* parent = nullptr);
  ~ZimouBulkSend() override;

  [[nodiscard]] const quelva::Json& package(int row) const { return packages_.at(row); }
  // 0 the Pending tab, 1 the Sent tab.
  [[nodiscard]] int tab() const { return tab_; }
  // The rows of one tab, by their place among all rows.
  [[nodiscard]] QList<int> rowsOf(bool pending) const;
  [[nodiscard]] QString statusMessage(const CarrierBulkRow& row) const override;
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kZimou); }

  void chooseTab(int tab);
  // The single send panel of a pending row was opened: its package is built
  // again from the order; its state stays whatever the panel did.
  void rebuildPackage(int row);

  // How a failed Zimou Express send reads: the platform's refusal by all its
  // messages, another refused request by "Error: " and the client's message
  // (else "Send failed"), any other failure by "Error: " and its text.
  [[nodiscard]] static CarrierFailureRules zimouBulkFailureRules();

 protected:
  bool buildRequest(int row) override;
  [[nodiscard]] bool checksRows() const override { return false; }
  [[nodiscard]] bool runRetriesFailed() const override { return true; }
  [[nodiscard]] bool runRecordsKept() const override { return true; }
  // Zimou's packages, each created order marked.
  [[nodiscard]] DispatchBulkAddress addressOf(int row) const override;
  // The total cut to whole dinars, "دج" in every language.
  [[nodiscard]] std::optional<QString> rowTotal(const CarrierBulkRow& row) const override;
  QCoro::Task<quelva::DeliveryBulkSendApiResult> sendMany(QList<int> rows) override;
  // The row's package alone through sendMany: a refusal fails as a
  // CarrierRefusal, a failed mark as quelva::ParcelRecordingError.
  QCoro::Task<std::optional<QString>> sendOne(int row) override;
  QCoro::Task<std::optional<QString>> recordOne(int row, quelva::UnrecordedParcel parcel) override;
  // Zimou's "failed" rows with their field messages.
  [[nodiscard]] RowFailure failedEntry(const quelva::JsonObject& entry) const override;
  // Its failures change no row; its result counts what was created.
  [[nodiscard]] CarrierFailureRules failureRules(FailureOf failure) const override;
  [[nodiscard]] RunFailureReader runFailureReader() const override;
  [[nodiscard]] CarrierBulkSummaryWords summaryWords() const override;
  void runEnded(const CarrierBulkRunTally& run) override;

 private:
  [[nodiscard]] quelva::Json packageOf(const quelva::Order& order) const;

  QList<quelva::places::ZimouState> wilayas_;
  QList<quelva::Json> packages_;
  int tab_ = 0;
};

}  // namespace ravureda
