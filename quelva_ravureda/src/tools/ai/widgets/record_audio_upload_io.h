#pragma once
// The file steps of the recording screens: where a recording is written,
// its read-back once the recorder stopped, and the temporary copy that a
// preview plays. Failures give nothing; no file-system error escapes.

#include "timing/clock.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace ravureda {

class AudioRecorder;
class FileShareService;

// The default wait before the read-back.
inline constexpr timing::Duration kRecordingReadWait{400};
// A recording file shorter than this holds no usable sound.
inline constexpr qsizetype kRecordingMinFileBytes = 1024;

// "recording_<ms since the epoch>.wav" in the temporary directory; creates
// nothing.
[[nodiscard]] QString getRecordPathForNative();
// The whole file, or nothing when it is missing or unreadable.
[[nodiscard]] std::optional<QByteArray> readRecordingFileBytes(const QString& path);
// Waits `waitAfterStop` on the process clock (a wait of zero reads at once,
// for a recorder that finishes its file before its stop returns), then reads
// the recording:
// nothing when it is missing or under 1,024 bytes. The file is deleted once
// read, so recordings don't pile up in the temporary directory.
QCoro::Task<std::optional<QByteArray>> readRecordingFileBytesAfterStop(QString path,
                                                                      timing::Duration waitAfterStop = kRecordingReadWait);
// Writes "preview_<ms>_<name>" in the temporary directory and gives its
// path; nothing on any failure. Only the last part of `name` is used, so a
// name can't point elsewhere.
[[nodiscard]] std::optional<QString> writeBytesToTempAudioFile(const QByteArray& bytes, const QString& name);
// Deletes the file at once; a missing file or a failure is ignored.
void deleteTempPreviewFile(const QString& path);

// The current time as milliseconds since the epoch, in decimal: the stamp in
// the names of recordings and copies.
[[nodiscard]] QString recordingMillisNow();
// Hands a copy of a WAV to the merchant as "<baseName>.wav" (the share
// step copies from a file, written in a private folder removed afterwards).
// Gives where it went, or none when the merchant gave up; throws
// FileSaveException when the copy can't be written.
QCoro::Task<std::optional<QString>> saveAudioCopy(FileShareService& share, QByteArray bytes, QString baseName);

// Linux has no microphone permission to ask for: always true.
QCoro::Task<bool> requestMicPermission();
// Initialises the recorder on first use and starts its capture when it is
// not running; passes on the recorder's AudioDeviceError.
QCoro::Task<void> ensureRecorderInitialized(AudioRecorder& recorder);

}  // namespace ravureda
