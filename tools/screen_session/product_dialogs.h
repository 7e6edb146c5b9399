#pragma once
// The product's integration dialogs that capture_screen can open over the
// settled store route (--dialog NAME or NAME:error), as the product editor
// opens them for a fresh record; ":error" presses Save against a refusal
// with two reasons, to show the red card.

#include <qcorotask.h>

#include <QString>
#include <QStringList>
#include <QWidget>

namespace ravureda {
class ReravuzaStoresBloc;
}

namespace capture_dialogs {

[[nodiscard]] QStringList productDialogNames();

QCoro::Task<void> openProductDialog(QWidget* context, ravureda::ReravuzaStoresBloc& stores, QString name,
                                    bool refused);

}  // namespace capture_dialogs
