/*
 * Holds the checks on the description and the address helpers, which work on their argument alone.
 */
#include "quelva_ravureda/src/feedback/feedback_state.h"

namespace ravureda {

// Lengths from 10 to 1000 pass, both ends included; blanks around the text do not count.
std::optional<FeedbackDescriptionProblem> checkFeedbackDescription(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return FeedbackDescriptionProblem::empty;
  if (trimmed.size() < 10) return FeedbackDescriptionProblem::tooShort;
  if (trimmed.size() > kFeedbackMaxLength) return FeedbackDescriptionProblem::tooLong;
  return std::nullopt;
}

bool isFeedbackImageAddress(const QString& url) {
  static const QStringList kinds{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                 QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")};
  const qsizetype dot = url.lastIndexOf(u'.');
  // Case is ignored, and an address without a point is no picture.
  return dot >= 0 && kinds.contains(url.mid(dot + 1).toLower());
}

QString feedbackFileName(const QString& url) { return url.section(u'/', -1); }

}  // namespace ravureda
