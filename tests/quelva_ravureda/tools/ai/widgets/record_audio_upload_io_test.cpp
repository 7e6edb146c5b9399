/*
 * Checks the file handling and the recorder start behind audio uploads, with a test clock and a
 * fake recorder in place of real time and a device. The clock drives both the names of temporary
 * files and the wait before a recording is read, so the tests of files create it before their
 * first call and move it by hand. The read after a stop is a coroutine: recordIoCollect stores its
 * result, and the test looks there between two steps of the clock.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_upload_io.h"

#include "tests/quelva_ravureda/core/audio/test_audio_devices.h"
#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// The outer optional tells whether the task has ended, the inner one whether it gave bytes. `out`
// is written only after the wait, so it must outlive the coroutine.
QCoro::Task<void> recordIoCollect(QCoro::Task<std::optional<QByteArray>> task,
                                  std::optional<std::optional<QByteArray>>* out) {
  std::optional<QByteArray> bytes = co_await std::move(task);
  out->emplace(std::move(bytes));
}

// A failed ASSERT returns from this helper only, and the test goes on. The file is closed on
// return, so its bytes are on disk before the read.
void recordIoWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(RecordAudioUploadIo, RecordPathIsNamedByTheClockInTheTemporaryDirectoryAndNeverRepeats) {
  timing::TestClock clock;
  const QFileInfo info(getRecordPathForNative());
  // Two recordings in one millisecond, in this program or another, get files of their own.
  const QString prefix = QStringLiteral("recording_1735689600000_%1_").arg(QCoreApplication::applicationPid());
  EXPECT_TRUE(info.fileName().startsWith(prefix)) << info.fileName().toStdString();
  EXPECT_TRUE(info.fileName().endsWith(u".wav"));
  // The clock has not moved since the first call, so the time alone cannot make the two names
  // differ.
  EXPECT_NE(getRecordPathForNative(), info.filePath());
  EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  EXPECT_FALSE(info.exists());
}

TEST(RecordAudioUploadIo, ReadAfterStopWaitsThenKeepsOnlyFilesOfAtLeast1024Bytes) {
  timing::TestClock clock;
  const struct {
    const char* what;
    std::optional<qsizetype> size;
    bool expectBytes;
  } cases[] = {{"1,023 bytes", 1023, false}, {"1,024 bytes", 1024, true}, {"no file", std::nullopt, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = getRecordPathForNative();
    if (c.size) recordIoWrite(path, QByteArray(*c.size, 'a'));
    std::optional<std::optional<QByteArray>> result;
    auto task = recordIoCollect(readRecordingFileBytesAfterStop(path), &result);
    // 399 ms and then 1 ms pin the wait at 400 ms exactly.
    clock.advance(399ms);
    EXPECT_FALSE(result) << "read before the wait was over";
    clock.advance(1ms);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->has_value(), c.expectBytes);
    if (c.expectBytes) { EXPECT_EQ((*result)->size(), *c.size); }
    EXPECT_FALSE(QFile::exists(path)) << "the recording stays in the temporary directory";
    clock.advance(1s);  // the next case gets a new name
  }
}

TEST(RecordAudioUploadIo, PreviewCopyStaysInTheTemporaryDirectoryAndIsDeleted) {
  timing::TestClock clock;
  // Only the last part of the suggested name is used; its "../../etc/" must not lead out of the
  // temporary directory.
  const auto path = writeBytesToTempAudioFile(QByteArray("RIFFdata"), QStringLiteral("../../etc/audio_1700.wav"));
  ASSERT_TRUE(path);
  const QFileInfo info(*path);
  EXPECT_EQ(info.fileName(), QStringLiteral("preview_1735689600000_audio_1700.wav"));
  EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  ASSERT_TRUE(readRecordingFileBytes(*path));
  EXPECT_EQ(*readRecordingFileBytes(*path), QByteArray("RIFFdata"));
  deleteTempPreviewFile(*path);
  EXPECT_FALSE(QFile::exists(*path));
  deleteTempPreviewFile(*path);  // already gone: nothing happens
  deleteTempPreviewFile({});
  EXPECT_FALSE(readRecordingFileBytes(*path));
}

TEST(RecordAudioUploadIo, RecorderIsInitialisedOnceAndItsCaptureRestartedEachTime) {
  test::FakeAudioRecorder recorder;
  test_support::runTask(ensureRecorderInitialized(recorder));
  EXPECT_EQ(recorder.initializeCalls, 1);
  EXPECT_EQ(recorder.lastConfig.sampleRate, 44'100);
  EXPECT_EQ(recorder.lastConfig.channelCount, 1);
  EXPECT_TRUE(recorder.capturing);
  recorder.stopCapture();
  test_support::runTask(ensureRecorderInitialized(recorder));
  EXPECT_EQ(recorder.initializeCalls, 1);
  EXPECT_EQ(recorder.captureStarts, 2);

  recorder.stopCapture();
  // The recorder is already initialised, so the error comes from restarting the capture and must
  // reach the caller.
  recorder.startError = AudioDeviceFailure::noMicrophone;
  EXPECT_THROW(test_support::runTask(ensureRecorderInitialized(recorder)), AudioDeviceError);
  EXPECT_TRUE(test_support::runTask(requestMicPermission()));
}

}  // namespace
}  // namespace ravureda
