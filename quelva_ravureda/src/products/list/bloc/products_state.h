#pragma once
// The state of the products screen: the store's loaded products with the
// paging numbers of the last reply, the filters and the search box's text,
// the categories, the saved filters, the selection and the last notice.

#include "quelva/categories/category.h"
#include "quelva/core/list_response.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"
#include "quelva_ravureda/src/products/models/product_list_filters.h"
#include "quelva_ravureda/src/products/models/product_ref.h"

#include <QList>
#include <QSet>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace ravureda {

// The paging numbers of a list reply; each may be missing (a bare list).
struct ProductsPaging {
  std::optional<qint64> currentPage;
  std::optional<qint64> perPage;
  std::optional<qint64> total;
  bool operator==(const ProductsPaging&) const = default;
};

// The selected products by id, in the order they were selected: the bulk
// actions walk them in that order. Rows are many and painted often, so a
// look-up is one hash probe, never a comparison of records.
class ProductSelection {
 public:
  ProductSelection() = default;
  explicit ProductSelection(const QList<QString>& ids);

  [[nodiscard]] bool contains(const QString& id) const { return ids_.contains(id); }
  [[nodiscard]] bool isEmpty() const { return order_.isEmpty(); }
  [[nodiscard]] qsizetype size() const { return order_.size(); }
  [[nodiscard]] const QList<QString>& order() const { return order_; }
  [[nodiscard]] const QSet<QString>& ids() const { return ids_; }
  // Adds the id at the end, or takes it out when it is in.
  void toggle(const QString& id);
  void remove(const QString& id);
  // Takes out every one of `ids` (a bulk deletion's batch): the set loses
  // them one by one, the order is walked once, whatever their number.
  void removeAll(const QSet<QString>& ids);

  friend bool operator==(const ProductSelection& a, const ProductSelection& b) { return a.order_ == b.order_; }

 private:
  QList<QString> order_;
  QSet<QString> ids_;
};

struct ProductsNotice {
  enum class Kind {
    none,
    loadFailed,
    statusChanged,
    statusChangeFailed,
    deleted,
    bulkStatusChanged,
    bulkStatusFailed,
    bulkDeleted,
    bulkDeleteFailed,
    // The merchant stopped a bulk action: `done` of `total` were done.
    bulkStopped
  };
  quint64 serial = 0;
  Kind kind = Kind::none;
  // statusChanged, bulkStatusChanged: the status's name; deleted: the
  // product's name.
  QString text;
  std::exception_ptr error;
  qsizetype done = 0;
  qsizetype total = 0;
  bool operator==(const ProductsNotice&) const = default;
};

struct ProductsState {
  QString storeId;
  ProductListFilters filters;
  // The search box's text as typed; the client narrows by it at once, the
  // server is asked only after a submission.
  QString searchText;
  // None before the first reply. Shared with the table's rows.
  std::optional<ProductList> products;
  // The listed products this program could not read, one row each beside
  // the table; the pages loaded so far, as `products`.
  QList<quelva::UnreadableRecord> unreadable;
  std::optional<ProductsPaging> lastResponse;
  // Loads in flight; the footer shows the small logo while any runs.
  int loadsRunning = 0;
  std::optional<QList<quelva::Category>> categories;
  // Empty until the stored list has been read.
  QList<SavedFilter> savedFilters;
  ProductSelection selection;
  // A bulk status change or deletion is under way: a second one would
  // interleave its requests with the first, so none starts meanwhile.
  bool bulkRunning = false;
  ProductsNotice notice;
  // The search's kept texts, shared by the states that follow one another
  // (they check that they belong to the list searched); not compared.
  std::shared_ptr<ProductSearchTexts> searchTexts = std::make_shared<ProductSearchTexts>();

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

  // Products compare as the same pointer or equal values.
  bool operator==(const ProductsState& other) const;
};

// What the table shows: the loaded products that match the filters and the
// search text on the client; none before the first reply.
[[nodiscard]] std::optional<ProductList> filteredProducts(const ProductsState& state);
// The select-all box's selection: every product the table shows, in its order.
[[nodiscard]] ProductSelection allShownProducts(const ProductsState& state);

}  // namespace ravureda
