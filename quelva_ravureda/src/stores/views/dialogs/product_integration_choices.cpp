/*
 * Holds the rules by which the product dialogs clean and change their ticks, build the payment
 * record and merge the store's payment methods with the platform's, as plain functions that share
 * no state.
 */
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_choices.h"

#include "quelva/configs/app_config.h"
#include "quelva/stores/store.h"

#include <QSet>

namespace ravureda {

// {a, b, a} gives {a, b}: the set answers whether an id was met, the list keeps the order.
QStringList uniqueProductIds(const QStringList& ids) {
  QStringList unique;
  QSet<QString> seen;
  for (const QString& id : ids) {
    if (seen.contains(id)) continue;
    seen.insert(id);
    unique.append(id);
  }
  return unique;
}

QStringList tickProductId(QStringList ids, const QString& id, bool ticked) {
  if (ticked) {
    if (!ids.contains(id)) ids.append(id);
  } else {
    ids.removeAll(id);
  }
  return ids;
}

quelva::PaymentMethodData productPaymentResult(quelva::PaymentMethodData read, bool enabled,
                                               const QStringList& methodIds) {
  read.enabled = enabled;
  // Switching the step off drops the ticks from the record: off with {a, b} saves an empty list.
  read.methodIds = enabled ? methodIds : QStringList{};
  return read;
}

QList<ListedPaymentMethod> listedPaymentMethods(const std::optional<quelva::Store>& store,
                                                const std::optional<quelva::AppConfig>& config) {
  QList<ListedPaymentMethod> listed;
  QSet<QString> fromStore;
  if (store && store->integrations.payment) {
    for (const auto& method : store->integrations.payment->methods) {
      // Inactive methods are not put in fromStore, so one the store has switched off can still be
      // listed below as offered by the platform.
      if (!method.active || fromStore.contains(method.id)) continue;
      fromStore.insert(method.id);
      listed.append({method.id, method.name, true});
    }
  }
  if (config && config->storePaymentMethods) {
    QSet<QString> offered;
    for (const quelva::StorePaymentMethod& method : config->storePaymentMethods->methods) {
      if (!method.active || fromStore.contains(method.id) || offered.contains(method.id)) continue;
      offered.insert(method.id);
      listed.append({method.id, method.name, false});
    }
  }
  return listed;
}

}  // namespace ravureda
