#pragma once
// What the product editor's side column opens besides the modifiers: the
// shipping card and its panels, the advanced settings panel with the
// product's own page template, and the per-product integrations panel. One
// object per visit of the editor keeps what those panels share across their
// openings: the page template's holder and the texts typed in the advanced
// fields. It keeps the editor's panels too, and closes them when it goes or
// is told to, so none is left open over holders that have gone.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/stores/views/product/product_side_panels.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quelva {
class Actions;
class ConfigRepository;
class ShippingPriceRepository;
}  // namespace quelva

namespace ravureda {

class ProductEditorBloc;
class ProductIntegrationDialogs;
class ProductPageTemplateHolder;
class ProductShippingCard;
class ReravuzaStoresBloc;
class Router;

struct ProductEditorPanelServices {
  // The store's shipping methods and the dialogs that list the store's
  // pixels and payment methods; none: the shipping panels offer only their
  // default entries and the integrations panel opens nothing.
  ReravuzaStoresBloc* stores = nullptr;
  // None: the integrations' own dialogs over `stores`, `actions` and
  // `configs` (without all three the integrations panel opens nothing).
  ProductIntegrationDialogs* integrationDialogs = nullptr;
  quelva::Actions* actions = nullptr;
  const quelva::ConfigRepository* configs = nullptr;
  // None: the client's.
  quelva::ShippingPriceRepository* shippingPrices = nullptr;
  QUrl templateServiceUrl;  // empty: the deployment's
};

class ProductEditorPanels final : public QObject {
  Q_OBJECT

 public:
  // `editor` outlives the object.
  ProductEditorPanels(ProductEditorBloc& editor, ProductEditorPanelServices services, Router* router,
                      std::function<std::optional<quelva::Store>()> currentStore, QObject* parent = nullptr);
  ~ProductEditorPanels() override;

  // The side column's shipping card (the caller takes it).
  [[nodiscard]] ProductShippingCard* makeShippingCard();
  // Over `context`; return at once.
  PanelRoute* showAdvancedSettings(QWidget* context);
  PanelRoute* showIntegrations(QWidget* context);
  // Another panel of the editor's that closes with these; returns `route`.
  PanelRoute* keep(PanelRoute* route) { return keeper_.keep(route); }
  // Closes and deletes every panel kept here at once.
  void closePanels() { keeper_.closeAll(); }
  [[nodiscard]] int openPanels() const { return keeper_.openCount(); }

  [[nodiscard]] ProductPageTemplateHolder& pageTemplate() const { return *pageTemplate_; }
  // The title's AI control in the advanced settings; none: no control.
  void setTitleAiButton(std::function<QWidget*()> make) { titleAiButton_ = std::move(make); }

 private:
  ProductEditorBloc& editor_;
  ProductEditorPanelServices services_;
  QPointer<Router> router_;
  std::function<std::optional<quelva::Store>()> currentStore_;
  std::unique_ptr<ProductPageTemplateHolder> pageTemplate_;
  std::unique_ptr<ProductIntegrationDialogs> ownDialogs_;
  std::function<QWidget*()> titleAiButton_;
  QHash<QString, QString> typed_;
  quint64 typedRevision_ = 0;
  PanelKeeper keeper_;
};

}  // namespace ravureda
