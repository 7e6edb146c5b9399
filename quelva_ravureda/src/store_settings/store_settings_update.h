#pragma once
// The save path of the store settings screens: "Update..." while the save
// runs, then "Updated successfully". Every save goes through the stores
// holder's saver, so the saves of one store run in turn, each built from
// the store as the platform holds it when its turn comes.

#include "quelva_ravureda/src/integrations/integration_saver.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quelva {
struct Store;
struct StoreConfigs;
}  // namespace quelva

namespace ravureda {

// Sends `build`'s update of the store. The snacks show only while `screen`
// is still shown. The loading snack goes as soon as the save ends, also when
// it fails; the failure then travels to the caller (a form shows it inside
// itself, an action without a form through updateStoreReporting).
QCoro::Task<quelva::Store> updateStore(QPointer<QWidget> screen, IntegrationSaver& saver, QString storeId,
                                       IntegrationSaver::UpdateBuilder build);

// The same for an action without a form: a failure shows as an error snack
// in the current language; the result is the saved store, or none.
QCoro::Task<std::optional<quelva::Store>> updateStoreReporting(QPointer<QWidget> screen, IntegrationSaver& saver,
                                                               QString storeId, IntegrationSaver::UpdateBuilder build);

// Builds the configuration to send from the store's stored one (none when it
// has none).
using ConfigsChange = std::function<quelva::StoreConfigs(const std::optional<quelva::StoreConfigs>& stored)>;

// How a regional save speaks: the pages show "Update..." and "Updated
// successfully"; the editors of the index show nothing while it runs.
enum class RegionalSaveSnacks { progress, quiet };

// A regional save: an update of "configs" alone. A failure shows the snack
// "Error" (never the platform's message) and gives none.
QCoro::Task<std::optional<quelva::Store>> saveStoreConfigs(QPointer<QWidget> screen, IntegrationSaver& saver,
                                                           QString storeId, ConfigsChange change,
                                                           RegionalSaveSnacks snacks);

}  // namespace ravureda
