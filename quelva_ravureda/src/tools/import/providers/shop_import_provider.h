#pragma once
// The state of one visit of an importer page that fetches a whole source shop
// at once (Foorweb, Storeino): the fetched products and what the base keeps.
// `Service` fetches a shop's `Product` records; `convert` makes the create
// record of one product.
#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/import/models/foorweb_product.h"
#include "quelva_ravureda/src/tools/import/models/storeino_product.h"
#include "quelva_ravureda/src/tools/import/providers/product_import_provider.h"
#include "quelva_ravureda/src/tools/import/services/foorweb_service.h"
#include "quelva_ravureda/src/tools/import/services/storeino_service.h"

#include <QPointer>

namespace ravureda {

template <typename Product, typename Service, quelva::ProductCreate (*convert)(const Product&, const QString&)>
class ShopImportProvider final : public ProductImportProvider {
 public:
  ShopImportProvider(quelva::Actions& actions, quelva::ProductRepository& products, QObject* parent = nullptr)
      : ProductImportProvider(products, parent), service_(actions) {}

  // Empty before the first successful fetch.
  [[nodiscard]] const QList<Product>& products() const { return products_; }
  // The chosen products in the order of products().
  [[nodiscard]] QList<Product> selectedProducts() const {
    QList<Product> chosen;
    for (const Product& product : products_)
      if (isSelected(product.id)) chosen.append(product);
    return chosen;
  }

  // Clears error(), then fetches the shop at `address`; a failure is kept in
  // error() ("Exception: " and the fetch's text), never thrown, and keeps the earlier products and selection. An
  // empty list replaces the earlier one.
  QCoro::Task<void> fetchProducts(QString address) {
    if (!beginFetch(std::nullopt, true)) co_return;
    QPointer<ProductImportProvider> self(this);
    std::optional<QList<Product>> fetched;
    std::optional<ImportFailure> failure;
    try {
      auto request = service_.fetchProducts(address);
      fetched = co_await std::move(request);
    } catch (...) {
      // The field shows the failure's text form: "Exception: " and the
      // fetch's own text.
      failure = ImportFailure{ImportFailure::Form::exceptionForm, failureReason(std::current_exception())};
    }
    if (!self) co_return;
    if (fetched) products_ = std::move(*fetched);
    endFetch(fetched.has_value(), failure);
  }

 protected:
  [[nodiscard]] QStringList productIds() const override {
    QStringList ids;
    ids.reserve(products_.size());
    for (const Product& product : products_) ids.append(product.id);
    return ids;
  }
  [[nodiscard]] QList<ImportItem> selectedItems(const QString& storeId) const override {
    QList<ImportItem> items;
    for (const Product& product : selectedProducts())
      items.append(ImportItem{product.id, product.name, [product, storeId] { return convert(product, storeId); }});
    return items;
  }

 private:
  Service service_;
  QList<Product> products_;
};

using FoorwebImportProvider = ShopImportProvider<FoorwebProduct, FoorwebService, &foorwebProductCreate>;
using StoreinoImportProvider = ShopImportProvider<StoreinoProduct, StoreinoService, &storeinoProductCreate>;

}  // namespace ravureda
