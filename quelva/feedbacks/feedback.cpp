/*
 * Compiles the feedback records and the history entry's own writer.
 */
#include "quelva/feedbacks/feedback.h"

#include "quelva/core/record_codec.h"

namespace quelva {

void record::Codec<FeedbackHistoryEvent>::write(Raw& out, const FeedbackHistoryEvent& v) {
  FeedbackHistoryEvent::quelvaWrite(out, v);
  // An entry with only action and timestamp set keeps just those two.
  out = std::move(dropNullMembers(Json(std::move(out))).raw());
}

QUELVA_DEFINE_RECORD(FeedbackHistoryEvent)
QUELVA_DEFINE_RECORD(Feedback)
QUELVA_DEFINE_RECORD(FeedbackCreate)

}  // namespace quelva
