#pragma once
// The holder behind the Noest send panel: the request being edited, the
// stations of its wilaya, and the send straight to Noest's public API. The
// panel closes after every attempt, its outcome told in a snack bar. A
// parcel Noest created whose recording on the order failed is kept (in the
// dispatch ledger): the next panel's Save records that reply alone.

#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/noest/noest_delivery_service.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_stations.h"

#include <QUrl>

#include <functional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

class UrlLauncher;

// Noest's web application, where the orders screen's "Open (Noest)" leads:
// one address for every store, a setting of the deployment.
[[nodiscard]] QUrl noestWebAddress();
void setNoestWebAddress(const QUrl& address);
// Noest's order-validation page: "/validation/orders" on its web application.
[[nodiscard]] QUrl noestValidationPage();
// Opens that page with `launcher`; opens nothing and answers false when the
// setting is no web address (http or https with a host) or nothing took it.
bool openNoestValidationPage(UrlLauncher& launcher);

// An item as Noest's "produit" lists it: the name cut to 14 characters and
// "...", then " (variant)", " (offer)" and " x<quantity>" above 1.
[[nodiscard]] QString noestItemDescription(const quelva::OrderItem& item);
// The request an order opens with, its station not yet chosen.
[[nodiscard]] quelva::NoestOrderCreateRequest noestRequestOf(const quelva::Order& order);
// Gives a request without a station the first station of its wilaya (none
// when the wilaya has none); a chosen station stays.
void noestFillStation(quelva::NoestOrderCreateRequest& request);

class NoestSendSession final : public CarrierSendSession {
  Q_OBJECT

 public:
  // Talks to Noest's own host through `plainHttp`, the client for hosts
  // other than the platform.
  NoestSendSession(quelva::Order order, quelva::Store store, quelva::HttpClient& plainHttp, QObject* parent = nullptr);

  [[nodiscard]] const quelva::NoestOrderCreateRequest& request() const { return request_; }
  // The stations of the request's wilaya, in table order.
  [[nodiscard]] QList<NoestStation> stations() const { return noestStationsOfWilaya(request_.wilayaId); }

  void edit(const std::function<void(quelva::NoestOrderCreateRequest&)>& change);
  // A new wilaya empties the commune and takes its first station; the same
  // wilaya changes nothing.
  void pickWilaya(qint64 wilaya);
  // Home delivery drops the station; a stop desk keeps the one chosen.
  void setStopDesk(qint64 stopDesk);

 protected:
  [[nodiscard]] QString carrier() const override { return QString::fromLatin1(quelva::carrier_names::kNoest); }
  QCoro::Task<void> sendParcel() override;
  QCoro::Task<void> recordKeptParcel(quelva::Json reply) override;
  [[nodiscard]] DispatchSendTexts sendTexts() const override;
  [[nodiscard]] DispatchSendResult failureResult(const std::exception_ptr& failure,
                                                 const DispatchSendTexts& texts) override;

 private:
  [[nodiscard]] quelva::NoestDeliveryService service() const;

  quelva::Store store_;
  quelva::HttpClient& plainHttp_;
  quelva::NoestOrderCreateRequest request_;
};

}  // namespace ravureda
