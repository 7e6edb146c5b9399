#pragma once
// The state of one visit of the Lightfunnels importer page: the product links
// as typed, the products fetched from them, and what the base keeps. A
// product is named by its Lightfunnels id in decimal.
#include "quelva_ravureda/src/tools/import/models/lightfunnels_product.h"
#include "quelva_ravureda/src/tools/import/providers/product_import_provider.h"
#include "quelva_ravureda/src/tools/import/services/lightfunnels_service.h"

namespace ravureda {

class LightfunnelsImportProvider final : public ProductImportProvider {
  Q_OBJECT

 public:
  LightfunnelsImportProvider(quelva::Actions& actions, quelva::ProductRepository& products,
                             QObject* parent = nullptr);
  ~LightfunnelsImportProvider() override;

  [[nodiscard]] static QString sourceId(const LightfunnelsProduct& product) { return QString::number(product.id); }

  // In the order of the links; a link given twice gives its product twice.
  [[nodiscard]] const QList<LightfunnelsProduct>& products() const { return products_; }
  [[nodiscard]] QList<LightfunnelsProduct> selectedProducts() const;

  // Fetches the product of every non-blank line of `links`, one at a time in
  // their order, after emptying the list and the selection. A link that
  // fails is logged ("Error fetching product from URL <line>: <error>") and
  // skipped; this never fails.
  QCoro::Task<void> fetchProduct(QString links);

 protected:
  [[nodiscard]] QStringList productIds() const override;
  [[nodiscard]] QList<ImportItem> selectedItems(const QString& storeId) const override;

 private:
  LightfunnelsService service_;
  QList<LightfunnelsProduct> products_;
};

}  // namespace ravureda
