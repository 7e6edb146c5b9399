/*
 * Lists the deposits of a wallet and posts new deposits and card-payment orders, all under the
 * collection path. Each post turns its record into JSON, awaits the client and reads the reply
 * into a record. Nothing here catches an error, so a failure reaches whoever awaits the task.
 */
#include "quelva/deposits/deposit_repository.h"

#include "quelva/core/http_client.h"
#include "quelva/core/model_repository_impl.h"

namespace quelva {

template class ModelRepository<Deposit, DepositCreate, DepositUpdate>;

DepositRepository::DepositRepository(HttpClient& client)
    : DepositRepositoryBase(QStringLiteral("deposits"), client) {}

DepositRepository::~DepositRepository() = default;

Deposit DepositRepository::modelFromJson(const Json& json) const {
  return Deposit::fromJson(requireObject(json, QStringLiteral("A deposit")));
}

QCoro::Task<ListResponse<Deposit>> DepositRepository::list(qint64 page, std::optional<QString> userId,
                                                           std::optional<CancelToken> token) {
  ListOptions options;
  options.page = page;
  options.limit = kPageSize;
  options.params = Json::object();
  // Without a user the key is still set, to a JSON null, rather than left out.
  options.params.set(QStringLiteral("userId"), userId ? Json(*userId) : Json());
  auto listing = listRecords(std::move(options), std::move(token));
  co_return co_await std::move(listing);
}

QCoro::Task<Deposit> DepositRepository::send(DepositCreate deposit, std::optional<CancelToken> token) {
  const QString path = collectionPath() + QStringLiteral("/send");
  Json body = deposit.toJson();
  const HttpResponse reply = co_await client().post(path, std::move(body), std::move(token));
  // Runs after the suspension and uses this object, so the repository must outlive the task.
  co_return modelFromJson(reply.data());
}

QCoro::Task<SatimCreateOrderResponse> DepositRepository::satimCreate(SatimCreateOrderRequest request,
                                                                     std::optional<CancelToken> token) {
  const QString path = collectionPath() + QStringLiteral("/satim/create");
  Json body = request.toJson();
  const HttpResponse reply = co_await client().post(path, std::move(body), std::move(token));
  // The success flag is not tested here: a reply holding false is returned like one holding true.
  co_return SatimCreateOrderResponse::fromJson(requireObject(reply.data(), QStringLiteral("A SATIM order reply")));
}

}  // namespace quelva
