#pragma once
#include "quelva/core/broadcast.h"
#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/json.h"
#include "quelva/core/quelva_validation_exception.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <memory>
#include <optional>

namespace quelva {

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

// A reply of status 422 becomes the validation error its body describes; a
// body of another shape fails with the reader's FormatException instead.
// Any other error goes on unchanged.
[[noreturn]] void rethrowConvertingValidation(std::exception_ptr error);

// The base of every repository: the endpoint word, the HTTP client, the
// record reader and the find stream that find and update share. The
// operation groups (quelva/mixins) stack on top of it.
template <typename M, typename C = JsonPayload, typename U = JsonPayload>
class ModelRepository {
 public:
  using Model = M;
  using Create = C;
  using Update = U;

  ModelRepository(QString resource, HttpClient& client) : resource_(std::move(resource)), client_(&client) {}
  virtual ~ModelRepository() = default;
  ModelRepository(const ModelRepository&) = delete;
  ModelRepository& operator=(const ModelRepository&) = delete;

  [[nodiscard]] const QString& resource() const noexcept { return resource_; }
  [[nodiscard]] HttpClient& client() const noexcept { return *client_; }

  // Reads one record from its decoded JSON.
  [[nodiscard]] virtual M modelFromJson(const Json& json) const = 0;

  // Found and updated records. Made at the first read: until someone asks
  // for it, find and update announce nothing.
  [[nodiscard]] const Broadcast<M>& modelFindStream() {
    if (!findStream_) findStream_ = std::make_unique<Broadcast<M>>();
    return *findStream_;
  }

  [[nodiscard]] CancelToken& modelFindCancelToken() {
    if (!findCancelToken_) findCancelToken_.emplace();
    return *findCancelToken_;
  }

 protected:
  [[nodiscard]] QString collectionPath() const { return u'/' + resource_; }
  [[nodiscard]] QString recordPath(const QString& id) const { return collectionPath() + u'/' + pathSegment(id); }
  // "/stores/<store>/<resource>/<id>": a record seen from inside its store.
  [[nodiscard]] QString inStorePath(const QString& storeId, const QString& id) const {
    return QStringLiteral("/stores/") + pathSegment(storeId) + recordPath(id);
  }

  void announceFound(const M& record) const {
    if (findStream_) findStream_->announce(record);
  }

  // A record the reader gets from an object reply.
  [[nodiscard]] static Json requireObject(const Json& json, const QString& what) {
    if (!json.isObject())
      throw FormatException(QStringLiteral("%1 must be a JSON object, got %2").arg(what, json.kindName()));
    return json;
  }

 private:
  QString resource_;
  HttpClient* client_;
  std::unique_ptr<Broadcast<M>> findStream_;
  std::optional<CancelToken> findCancelToken_;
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
