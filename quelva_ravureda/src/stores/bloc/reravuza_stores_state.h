#pragma once
// What the application knows of the merchant's stores: the list, the
// invitations that wait, the store open in the dashboard with its summary and
// shipping methods, and the last failure. One immutable value; the holder
// builds each new one from a copy of the current one. The failure is kept as
// the step that failed (and the platform's refusal, when it was one) and
// worded when a screen shows it, in the language of that moment.

#include "quelva/core/quelva_validation_exception.h"
#include "quelva/shipping/shipping_method.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_invite.h"
#include "quelva/stores/store_summary.h"

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

class Translations;

// The holder sets initial to findError; the rest name what other screens did.
enum class ReravuzaStoresStatus {
  initial,
  loading,
  loaded,
  loadError,
  finding,
  found,
  findError,
  creating,
  created,
  createError,
  updating,
  updated,
  updateError,
  loadingProducts,
  loadedProducts,
  loadProductsError,
};

// The step whose request failed, for its fixed text.
enum class ReravuzaStoresFailure { loadStores, loadStore, refreshStore };

// "initial", "loadError", ...
[[nodiscard]] QString reravuzaStoresStatusName(ReravuzaStoresStatus status);

struct ReravuzaStoresState {
  ReravuzaStoresStatus status = ReravuzaStoresStatus::initial;
  // In the server's order, stores added later at the end.
  QList<quelva::Store> stores;
  QList<quelva::StoreInvite> pendingInvites;
  // The store open in the dashboard.
  std::optional<quelva::Store> store;
  std::optional<quelva::StoreSummary> summary;
  std::optional<QList<quelva::ShippingMethod>> shippingMethods;
  // Set only when the last failure was a validation error.
  std::optional<quelva::QuelvaValidationException> error;
  // The step that failed last; none after a success.
  std::optional<ReravuzaStoresFailure> failure;

  // The last failure in the language of `texts`: the platform's messages of a
  // validation refusal joined with ", ", else the failed step's text.
  [[nodiscard]] std::optional<QString> errorMessage(const Translations& texts) const;

  // The first listed store with that id.
  [[nodiscard]] const quelva::Store* listed(const QString& id) const;
  [[nodiscard]] bool isCurrent(const QString& id) const { return store && store->id == id; }

  friend bool operator==(const ReravuzaStoresState&, const ReravuzaStoresState&) = default;
};

}  // namespace ravureda
