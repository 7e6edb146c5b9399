/*
 * Instantiates the repository template for feedbacks once, matching the header's extern
 * declaration, and reads each feedback object of a reply through Feedback::fromJson.
 */
#include "quelva/feedbacks/feedback_repository.h"

#include "quelva/core/model_repository_impl.h"

namespace quelva {

template class ModelRepository<Feedback, FeedbackCreate, FeedbackUpdate>;

FeedbackRepository::FeedbackRepository(HttpClient& client)
    : FeedbackRepositoryBase(QStringLiteral("feedbacks"), client) {}

FeedbackRepository::~FeedbackRepository() = default;

Feedback FeedbackRepository::modelFromJson(const Json& json) const { return Feedback::fromJson(json); }

}  // namespace quelva
