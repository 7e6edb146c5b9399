#pragma once
// The product editor's modifiers panel and its two forms, which
// capture_screen can open over the settled route (--dialog NAME[:PRODUCT]):
// product-modifiers over the product editor route; offer-form and
// addon-form over any store route, new, or with :PRODUCT for that
// product's first offer or add-on.

#include "quelva/products/product.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace capture_dialogs {

[[nodiscard]] QStringList modifierDialogNames();

// `product` is the product named after the colon, if any; `currencySymbol`
// the route store's.
void openModifierDialog(QWidget* root, const QString& name, const std::optional<quelva::Product>& product,
                        const QString& currencySymbol);

}  // namespace capture_dialogs
