/*
 * Opens the colour picker alone, or the variants wizard in a filling overlay, optionally with the
 * settings of its first option opened by a click on that option's own edit button.
 */
#include "tools/screen_session/variants_dialogs.h"

#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/product_variants_wizard.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_tree.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace capture_dialogs {
namespace {

// The picked colour is dropped. The start colour is given with its alpha byte, FF, so it is
// opaque.
QCoro::Task<void> captureVariantsPick(QWidget* context) {
  co_await ravureda::pickColor(context, QColor::fromRgba(0xFF2196F3));
}

}  // namespace

QStringList variantsDialogNames() {
  return {QStringLiteral("variants-wizard"), QStringLiteral("variants-option-settings"),
          QStringLiteral("color-picker")};
}

void openVariantsDialog(QWidget* context, const QString& name, std::optional<quelva::ProductVariant> tree,
                        QStringList images) {
  if (name == u"color-picker") {
    // The task is not kept: a QCoro coroutine starts at once and runs on after its task object is
    // gone.
    captureVariantsPick(context);
    return;
  }
  // Checked only after the picker's branch, which needs no tree.
  if (!tree) throw std::runtime_error("the product has no variant tree");
  // The wizard as the product editor's modifiers panel holds it: in a
  // scrolling column over the route.
  auto* layer = new ravureda::ModalOverlay(context, false);
  layer->setPlacement(ravureda::ModalOverlay::Placement::fill);
  auto* column = new QVBoxLayout(layer->card());
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* wizard = new ravureda::ProductVariantsWizard(std::move(tree), std::move(images), {});
  scroll->setWidget(wizard);
  column->addWidget(scroll);
  // Has to come before first(), which must not be called on an empty list.
  if (wizard->tree() == nullptr || wizard->tree()->root()->rows().isEmpty())
    throw std::runtime_error("the wizard shows no tree");
  ravureda::VariantOptionTile* first = wizard->tree()->root()->rows().first();
  first->setExpanded(true);
  // click() runs the button's handlers before it returns, on a row already expanded.
  if (name == u"variants-option-settings") first->editButton()->click();
}

}  // namespace capture_dialogs
