#pragma once
// The composer kit's attachment views that capture_screen can show over the
// settled route: the attachment strip with a chip of every kind, one audio
// chip playing (--dialog attachment-strip), the label dialog with a
// label typed (--dialog attachment-label), and the cards of the image
// tools' output-settings and shape menus (--dialog ai-output-settings,
// --dialog ai-aspect-ratios).

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace fake_platform {
class FakePlatform;
}

namespace capture_dialogs {

[[nodiscard]] QStringList attachmentDialogNames();

// Opens `name` over `context`; the result tells, each time it is asked,
// whether it is ready for the picture.
[[nodiscard]] std::function<bool()> openAttachmentDialog(QWidget* context, fake_platform::FakePlatform& platform,
                                                         const QString& name);

}  // namespace capture_dialogs
