#pragma once
#include "quelva/core/model_repository.h"

namespace quelva {

// create: POST "/word" with the payload's JSON, `params` merged over it;
// announces the created record.
template <typename Base>
class ModelCreateMixin : public Base {
 public:
  using Base::Base;
  using typename Base::Create;
  using typename Base::Model;

  QCoro::Task<Model> create(Create payload, Json params = {}, std::optional<CancelToken> token = std::nullopt) {
    return this->createRecord(std::move(payload), std::move(params), createStream_, std::move(token));
  }

  [[nodiscard]] const Broadcast<Model>& modelCreateStream() const noexcept { return createStream_; }

 private:
  Broadcast<Model> createStream_;
};

}  // namespace quelva
