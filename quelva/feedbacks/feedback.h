#pragma once
// Reports that merchants send from the app to its makers, with what was done
// with them.
#include "quelva/core/model_repository.h"
#include "quelva/core/record.h"

namespace quelva {

QUELVA_ENUM(FeedbackStatus, pending, review, resolved, rejected)
QUELVA_ENUM(FeedbackPriority, low, medium, high, critical)

// One entry of a feedback's history. Compared by value like every other
// record, so two readings of the same feedback are equal.
struct FeedbackHistoryEvent {
  // What was done.
  QString action;
  // Who did it.
  std::optional<QString> userId;
  DateTime timestamp;
  std::optional<QString> comment;
  // What changed.
  std::optional<JsonObject> changes;

  QUELVA_RECORD(FeedbackHistoryEvent, QF(action), QF(userId), QF(timestamp), QF(comment), QF(changes))
};

namespace record {
// The history is written without its absent members rather than with nulls.
template <>
struct Codec<FeedbackHistoryEvent> {
  static FeedbackHistoryEvent read(const Raw& v) { return FeedbackHistoryEvent::quelvaRead(v); }
  static void write(Raw& out, const FeedbackHistoryEvent& v);
  static void text(QString& out, const FeedbackHistoryEvent& v) { FeedbackHistoryEvent::quelvaText(out, v); }
  static std::size_t hash(const FeedbackHistoryEvent& v, std::size_t seed) {
    return FeedbackHistoryEvent::quelvaHash(v, seed);
  }
};
}  // namespace record

struct Feedback {
  QString id;
  // The user who sent it.
  QString userId;
  QString title;
  std::optional<QString> details;
  QStringList tags;
  // Addresses of the attached files.
  QStringList attachments;
  FeedbackStatus status = FeedbackStatus::pending;
  FeedbackPriority priority = FeedbackPriority::medium;
  JsonObject metadata;
  // The app version that sent it.
  std::optional<QString> appVersion;
  QList<FeedbackHistoryEvent> history;
  DateTime createdAt;
  DateTime updatedAt;
  std::optional<DateTime> resolvedAt;

  QUELVA_RECORD(Feedback, QF(id), QF(userId), QF(title), QF(details), QF(tags).orDefault(),
                QF(attachments).orDefault(), QF(status).orDefault(), QF(priority).orDefault(),
                QF(metadata).orDefault(), QF(appVersion), QF(history).orDefault(), QF(createdAt), QF(updatedAt),
                QF(resolvedAt))
};

struct FeedbackCreate {
  // Never set by the app.
  std::optional<QString> id;
  QString title;
  // The feedback text.
  std::optional<QString> details;
  QStringList tags;
  // Addresses of uploaded files, the screenshot first when there is one.
  QStringList attachments;
  // The app always sends medium.
  FeedbackPriority priority = FeedbackPriority::medium;
  JsonObject metadata;
  // Never set by the app: the version travels in the metadata.
  std::optional<QString> appVersion;

  QUELVA_RECORD(FeedbackCreate, QF(id), QF(title), QF(details), QF(tags).orDefault(), QF(attachments).orDefault(),
                QF(priority).orDefault(), QF(metadata).orDefault(), QF(appVersion))
};

// The app never updates feedback; the payload carries raw JSON so that the
// generic update stays callable.
struct FeedbackUpdate : JsonPayload {};

}  // namespace quelva
