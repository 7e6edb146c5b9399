#pragma once
// The carrier cards that the onboarding's delivery step and the hub's
// shipping section show. Each card reads the open store of the stores holder
// and is rebuilt on every new state; its saves and disconnects go through
// the store's IntegrationSaver, are awaited, and report a failure.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

#include <QWidget>

#include <functional>

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

// The column of carrier cards over `holder`'s open store; the holder
// outlives the column. `apiBaseUrl` is the platform's API address, which
// begins the carriers' webhook addresses; `go` opens the shipping page after
// a rate copy.
[[nodiscard]] QWidget* deliveryServiceCards(ReravuzaStoresBloc& holder, QString apiBaseUrl, CarrierPageOpener go = {},
                                            QWidget* parent = nullptr);

// The key and token carriers: their card over the store as it is now.
[[nodiscard]] QWidget* procolisIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                               CarrierPageOpener go = {});
[[nodiscard]] QWidget* noestIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                            CarrierPageOpener go = {});

}  // namespace ravureda
