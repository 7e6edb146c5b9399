#include "quelva_ravureda/src/products/list/bloc/products_state.h"

namespace ravureda {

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

}  // namespace ravureda
