#pragma once
#include "quelva/core/model_repository.h"

namespace quelva {

// find: GET "/word/id"; announces the record on the base's find stream once
// that stream has been asked for.
template <typename Base>
class ModelFindMixin : public Base {
 public:
  using Base::Base;
  using typename Base::Model;

  QCoro::Task<Model> find(QString id, std::optional<CancelToken> token = std::nullopt) {
    return this->findRecord(std::move(id), std::move(token));
  }
};

}  // namespace quelva
