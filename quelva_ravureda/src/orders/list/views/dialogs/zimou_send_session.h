#pragma once
// The holder behind the Zimou Express send panel: the values of the parcel,
// Zimou's wilayas (read once, before the panel opens) and the communes of
// the wilaya picked, and the send, after which the order is marked sent.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"

#include <functional>

namespace ravureda {

class ZimouSendSession final : public CarrierSendSession {
  Q_OBJECT

 public:
  // The communes, the send and the mark go through the platform client
  // `http`.
  ZimouSendSession(quelva::Order order, quelva::Store store, QList<quelva::places::ZimouState> wilayas,
                   quelva::HttpClient& http, QObject* parent = nullptr);

  [[nodiscard]] const ZimouSendDraft& draft() const { return draft_; }
  [[nodiscard]] const QList<quelva::places::ZimouState>& wilayas() const { return wilayas_; }
  [[nodiscard]] const QList<quelva::places::ZimouCity>& communes() const { return communes_; }
  // The last commune read's failure, for the panel's snack bar, worded now;
  // cleared by the next read.
  [[nodiscard]] std::optional<QString> communeFailure() const;

  void edit(const std::function<void(ZimouSendDraft&)>& change);
  // Reads the picked wilaya's communes; only the read of the wilaya chosen
  // last is applied.
  QCoro::Task<void> pickWilaya(std::optional<qint64> id);
  [[nodiscard]] QString sendingText() const override;

 protected:
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kZimou); }
  QCoro::Task<void> sendParcel() override;
  QCoro::Task<void> recordKeptParcel(quelva::Json reply) override;
  [[nodiscard]] DispatchSendTexts sendTexts() const override;
  [[nodiscard]] bool staysOpenOnFailure() const override { return true; }

 private:
  quelva::Store store_;
  quelva::HttpClient& http_;
  QList<quelva::places::ZimouState> wilayas_;
  QList<quelva::places::ZimouCity> communes_;
  ZimouSendDraft draft_;
  std::optional<FailureReason> communeFailure_;
  int lastStatus_ = 0;
  CarrierLoadTickets tickets_;
};

}  // namespace ravureda
