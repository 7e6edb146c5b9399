#pragma once
// The Ecotrack settings panel: the stored entry's base URL, token, "active"
// and "autoSync", saved through the store's IntegrationSaver; it never
// creates an entry.

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

void showEcotrackSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
