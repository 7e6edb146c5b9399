#pragma once
// The ZR Express member of the carrier bulk send: the parcel request of
// each row, the carrier's checks, and its texts in the current language.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/zrexpress/zrexpress_records.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"

namespace ravureda {

class ZrexpressBulkSend final : public CarrierBulkSend {
  Q_OBJECT

 public:
  // Every row's default request is built from its order alone (nothing is
  // looked up) after it is made; an order that carries a ZR Express parcel
  // id starts skipped.
  ZrexpressBulkSend(const QList<quelva::Order>& orders, quelva::Store store, quelva::HttpClient& http);
  // The same, completing once every request is built.
  static QCoro::Task<std::unique_ptr<ZrexpressBulkSend>> create(QList<quelva::Order> orders, quelva::Store store,
                                                                quelva::HttpClient& http);

  [[nodiscard]] const quelva::ZrexpressParcelCreateRequest& request(int row) const { return requests_.at(row); }
  [[nodiscard]] QString statusMessage(const CarrierBulkRow& row) const override;
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kZrexpress); }
  void updateOrderRequest(int row, quelva::ZrexpressParcelCreateRequest request);
  // The carrier's checks of one request, by field path, in rule order.
  [[nodiscard]] LaravelValidationError::FieldErrors checkRequest(const quelva::ZrexpressParcelCreateRequest& request,
                                                                 const QString& orderId) const;

 protected:
  bool buildRequest(int row) override;
  [[nodiscard]] LaravelValidationError::FieldErrors validate(int row) const override;
  // ZR Express's requests through its service.
  [[nodiscard]] DispatchBulkAddress addressOf(int row) const override;
  // The total in whole dinars, with the carrier's currency word.
  [[nodiscard]] std::optional<QString> rowTotal(const CarrierBulkRow& row) const override;
  QCoro::Task<quelva::DeliveryBulkSendApiResult> sendMany(QList<int> rows) override;
  QCoro::Task<std::optional<QString>> sendOne(int row) override;
  QCoro::Task<std::optional<QString>> recordOne(int row, quelva::UnrecordedParcel parcel) override;
  // ZR Express names the tracking in three places and words its refusals.
  [[nodiscard]] std::optional<QString> createdTracking(const quelva::JsonObject& entry) const override;
  [[nodiscard]] RowFailure failedEntry(const quelva::JsonObject& entry) const override;
  // Its lines; a run's failure reads apart from a row's.
  [[nodiscard]] QString skippedReason() const override;
  [[nodiscard]] QString noReplyText() const override;
  [[nodiscard]] CarrierFailureRules failureRules(FailureOf failure) const override;
  [[nodiscard]] CarrierBulkSummaryWords summaryWords() const override;

 private:
  QList<quelva::ZrexpressParcelCreateRequest> requests_;
};

// A reply row's tracking: "trackingNumber", else "tracking", else the
// "trackingNumber" of its "provider" map.
[[nodiscard]] std::optional<QString> zrexpressBulkRowTracking(const quelva::JsonObject& row);

// How the failure of a ZR Express run's request reads: whatever failed, as
// the carrier quotes it, without its "Exception: ". A row's own send reads
// by zrexpressFailureRules.
[[nodiscard]] CarrierFailureRules zrexpressBulkRunFailureRules();

}  // namespace ravureda
