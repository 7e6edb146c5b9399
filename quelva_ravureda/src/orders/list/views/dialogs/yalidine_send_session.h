#pragma once
// The holder behind the Yalidine send panel: the request being edited, the
// wilaya, commune and centre lists (through the address matcher), the
// server's last refusal, and the send itself. The panel draws it and hands
// it the merchant's edits; nothing of it outlives the panel.
//
// A parcel the carrier created whose order update failed is kept (in the
// dispatch ledger): the next Save records that reply alone instead of
// sending a second parcel; a send of unknown outcome is checked first.

#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_address_matching.h"

#include <qcorotask.h>

#include <QObject>
#include <QString>

#include <exception>
#include <optional>

namespace ravureda {

class YalidineSendSession final : public CarrierSendSession {
  Q_OBJECT

 public:
  using Outcome = DispatchOutcome;
  using SendResult = DispatchSendResult;

  // `request` is the default request built for `order`; the communes and
  // the send go through the platform client `http`.
  YalidineSendSession(quelva::Order order, quelva::Store store, quelva::YalidineOrderCreateRequest request,
                      quelva::HttpClient& http, QObject* parent = nullptr);
  ~YalidineSendSession() override;

  [[nodiscard]] const YalidineMatchingState& matching() const { return matcher_->state(); }
  [[nodiscard]] const quelva::YalidineOrderCreateRequest& request() const { return matcher_->state().request; }
  [[nodiscard]] bool forceFreeShipping() const { return forceFreeShipping_; }
  [[nodiscard]] const quelva::Store& store() const { return store_; }
  // The merchant's edits of plain fields.
  void edit(const quelva::YalidineRequestChanges& changes);
  // The first commune load of the panel; later builds start none.
  QCoro::Task<void> loadInitialCommunes();
  // Picking the wilaya already selected does nothing.
  void pickWilaya(const QString& code);
  QCoro::Task<void> pickCommune(YalidineCommune commune);
  QCoro::Task<void> setStopDesk(bool on);
  // A chip of the no-centre notice.
  QCoro::Task<void> pickCommuneWithCentre(YalidineCommune commune);
  void setStopDeskId(std::optional<QString> id);
  // "Load communes".
  QCoro::Task<void> reloadCommunes();

 protected:
  [[nodiscard]] QString carrier() const override;
  [[nodiscard]] std::optional<DispatchSendResult> refusedBeforeSend() override;
  QCoro::Task<void> sendParcel() override;
  QCoro::Task<void> recordKeptParcel(quelva::Json reply) override;
  [[nodiscard]] DispatchSendTexts sendTexts() const override;

 private:
  [[nodiscard]] std::optional<YalidineCommune> communeNamed(const QString& name) const;

  quelva::Store store_;
  quelva::HttpClient& http_;
  bool forceFreeShipping_ = false;
  YalidineAddressMatcher* matcher_;
  bool initialLoadStarted_ = false;
};

}  // namespace ravureda
