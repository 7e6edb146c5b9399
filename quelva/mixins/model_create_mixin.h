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

  QCoro::Task<Model> create(Create payload, Json params = {}) {
    Json body = createBodyOf(payload);
    if (params.isObject())
      for (const QString& key : params.keys()) body.set(key, params.value(key));
    std::optional<Model> record;
    try {
      const HttpResponse reply = co_await this->client().post(this->collectionPath(), body, createCancelToken_);
      record.emplace(this->modelFromJson(reply.data()));
    } catch (...) {
      rethrowConvertingValidation(std::current_exception());
    }
    createStream_.announce(*record);
    co_return std::move(*record);
  }

  [[nodiscard]] const Broadcast<Model>& modelCreateStream() const noexcept { return createStream_; }
  [[nodiscard]] CancelToken& modelCreateCancelToken() noexcept { return createCancelToken_; }

 private:
  Broadcast<Model> createStream_;
  CancelToken createCancelToken_;
};

}  // namespace quelva
