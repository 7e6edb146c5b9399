#pragma once
// The holder behind the Yalidine bulk-send dialog: the rows, the parcel
// request of each row, the background re-matching of communes with its
// 10-second limit, the one sendMany of a run, and the single sends of
// "Edit and resend". The dialog draws it and opens the edit dialog; nothing
// of it outlives the dialog.

#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_default_request.h"
#include "timing/clock.h"

#include <QSet>

#include <chrono>

namespace ravureda {

class YalidineBulkSession final : public DispatchBulkSession {
  Q_OBJECT

 public:
  // How long the re-matching may take before its result is dropped.
  static constexpr std::chrono::seconds kRematchLimit{10};

  YalidineBulkSession(const QList<YalidineBulkOrderState>& rows, quelva::Store store, QObject* parent = nullptr);
  ~YalidineBulkSession() override;

  [[nodiscard]] const quelva::YalidineOrderCreateRequest& request(int row) const { return requests_.at(row); }
  [[nodiscard]] bool isRematching() const { return rematching_; }
  // A created parcel whose order update failed: its resend records it and
  // opens no edit dialog, since editing cannot change a parcel that exists.
  [[nodiscard]] bool resendRecordsOnly(int row) const;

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

 private:
  QCoro::Task<RunOutcome> sendAll() override;
  [[nodiscard]] QString runResultText(int sent, int failed) const override;
  [[nodiscard]] QString allSentText(int count) const override;
  [[nodiscard]] QString missingFromReplyText() const override;
  [[nodiscard]] quelva::YalidineOrderCreateRequest outgoing(const quelva::YalidineOrderCreateRequest& request) const;
  QCoro::Task<void> rematch(quint64 serial);

  QList<quelva::YalidineOrderCreateRequest> requests_;
  // Orders whose request the merchant saved (an edit or a resend): the
  // re-matching leaves them alone.
  QSet<QString> saved_;
  timing::Timer rematchLimit_;
  quint64 rematchSerial_ = 0;
  bool rematching_ = false;
};

// The card's view of a Yalidine request.
[[nodiscard]] DispatchBulkAddress yalidineBulkAddress(const quelva::YalidineOrderCreateRequest& request);

}  // namespace ravureda
