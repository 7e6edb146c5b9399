#pragma once
// The webhooks card of the integrations page and its overview panel:
// "Connect" and "Settings" lead to the store's webhooks page, where the
// integration is enabled and its webhooks are managed; the disconnect
// removes the store's "webhooks" entry after a confirmation. A record whose
// switch is off still counts as connected; only its logo turns grey.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

#include <QString>

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;
struct IntegrationCardPattern;

// "/stores/" + the store's id + "/integrations/webhooks".
[[nodiscard]] QString webhooksSettingsLocation(const QString& storeId);

// What the card shows and does; `go` opens a location (may be empty).
[[nodiscard]] IntegrationCardPattern webhooksCardPattern(CarrierPageOpener go);

// The card for `store`; `holder` outlives it.
[[nodiscard]] QWidget* webhooksCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go);

}  // namespace ravureda
