#include "quelva_ravureda/src/core/kept_searches.h"

#include <algorithm>
#include <utility>

namespace ravureda {

const std::vector<qsizetype>& KeptSearches::positionsHolding(const QStringList& texts, const QString& folded) {
  // Another list of texts (a copy shares its data until either changes).
  if (texts_.constData() != texts.constData() || texts_.size() != texts.size()) {
    searches_.clear();
    texts_ = texts;
  }
  for (auto search = searches_.begin(); search != searches_.end(); ++search) {
    if (search->folded != folded) continue;
    // The newest again: the last to be forgotten.
    std::rotate(search, search + 1, searches_.end());
    return searches_.back().positions;
  }
  // The fewest finds of a search this one narrows.
  const Search* narrowed = nullptr;
  for (const Search& search : searches_)
    if (folded.contains(search.folded) && (!narrowed || search.positions.size() < narrowed->positions.size()))
      narrowed = &search;
  Search found{folded, {}};
  if (narrowed) {
    for (const qsizetype i : narrowed->positions)
      if (texts_[i].contains(folded)) found.positions.push_back(i);
  } else {
    for (qsizetype i = 0; i < texts_.size(); ++i)
      if (texts_[i].contains(folded)) found.positions.push_back(i);
  }
  if (searches_.size() == kSearchesKept) searches_.erase(searches_.begin());
  searches_.push_back(std::move(found));
  return searches_.back().positions;
}

}  // namespace ravureda
