#pragma once
// The Google Sheets card of the integrations page and its overview panel:
// "Connect" and "Settings" lead to the store's Google Sheets page; the
// disconnect removes the store's "googleSheet" entry after a confirmation.
// A record without its Google grant counts as connected here (the page
// itself then shows the linking step).

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

#include <QString>

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;
struct IntegrationCardPattern;

// "/stores/" + the store's id + "/integrations/google-sheets".
[[nodiscard]] QString googleSheetsSettingsLocation(const QString& storeId);

// What the card shows and does; `go` opens a location (may be empty).
[[nodiscard]] IntegrationCardPattern googleSheetsCardPattern(CarrierPageOpener go);

// The card for `store`; the page builds it again when the store changes.
// `holder` outlives it.
[[nodiscard]] QWidget* googleSheetsCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go);

}  // namespace ravureda
