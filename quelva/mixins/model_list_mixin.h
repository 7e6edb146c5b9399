#pragma once
#include "quelva/core/model_repository.h"

namespace quelva {

// list: GET "/word" with "page", "limit" and the params as the query; reads a
// list reply. Announces nothing. No default page size: without a limit the
// server's applies.
template <typename Base>
class ModelListMixin : public Base {
 public:
  using Base::Base;
  using typename Base::Model;

  QCoro::Task<ListResponse<Model>> list(ListOptions options = {}, std::optional<CancelToken> token = std::nullopt) {
    return this->listRecords(std::move(options), std::move(token));
  }
};

}  // namespace quelva
