/*
 * Turns the two optional filters into list parameters and derives changed copies, leaving the
 * original as it was.
 */
#include "quelva_ravureda/src/core/resource/resource_filters.h"

namespace ravureda {

quelva::Json ResourceFilters::toQueryParams() const {
  quelva::Json params = quelva::Json::object();
  if (searchQuery_ && !searchQuery_->isEmpty()) params.set(QStringLiteral("q"), *searchQuery_);
  if (savedFilter_) params.set(QStringLiteral("filterator"), savedFilter_->queryText());
  return params;
}

ResourceFilters ResourceFilters::copyWith(std::optional<QString> searchQuery, std::optional<SavedFilter> savedFilter) const {
  // An empty text is still a given argument: it replaces "abc" here, and toQueryParams then omits
  // "q".
  return ResourceFilters(searchQuery ? std::move(searchQuery) : searchQuery_,
                         savedFilter ? std::move(savedFilter) : savedFilter_);
}

}  // namespace ravureda
