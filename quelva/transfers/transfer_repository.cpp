/*
 * Sends the paged listing of transfers for an account and supplies the reading of one transfer,
 * which must be a JSON object.
 */
#include "quelva/transfers/transfer_repository.h"

#include "quelva/core/model_repository_impl.h"

namespace quelva {

template class ModelRepository<Transfer>;

TransferRepository::TransferRepository(HttpClient& client)
    : TransferRepositoryBase(QStringLiteral("transfers"), client) {}

TransferRepository::~TransferRepository() = default;

Transfer TransferRepository::modelFromJson(const Json& json) const {
  return Transfer::fromJson(requireObject(json, QStringLiteral("A transfer")));
}

QCoro::Task<ListResponse<Transfer>> TransferRepository::list(qint64 page, std::optional<QString> accountId,
                                                             std::optional<CancelToken> token) {
  ListOptions options;
  // Goes out as given, with no lower bound checked here; counted from 1 at 15 a page, page 2
  // begins with the sixteenth transfer.
  options.page = page;
  options.limit = kPageSize;
  options.params = Json::object();
  options.params.set(QStringLiteral("accountId"), accountId ? Json(*accountId) : Json());
  auto listing = listRecords(std::move(options), std::move(token));
  co_return co_await std::move(listing);
}

}  // namespace quelva
