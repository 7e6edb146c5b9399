#pragma once
// The generic repository. Its typed operations are declared here and defined
// in model_repository_impl.h, which only a repository's own .cpp includes to
// instantiate its base once:
//
//   // category_repository.h
//   extern template class ModelRepository<Category, CategoryCreate, CategoryUpdate>;
//   // category_repository.cpp
//   #include "quelva/core/model_repository_impl.h"
//   template class ModelRepository<Category, CategoryCreate, CategoryUpdate>;
//
// Callers and tests then compile calls, not coroutines.
#include "quelva/core/broadcast.h"
#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/cancel_token.h"
#include "quelva/core/json.h"
#include "quelva/core/list_response.h"
#include "quelva/core/quelva_validation_exception.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <concepts>
#include <memory>
#include <optional>

namespace quelva {

class HttpClient;
struct HttpRequest;

// The body of an update: the members of `json` that are set, in their order,
// plus, as null, the null members that `setToNull` names. A name the JSON
// does not hold is not sent, so clearing works only for members the writer
// emits even when null. Empty lists and texts, zero and false are values.
[[nodiscard]] Json toUpdateJson(const Json& json, const QStringList& setToNull);

// An update payload's body: its own `toUpdateJson` where the record provides
// one, otherwise the rule above over its `toJson` and `setToNull`.
template <typename Update>
[[nodiscard]] Json updateBodyOf(const Update& update) {
  if constexpr (requires { { update.toUpdateJson() } -> std::convertible_to<Json>; })
    return update.toUpdateJson();
  else
    return toUpdateJson(update.toJson(), update.setToNull());
}

// Sets every member of `params` on `into`, in order, a member of the same key
// keeping its place: how extra parameters go over a body or a query. A
// `params` that is no object adds nothing.
void mergeParams(Json& into, const Json& params);

template <typename Create>
[[nodiscard]] Json createBodyOf(const Create& create) {
  if constexpr (std::same_as<Create, Json>)
    return create;
  else
    return create.toJson();
}

// A payload given as raw JSON, for callers and repositories whose create and
// update records do not exist as types.
struct JsonPayload {
  Json json = Json::object();
  QStringList nullKeys;

  [[nodiscard]] Json toJson() const { return json; }
  [[nodiscard]] QStringList setToNull() const { return nullKeys; }
  bool operator==(const JsonPayload&) const = default;
};

struct ListOptions {
  std::optional<qint64> page;
  std::optional<qint64> limit;
  // Query parameters after "page" and "limit"; one of the same key replaces them.
  Json params;
};

// What the update stream announces: the payload that was sent and the id.
template <typename Update>
struct ModelUpdateEvent {
  Update data;
  QString id;
};

// What every repository has whatever its record: the endpoint word, the HTTP
// client, the paths, and the JSON-level half of the generic operations.
//
// Cancellation is the caller's: every operation takes the caller's token as
// its last argument (none: the call cannot be cancelled). The repository
// keeps none, so cancelling one caller's call never touches another's.
class RepositoryCore {
 public:
  RepositoryCore(QString resource, HttpClient& client);
  virtual ~RepositoryCore();
  RepositoryCore(const RepositoryCore&) = delete;
  RepositoryCore& operator=(const RepositoryCore&) = delete;

  [[nodiscard]] const QString& resource() const noexcept { return resource_; }
  [[nodiscard]] HttpClient& client() const noexcept { return *client_; }

 protected:
  [[nodiscard]] QString collectionPath() const;
  // Ids are percent-encoded as one segment.
  [[nodiscard]] QString recordPath(const QString& id) const;
  // "/stores/<store>/<resource>/<id>": a record seen from inside its store.
  [[nodiscard]] QString inStorePath(const QString& storeId, const QString& id) const;

  // The generic operations read their replies within `depth` JSON levels,
  // for a record that carries a document nested deeper than records do.
  void readRepliesToDepth(int depth) noexcept { replyNesting_ = depth; }
  // A request of this repository's, its reply read to the repository's depth.
  [[nodiscard]] HttpRequest newRequest(QByteArray method, QString path, std::optional<CancelToken> token) const;

