#pragma once
// The searches of a screen that filters what it has loaded as the merchant
// types (the products list, the community gallery): each item's searchable
// texts are folded once, when the item arrives or changes, into one text
// kept side by side with the others, and the last searches over those
// texts are kept with the positions they found.
//
// Rule: a text searched again (a Backspace back to it) is not searched; a
// text that holds one searched before (the next key typed) is looked for
// among that one's finds alone, since a text that does not hold the shorter
// one cannot hold the longer; other texts read every item's folded text
// once. The texts are held: a list of texts that is not the one searched
// (any change to it detaches it from the copy held here) forgets the
// searches. Only the thread that owns the lists uses it.

#include <QString>
#include <QStringList>

#include <vector>

namespace ravureda {

class KeptSearches {
 public:
  // How many searches are kept.
  static constexpr size_t kSearchesKept = 16;

  // The positions in `texts`, in their order, of those that hold `folded`
  // (a search folded as the texts are).
  [[nodiscard]] const std::vector<qsizetype>& positionsHolding(const QStringList& texts, const QString& folded);

 private:
  struct Search {
    QString folded;
    std::vector<qsizetype> positions;
  };

  QStringList texts_;
  // The newest last.
  std::vector<Search> searches_;
};

}  // namespace ravureda
