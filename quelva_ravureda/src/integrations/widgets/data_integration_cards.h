#pragma once
// The order protection, custom fields, OrderDZ and import-tools cards of the
// integrations page (the import-tools card also on the store overview), and
// the settings panels of the custom fields and OrderDZ cards. Saves and
// disconnects go through the store's saver. The order protection settings
// are a page of their own; the import tools lead to the product import hub.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

#include <QString>

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class PanelRoute;
class ReravuzaStoresBloc;
struct IntegrationCardPattern;

// "/stores/" + the store's id + "/integrations/security".
[[nodiscard]] QString securitySettingsLocation(const QString& storeId);
// "/stores/" + the store's id + "/tools/import".
[[nodiscard]] QString importToolsLocation(const QString& storeId);

// What the cards show and do, over `holder`, which outlives them; `go`
// opens a location (may be empty).
[[nodiscard]] IntegrationCardPattern securityCardPattern(CarrierPageOpener go);
[[nodiscard]] IntegrationCardPattern customFieldsCardPattern(ReravuzaStoresBloc& holder);
[[nodiscard]] IntegrationCardPattern orderdzCardPattern(ReravuzaStoresBloc& holder);

// The cards for `store`; their host builds them again when the store changes.
[[nodiscard]] QWidget* securityIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                               CarrierPageOpener go);
[[nodiscard]] QWidget* customFieldsIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store);
[[nodiscard]] QWidget* orderdzIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store);
// The shortcut to the product import hub of `storeId`: no connected state;
// its panel offers the one import action.
[[nodiscard]] QWidget* importToolsCard(const QString& storeId, CarrierPageOpener go);

// The settings panels over `context` for `store`; they return at once.
PanelRoute* showCustomFieldsSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);
PanelRoute* showOrderdzSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
