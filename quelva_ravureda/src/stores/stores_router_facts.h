#pragma once
// The store half of what the router asks of the session, answered from the
// stores holder's current state; the signed-in user's id comes from the
// sign-in side. A router session forwards its store questions here.

#include "quelva_ravureda/src/widgets/record_pickers.h"

#include <QString>

#include <functional>
#include <optional>

namespace ravureda {

class ReravuzaStoresBloc;

class StoresRouterFacts {
 public:
  // The signed-in user's id, empty when signed out. `stores` outlives this.
  using UserId = std::function<QString()>;
  StoresRouterFacts(const ReravuzaStoresBloc& stores, UserId userId);

  [[nodiscard]] bool isStoreKnown(const QString& storeId) const;
  [[nodiscard]] bool ownsStore(const QString& storeId) const;
  [[nodiscard]] bool hasStoreScope(const QString& storeId, const QString& scope) const;
  [[nodiscard]] std::optional<QString> currentStoreId() const;
  [[nodiscard]] std::optional<QString> currentStorePublicUrl() const;
  [[nodiscard]] bool currentStoreHasShippingCountry() const;

 private:
  // The current store when it has that id, else the first listed one.
  [[nodiscard]] const quelva::Store* known(const QString& storeId) const;

  const ReravuzaStoresBloc& stores_;
  UserId userId_;
};

// The record pickers' view of the stores holder.
class StoresBlocPickerStores final : public PickerStores {
 public:
  explicit StoresBlocPickerStores(ReravuzaStoresBloc& stores) : stores_(stores) {}
  [[nodiscard]] QList<quelva::Store> stores() const override;
  [[nodiscard]] std::optional<quelva::Store> currentStore() const override;
  void setCurrentStore(const quelva::Store& store) override;

 private:
  ReravuzaStoresBloc& stores_;
};

}  // namespace ravureda
