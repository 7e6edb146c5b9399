/*
 * Carries recordings between memory and the file system and gets the recorder ready to capture.
 * Reading a recording back and writing a preview copy report failure as an empty optional;
 * saveAudioCopy throws instead, because its empty result already means that the merchant gave up.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_upload_io.h"

#include "quelva_ravureda/src/core/audio/audio_recorder.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <chrono>

namespace ravureda {

QString recordingMillisNow() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch()).count();
  return QString::number(ms);
}

QCoro::Task<std::optional<QString>> saveAudioCopy(FileShareService& share, QByteArray bytes, QString baseName) {
  // Lives in the coroutine's frame, so the folder and the copy in it last until share() has
  // finished, and are removed when the coroutine ends by return or by exception.
  QTemporaryDir folder;
  const QString name = QFileInfo(baseName).fileName();
  const QString path = folder.filePath(name + QStringLiteral(".wav"));
  QFile out(path);
  // write() may only fill QFile's buffer, so flush() belongs to the check: a full disk can show up
  // there first, and a cut-off copy must not be shared.
  if (!folder.isValid() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
    throw FileSaveException(("the copy could not be written to " + path).toStdString());
  }
  out.close();
  const SharedFile shared{path, QStringLiteral("audio/wav"), name};
  std::optional<QString> place = co_await share.share(shared);
  co_return place;
}

QString getRecordPathForNative() {
  // The process id and a count keep two recordings of one millisecond apart:
  // two windows, or two programs, never write into one file.
  static int recordingCount = 0;
  return QDir(QDir::tempPath())
      .filePath(QStringLiteral("recording_%1_%2_%3.wav")
                    .arg(recordingMillisNow())
                    .arg(QCoreApplication::applicationPid())
                    .arg(++recordingCount));
}

std::optional<QByteArray> readRecordingFileBytes(const QString& path) {
  QFile file(path);
  if (path.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  // readAll() returns whatever it got before an error, so without this check a partly read
  // recording would pass as a whole one.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

QCoro::Task<std::optional<QByteArray>> readRecordingFileBytesAfterStop(QString path, timing::Duration waitAfterStop) {
  if (waitAfterStop > timing::Duration{0}) co_await timing::clock().sleep(waitAfterStop);
  std::optional<QByteArray> bytes = readRecordingFileBytes(path);
  // Deleted even when too short: 1,023 bytes give nothing and the file is gone, while 1,024 are
  // returned. A file that couldn't be read is left in place.
  if (bytes) QFile::remove(path);
  if (!bytes || bytes->size() < kRecordingMinFileBytes) co_return std::nullopt;
  co_return bytes;
}

std::optional<QString> writeBytesToTempAudioFile(const QByteArray& bytes, const QString& name) {
  const QString fileName = QFileInfo(name).fileName();
  const QDir temp(QDir::tempPath());
  if (!temp.exists()) return std::nullopt;
  const QString path = temp.filePath(QStringLiteral("preview_") + recordingMillisNow() + QStringLiteral("_") + fileName);
  // QSaveFile puts the bytes under `path` only on commit(), so a failed write leaves no
  // half-written preview there.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return std::nullopt;
  return path;
}

void deleteTempPreviewFile(const QString& path) {
  if (!path.isEmpty()) QFile::remove(path);
}

QCoro::Task<bool> requestMicPermission() { co_return true; }

QCoro::Task<void> ensureRecorderInitialized(AudioRecorder& recorder) {
  if (!recorder.isInitialized()) {
    const AudioRecorderConfig config;
    co_await recorder.initialize(config);
  }
  // Checked apart from the initialisation, as a recorder that is initialised but not capturing
  // needs only this step.
  if (!recorder.isCapturing()) recorder.startCapture();
}

}  // namespace ravureda
