#pragma once
// The ZR Express settings panel: switches, credentials and the optional
// webhook signing secret of an existing entry, saved through the store's
// IntegrationSaver; it never creates an entry.

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

void showZrexpressSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
