#pragma once
#include "quelva/core/model_repository.h"

namespace quelva {

// remove (the API's delete): DELETE "/word/id"; announces the id.
template <typename Base>
class ModelDeleteMixin : public Base {
 public:
  using Base::Base;

  QCoro::Task<void> remove(QString id, std::optional<CancelToken> token = std::nullopt) {
    return this->removeRecord(std::move(id), deleteStream_, std::move(token));
  }

  [[nodiscard]] const Broadcast<QString>& modelDeleteStream() const noexcept { return deleteStream_; }

 private:
  Broadcast<QString> deleteStream_;
};

}  // namespace quelva
