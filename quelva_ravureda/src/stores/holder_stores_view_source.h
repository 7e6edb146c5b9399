#pragma once
// The stores screens' seam answered by the application-wide stores holder and
// the signed-in user.

#include "quelva_ravureda/src/stores/views/stores_view_source.h"

namespace ravureda {

class ReravuzaStoresBloc;

class HolderStoresViewSource final : public StoresViewSource {
  Q_OBJECT

 public:
  using SignedInUser = std::function<std::optional<quelva::User>()>;
  // `stores` outlives the source; `user` is asked each time.
  HolderStoresViewSource(ReravuzaStoresBloc& stores, SignedInUser user, QObject* parent = nullptr);

  [[nodiscard]] Status status() const override;
  [[nodiscard]] QList<quelva::Store> stores() const override;
  [[nodiscard]] QList<quelva::StoreInvite> pendingInvites() const override;
  [[nodiscard]] std::optional<QString> errorMessage() const override;
  [[nodiscard]] std::optional<quelva::Store> currentStore() const override;
  [[nodiscard]] std::optional<quelva::StoreSummary> summary() const override;
  [[nodiscard]] std::optional<quelva::User> signedInUser() const override;

  void load() override;
  void reload() override;
  void reset() override;
  void find(const QString& storeId) override;
  void setSummary(const quelva::StoreSummary& summary) override;

 private:
  ReravuzaStoresBloc& stores_;
  SignedInUser user_;
};

}  // namespace ravureda
