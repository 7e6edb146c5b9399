/*
 * Opens one of the product editor's panels or modifier forms by name. The panel names find the
 * editor under the root and call it, so they fail without its route; the offer and add-on forms
 * are opened directly over the root, filled from the product's first record or new when no product
 * is given. Both forms are tasks that captureModifierForm awaits, while openModifierDialog itself
 * returns with the form open.
 */
#include "tools/screen_session/modifier_dialogs.h"

#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/stores/views/product/product_shipping_section.h"
#include "quelva_ravureda/src/stores/views/product/product_side_panels.h"
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"

#include <stdexcept>

namespace capture_dialogs {
namespace {

// Hands back no photo: the capture shows the form, not the library.
class CaptureAddonPhotos final : public ravureda::AddonPhotoOpener {
 public:
  QCoro::Task<std::optional<QString>> pickPhoto(QWidget*, QString) override { co_return std::nullopt; }
};

// Leaves the form open; the capture ends the program.
template <typename Record>
QCoro::Task<void> captureModifierForm(QCoro::Task<std::optional<Record>> opened) {
  // The task lives in this coroutine's frame while the form is open; it is move-only, hence the
  // move. The record it ends with is dropped.
  co_await std::move(opened);
}

}  // namespace

QStringList modifierDialogNames() {
  return {QStringLiteral("product-modifiers"), QStringLiteral("offer-form"), QStringLiteral("addon-form"),
          QStringLiteral("product-advanced"), QStringLiteral("product-shipping"),
          QStringLiteral("product-integrations")};
}

void openModifierDialog(QWidget* root, const QString& name, const std::optional<quelva::Product>& product,
                        const QString& currencySymbol) {
  if (name == u"product-modifiers") {
    auto* editor = root->findChild<ravureda::ProductsCreateOrEditView*>();
    if (!editor) throw std::runtime_error("product-modifiers needs the product editor route");
    editor->showModifiersPanel();
  } else if (name == u"product-advanced" || name == u"product-shipping" || name == u"product-integrations") {
    auto* editor = root->findChild<ravureda::ProductsCreateOrEditView*>();
    if (!editor) throw std::runtime_error("the product panels need the product editor route");
    if (name == u"product-advanced") {
      editor->showAdvancedSettingsPanel();
      // Run after the panel is opened, so that its cards are found too; every collapsible card
      // under the root is expanded.
      for (auto* card : root->findChildren<ravureda::ProductCollapsibleCard*>()) card->setExpanded(true);
    } else if (name == u"product-shipping") {
      editor->shippingCard()->openPanel();
    } else {
      editor->panels().showIntegrations(editor);
    }
  } else if (name == u"offer-form") {
    std::optional<quelva::ProductOffer> offer;
    if (product) {
      // A product without offers is an error here, not a new form: only a missing product leaves
      // the offer empty.
      if (!product->offers || product->offers->isEmpty()) throw std::runtime_error("the product has no offers");
      offer = product->offers->first();
    }
    captureModifierForm(ravureda::showOfferFormPanel(root, currencySymbol, offer));
  } else if (name == u"addon-form") {
    // Static because this function returns while the form is still open and may yet ask for a
    // photo.
    static CaptureAddonPhotos photos;
    std::optional<quelva::ProductAddon> addon;
    if (product) {
      if (!product->addons || product->addons->isEmpty()) throw std::runtime_error("the product has no add-ons");
      addon = product->addons->first();
    }
    const std::optional<QString> productId = product ? std::optional<QString>(product->id) : std::nullopt;
    captureModifierForm(ravureda::showAddonFormPanel(root, productId, currencySymbol, photos, addon));
  } else {
    throw std::runtime_error("unknown modifiers dialog");
  }
}

}  // namespace capture_dialogs
