#pragma once
// The Yalidine parcel filled from an order before the merchant sees a
// Yalidine dialog, and the rows of the bulk-send dialog built that way.

#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/yalidine/yalidine_order_create_request.h"
#include "quelva/orders/order.h"
#include "quelva/places/state.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <qcorotask.h>

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace quelva {
class HttpClient;
}

namespace ravureda {

// One row of the Yalidine bulk-send dialog, changed in place by the dialog.
// A wilaya code as Yalidine writes it: its digits, two at least ("9" -> "09").
[[nodiscard]] QString yalidineWilayaCode(const QString& state);

struct YalidineBulkOrderState {
  quelva::Order order;
  quelva::YalidineOrderCreateRequest request;
  std::optional<QString> statusMessage;
  bool isSuccess = false;
  bool isSending = false;
};

// The default request of `order`. `integration` is the store's Yalidine
// integration (its metadata "state", a number or numeric text, is the
// wilaya parcels leave from). Asks the platform (through `http`) for the
// wilaya's communes, and for its centres when the parcel goes to a pickup
// centre. Fails with
// quelva::ArgumentError when the store has no Yalidine integration and with
// the "no centers" text (a LocalizedFailure) for Berrouaghia (26), which
// Yalidine cannot serve.
// In silent mode (the bulk dialog) a pickup centre is always chosen.
QCoro::Task<quelva::YalidineOrderCreateRequest> buildDefaultYalidineRequest(
    quelva::Order order, quelva::Store store, quelva::YalidineDeliveryIntegration integration,
    quelva::HttpClient& http, bool isSilentMode = false);

// The first Yalidine centre of the city's metadata, else of the wilaya's
// (asked of the platform); none when neither has one or the wilaya request
// fails.
QCoro::Task<std::optional<QString>> getFirstCenterIdForCityState(QString countryCode,
                                                                 std::optional<quelva::places::City> city,
                                                                 QString stateCode, quelva::HttpClient& http);

// A preparation that could not build the request of one order: the rows of
// the others are dropped with it, and the merchant reads which order stopped
// it and why.
class DispatchPreparationError : public std::runtime_error {
 public:
  DispatchPreparationError(QString orderId, std::exception_ptr cause);
  [[nodiscard]] const QString& orderId() const noexcept { return orderId_; }
  [[nodiscard]] const std::exception_ptr& cause() const noexcept { return cause_; }

 private:
  QString orderId_;
  std::exception_ptr cause_;
};

// "{orderId}: {text}" for a DispatchPreparationError, the failure's text
// for anything else.
[[nodiscard]] QString dispatchPreparationFailureText(const std::exception_ptr& error);

// One row per order, in order, built five at a time: at most five platform
// requests are in flight. The first failed build fails the whole
// preparation with a DispatchPreparationError naming its order.
QCoro::Task<QList<YalidineBulkOrderState>> initializeOrderStatesWithCityMatching(
    QList<quelva::Order> orders, quelva::Store store, quelva::YalidineDeliveryIntegration integration,
    quelva::HttpClient& http);

}  // namespace ravureda
