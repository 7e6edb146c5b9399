#pragma once
#include "quelva/core/list_response.h"
#include "quelva/core/model_repository.h"

#include <QDebug>

namespace quelva {

struct ListOptions {
  std::optional<qint64> page;
  std::optional<qint64> limit;
  // Query parameters after "page" and "limit"; one of the same key replaces them.
  Json params;
};

// list: GET "/word" with "page", "limit" and the params as the query; reads a
// list reply. Announces nothing. No default page size: without a limit the
// server's applies.
template <typename Base>
class ModelListMixin : public Base {
 public:
  using Base::Base;
  using typename Base::Model;

  QCoro::Task<ListResponse<Model>> list(ListOptions options = {}) {
    Json query = Json::object();
    if (options.page) query.set(QStringLiteral("page"), *options.page);
    if (options.limit) query.set(QStringLiteral("limit"), *options.limit);
    if (options.params.isObject())
      for (const QString& key : options.params.keys()) query.set(key, options.params.value(key));
    const HttpResponse reply = co_await this->client().get(this->collectionPath(), query, listCancelToken_);
    // Named values, not temporaries of the co_return expression: g++ 12
    // mishandles those in coroutines.
    const Json body = reply.data();
    const auto read = [this](const Json& json) { return this->modelFromJson(json); };
    ListResponse<Model> listing = ListResponse<Model>::fromJson(body, read);
    co_return listing;
  }

  [[nodiscard]] CancelToken& modelListCancelToken() noexcept { return listCancelToken_; }

 private:
  CancelToken listCancelToken_;
};

}  // namespace quelva
