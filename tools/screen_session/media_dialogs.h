#pragma once
// The media picker that capture_screen can open over the settled store
// route (--dialog media-picker or media-picker-browse), as a product form
// opens it: multiple pictures into the store's products folder. The browse
// form switches to the Browse tab and selects its first two pictures.
// image-prompt opens the image prompt wizard from the product editor's
// Generate button (the settled route must be the product's).

#include <qcorotask.h>

#include <QString>
#include <QStringList>
#include <QWidget>

namespace capture_dialogs {

[[nodiscard]] QStringList mediaDialogNames();

QCoro::Task<void> openMediaDialog(QWidget* context, QString name, QString storeId);

}  // namespace capture_dialogs
