/*
 * Fetches a store's products in one request, swaps them in on success and offers the chosen ones
 * to the base class for an import run. The product's own text id is the key for selection and
 * import marks. A failed request leaves the list untouched and is handed to the base as the
 * fetch's error.
 */
#include "quelva_ravureda/src/tools/import/providers/you_can_import_provider.h"

#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QPointer>

namespace ravureda {

YouCanImportProvider::YouCanImportProvider(quelva::Actions& actions, quelva::ProductRepository& products,
                                           QObject* parent)
    : ProductImportProvider(products, parent), service_(actions) {}

YouCanImportProvider::~YouCanImportProvider() = default;

QList<YouCanProduct> YouCanImportProvider::selectedProducts() const {
  QList<YouCanProduct> chosen;
  for (const YouCanProduct& product : products_)
    if (isSelected(product.id)) chosen.append(product);
  return chosen;
}

QStringList YouCanImportProvider::productIds() const {
  QStringList ids;
  ids.reserve(products_.size());
  for (const YouCanProduct& product : products_) ids.append(product.id);
  return ids;
}

QList<ImportItem> YouCanImportProvider::selectedItems(const QString& storeId) const {
  QList<ImportItem> items;
  // Items follow the fetched list, not the order of choosing, and own copies of their product, so
  // a later fetch does not alter them.
  for (const YouCanProduct& product : selectedProducts())
    items.append(ImportItem{product.id, product.name, [product, storeId] { return youCanProductCreate(product, storeId); }});
  return items;
}

QCoro::Task<void> YouCanImportProvider::fetchProducts(QString address) {
  // No address is passed, so url() keeps what updateUrl() last stored.
  if (!beginFetch(std::nullopt, true)) co_return;
  QPointer<YouCanImportProvider> self(this);
  std::optional<QList<YouCanProduct>> fetched;
  std::optional<ImportFailure> failure;
  try {
    auto request = service_.fetchProducts(address);
    fetched = co_await std::move(request);
  } catch (...) {
    failure = ImportFailure{ImportFailure::Form::plain, failureReason(std::current_exception())};
  }
  // The coroutine can resume after the page has released the holder; members must not be touched
  // before this check.
  if (!self) co_return;
  if (fetched) products_ = std::move(*fetched);
  // An empty list still counts as fetched: it replaces the products and clears selection and
  // marks. Only a missing result takes the failure path.
  endFetch(fetched.has_value(), failure);
}

}  // namespace ravureda

#include "moc_you_can_import_provider.cpp"
