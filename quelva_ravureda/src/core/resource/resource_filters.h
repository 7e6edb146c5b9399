#pragma once
// The filter state of a generic resource list: a search text and a saved
// query, and how they travel as list query parameters.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"

#include <optional>

namespace ravureda {

class ResourceFilters {
 public:
  ResourceFilters() = default;
  ResourceFilters(std::optional<QString> searchQuery, std::optional<SavedFilter> savedFilter)
      : searchQuery_(std::move(searchQuery)), savedFilter_(std::move(savedFilter)) {}

  [[nodiscard]] const std::optional<QString>& searchQuery() const { return searchQuery_; }
  [[nodiscard]] const std::optional<SavedFilter>& savedFilter() const { return savedFilter_; }

  // "q" with a search text that is not empty, then "filterator" with the
  // compact text of the saved query; nothing else (paging is the caller's).
  [[nodiscard]] quelva::Json toQueryParams() const;
  // An argument not given keeps its field; a screen clears by going back to
  // the empty value, or the search by passing the empty text.
  [[nodiscard]] ResourceFilters copyWith(std::optional<QString> searchQuery,
                                         std::optional<SavedFilter> savedFilter = std::nullopt) const;

  friend bool operator==(const ResourceFilters&, const ResourceFilters&) = default;

 private:
  std::optional<QString> searchQuery_;
  std::optional<SavedFilter> savedFilter_;
};

}  // namespace ravureda
