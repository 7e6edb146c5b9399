#pragma once
// The order dispatcher's card and its strategy panel: how the platform
// shares a store's new orders among its confirmers, saved through the
// store's IntegrationSaver.

#include "quelva/orders/orders_dispatch_strategy.h"

#include <QStringList>
#include <QWidget>

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

[[nodiscard]] QWidget* dispatcherIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store);

// Opens the strategy panel over `context` for the store as it is now.
void showDispatcherPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

// The store's confirmers, in member order: their ids.
[[nodiscard]] QStringList dispatcherConfirmerIds(const quelva::Store& store);

}  // namespace ravureda
