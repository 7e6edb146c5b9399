/*
 * Builds the pages of the import tools and registers them by name with the page registry. Each
 * shop page owns a provider, which holds the fetched products, and a view, which reaches that
 * provider through callbacks or a reference. The tile functions turn the provider's current
 * products into what the grid shows. Since the view depends on the provider, the provider is made
 * first and the view is destroyed first.
 */
#include "quelva_ravureda/src/tools/import/views/import_pages.h"

#include "quelva/core/quelva.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/tools/import/providers/lightfunnels_import_provider.h"
#include "quelva_ravureda/src/tools/import/providers/shop_import_provider.h"
#include "quelva_ravureda/src/tools/import/providers/woo_commerce_import_provider.h"
#include "quelva_ravureda/src/tools/import/providers/you_can_import_provider.h"
#include "quelva_ravureda/src/tools/import/views/import_product_grid.h"
#include "quelva_ravureda/src/tools/import/views/import_tools_page.h"
#include "quelva_ravureda/src/tools/import/views/lightfunnels_import_view.h"
#include "quelva_ravureda/src/tools/import/views/shop_import_view.h"

#include <QBoxLayout>

namespace ravureda {
namespace {

// Builds fresh tiles from the provider's products at each call, in their order, so nothing here
// has to be kept in step after a new fetch.
QList<ImportTile> wooCommerceTiles(const WooCommerceImportProvider& provider) {
  QList<ImportTile> tiles;
  tiles.reserve(provider.products().size());
  for (const WooCommerceProduct& product : provider.products()) {
    const QString symbol = product.prices.currency_symbol;
    // Prices go through the as-given form because WooCommerce sends them as text along with its
    // own currency symbol. The struck price starts empty and is filled in below only for a product
    // on sale.
    ImportTile tile{QString::number(product.id), product.name, product.short_description,
                    moneyTextAsGiven(MoneyForm::importedProductPrice, product.prices.price, symbol), std::nullopt,
                    product.images.isEmpty() ? QString() : product.images.first().src};
    if (product.on_sale)
      tile.struckPrice = moneyTextAsGiven(MoneyForm::importedProductPrice, product.prices.regular_price, symbol);
    tiles.append(std::move(tile));
  }
  return tiles;
}

// The step changes three things: the currency, the text under the name (search description while
// selecting, full description in the result) and the rule for the struck price.
QList<ImportTile> youCanTiles(const YouCanImportProvider& provider, bool resultStep) {
  const auto& fixed = LocaleSettings::instance().currentTranslations().app().general().import().fixedTexts();
  // The selection step prices in dirhams, the result step in dinars, as the
  // store shows them.
  const QString currency = resultStep ? fixed.dinar() : fixed.dirham();
  QList<ImportTile> tiles;
  tiles.reserve(provider.products().size());
  for (const YouCanProduct& product : provider.products()) {
    ImportTile tile{product.id, product.name, resultStep ? product.description.value_or(QString()) : product.meta.description,
                    moneyText(MoneyForm::importedProductPrice, product.price, currency), std::nullopt,
                    product.thumbnail};
    // While selecting, a compare price shows only if it is above the price; in the result step it
    // shows whenever there is one. With both at 100, only the result step strikes it.
    if (product.compareAtPrice && (resultStep || product.compareAtPrice->toDouble() > product.price.toDouble()))
      tile.struckPrice = moneyText(MoneyForm::importedProductPrice, *product.compareAtPrice, currency);
    tiles.append(std::move(tile));
  }
  return tiles;
}

// Prices of the shop tiles are in dinars.
QString shopTileDinar() {
  return LocaleSettings::instance().currentTranslations().app().general().import().fixedTexts().dinar();
}

QList<ImportTile> foorwebTiles(const FoorwebImportProvider& provider) {
  QList<ImportTile> tiles;
  tiles.reserve(provider.products().size());
  for (const FoorwebProduct& product : provider.products()) {
    ImportTile tile{product.id, product.name, product.short_.value_or(QString()),
                    moneyTextAsGiven(MoneyForm::importedProductPrice, product.price, shopTileDinar()), std::nullopt,
                    product.image};
    // The old price is shown whenever the shop gives one; the two are not compared.
    if (product.oldPrice)
      tile.struckPrice = moneyTextAsGiven(MoneyForm::importedProductPrice, *product.oldPrice, shopTileDinar());
    tiles.append(std::move(tile));
  }
  return tiles;
}

QList<ImportTile> storeinoTiles(const StoreinoImportProvider& provider) {
  QList<ImportTile> tiles;
  tiles.reserve(provider.products().size());
  for (const StoreinoProduct& product : provider.products()) {
    // A product without a price block is shown at 0, the same reading as in its conversion.
    const double sale = product.price ? product.price->salePrice : 0;
    const double compare = product.price ? product.price->comparePrice : 0;
    ImportTile tile{product.id, product.name,
                    product.seo ? product.seo->description.value_or(QString()) : QString(),
                    moneyText(MoneyForm::storeinoProductPrice, sale, shopTileDinar()), std::nullopt,
                    product.images.isEmpty() ? QString() : product.images.first().src};
    // Struck only when it is the higher figure: sale 80 and compare 100 show both, while sale 80
    // and compare 0 show 80 alone.
    if (compare > sale) tile.struckPrice = moneyText(MoneyForm::storeinoProductPrice, compare, shopTileDinar());
    tiles.append(std::move(tile));
  }
  return tiles;
}

// Reads what an import page needs from the route: the store id, which is empty if the path has
// none, and a way to navigate.
ProductImportPageServices importPageServices(const PageRequest& request) {
  ProductImportPageServices services;
  services.storeId = request.match.pathParameters.value(QStringLiteral("storeId"));
  Router* router = request.router;
  // The callback keeps the router pointer and not the request, which is only a reference here and
  // may be gone when the user navigates. Without a router, going somewhere does nothing.
  services.go = [router](const QString& location) {
    if (router) router->go(location);
  };
  return services;
}

QVBoxLayout* importPageColumn(QWidget* page) {
  // Creating the layout on the page installs it there, so widgets added to it become children of
  // the page.
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  return column;
}

}  // namespace

WooCommerceImportPage::WooCommerceImportPage(quelva::Actions& actions, quelva::ProductRepository& products,
                                             ProductImportPageServices services, QWidget* parent)
    : QWidget(parent), provider_(std::make_unique<WooCommerceImportProvider>(actions, products)) {
  setObjectName(QStringLiteral("WooCommerceImportPage"));
  // The callbacks below capture this plain pointer while the page keeps the ownership. They stay
  // valid only as long as provider_ lives, which is why the destructor removes the view first.
  WooCommerceImportProvider* provider = provider_.get();
  ProductImportView::Source source;
  source.platform = ImportPlatform::wooCommerce;
  source.fetch = [provider](QString address) { return provider->fetchProducts(std::move(address)); };
  // The step flag is ignored, as WooCommerce tiles look the same while selecting and in the
  // result.
  source.tiles = [provider](bool) { return wooCommerceTiles(*provider); };
  source.productCount = [provider] { return static_cast<int>(provider->products().size()); };
  // These two callbacks connect the view to the provider's exact-path setting, which decides
  // whether the path is sent with the host. The YouCan page leaves them unset.
  source.exactPath = [provider] { return provider->useExactPath(); };
  source.setExactPath = [provider](bool on) { provider->setUseExactPath(on); };
  // The view is made without a parent and gets the page as its parent when it is added to the
  // column.
  view_ = new ProductImportView(*provider_, std::move(source), std::move(services));
  importPageColumn(this)->addWidget(view_);
}

// The view goes first: it watches the holder.
WooCommerceImportPage::~WooCommerceImportPage() { delete view_; }

YouCanImportPage::YouCanImportPage(quelva::Actions& actions, quelva::ProductRepository& products,
                                   ProductImportPageServices services, QWidget* parent)
    : QWidget(parent), provider_(std::make_unique<YouCanImportProvider>(actions, products)) {
  setObjectName(QStringLiteral("YouCanImportPage"));
  YouCanImportProvider* provider = provider_.get();
  ProductImportView::Source source;
  source.platform = ImportPlatform::youCan;
  source.fetch = [provider](QString address) { return provider->fetchProducts(std::move(address)); };
  // Here the step matters and is passed on, since currency, text and struck price depend on it.
  source.tiles = [provider](bool resultStep) { return youCanTiles(*provider, resultStep); };
  source.productCount = [provider] { return static_cast<int>(provider->products().size()); };
  view_ = new ProductImportView(*provider_, std::move(source), std::move(services));
  importPageColumn(this)->addWidget(view_);
}

// Left to QWidget, the view would be deleted in the base destructor, after provider_ is already
// gone. Deleting it here also takes it off the page's children, so it is not deleted twice.
YouCanImportPage::~YouCanImportPage() { delete view_; }

// One page class serves two shops. The kind picks the provider, the tiles and the object name, and
// the rest of the page is shared.
ShopImportPage::ShopImportPage(ShopImportKind kind, quelva::Actions& actions, quelva::ProductRepository& products,
                               ProductImportPageServices services, QWidget* parent)
    : QWidget(parent) {
  ShopImportView::Source source;
  source.kind = kind;
  if (kind == ShopImportKind::foorweb) {
    setObjectName(QStringLiteral("FoorwebImportPage"));
    auto* provider = new FoorwebImportProvider(actions, products);
    // provider_ takes ownership at once, while the typed pointer stays for the callbacks, which
    // need the products of this particular provider.
    provider_.reset(provider);
    source.fetch = [provider](QString address) { return provider->fetchProducts(std::move(address)); };
    source.tiles = [provider] { return foorwebTiles(*provider); };
    source.productCount = [provider] { return static_cast<int>(provider->products().size()); };
  } else {
    setObjectName(QStringLiteral("StoreinoImportPage"));
    auto* provider = new StoreinoImportProvider(actions, products);
    provider_.reset(provider);
    source.fetch = [provider](QString address) { return provider->fetchProducts(std::move(address)); };
    source.tiles = [provider] { return storeinoTiles(*provider); };
    source.productCount = [provider] { return static_cast<int>(provider->products().size()); };
  }
  // Both branches have filled provider_ by now, which the dereference relies on.
  view_ = new ShopImportView(*provider_, std::move(source), std::move(services));
  importPageColumn(this)->addWidget(view_);
}

// The view holds a reference to the provider and callbacks into it, so it has to go before the
// members do.
ShopImportPage::~ShopImportPage() { delete view_; }

LightfunnelsImportPage::LightfunnelsImportPage(quelva::Actions& actions, quelva::ProductRepository& products,
                                               ProductImportPageServices services, QWidget* parent)
    : QWidget(parent), provider_(std::make_unique<LightfunnelsImportProvider>(actions, products)) {
  setObjectName(QStringLiteral("LightfunnelsImportPage"));
  // This view takes the provider directly, with no set of callbacks in between.
  view_ = new LightfunnelsImportView(*provider_, std::move(services));
  importPageColumn(this)->addWidget(view_);
}

// Same order as for the other pages: view first, then the provider it refers to.
LightfunnelsImportPage::~LightfunnelsImportPage() { delete view_; }

// Ties each page name to a function that builds a new page for each request, under the parent
// given in that request. The functions capture the actions and the product repository by
// reference, so both must outlive the registry's use of them and the pages built.
void registerImportPages(PageRegistry& pages, quelva::Actions& actions, quelva::ProductRepository& products) {
  pages.registerPage(QStringLiteral("ImportToolsPage"), [](const PageRequest& request) -> QWidget* {
    const ProductImportPageServices services = importPageServices(request);
    // The tools page needs neither actions nor products, only navigation and the store's own
    // tools/import location.
    return new ImportToolsPage(services.go,
                               storeLocation(services.storeId, {QStringLiteral("tools"), QStringLiteral("import")}),
                               request.parent);
  });
  pages.registerPage(QStringLiteral("WooCommerceImportPage"), [&actions, &products](const PageRequest& request) -> QWidget* {
    return new WooCommerceImportPage(actions, products, importPageServices(request), request.parent);
  });
  pages.registerPage(QStringLiteral("YouCanImportPage"), [&actions, &products](const PageRequest& request) -> QWidget* {
    return new YouCanImportPage(actions, products, importPageServices(request), request.parent);
  });
  // Foorweb and Storeino have separate names but build the same class, told apart by the kind
  // alone.
  pages.registerPage(QStringLiteral("FoorwebImportPage"), [&actions, &products](const PageRequest& request) -> QWidget* {
    return new ShopImportPage(ShopImportKind::foorweb, actions, products, importPageServices(request), request.parent);
  });
  pages.registerPage(QStringLiteral("StoreinoImportPage"), [&actions, &products](const PageRequest& request) -> QWidget* {
    return new ShopImportPage(ShopImportKind::storeino, actions, products, importPageServices(request), request.parent);
  });
  pages.registerPage(QStringLiteral("LightfunnelsImportPage"), [&actions, &products](const PageRequest& request) -> QWidget* {
    return new LightfunnelsImportPage(actions, products, importPageServices(request), request.parent);
  });
}

}  // namespace ravureda

#include "moc_import_pages.cpp"
