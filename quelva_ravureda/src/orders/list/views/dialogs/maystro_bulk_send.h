#pragma once
// The Maystro member of the carrier bulk send: the default request of each
// row, no local checks, and the carrier's texts in the current language.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/maystro_delivery/maystro_records.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"

namespace ravureda {

class MaystroBulkSend final : public CarrierBulkSend {
  Q_OBJECT

 public:
  // An order that carries a Maystro order id (an empty one too) starts
  // skipped.
  MaystroBulkSend(const QList<quelva::Order>& orders, quelva::Store store, quelva::HttpClient& http,
                  QObject* parent = nullptr);

  [[nodiscard]] const quelva::MaystroCreateOrderRequest& request(int row) const { return requests_.at(row); }
  [[nodiscard]] QString statusMessage(const CarrierBulkRow& row) const override;
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kMaystro); }

 protected:
  bool buildRequest(int row) override;
  [[nodiscard]] bool checksRows() const override { return false; }
  // Maystro's default requests through its service.
  [[nodiscard]] DispatchBulkAddress addressOf(int row) const override;
  QCoro::Task<quelva::DeliveryBulkSendApiResult> sendMany(QList<int> rows) override;
  QCoro::Task<std::optional<QString>> sendOne(int row) override;
  QCoro::Task<std::optional<QString>> recordOne(int row, quelva::UnrecordedParcel parcel) override;
  // Maystro's reply names the tracking "trackingNumber".
  [[nodiscard]] std::optional<QString> createdTracking(const quelva::JsonObject& entry) const override;
  // Maystro's lines: every failure quoted.
  [[nodiscard]] QString noReplyText() const override;
  [[nodiscard]] CarrierFailureRules failureRules(FailureOf failure) const override;

 private:
  QList<quelva::MaystroCreateOrderRequest> requests_;
};

// How a Maystro bulk failure reads: "Unexpected error: " and the failure as
// the carrier quotes it, whatever its kind; a run's rows "Unexpected error".
[[nodiscard]] CarrierFailureRules maystroBulkFailureRules(CarrierBulkSend::FailureOf failure);

}  // namespace ravureda
