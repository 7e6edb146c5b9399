#pragma once
// The variants wizard and its dialogs as capture_screen opens them over the
// settled store route (--dialog NAME:PRODUCT_ID): the wizard on the product's
// variant tree in a full-window layer, the option settings dialog of its
// first option over it, or the colour picker alone (--dialog color-picker).

#include "quelva/products/product.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace capture_dialogs {

[[nodiscard]] QStringList variantsDialogNames();

void openVariantsDialog(QWidget* context, const QString& name, std::optional<quelva::ProductVariant> tree,
                        QStringList images);

}  // namespace capture_dialogs
