#pragma once
// Copying a carrier's delivery fees into the store's shipping prices. Every
// carrier's fees are first brought into the legacy fee table (row i: the
// desk and home prices of the country's state i + 1); a store with a chosen
// country gets a new published shipping-price table made from it and pointed
// at, any other store gets the table itself as its default rates. The store
// is written through its IntegrationSaver, so the copy takes its turn with
// the cards' saves.

#include "quelva/shipping/shipping_price.h"
#include "quelva/stores/store.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace quelva {
class Json;
}

namespace ravureda {

class IntegrationSaver;
class ReravuzaStoresBloc;

// The carriers whose fees the app reads and copies itself (Maystro Delivery
// copies on the platform's side: requestMaystroRateCopy).
enum class RateCarrier { yalidine, procolis, noest, ecotrack, zimou, zrexpress };

using LegacyFeeTable = QList<quelva::ShippingRate>;

// The new-format prices of `table`, keyed by the upper-cased country: Algeria
// by the wilaya codes "01" to "58", any other country by the codes of its
// states as the platform lists them. A failed state listing fails: a copy
// must not go on to point the store at a table without prices.
QCoro::Task<quelva::ShippingPrices> convertLegacyFeesToNewFormat(LegacyFeeTable table, QString countryCode);

// The carriers' fee replies as legacy tables of 58 rows; a price that is not
// a number, or (Noest, Ecotrack) a wilaya outside 1 to 58, fails the reading.
[[nodiscard]] LegacyFeeTable zrexpressFeeTable(const quelva::Json& reply);
[[nodiscard]] LegacyFeeTable noestFeeTable(const quelva::Json& reply);
[[nodiscard]] LegacyFeeTable ecotrackHostFeeTable(const quelva::Json& reply);

// Noest's public API host, where its fee list is read; a setting of the
// deployment.
[[nodiscard]] QUrl noestApiHost();
void setNoestApiHost(const QUrl& host);

// Reads `carrier`'s fees for `store` (its entry of that carrier).
QCoro::Task<LegacyFeeTable> fetchCarrierFees(RateCarrier carrier, quelva::Store store);

// The fees that the shipping method form copies into its rows, from the
// delivery integration interfaces: Yalidine from the bundled fee tables,
// Procolis and Ecotrack through the platform. Entry i is wilaya i + 1; the
// list is as long as the answer. Only those three carriers.
QCoro::Task<LegacyFeeTable> fetchIntegrationFees(RateCarrier carrier, quelva::Store store);

// The whole copy for the store as `holder` holds it when the copy starts;
// the result is the page to open afterwards ("/stores/{id}/settings/shipping"
// or "/stores/{id}/shipping_rates").
QCoro::Task<QString> copyCarrierRates(RateCarrier carrier, ReravuzaStoresBloc* holder);

// Asks the platform to copy the store's Maystro Delivery rates; the reply
// must be an object.
QCoro::Task<void> requestMaystroRateCopy(QString storeId);

// The confirmation dialog of a copy over `context`; `go` opens the page
// after a success (may be empty). A failure stays in the dialog.
void showCopyRatesDialog(QWidget* context, ReravuzaStoresBloc& holder, RateCarrier carrier,
                         std::function<void(const QString&)> go);
// Maystro Delivery's: the platform copies, no page opens.
void showMaystroCopyRatesDialog(QWidget* context, const QString& storeId);

}  // namespace ravureda
