#pragma once
// The filter record of the products screen: the query of the products list
// request, and the client-side test of the loaded products by status and
// search text while the merchant types.

#include "quelva/core/date_time.h"
#include "quelva/core/json.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"
#include "quelva_ravureda/src/products/models/product_ref.h"

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

struct ProductListFiltersChange {
  std::optional<QList<quelva::ProductStatus>> statuses;
  std::optional<QString> categoryId;
  std::optional<quelva::DateTime> createdAfter;
  std::optional<quelva::DateTime> createdBefore;
  std::optional<SavedFilter> savedFilter;
  bool resetCategoryId = false;
  bool resetCreatedAfter = false;
  bool resetCreatedBefore = false;
  bool resetSavedFilter = false;
};

class ProductListFilters {
 public:
  // The empty filters: every status, no category, no dates, no saved query.
  ProductListFilters() = default;

  [[nodiscard]] const QList<quelva::ProductStatus>& statuses() const { return statuses_; }
  [[nodiscard]] const std::optional<QString>& categoryId() const { return categoryId_; }
  [[nodiscard]] const std::optional<quelva::DateTime>& createdAfter() const { return createdAfter_; }
  [[nodiscard]] const std::optional<quelva::DateTime>& createdBefore() const { return createdBefore_; }
  [[nodiscard]] const std::optional<SavedFilter>& savedFilter() const { return savedFilter_; }

  // A set reset flag gives none, else a given value replaces, else the old
  // value stays; a given status list replaces the old one.
  [[nodiscard]] ProductListFilters copyWith(const ProductListFiltersChange& change) const;
  [[nodiscard]] ProductListFilters clearDates() const;
  [[nodiscard]] ProductListFilters clearStatuses() const;
  [[nodiscard]] ProductListFilters clearCategories() const;

  // A saved query, when set, is the only filter sent; "q" follows in any case.
  // One status goes as a text, several as a list.
  [[nodiscard]] quelva::Json toQueryParams(const std::optional<QString>& search) const;
  // Status and search only: category, dates and the saved query are the server's.
  [[nodiscard]] bool matches(const quelva::Product& product, const std::optional<QString>& search) const;
  // The shared products that match, in their order; none is copied. With
  // `texts`, the search reads the list's folded texts kept there.
  [[nodiscard]] ProductList applyTo(const ProductList& products, const std::optional<QString>& search,
                                    ProductSearchTexts* texts = nullptr) const;

  friend bool operator==(const ProductListFilters&, const ProductListFilters&) = default;

 private:
  [[nodiscard]] bool matchesLowered(const quelva::Product& product, const QString& loweredSearch) const;

  QList<quelva::ProductStatus> statuses_;
  std::optional<QString> categoryId_;
  std::optional<quelva::DateTime> createdAfter_;
  std::optional<quelva::DateTime> createdBefore_;
  std::optional<SavedFilter> savedFilter_;
};

}  // namespace ravureda
