#pragma once
// The state of the products screen: the store's loaded products with the
// paging numbers of the last reply, the filters and the search box's text,
// the categories, the selection and the last notice.

#include "quelva/categories/category.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/products/models/product_list_filters.h"

#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <optional>

namespace ravureda {

// The paging numbers of a list reply; each may be missing (a bare list).
struct ProductsPaging {
  std::optional<qint64> currentPage;
  std::optional<qint64> perPage;
  std::optional<qint64> total;
  bool operator==(const ProductsPaging&) const = default;
};

struct ProductsNotice {
  enum class Kind { none, loadFailed, statusChanged, statusChangeFailed, deleted };
  quint64 serial = 0;
  Kind kind = Kind::none;
  // statusChanged: the status's name; deleted: the product's name.
  QString text;
  std::exception_ptr error;
  bool operator==(const ProductsNotice&) const = default;
};

struct ProductsState {
  QString storeId;
  ProductListFilters filters;
  // The search box's text as typed; the client narrows by it at once, the
  // server is asked only after a submission.
  QString searchText;
  // None before the first reply.
  std::optional<QList<quelva::Product>> products;
  std::optional<ProductsPaging> lastResponse;
  // Loads in flight; the footer shows the small logo while any runs.
  int loadsRunning = 0;
  std::optional<QList<quelva::Category>> categories;
  QSet<QString> selectedIds;
  ProductsNotice notice;

  [[nodiscard]] bool isLoading() const { return loadsRunning > 0; }
  // The text as typed when the box is not empty.
  [[nodiscard]] std::optional<QString> searchQuery() const;
  // More pages unless the last reply says current page × per page ≥ total.
  // A reply that lacks one of the three numbers is taken as "more", so the
  // merchant can still ask; nothing before any reply.
  [[nodiscard]] bool hasMorePages() const;
  // The page "Load More" asks for: the one after the reply's, page 2 after
  // a reply without a current page; none without more pages.
  [[nodiscard]] std::optional<qint64> nextPage() const;

  bool operator==(const ProductsState&) const = default;
};

// What the table shows: the loaded products that match the filters and the
// search text on the client; none before the first reply.
[[nodiscard]] std::optional<QList<quelva::Product>> filteredProducts(const ProductsState& state);

}  // namespace ravureda
