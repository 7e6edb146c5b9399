/*
 * Scans a text with two patterns, a number followed by a currency mark and then a mark followed by
 * a number, and gathers the hits that don't overlap.
 */
#include "tools/layout_audit/amounts_in_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace layout_audit {

std::vector<AmountInText> amountsIn(const QString& text) {
  static const QString symbol = QStringLiteral("(?:DZD|DA|د\\.ج\\.?|دج)");
  // Digits, Western or Eastern Arabic, with the separators and blanks that
  // any form might put between them.
  static const QString number = QStringLiteral(
      "[0-9\\x{0660}-\\x{0669}](?:[0-9\\x{0660}-\\x{0669}.,'\\x{066B}\\x{066C}\\x{00A0}\\x{202F} ]*[0-9\\x{0660}-\\x{0669}])?");
  // The lookarounds refuse a hit inside a longer word or number: "A12 DA" and "5 DAY" give
  // nothing.
  static const QRegularExpression after(QStringLiteral("(?<![\\p{L}\\p{N}.,])[+\\-\\x{2212}]?\\s?") + number +
                                        QStringLiteral("\\+?\\s?") + symbol + QStringLiteral("(?![\\p{L}\\p{N}])"));
  static const QRegularExpression before(QStringLiteral("(?<![\\p{L}\\p{N}])") + symbol + QStringLiteral("\\s?") +
                                         number + QStringLiteral("(?:[.,][0-9]+)?(?:\\x{00A0}DZD)?(?![\\p{L}\\p{N}])"));
  std::vector<AmountInText> found;
  // The order settles a shared mark: in "100 DA 200" the first form takes "100 DA", so "DA 200"
  // overlaps it and is dropped.
  for (const QRegularExpression* form : {&after, &before}) {
    for (auto match = form->globalMatch(text); match.hasNext();) {
      const auto hit = match.next();
      const bool overlaps = std::any_of(found.begin(), found.end(), [&](const AmountInText& seen) {
        return hit.capturedStart() < seen.position + seen.text.size() && seen.position < hit.capturedEnd();
      });
      if (!overlaps) found.push_back({hit.captured().trimmed(), hit.capturedStart()});
    }
  }
  // Grouped by form, not sorted by position.
  return found;
}

}  // namespace layout_audit
