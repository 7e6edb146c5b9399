#pragma once
// The Ecotrack member of the carrier bulk send: the parcel request of each
// row, the carrier's checks, the sender's tag on the note of what goes out,
// and the carrier's status and error lines.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/delivery/parcel.h"
#include "quelva/integrations/ecotrack/ecotrack_order_create_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"

namespace ravureda {

class EcotrackBulkSend final : public CarrierBulkSend {
  Q_OBJECT

 public:
  // Every row's default parcel is built after it is made (the orders whose
  // commune the built-in table lacks ask the platform); an order that
  // carries an Ecotrack tracking starts skipped. `userId` is the member the
  // note names.
  EcotrackBulkSend(const QList<quelva::Order>& orders, quelva::Store store, quelva::HttpClient& http, QString userId);
  // The same, completing once every parcel is built.
  static QCoro::Task<std::unique_ptr<EcotrackBulkSend>> create(QList<quelva::Order> orders, quelva::Store store,
                                                               quelva::HttpClient& http, QString userId);

  [[nodiscard]] const quelva::ParcelCreate& request(int row) const { return requests_.at(row); }
  [[nodiscard]] QString statusMessage(const CarrierBulkRow& row) const override;
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kEcotrack); }
  // The edit dialog saved: the row takes the parcel and is pending again,
  // unless it is settled.
  void updateOrderRequest(int row, quelva::ParcelCreate request);
  // The carrier's checks of one parcel, by request key, in rule order.
  [[nodiscard]] LaravelValidationError::FieldErrors checkParcel(const quelva::ParcelCreate& parcel) const;

 protected:
  bool buildRequest(int row) override;
  QCoro::Task<void> buildRequestFromPlatform(int row) override;
  [[nodiscard]] LaravelValidationError::FieldErrors validate(int row) const override;
  // Ecotrack's parcels, each with the tagged note, through its service.
  [[nodiscard]] DispatchBulkAddress addressOf(int row) const override;
  // The total in whole dinars, "دج" in every language.
  [[nodiscard]] std::optional<QString> rowTotal(const CarrierBulkRow& row) const override;
  QCoro::Task<quelva::DeliveryBulkSendApiResult> sendMany(QList<int> rows) override;
  QCoro::Task<std::optional<QString>> sendOne(int row) override;
  QCoro::Task<std::optional<QString>> recordOne(int row, quelva::UnrecordedParcel parcel) override;
  // Ecotrack's lines, one reading for a run's failure and a row's.
  [[nodiscard]] QString skippedReason() const override;
  [[nodiscard]] QString noReplyText() const override;
  [[nodiscard]] CarrierFailureRules failureRules(FailureOf failure) const override;
  [[nodiscard]] CarrierBulkSummaryWords summaryWords() const override;

 private:
  // What goes out: Ecotrack's request with the tagged note.
  [[nodiscard]] quelva::EcotrackOrderCreateRequest outgoing(int row) const;
  [[nodiscard]] QString shopName() const;

  QString userId_;
  QList<quelva::ParcelCreate> requests_;
};

// How an Ecotrack bulk failure reads, the run's and a row's alike: a refused
// request by its first field error, "message" or "error", else its kind of
// failure (a time-out waiting for the answer apart from one connecting);
// the platform's refusal by its first message; a refused state by its
// message; anything else "Unexpected error: " and its text, a run's rows
// "Unexpected error".
[[nodiscard]] CarrierFailureRules ecotrackBulkFailureRules();

}  // namespace ravureda
