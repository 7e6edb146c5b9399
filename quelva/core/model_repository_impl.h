#pragma once
// The typed operations of ModelRepository. Included only where a
// repository's base is instantiated (its own .cpp, or a test's own record
// family); see model_repository.h.
#include "quelva/core/model_repository.h"
#include "quelva/core/shared_texts.h"

namespace quelva {

// Named values, not temporaries of the co_return or co_await expressions:
// g++ 12 mishandles those in coroutines.

template <typename M, typename C, typename U>
QCoro::Task<M> ModelRepository<M, C, U>::createRecord(C payload, Json params, const Broadcast<M>& created,
                                                      std::optional<CancelToken> token) {
  Json body = createBodyOf(payload);
  const Json reply = co_await createJson(std::move(body), std::move(params), std::move(token));
  M record = modelFromJson(reply);
  created.announce(record);
  co_return record;
}

template <typename M, typename C, typename U>
QCoro::Task<M> ModelRepository<M, C, U>::findRecord(QString id, std::optional<CancelToken> token) {
  const Json reply = co_await findJson(std::move(id), std::move(token));
  M record = modelFromJson(reply);
  announceFound(record);
  co_return record;
}

template <typename M, typename C, typename U>
QCoro::Task<ListResponse<M>> ModelRepository<M, C, U>::listRecords(ListOptions options,
                                                                   std::optional<CancelToken> token) {
  HttpResponse reply = co_await listReply(std::move(options), std::move(token));
  const auto read = [this](const Json& json) { return this->modelFromJson(json); };
  ListResponse<M> listing;
  {
    // The records of one page share their repeated texts.
    const SharedTexts texts;
    listing = ListResponse<M>::readEach(reply, read);
  }
  for (const UnreadableRecord& record : std::as_const(listing.unreadable))
    logUnreadable(record);
  co_return listing;
}

template <typename M, typename C, typename U>
QCoro::Task<M> ModelRepository<M, C, U>::updateRecord(U payload, QString id, Json params,
                                                      const Broadcast<ModelUpdateEvent<U>>& updated,
                                                      std::optional<CancelToken> token) {
  Json body = updateBodyOf(payload);
  const Json reply = co_await updateJson(id, std::move(body), std::move(params), std::move(token));
  M record = modelFromJson(reply);
  const ModelUpdateEvent<U> event{std::move(payload), id};
  updated.announce(event);
  announceFound(record);
  co_return record;
}

}  // namespace quelva
