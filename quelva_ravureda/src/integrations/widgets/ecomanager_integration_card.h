#pragma once
// The Ecomanager card: its credentials dialog and its disconnect. Its texts
// are Arabic in every language.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

#include <QString>

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

[[nodiscard]] QWidget* ecomanagerIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store);

// Opens the credentials dialog over `context` for the store as it is now.
void showEcomanagerDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

// The address a new connection starts from; a setting of the deployment.
[[nodiscard]] QString ecomanagerDefaultBaseUrl();
void setEcomanagerDefaultBaseUrl(const QString& address);

}  // namespace ravureda