  // The log line of a listed record that did not read.
  void logUnreadable(const UnreadableRecord& record) const;
  // A record the reader gets from an object reply.
  [[nodiscard]] static Json requireObject(const Json& json, const QString& what);
  // The list of one store's records: "store_id", then `params` over it; no
  // page or page size.
  [[nodiscard]] static ListOptions storeListOptions(const QString& storeId, const Json& params);

  // The JSON-level halves: each sends its request and gives the reply body.
  // create, update and remove turn a 422 into a QuelvaValidationException;
  // find and list pass every error on.
  // POST "/word" with `body`, `params` merged over it.
  QCoro::Task<Json> createJson(Json body, Json params, std::optional<CancelToken> token);
  // GET "/word/id".
  QCoro::Task<Json> findJson(QString id, std::optional<CancelToken> token);
  // GET "/word" with "page", "limit" and the params as the query, the
  // reply given back with its body undecoded: a list is read record by
  // record from it (ListResponse), on a worker when it is long (onWorker).
  QCoro::Task<HttpResponse> listReply(ListOptions options, std::optional<CancelToken> token);
  // PUT "/word/id" with `body`, `params` merged over it; the reply must be an object.
  QCoro::Task<Json> updateJson(QString id, Json body, Json params, std::optional<CancelToken> token);
  // DELETE "/word/id"; announces the id on `deleted`.
  QCoro::Task<void> removeRecord(QString id, const Broadcast<QString>& deleted, std::optional<CancelToken> token);

 private:
  QString resource_;
  HttpClient* client_;
  int replyNesting_ = Json::kMaxNestingDepth;
};

// The base of every repository: the record reader and the find stream that
// find and update share, over the core. The operation groups
// (quelva/mixins) stack on top of it and call its typed operations.
template <typename M, typename C = JsonPayload, typename U = JsonPayload>
class ModelRepository : public RepositoryCore {
 public:
  using Model = M;
  using Create = C;
  using Update = U;

  using RepositoryCore::RepositoryCore;

  // Reads one record from its decoded JSON.
  [[nodiscard]] virtual M modelFromJson(const Json& json) const = 0;

  // Found and updated records. Made at the first read: until someone asks
  // for it, find and update announce nothing.
  [[nodiscard]] const Broadcast<M>& modelFindStream() {
    if (!findStream_) findStream_ = std::make_unique<Broadcast<M>>();
    return *findStream_;
  }

 protected:
  void announceFound(const M& record) const {
    if (findStream_) findStream_->announce(record);
  }

  // The typed operations behind the mixins (model_repository_impl.h).
  // Announces the created record on `created`.
  QCoro::Task<M> createRecord(C payload, Json params, const Broadcast<M>& created, std::optional<CancelToken> token);
  // Announces the record on the find stream.
  QCoro::Task<M> findRecord(QString id, std::optional<CancelToken> token);
  // Announces nothing; a record the reader rejects is left out of `data`,
  // named in `unreadable` and logged, and hides no other.
  QCoro::Task<ListResponse<M>> listRecords(ListOptions options, std::optional<CancelToken> token);
  // Announces the pair on `updated`, then the record on the find stream.
  QCoro::Task<M> updateRecord(U payload, QString id, Json params, const Broadcast<ModelUpdateEvent<U>>& updated,
                              std::optional<CancelToken> token);

 private:
  std::unique_ptr<Broadcast<M>> findStream_;
};

// Stacks operation groups on a base, in the order given:
// Compose<ModelRepository<...>, ModelCreateMixin, ModelListMixin>.
template <typename Base, template <typename> class... Mixins>
struct ComposeHelper;

template <typename Base>
struct ComposeHelper<Base> {
  using type = Base;
};

template <typename Base, template <typename> class First, template <typename> class... Rest>
struct ComposeHelper<Base, First, Rest...> {
  using type = typename ComposeHelper<First<Base>, Rest...>::type;
};

template <typename Base, template <typename> class... Mixins>
using Compose = typename ComposeHelper<Base, Mixins...>::type;

}  // namespace quelva
