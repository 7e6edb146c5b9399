/*
 * Makes changed copies of the filter record, writes it out as the query of a list request, and
 * narrows loaded products on the client. The clear methods all go through copyWith, which leaves
 * the record it is called on untouched. The request takes in the saved query, category and dates,
 * while local narrowing tests status and search text alone, so a product kept here may still fail
 * the server's other conditions. applyTo hands back shared pointers in list order, by way of the
 * kept search texts when the caller passes them and by a walk over the products otherwise.
 */
#include "quelva_ravureda/src/products/models/product_list_filters.h"

#include "quelva/core/enum.h"

#include <algorithm>

namespace ravureda {

using quelva::Json;

namespace {

// An absent value means "leave it alone", so clearing a field needs its own flag. The flag is
// tested first: with old "c1" and given "c2" the result is none when reset is set, "c2" when it is
// not, and "c1" when nothing is given either.
template <typename V>
std::optional<V> changedProductField(const std::optional<V>& old, const std::optional<V>& given, bool reset) {
  if (reset) return std::nullopt;
  return given ? given : old;
}

bool productFieldHas(const QString& field, const QString& loweredSearch) {
  return field.contains(loweredSearch, Qt::CaseInsensitive);
}

}  // namespace

ProductListFilters ProductListFilters::copyWith(const ProductListFiltersChange& change) const {
  ProductListFilters out = *this;
  // Statuses need no reset flag: a given empty list is a value of its own and lifts the
  // restriction, while an absent list keeps the old one.
  if (change.statuses) out.statuses_ = *change.statuses;
  out.categoryId_ = changedProductField(categoryId_, change.categoryId, change.resetCategoryId);
  out.createdAfter_ = changedProductField(createdAfter_, change.createdAfter, change.resetCreatedAfter);
  out.createdBefore_ = changedProductField(createdBefore_, change.createdBefore, change.resetCreatedBefore);
  out.savedFilter_ = changedProductField(savedFilter_, change.savedFilter, change.resetSavedFilter);
  return out;
}

ProductListFilters ProductListFilters::clearDates() const {
  return copyWith({.resetCreatedAfter = true, .resetCreatedBefore = true});
}

ProductListFilters ProductListFilters::clearStatuses() const {
  return copyWith({.statuses = QList<quelva::ProductStatus>{}});
}

ProductListFilters ProductListFilters::clearCategories() const { return copyWith({.resetCategoryId = true}); }

Json ProductListFilters::toQueryParams(const std::optional<QString>& search) const {
  Json params = Json::object();
  // The other filters stay in the record while a saved query replaces them in the request, so they
  // are sent again once the saved query is reset.
  if (savedFilter_) {
    params.set(QStringLiteral("filterator"), savedFilter_->queryText());
  } else {
    if (statuses_.size() == 1) {
      params.set(QStringLiteral("status"), quelva::enumText(statuses_.first()));
    } else if (statuses_.size() > 1) {
      Json list = Json::array();
      for (const auto status : statuses_) list.append(quelva::enumText(status));
      params.set(QStringLiteral("status"), std::move(list));
    }
    // An empty category id is sent as no category at all, not as an empty parameter.
    if (categoryId_ && !categoryId_->isEmpty()) params.set(QStringLiteral("categoryId"), *categoryId_);
    if (createdAfter_) params.set(QStringLiteral("createdAfter"), createdAfter_->toUtc().toIso8601());
    if (createdBefore_) params.set(QStringLiteral("createdBefore"), createdBefore_->toUtc().toIso8601());
  }
  if (search && !search->isEmpty()) params.set(QStringLiteral("q"), *search);
  return params;
}

bool ProductListFilters::matchesLowered(const quelva::Product& product, const QString& loweredSearch) const {
  // An empty status list lets every status through; the search text is then tested on its own.
  if (!statuses_.isEmpty() && !statuses_.contains(product.status)) return false;
  if (loweredSearch.isEmpty()) return true;
  return productFieldHas(product.name, loweredSearch) || productFieldHas(product.slug, loweredSearch) ||
         productFieldHas(product.id, loweredSearch) || (product.sku && productFieldHas(*product.sku, loweredSearch)) ||
         (product.description && productFieldHas(*product.description, loweredSearch));
}

bool ProductListFilters::matches(const quelva::Product& product, const std::optional<QString>& search) const {
  return matchesLowered(product, search ? search->toLower() : QString());
}

ProductList ProductListFilters::applyTo(const ProductList& products, const std::optional<QString>& search,
                                       ProductSearchTexts* texts) const {
  // Nothing narrows: the same list, shared, without copying a product.
  if (statuses_.isEmpty() && (!search || search->isEmpty())) return products;
  // Each shared product keeps its texts folded: a keystroke folds the
  // search text alone and compares exactly, which finds what a case-blind
  // comparison of the originals finds.
  const QString folded = search ? search->toCaseFolded() : QString();
  // A search that holds the separator could match across two texts in the
  // joined one: it is looked for in each field on its own.
  const bool crossesTexts = folded.contains(QChar(SharedProduct::kSearchTextSeparator));
  const auto hasStatus = [&](const ProductRef& product) {
    return statuses_.isEmpty() || statuses_.contains(product->status);
  };
  // The positions are indexes into this same list. Status is tested after the lookup, so the kept
  // searches depend on the text alone and stay usable when only the status choice changes.
  if (texts && !folded.isEmpty() && !crossesTexts) {
    // The kept texts and searches of the list (ProductSearchTexts).
    const std::vector<qsizetype>& positions = texts->positionsHolding(products, folded);
    ProductList out;
    out.reserve(static_cast<qsizetype>(positions.size()));
    for (const qsizetype i : positions)
      if (hasStatus(products[i])) out.append(products[i]);
    return out;
  }
  // Without the separator in the search, the product's joined text answers for all fields at once.
  // With it, a search such as "a", separator, "b" would hit a name ending in "a" followed by a
  // slug starting with "b", so each field is folded and searched alone.
  const auto found = [&](qsizetype i) {
    const SharedProduct& product = *products[i];
    if (!crossesTexts) return product.foldedSearchText().contains(folded);
    const auto has = [&](const QString& field) { return field.toCaseFolded().contains(folded); };
    return has(product.name) || has(product.slug) || has(product.id) || (product.sku && has(*product.sku)) ||
           (product.description && has(*product.description));
  };
  ProductList out;
  for (qsizetype i = 0; i < products.size(); ++i) {
    // Status goes first because it is cheap: a product it rules out never has its folded text
    // built.
    if (!hasStatus(products[i])) continue;
    // An empty search skips the text test, which leaves a filter by status alone.
    if (!folded.isEmpty() && !found(i)) continue;
    out.append(products[i]);
  }
  return out;
}

}  // namespace ravureda
