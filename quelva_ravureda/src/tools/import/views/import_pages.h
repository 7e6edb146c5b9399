#pragma once
// The importer pages of the "tools/import" route group: the hub and the
// WooCommerce, YouCan, Foorweb, Storeino and Lightfunnels importers. Each importer page makes its state holder
// when it is built and releases it with itself, so every visit starts afresh.
#include "quelva_ravureda/src/tools/import/views/product_import_view.h"

#include <QWidget>

#include <memory>

namespace quelva {
class Actions;
class ProductRepository;
}  // namespace quelva

namespace ravureda {

class LightfunnelsImportProvider;
class LightfunnelsImportView;
class PageRegistry;
class ProductImportProvider;
class ShopImportView;
enum class ShopImportKind;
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

// The Foorweb or the Storeino importer; provider() is a FoorwebImportProvider
// or a StoreinoImportProvider.
class ShopImportPage final : public QWidget {
  Q_OBJECT

 public:
  ShopImportPage(ShopImportKind kind, quelva::Actions& actions, quelva::ProductRepository& products,
                 ProductImportPageServices services, QWidget* parent = nullptr);
  ~ShopImportPage() override;

  [[nodiscard]] ProductImportProvider& provider() const { return *provider_; }
  [[nodiscard]] ShopImportView& view() const { return *view_; }

 private:
  std::unique_ptr<ProductImportProvider> provider_;
  ShopImportView* view_;
};

class LightfunnelsImportPage final : public QWidget {
  Q_OBJECT

 public:
  LightfunnelsImportPage(quelva::Actions& actions, quelva::ProductRepository& products,
                         ProductImportPageServices services, QWidget* parent = nullptr);
  ~LightfunnelsImportPage() override;

  [[nodiscard]] LightfunnelsImportProvider& provider() const { return *provider_; }
  [[nodiscard]] LightfunnelsImportView& view() const { return *view_; }

 private:
  std::unique_ptr<LightfunnelsImportProvider> provider_;
  LightfunnelsImportView* view_;
};

// "ImportToolsPage", "WooCommerceImportPage", "YouCanImportPage",
// "FoorwebImportPage", "StoreinoImportPage" and "LightfunnelsImportPage", over
// the platform client's actions and products.
// The pages reach the platform through these; they outlive the registry.
void registerImportPages(PageRegistry& pages, quelva::Actions& actions, quelva::ProductRepository& products);

}  // namespace ravureda
