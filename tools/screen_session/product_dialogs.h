#pragma once
// The product's integration dialogs that capture_screen can open over the
// settled store route (--dialog NAME or NAME:error), as the product editor
// opens them for a fresh record; ":error" presses Save against a refusal
// with two reasons, to show the red card. copy-product:PRODUCT opens the
// copy dialog of that product over the products route, the merchant's
// stores listed.

#include "quelva/products/product.h"

#include <qcorotask.h>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace ravureda {
class ReravuzaStoresBloc;
}

namespace capture_dialogs {

[[nodiscard]] QStringList productDialogNames();

[[nodiscard]] QStringList copyDialogNames();

// Opens the copy dialog of `product` over `root`; true once its stores are listed.
[[nodiscard]] std::function<bool()> openCopyDialog(QWidget* root, const quelva::Product& product);

QCoro::Task<void> openProductDialog(QWidget* context, ravureda::ReravuzaStoresBloc& stores, QString name,
                                    bool refused);

}  // namespace capture_dialogs
