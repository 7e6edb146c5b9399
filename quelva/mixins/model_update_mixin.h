#pragma once
#include "quelva/core/model_repository.h"

namespace quelva {

// update: PUT "/word/id" with the payload's update body, `params` merged over
// it; announces the pair, then the stored record on the find stream.
template <typename Base>
class ModelUpdateMixin : public Base {
 public:
  using Base::Base;
  using typename Base::Model;
  using typename Base::Update;

  struct UpdateOptions {
    // The record as it was; the request does not use it.
    std::optional<Model> old;
    // Body members merged over the update body.
    Json params;
  };

  QCoro::Task<Model> update(Update payload, QString id, UpdateOptions options = {},
                            std::optional<CancelToken> token = std::nullopt) {
    return this->updateRecord(std::move(payload), std::move(id), std::move(options.params), updateStream_,
                              std::move(token));
  }

  [[nodiscard]] const Broadcast<ModelUpdateEvent<Update>>& modelUpdateStream() const noexcept { return updateStream_; }

 private:
  Broadcast<ModelUpdateEvent<Update>> updateStream_;
};

}  // namespace quelva
