/*
 * Fetches a whole shop's products in one request and offers the chosen ones to the base class for
 * an import run. The address is first formatted according to the exact-path choice, then sent with
 * that same choice. Failures of both steps end up as the fetch's error, and the list is replaced
 * only when a result has arrived. Ids are turned into decimal text wherever they meet the base's
 * selection.
 */
#include "quelva_ravureda/src/tools/import/providers/woo_commerce_import_provider.h"

#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/import/services/import_fetch.h"

#include <QPointer>

namespace ravureda {

WooCommerceImportProvider::WooCommerceImportProvider(quelva::Actions& actions, quelva::ProductRepository& products,
                                                     QObject* parent)
    : ProductImportProvider(products, parent), service_(actions) {}

WooCommerceImportProvider::~WooCommerceImportProvider() = default;

void WooCommerceImportProvider::setUseExactPath(bool exact) {
  useExactPath_ = exact;
  notify();
}

QList<WooCommerceProduct> WooCommerceImportProvider::selectedProducts() const {
  QList<WooCommerceProduct> chosen;
  for (const WooCommerceProduct& product : products_)
    if (isSelected(QString::number(product.id))) chosen.append(product);
  return chosen;
}

QStringList WooCommerceImportProvider::productIds() const {
  QStringList ids;
  ids.reserve(products_.size());
  for (const WooCommerceProduct& product : products_) ids.append(QString::number(product.id));
  return ids;
}

QList<ImportItem> WooCommerceImportProvider::selectedItems(const QString& storeId) const {
  QList<ImportItem> items;
  // Each item carries its own copy of the product and store id, so replacing products_ later
  // leaves the run's items as they were. The create record is built when the lambda is called.
  for (const WooCommerceProduct& product : selectedProducts())
    items.append(ImportItem{QString::number(product.id), product.name,
                            [product, storeId] { return wooCommerceProductCreate(product, storeId); }});
  return items;
}

QCoro::Task<void> WooCommerceImportProvider::fetchProducts(QString address) {
  // Stores the address as url() and leaves error() as it was.
  if (!beginFetch(address, false)) co_return;
  QPointer<WooCommerceImportProvider> self(this);
  // Read once, so formatting and request agree even if the choice is switched meanwhile.
  const bool exact = useExactPath_;
  std::optional<QList<WooCommerceProduct>> fetched;
  std::optional<ImportFailure> failure;
  try {
    QString formatted;
    try {
      formatted = wooCommerceFormatUrl(address, exact);
    } catch (...) {
      // The rethrown failure lands in the outer catch, so an address that cannot be formatted
      // never reaches the service.
      throwImportFetchFailure(std::current_exception());
    }
    auto request = service_.fetchProducts(formatted, exact);
    fetched = co_await std::move(request);
  } catch (...) {
    failure = ImportFailure{ImportFailure::Form::plain, failureReason(std::current_exception())};
  }
  if (!self) co_return;
  // Must precede endFetch(), whose notice makes views read the list.
  if (fetched) products_ = std::move(*fetched);
  endFetch(fetched.has_value(), failure);
}

}  // namespace ravureda

#include "moc_woo_commerce_import_provider.cpp"
