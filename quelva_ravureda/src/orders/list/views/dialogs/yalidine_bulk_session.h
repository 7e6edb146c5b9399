#pragma once
// The Yalidine part of the bulk send: the parcel request of each row, the
// address check that stops a run, the forced free shipping of what goes
// out, the background re-matching of communes with its 10-second limit, the
// carrier's reply read into the rows, and its texts. The dialog draws it and
// opens the edit dialog; nothing of it outlives the dialog.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_default_request.h"
#include "timing/clock.h"

#include <QSet>

#include <chrono>

namespace ravureda {

class YalidineBulkSession final : public CarrierBulkSend {
  Q_OBJECT

 public:
  // How long the re-matching may take before its result is dropped.
  static constexpr std::chrono::seconds kRematchLimit{10};

  YalidineBulkSession(const QList<YalidineBulkOrderState>& rows, quelva::Store store, quelva::HttpClient& http,
                      QObject* parent = nullptr);
  ~YalidineBulkSession() override;

  [[nodiscard]] const quelva::YalidineOrderCreateRequest& request(int row) const { return requests_.at(row); }
  [[nodiscard]] bool forceFreeShipping() const { return forceFreeShipping_; }
  [[nodiscard]] bool isRematching() const { return rematching_; }
  // A created parcel whose order update failed: its resend records it and
  // opens no edit dialog, since editing cannot change a parcel that exists.
  [[nodiscard]] bool resendRecordsOnly(int row) const;
  [[nodiscard]] QString statusMessage(const CarrierBulkRow& row) const override;
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kYalidine); }

  // Prepares the rows once more in the background, at most kRematchLimit;
  // rows whose commune it finds take its request unless the merchant saved
  // one meanwhile.
  void startRematching();
  // The edit dialog opened by tapping a row was saved.
  DispatchBulkNotice saveEdit(int row, quelva::YalidineOrderCreateRequest request);
  // "Edit and resend": `request` is what the edit dialog returned (none for
  // a parcel that is only recorded).
  QCoro::Task<DispatchBulkNotice> resend(int row, std::optional<quelva::YalidineOrderCreateRequest> request);

 signals:
  // The re-matching ended: its requests were taken, or it failed or came
  // past the limit and changed nothing.
  void rematchSettled(bool applied);

 protected:
  // Never called: the requests come built with the rows (the dialog matches
  // the communes before it opens).
  bool buildRequest(int) override { return true; }
  [[nodiscard]] bool checksRows() const override { return false; }
  [[nodiscard]] std::optional<QString> selectionCheck() const override;
  [[nodiscard]] bool oneRunPastCheck() const override { return true; }
  [[nodiscard]] std::optional<QString> pendingLine(const CarrierBulkRow& row) const override;
  // Yalidine's parcels, free shipping forced on what goes out.
  [[nodiscard]] DispatchBulkAddress addressOf(int row) const override;
  QCoro::Task<quelva::DeliveryBulkSendApiResult> sendMany(QList<int> rows) override;
  QCoro::Task<std::optional<QString>> sendOne(int row) override;
  QCoro::Task<std::optional<QString>> recordOne(int row, quelva::UnrecordedParcel parcel) override;
  // The platform relay's reading of failures; Yalidine's lines and results.
  [[nodiscard]] QString noReplyText() const override;
  [[nodiscard]] std::optional<QString> ownUnrecordedText(const quelva::UnrecordedParcel& parcel) const override;
  [[nodiscard]] CarrierFailureRules failureRules(FailureOf failure) const override;
  [[nodiscard]] RunFailureReader runFailureReader() const override;
  [[nodiscard]] CarrierBulkSummaryWords summaryWords() const override;

 private:
  [[nodiscard]] quelva::YalidineOrderCreateRequest outgoing(const quelva::YalidineOrderCreateRequest& request) const;
  QCoro::Task<void> rematch(quint64 serial);

  QList<quelva::YalidineOrderCreateRequest> requests_;
  bool forceFreeShipping_ = false;
  // Orders whose request the merchant saved (an edit or a resend): the
  // re-matching leaves them alone.
  QSet<QString> saved_;
  timing::Timer rematchLimit_;
  quint64 rematchSerial_ = 0;
  bool rematching_ = false;
};

// The card's view of a Yalidine request.
[[nodiscard]] DispatchBulkAddress yalidineBulkAddress(const quelva::YalidineOrderCreateRequest& request);

// The lines that stop a run: the orders missing a state, then those missing
// a city; none when every row has both.
[[nodiscard]] std::optional<QString> dispatchBulkMissingAddress(const QList<DispatchBulkRow>& rows);

}  // namespace ravureda
