#pragma once
// What the product's integration dialogs decide, apart from their widgets:
// the pixel and payment method ticks, the methods a product may offer and
// the records the dialogs hand back.

#include "quelva/products/product_integrations.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quelva {
struct AppConfig;
struct Store;
}  // namespace quelva

namespace ravureda {

// The ids in their first order, each once. A stored list that repeats an id
// would otherwise leave its row ticked after one untick.
[[nodiscard]] QStringList uniqueProductIds(const QStringList& ids);

// `ids` with `id` ticked (appended unless held) or unticked (gone).
[[nodiscard]] QStringList tickProductId(QStringList ids, const QString& id, bool ticked);

// The record a pixel dialog saves: a copy of the record it read (`read`),
// so that what another client stored in it stays, with the dialog's
// choices written over it: `ids` absent when nothing is chosen, the events
// absent for "Store default".
template <typename Data, typename Event>
[[nodiscard]] Data productPixelResult(Data read, bool enabled, const QStringList& ids, std::optional<Event> objective,
                                      std::optional<Event> draftObjective) {
  read.enabled = enabled;
  read.ids = ids.isEmpty() ? std::nullopt : std::optional<QStringList>(ids);
  read.objective = objective;
  read.draftObjective = draftObjective;
  return read;
}

// The record the payment dialog saves, a copy of the one it read: no
// methods while the step is off.
[[nodiscard]] quelva::PaymentMethodData productPaymentResult(quelva::PaymentMethodData read, bool enabled,
                                                             const QStringList& methodIds);

// One payment method the product may offer.
struct ListedPaymentMethod {
  QString id;
  QString name;
  bool configuredInStore = false;  // else offered by the platform, to be set up

  bool operator==(const ListedPaymentMethod&) const = default;
};

// The store's active methods in its order, then the platform's active ones
// that the store does not list as active.
[[nodiscard]] QList<ListedPaymentMethod> listedPaymentMethods(const std::optional<quelva::Store>& store,
                                                              const std::optional<quelva::AppConfig>& config);

}  // namespace ravureda
