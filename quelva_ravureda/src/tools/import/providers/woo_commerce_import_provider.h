#pragma once
// The state of one visit of the WooCommerce importer page: the shop address,
// the exact-path choice, the fetched products and what the base keeps.
#include "quelva_ravureda/src/tools/import/models/woo_commerce_product.h"
#include "quelva_ravureda/src/tools/import/providers/product_import_provider.h"
#include "quelva_ravureda/src/tools/import/services/woo_commerce_service.h"

namespace ravureda {

class WooCommerceImportProvider final : public ProductImportProvider {
  Q_OBJECT

 public:
  WooCommerceImportProvider(quelva::Actions& actions, quelva::ProductRepository& products, QObject* parent = nullptr);
  ~WooCommerceImportProvider() override;

  [[nodiscard]] bool useExactPath() const { return useExactPath_; }
  void setUseExactPath(bool exact);

  [[nodiscard]] const QList<WooCommerceProduct>& products() const { return products_; }
  // The chosen products in the order of products().
  [[nodiscard]] QList<WooCommerceProduct> selectedProducts() const;

  // Fetches the shop at `address` (the formatted form of it); a failure is
  // kept in error(), never thrown. A failed fetch keeps the earlier products
  // and selection; a fetch leaves an earlier error() in place until the
  // address changes.
  QCoro::Task<void> fetchProducts(QString address);

 protected:
  [[nodiscard]] QStringList productIds() const override;
  [[nodiscard]] QList<ImportItem> selectedItems(const QString& storeId) const override;

 private:
  WooCommerceService service_;
  bool useExactPath_ = false;
  QList<WooCommerceProduct> products_;
};

}  // namespace ravureda
