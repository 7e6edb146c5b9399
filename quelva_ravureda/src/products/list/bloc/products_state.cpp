#include "quelva_ravureda/src/products/list/bloc/products_state.h"

namespace ravureda {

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

std::optional<QString> ProductsState::searchQuery() const {
  if (searchText.isEmpty()) return std::nullopt;
  return searchText;
}

bool ProductsState::hasMorePages() const {
  if (!lastResponse) return false;
  const ProductsPaging& paging = *lastResponse;
  if (!paging.currentPage || !paging.perPage || !paging.total) return true;
  return *paging.currentPage * *paging.perPage < *paging.total;
}

std::optional<qint64> ProductsState::nextPage() const {
  if (!hasMorePages()) return std::nullopt;
  return lastResponse->currentPage ? *lastResponse->currentPage + 1 : 2;
}

std::optional<QList<quelva::Product>> filteredProducts(const ProductsState& state) {
  if (!state.products) return std::nullopt;
  return state.filters.applyTo(*state.products, state.searchQuery());
}

ProductSelection allShownProducts(const ProductsState& state) {
  QList<QString> ids;
  if (const std::optional<QList<quelva::Product>> shown = filteredProducts(state)) {
    ids.reserve(shown->size());
    for (const quelva::Product& product : *shown) ids.append(product.id);
  }
  return ProductSelection(ids);
}

}  // namespace ravureda
