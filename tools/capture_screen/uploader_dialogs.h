#pragma once
// The image field as the forms show it, for capture_screen (--dialog
// image-field): four fields over the store route, one in each state (no
// picture, uploading, the picture, a failed upload). --press uploaderEdit
// then opens the image editor on the picture, and --press
// imageEditorAction_sticker,stickerPageTab1 its sticker library.

#include <QString>
#include <QStringList>
#include <QWidget>

namespace fake_platform {
class FakePlatform;
}

namespace quelva {
struct Store;
}

namespace capture_dialogs {

[[nodiscard]] QStringList uploaderDialogNames();

void openUploaderDialog(QWidget* context, fake_platform::FakePlatform& platform, const quelva::Store& store);

}  // namespace capture_dialogs
