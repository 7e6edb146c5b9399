#pragma once
#include "quelva/core/model_repository.h"
#include "quelva/deposits/deposit.h"
#include "quelva/mixins/model_create_mixin.h"
#include "quelva/mixins/model_delete_mixin.h"
#include "quelva/mixins/model_list_mixin.h"
#include "quelva/mixins/model_update_mixin.h"

namespace quelva {

extern template class ModelRepository<Deposit, DepositCreate, DepositUpdate>;

using DepositRepositoryBase = Compose<ModelRepository<Deposit, DepositCreate, DepositUpdate>, ModelCreateMixin,
                                      ModelListMixin, ModelUpdateMixin, ModelDeleteMixin>;

// The signed-in user's deposits over "deposits". Its own operations pass
// every error on unchanged: the wallet dialog shows them.
class DepositRepository final : public DepositRepositoryBase {
 public:
  // Deposits per page of the wallet's list.
  static constexpr int kPageSize = 15;

  explicit DepositRepository(HttpClient& client);
  ~DepositRepository() override;

  [[nodiscard]] Deposit modelFromJson(const Json& json) const override;

  using DepositRepositoryBase::list;
  // One page (counted from 1) of kPageSize deposits of the wallet of
  // `userId` (the signed-in user's).
  QCoro::Task<ListResponse<Deposit>> list(qint64 page, std::optional<QString> userId,
                                          std::optional<CancelToken> token = std::nullopt);
  // POST "/deposits/send": a deposit request, always sent as pending.
  QCoro::Task<Deposit> send(DepositCreate deposit, std::optional<CancelToken> token = std::nullopt);
  // POST "/deposits/satim/create": a card payment order whose page the
  // caller opens. A reply with success unset comes back as it is.
  QCoro::Task<SatimCreateOrderResponse> satimCreate(SatimCreateOrderRequest request,
                                                    std::optional<CancelToken> token = std::nullopt);
};

}  // namespace quelva
