#pragma once
// The media picker that capture_screen can open over the settled store
// route (--dialog media-picker, media-picker-browse or media-picker-uploads),
// as a product form opens it: multiple pictures into the store's products
// folder. The browse form switches to the Browse tab and selects its first
// two pictures; the uploads form lists one uploaded file and one upload that
// the platform keeps waiting, with its progress and its cancel button.
// image-prompt opens the image prompt wizard from the product editor's
// Generate button (the settled route must be the product's).

#include <qcorotask.h>

#include <QString>
#include <QStringList>
#include <QWidget>

namespace fake_platform {
class FakePlatform;
}

namespace capture_dialogs {

[[nodiscard]] QStringList mediaDialogNames();

QCoro::Task<void> openMediaDialog(QWidget* context, QString name, QString storeId,
                                  fake_platform::FakePlatform& platform);

}  // namespace capture_dialogs
