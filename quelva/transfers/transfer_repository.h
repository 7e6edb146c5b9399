#pragma once
#include "quelva/core/model_repository.h"
#include "quelva/mixins/model_list_mixin.h"
#include "quelva/transfers/transfer.h"

namespace quelva {

extern template class ModelRepository<Transfer>;

using TransferRepositoryBase = Compose<ModelRepository<Transfer>, ModelListMixin>;

// The transfers of a wallet account over "transfers": list only.
class TransferRepository final : public TransferRepositoryBase {
 public:
  static constexpr int kPageSize = 15;

  explicit TransferRepository(HttpClient& client);
  ~TransferRepository() override;

  [[nodiscard]] Transfer modelFromJson(const Json& json) const override;

  using TransferRepositoryBase::list;
  // GET "/transfers" with "page" (from 1), "limit" 15 and "accountId", the
  // last sent (bare) even without an account.
  QCoro::Task<ListResponse<Transfer>> list(qint64 page, std::optional<QString> accountId,
                                           std::optional<CancelToken> token = std::nullopt);
};

}  // namespace quelva
