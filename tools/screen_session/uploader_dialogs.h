#pragma once
// The image field as the forms show it, for capture_screen (--dialog
// image-field): fields over the store route, one in each state (no
// picture, uploading, the picture, a failed upload), then a portrait
// picture, a store icon field (100 wide) with its picture, with a failed
// upload and uploading, and a stored address whose bytes are no picture. --press uploaderEdit
// then opens the image editor on the picture, and --press
// imageEditorAction_stickers,stickerPageTab1 its sticker library.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace fake_platform {
class FakePlatform;
}

namespace quelva {
struct Store;
}

namespace capture_dialogs {

[[nodiscard]] QStringList uploaderDialogNames();

// A small picture of one colour as PNG bytes, for the captures' uploads.
[[nodiscard]] QByteArray captureFieldPng();

// Opens the four fields; the predicate holds once the shown picture has
// loaded (or failed), so no spinner is left in the capture.
[[nodiscard]] std::function<bool()> openUploaderDialog(QWidget* context, fake_platform::FakePlatform& platform,
                                                       const quelva::Store& store);

}  // namespace capture_dialogs
