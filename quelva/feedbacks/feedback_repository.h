#pragma once
#include "quelva/core/model_repository.h"
#include "quelva/feedbacks/feedback.h"
#include "quelva/mixins/model_create_mixin.h"
#include "quelva/mixins/model_find_mixin.h"
#include "quelva/mixins/model_list_mixin.h"
#include "quelva/mixins/model_update_mixin.h"

namespace quelva {

extern template class ModelRepository<Feedback, FeedbackCreate, FeedbackUpdate>;

using FeedbackRepositoryBase = Compose<ModelRepository<Feedback, FeedbackCreate, FeedbackUpdate>, ModelCreateMixin,
                                       ModelFindMixin, ModelListMixin, ModelUpdateMixin>;

// The client's feedbacks over "feedbacks": create, find, list and update, no
// delete. The app uses its create only.
class FeedbackRepository final : public FeedbackRepositoryBase {
 public:
  explicit FeedbackRepository(HttpClient& client);
  ~FeedbackRepository() override;

  [[nodiscard]] Feedback modelFromJson(const Json& json) const override;
};

}  // namespace quelva
