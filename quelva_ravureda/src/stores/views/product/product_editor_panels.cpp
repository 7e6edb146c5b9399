/*
 * Wires the product editor's side panels and shipping card to one shared editor state. The
 * constructor prepares the page template holder and the integration dialogs, which the show
 * methods then hand to the panels they open. Texts typed in the advanced settings live here,
 * outside the panel, until the editor's form revision moves. Opened panels go through one keeper,
 * so the destructor can close them together.
 */
#include "quelva_ravureda/src/stores/views/product/product_editor_panels.h"

#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/product/product_advanced_settings_panel.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_integrations_panel.h"
#include "quelva_ravureda/src/stores/views/product/product_page_template.h"
#include "quelva_ravureda/src/stores/views/product/product_shipping_section.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <utility>

namespace ravureda {

ProductEditorPanels::ProductEditorPanels(ProductEditorBloc& editor, ProductEditorPanelServices services, Router* router,
                                         std::function<std::optional<quelva::Store>()> currentStore, QObject* parent)
    : QObject(parent),
      editor_(editor),
      services_(std::move(services)),
      router_(router),
      currentStore_(std::move(currentStore)) {
  ProductPageTemplateServices templateServices;
  templateServices.templateServiceUrl = services_.templateServiceUrl;
  // Copied, not moved: makeShippingCard() needs currentStore_ again later.
  templateServices.currentStore = currentStore_;
  templateServices.aiActions = services_.actions;
  pageTemplate_ = std::make_unique<ProductPageTemplateHolder>(editor_, std::move(templateServices));
  // Dialogs supplied by the caller win. Own ones need all three services; if one is missing the
  // pointer stays null and showIntegrations() opens nothing.
  if (!services_.integrationDialogs && services_.stores && services_.actions && services_.configs) {
    ownDialogs_ = std::make_unique<StoreProductIntegrationDialogs>(*services_.stores, *services_.actions,
                                                                   *services_.configs);
    services_.integrationDialogs = ownDialogs_.get();
  }
  // Starting from the current revision keeps the first unrelated state change from counting as a
  // replacement. With revision 4 here, changes still at 4 keep the typed texts; the first at 5
  // clears them once.
  typedRevision_ = editor_.state().formRevision;
  // Values replaced from outside the typing (the read, an AI reply) show
  // in the fields from then on, not what was typed before.
  connect(&editor_, &BlocBase::stateChanged, this, [this] {
    if (editor_.state().formRevision == typedRevision_) return;
    typedRevision_ = editor_.state().formRevision;
    typed_.clear();
  });
}

ProductEditorPanels::~ProductEditorPanels() {
  // The panels go first: they read the page template's holder and the typed texts.
  keeper_.closeAll();
}

// The card is created without a parent, so the caller has to place or own it.
ProductShippingCard* ProductEditorPanels::makeShippingCard() {
  ProductShippingServices shipping;
  shipping.stores = services_.stores;
  shipping.router = router_;
  shipping.prices = services_.shippingPrices;
  shipping.currentStore = currentStore_;
  return new ProductShippingCard(editor_, std::move(shipping));
}

PanelRoute* ProductEditorPanels::showAdvancedSettings(QWidget* context) {
  AdvancedSettingsPanelOptions options;
  options.pageTemplate = pageTemplate_.get();
  // The callback can run after the context widget or this object is gone; the guarded pointers
  // then turn it into a no-op.
  QPointer<QWidget> over(context);
  QPointer<ProductEditorPanels> self(this);
  options.showIntegrations = [self, over] {
    if (self && over) self->showIntegrations(over);
  };
  options.titleAiButton = titleAiButton_;
  options.typedTexts = &typed_;
  return keeper_.keep(showAdvancedSettingsPanel(context, editor_, std::move(options)));
}

// Returns null when there are no dialogs, so callers must check the route.
PanelRoute* ProductEditorPanels::showIntegrations(QWidget* context) {
  if (!services_.integrationDialogs) return nullptr;
  return keeper_.keep(
      showProductIntegrationsPanel(context, editor_, *services_.integrationDialogs, editor_.state().storeId));
}

}  // namespace ravureda

#include "moc_product_editor_panels.cpp"
