/*
 * Keeps the products screen's selection and answers questions put to its state: whether another
 * page exists, which products the table shows, whether two states are equal. A selection holds
 * each id twice, in a list for the order and in a set for look-ups, and every change here updates
 * both. The select-all selection is built from the filtered list, so loaded products that the
 * filters or the search hide stay out of it.
 */
#include "quelva_ravureda/src/products/list/bloc/products_state.h"

namespace ravureda {

// A repeated id keeps its first place: a, b, a becomes the order a, b.
ProductSelection::ProductSelection(const QList<QString>& ids) {
  order_.reserve(ids.size());
  ids_.reserve(ids.size());
  for (const QString& id : ids)
    if (!ids_.contains(id)) {
      ids_.insert(id);
      order_.append(id);
    }
}

void ProductSelection::toggle(const QString& id) {
  if (ids_.remove(id)) {
    order_.removeOne(id);
    return;
  }
  ids_.insert(id);
  order_.append(id);
}

void ProductSelection::remove(const QString& id) {
  if (ids_.remove(id)) order_.removeOne(id);
}

void ProductSelection::removeAll(const QSet<QString>& ids) {
  qsizetype removed = 0;
  for (const QString& id : ids) removed += ids_.remove(id) ? 1 : 0;
  // Ids that were not selected count for nothing; without a hit the order stays as it is.
  if (removed == 0) return;
  QList<QString> kept;
  kept.reserve(order_.size() - removed);
  for (const QString& id : std::as_const(order_))
    if (!ids.contains(id)) kept.append(id);
  order_ = std::move(kept);
}

std::optional<QString> ProductsState::searchQuery() const {
  if (searchText.isEmpty()) return std::nullopt;
  return searchText;
}

bool ProductsState::hasMorePages() const {
  if (!lastResponse) return false;
  const ProductsPaging& paging = *lastResponse;
  if (!paging.currentPage || !paging.perPage || !paging.total) return true;
  // With 20 per page and a total of 45, page 2 gives 40 < 45, so more; page 3 gives 60, so none.
  return *paging.currentPage * *paging.perPage < *paging.total;
}

std::optional<qint64> ProductsState::nextPage() const {
  if (!hasMorePages()) return std::nullopt;
  // The reply can be dereferenced because hasMorePages() is false without one.
  return lastResponse->currentPage ? *lastResponse->currentPage + 1 : 2;
}

bool ProductsState::operator==(const ProductsState& other) const {
  // Presence is compared first, so both lists exist where they are dereferenced.
  if (products.has_value() != other.products.has_value()) return false;
  if (products && !sameProducts(*products, *other.products)) return false;
  return storeId == other.storeId && filters == other.filters && searchText == other.searchText &&
         lastResponse == other.lastResponse && loadsRunning == other.loadsRunning &&
         categories == other.categories && savedFilters == other.savedFilters && selection == other.selection &&
         bulkRunning == other.bulkRunning && notice == other.notice && unreadable == other.unreadable;
}

std::optional<ProductList> filteredProducts(const ProductsState& state) {
  if (!state.products) return std::nullopt;
  return state.filters.applyTo(*state.products, state.searchQuery(), state.searchTexts.get());
}

ProductSelection allShownProducts(const ProductsState& state) {
  QList<QString> ids;
  if (const std::optional<ProductList> shown = filteredProducts(state)) {
    ids.reserve(shown->size());
    for (const ProductRef& product : *shown) ids.append(product->id);
  }
  return ProductSelection(ids);
}

}  // namespace ravureda
