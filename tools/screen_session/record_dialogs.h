#pragma once
// The composers' record dialog that capture_screen can open over the settled
// route (--dialog record-audio or record-audio:STATE), driven to one of its
// states on a stand-in microphone that "records" a tone: idle, recording,
// stopped, uploading (the double holds its answer) or error (no microphone).

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace fake_platform {
class FakePlatform;
}

namespace capture_dialogs {

[[nodiscard]] QStringList recordDialogNames();
[[nodiscard]] QStringList recordDialogStates();

// Opens the dialog and starts it towards `state`; the result tells, each
// time it is asked, whether the dialog has got there, pressing what comes
// next on the way.
[[nodiscard]] std::function<bool()> openRecordDialog(QWidget* context, fake_platform::FakePlatform& platform,
                                                     const QString& state);

}  // namespace capture_dialogs
