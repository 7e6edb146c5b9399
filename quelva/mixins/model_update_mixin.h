#pragma once
#include "quelva/core/model_repository.h"

namespace quelva {

// What the update stream announces: the payload that was sent and the id.
template <typename Update>
struct ModelUpdateEvent {
  Update data;
  QString id;
};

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

  QCoro::Task<Model> update(Update payload, QString id, UpdateOptions options = {}) {
    Json body = updateBodyOf(payload);
    if (options.params.isObject())
      for (const QString& key : options.params.keys()) body.set(key, options.params.value(key));
    std::optional<Model> record;
    try {
      const HttpResponse reply = co_await this->client().put(this->recordPath(id), body, updateCancelToken_);
      record.emplace(this->modelFromJson(this->requireObject(reply.data(), QStringLiteral("An update reply"))));
    } catch (...) {
      rethrowConvertingValidation(std::current_exception());
    }
    updateStream_.announce(ModelUpdateEvent<Update>{std::move(payload), id});
    this->announceFound(*record);
    co_return std::move(*record);
  }

  [[nodiscard]] const Broadcast<ModelUpdateEvent<Update>>& modelUpdateStream() const noexcept { return updateStream_; }
  [[nodiscard]] CancelToken& modelUpdateCancelToken() noexcept { return updateCancelToken_; }

 private:
  Broadcast<ModelUpdateEvent<Update>> updateStream_;
  CancelToken updateCancelToken_;
};

}  // namespace quelva
