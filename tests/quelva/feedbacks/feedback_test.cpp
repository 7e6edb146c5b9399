/*
 * Reads feedback from JSON and checks the defaults, the text written back and the errors for bad
 * values; a last test checks what a new feedback sends. The reading tests start from
 * minimalFeedback, which holds five members and takes further ones as text.
 */
#include "quelva/feedbacks/feedback.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

// The object is left open until the return, so extra must be member text without a leading comma
// or closing brace. For example, "tags": ["a"] is added after a comma, and an empty extra adds
// nothing.
Json minimalFeedback(const char* extra = "") {
  QByteArray text = R"({"id": "fb_1", "userId": "usr_1", "title": "Crash",
    "createdAt": "2026-12-01T10:00:00.000Z", "updatedAt": "2026-12-01T11:00:00.000Z")";
  if (*extra) text += QByteArray(", ") + extra;
  return Json::parse(text + "}");
}

TEST(FeedbackTest, MinimalObjectReadsDefaultsAndWritesAllFourteenKeys) {
  const Feedback feedback = Feedback::fromJson(minimalFeedback());
  EXPECT_EQ(feedback.status, FeedbackStatus::pending);
  EXPECT_EQ(feedback.priority, FeedbackPriority::medium);
  EXPECT_TRUE(feedback.tags.isEmpty());
  EXPECT_TRUE(feedback.history.isEmpty());
  // Compared as text, so key order counts, and so do the nulls written for details, appVersion and
  // resolvedAt.
  EXPECT_EQ(feedback.toJson().dumpString(), QStringLiteral(
      R"({"id":"fb_1","userId":"usr_1","title":"Crash","details":null,"tags":[],"attachments":[],)"
      R"("status":"pending","priority":"medium","metadata":{},"appVersion":null,"history":[],)"
      R"("createdAt":"2026-12-01T10:00:00.000Z","updatedAt":"2026-12-01T11:00:00.000Z","resolvedAt":null})"));
}

// The first entry reads changes as null and has no userId or comment; all three are left out when
// written. The feedback itself differs, writing its unset members as null.
TEST(FeedbackTest, HistoryIsWrittenWithoutAbsentMembersAndComparesByValue) {
  const Json json = minimalFeedback(R"("history": [
    {"action": "created", "timestamp": "2026-12-01T10:00:00.000Z", "changes": null},
    {"action": "resolved", "userId": "usr_2", "timestamp": "2026-12-02T10:00:00.000Z", "comment": "fixed",
     "changes": {"status": "resolved"}}])");
  const Feedback feedback = Feedback::fromJson(json);
  EXPECT_EQ(feedback.toJson().value(QStringLiteral("history")).dumpString(), QStringLiteral(
      R"([{"action":"created","timestamp":"2026-12-01T10:00:00.000Z"},)"
      R"({"action":"resolved","userId":"usr_2","timestamp":"2026-12-02T10:00:00.000Z","comment":"fixed",)"
      R"("changes":{"status":"resolved"}}])"));
  EXPECT_EQ(Feedback::fromJson(json), feedback);
  // Holds only if a null changes and an absent one read alike, since writing turns the first into
  // the second.
  EXPECT_EQ(Feedback::fromJson(feedback.toJson()), feedback);
}

// An unknown enum name is an ArgumentError that lists the accepted values, while a member of the
// wrong JSON type, or a history entry without its action, is a TypeError. One bad element fails
// the whole read: the number 1 among the tags is not skipped.
TEST(FeedbackTest, BadValuesFailTheRead) {
  try {
    (void)Feedback::fromJson(minimalFeedback(R"("priority": "urgent")"));
    FAIL() << "read an unknown priority";
  } catch (const ArgumentError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("`urgent` is not one of the supported values: low, medium, high, critical"));
  }
  EXPECT_THROW((void)Feedback::fromJson(minimalFeedback(R"("history": ["created"])")), TypeError);
  EXPECT_THROW((void)Feedback::fromJson(minimalFeedback(R"("tags": ["a", 1])")), TypeError);
  EXPECT_THROW((void)Feedback::fromJson(minimalFeedback(R"("history": [{"timestamp": "2026-12-01T10:00:00Z"}])")),
               TypeError);
}

// No status is sent, and the priority left unset goes as medium.
TEST(FeedbackTest, CreateIsSentWithNullIdAndAppVersion) {
  FeedbackCreate create;
  create.title = QStringLiteral("Le bouton ne répond pas");
  create.details = QStringLiteral("Sur la page des commandes");
  create.attachments = {QStringLiteral("https://files/feedback_screenshots/a.png")};
  EXPECT_EQ(create.toJson().dumpString(), QStringLiteral(
      R"({"id":null,"title":"Le bouton ne répond pas","details":"Sur la page des commandes","tags":[],)"
      R"("attachments":["https://files/feedback_screenshots/a.png"],"priority":"medium","metadata":{},"appVersion":null})"));
}

}  // namespace
