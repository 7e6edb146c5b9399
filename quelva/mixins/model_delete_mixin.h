#pragma once
#include "quelva/core/model_repository.h"

namespace quelva {

// remove (the API's delete): DELETE "/word/id"; announces the id.
template <typename Base>
class ModelDeleteMixin : public Base {
 public:
  using Base::Base;

  QCoro::Task<void> remove(QString id) {
    try {
      co_await this->client().deleteResource(this->recordPath(id), {}, deleteCancelToken_);
    } catch (...) {
      rethrowConvertingValidation(std::current_exception());
    }
    deleteStream_.announce(id);
  }

  [[nodiscard]] const Broadcast<QString>& modelDeleteStream() const noexcept { return deleteStream_; }
  [[nodiscard]] CancelToken& modelDeleteCancelToken() noexcept { return deleteCancelToken_; }

 private:
  Broadcast<QString> deleteStream_;
  CancelToken deleteCancelToken_;
};

}  // namespace quelva
