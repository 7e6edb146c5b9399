/*
 * Fetches products link by link into a list that grows while the page watches, then offers the
 * chosen ones to the base class for an import run. Selection, marks and progress live in the base
 * and are keyed by the product id as decimal text, so the lookups here use that same text. Control
 * can return after the page has released the holder, which is why the fetch checks a guarded
 * pointer before it touches members again.
 */
#include "quelva_ravureda/src/tools/import/providers/lightfunnels_import_provider.h"

#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QPointer>

namespace ravureda {
namespace {

void logLightfunnelsFetchFailure(const QString& line, std::exception_ptr failure) {
  qCInfo(lcApp).noquote() << QStringLiteral("Error fetching product from URL ") + line + QStringLiteral(": ") +
                                 errorLogText(failure);
}

}  // namespace

LightfunnelsImportProvider::LightfunnelsImportProvider(quelva::Actions& actions, quelva::ProductRepository& products,
                                                       QObject* parent)
    : ProductImportProvider(products, parent), service_(actions) {}

LightfunnelsImportProvider::~LightfunnelsImportProvider() = default;

QList<LightfunnelsProduct> LightfunnelsImportProvider::selectedProducts() const {
  QList<LightfunnelsProduct> chosen;
  // Walks the list and not the selection, so the result keeps the links' order. With ids 5, 5, 7
  // and only 5 chosen, both entries of 5 are taken.
  for (const LightfunnelsProduct& product : products_)
    if (isSelected(sourceId(product))) chosen.append(product);
  return chosen;
}

QStringList LightfunnelsImportProvider::productIds() const {
  QStringList ids;
  ids.reserve(products_.size());
  for (const LightfunnelsProduct& product : products_) ids.append(sourceId(product));
  return ids;
}

QList<ImportItem> LightfunnelsImportProvider::selectedItems(const QString& storeId) const {
  QList<ImportItem> items;
  // The lambda holds copies of the product and the store id, so a fetch that empties products_
  // does not change an item already handed to a run.
  for (const LightfunnelsProduct& product : selectedProducts())
    items.append(ImportItem{sourceId(product), product.title,
                            [product, storeId] { return lightfunnelsProductCreate(product, storeId); }});
  return items;
}

QCoro::Task<void> LightfunnelsImportProvider::fetchProduct(QString links) {
  if (!beginFetch(links, true)) co_return;
  QPointer<LightfunnelsImportProvider> self(this);
  products_.clear();
  // The list is new: the old choice goes now, its imported marks at the end.
  deselectAllProducts();
  for (const QString& line : links.split(u'\n')) {
    // Trimming serves only this test; the line goes on to the service and the log as typed.
    if (line.trimmed().isEmpty()) continue;
    // Fresh for each line, so one link's failure is not logged again for the next.
    std::exception_ptr failure;
    try {
      auto request = service_.fetchProductByUrl(LightfunnelsService::extractProductUrl(line));
      LightfunnelsProduct product = co_await std::move(request);
      if (!self) co_return;
      products_.append(std::move(product));
      notify();
    } catch (...) {
      failure = std::current_exception();
    }
    // Covers a holder gone during the wait, also when the request failed, and one released by a
    // view answering notify().
    if (!self) co_return;
    if (failure) logLightfunnelsFetchFailure(line, failure);
  }
  // Reported as fetched even when no link gave a product: choices made while links were loading
  // are dropped too.
  endFetch(true, std::nullopt);
}

}  // namespace ravureda

#include "moc_lightfunnels_import_provider.cpp"
