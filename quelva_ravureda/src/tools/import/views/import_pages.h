#pragma once
// The importer pages of the "tools/import" route group: the hub and the
// WooCommerce and YouCan importers. Each importer page makes its state holder
// when it is built and releases it with itself, so every visit starts afresh.
#include "quelva_ravureda/src/tools/import/views/product_import_view.h"

#include <QWidget>

#include <memory>

namespace quelva {
class Actions;
class ProductRepository;
}  // namespace quelva

namespace ravureda {

class PageRegistry;
class WooCommerceImportProvider;
class YouCanImportProvider;

class WooCommerceImportPage final : public QWidget {
  Q_OBJECT

 public:
  WooCommerceImportPage(quelva::Actions& actions, quelva::ProductRepository& products,
                        ProductImportPageServices services, QWidget* parent = nullptr);
  ~WooCommerceImportPage() override;

  [[nodiscard]] WooCommerceImportProvider& provider() const { return *provider_; }
  [[nodiscard]] ProductImportView& view() const { return *view_; }

 private:
  std::unique_ptr<WooCommerceImportProvider> provider_;
  ProductImportView* view_;
};

class YouCanImportPage final : public QWidget {
  Q_OBJECT

 public:
  YouCanImportPage(quelva::Actions& actions, quelva::ProductRepository& products, ProductImportPageServices services,
                   QWidget* parent = nullptr);
  ~YouCanImportPage() override;

  [[nodiscard]] YouCanImportProvider& provider() const { return *provider_; }
  [[nodiscard]] ProductImportView& view() const { return *view_; }

 private:
  std::unique_ptr<YouCanImportProvider> provider_;
  ProductImportView* view_;
};

// "ImportToolsPage", "WooCommerceImportPage" and "YouCanImportPage", over the
// platform client's actions and products.
void registerImportPages(PageRegistry& pages);

}  // namespace ravureda
