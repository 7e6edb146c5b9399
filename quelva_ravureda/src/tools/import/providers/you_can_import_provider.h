#pragma once
// The state of one visit of the YouCan importer page: the fetched products and
// what the base keeps.
#include "quelva_ravureda/src/tools/import/models/you_can_product.h"
#include "quelva_ravureda/src/tools/import/providers/product_import_provider.h"
#include "quelva_ravureda/src/tools/import/services/you_can_service.h"

namespace ravureda {

class YouCanImportProvider final : public ProductImportProvider {
  Q_OBJECT

 public:
  YouCanImportProvider(quelva::Actions& actions, quelva::ProductRepository& products, QObject* parent = nullptr);
  ~YouCanImportProvider() override;

  // Empty before the first successful fetch.
  [[nodiscard]] const QList<YouCanProduct>& products() const { return products_; }
  [[nodiscard]] QList<YouCanProduct> selectedProducts() const;

  // Clears error(), then fetches the store at `address`; a failure is kept in
  // error(), never thrown, and keeps the earlier products and selection.
  QCoro::Task<void> fetchProducts(QString address);

 protected:
  [[nodiscard]] QStringList productIds() const override;
  [[nodiscard]] QList<ImportItem> selectedItems(const QString& storeId) const override;

 private:
  YouCanService service_;
  QList<YouCanProduct> products_;
};

}  // namespace ravureda
