/*
 * Checks the real audio code: the float WAV writer, the level meter, and the system's recorder and
 * player. Input is made in memory by floatWavOf(), whose first 44 bytes are cut off wherever bare
 * samples are wanted. Loads run as tasks that either end or throw an AudioPlayerError, and the
 * duration is waited for separately because it may arrive after the load. The remote test runs its
 * server on a second thread and ties the reply to timer ticks of the first.
 */
#include "quelva_ravureda/src/core/audio/audio_player.h"
#include "quelva_ravureda/src/core/audio/audio_recorder.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"
#include "tests/quelva_ravureda/core/audio/test_audio_devices.h"
#include "tests/support/async_helpers.h"
#include "testing/fake_platform/fake_platform.h"

#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::runTask;

TEST(FloatWavFileWriter, HeaderHoldsTheFinalSizesAsSoonAsFinishReturns) {
  QTemporaryDir dir;
  const QString path = dir.filePath("r.wav");
  FloatWavFileWriter writer;
  writer.open(path, 44'100, 1);
  // 500 floats of 4 bytes make 2000 bytes of samples, handed over below in two halves so that the
  // header has to hold the sum of both.
  const QByteArray samples = test::floatWavOf(500, 0.5F).mid(44);
  writer.append(samples.left(1000));
  writer.append(samples.mid(1000));
  writer.finish();
  EXPECT_FALSE(writer.isOpen());

  // The writer still exists while the file is read, so the sizes can't be owed to its destructor.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_EQ(bytes.size(), 44 + 2000);
  // The RIFF size leaves out the first 8 bytes of the file: 44 + 2000 - 8 = 2036.
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 2036U);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 40), 2000U);
  // Format tag 3 is IEEE float; plain PCM would be 1.
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 20), 3);
  const auto wav = ensurePcm16WavBytes(bytes);
  ASSERT_TRUE(wav);
  // Each 4-byte float becomes a 2-byte integer, so 500 samples take 1000 bytes. The value 0.5 is
  // half of 32768, hence 16384.
  EXPECT_EQ(wav->size(), 44 + 1000);
  EXPECT_EQ(qFromLittleEndian<qint16>(wav->constData() + 44), 16384);
}

TEST(FloatWavFileWriter, AFileThatCantBeCreatedIsAnError) {
  FloatWavFileWriter writer;
  EXPECT_THROW(writer.open(QStringLiteral("/nonexistent-folder/r.wav"), 44'100, 1), AudioDeviceError);
  EXPECT_FALSE(writer.isOpen());
}

TEST(FloatBlockLevel, RmsInDecibelsAndSilenceAtTheFloor) {
  // The RMS of a constant signal is its own magnitude, so 0.5 gives 20 * log10(0.5) = -6.0206 dB
  // and 1.0 gives 0 dB.
  EXPECT_NEAR(floatBlockLevelDb(test::floatWavOf(100, 0.5F).mid(44)), -6.0206, 1e-3);
  EXPECT_NEAR(floatBlockLevelDb(test::floatWavOf(100, 1.0F).mid(44)), 0.0, 1e-9);
  // The logarithm of zero has no finite value, so silence is given the floor of -160. An empty
  // block, which has no mean at all, gets the same.
  EXPECT_EQ(floatBlockLevelDb(test::floatWavOf(100, 0.0F).mid(44)), -160.0);
  EXPECT_EQ(floatBlockLevelDb({}), -160.0);
}

TEST(SystemAudioRecorder, WithoutAnInputDeviceStartingIsAnErrorNotACrash) {
  // The error can only be provoked where no microphone exists; elsewhere startCapture() could
  // really begin to record.
  if (!QMediaDevices::audioInputs().isEmpty()) GTEST_SKIP() << "this machine has an input device";
  AudioRecorder& recorder = systemAudioRecorder();
  // Initializing has to succeed without a device; the failure belongs to startCapture().
  runTask(recorder.initialize({}));
  EXPECT_TRUE(recorder.isInitialized());
  EXPECT_THROW(recorder.startCapture(), AudioDeviceError);
  EXPECT_FALSE(recorder.isCapturing());
  // Neither call may throw although nothing was started, since an exception would fail the test.
  recorder.stopCapture();
  recorder.stopFile();
}

TEST(SystemAudioPlayer, MissingAndUndecodableSourcesFailWithACode) {
  QTemporaryDir dir;
  const QString junk = dir.filePath("junk.wav");
  {
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be read but has no RIFF signature, so the failure has to come from
    // decoding and not from opening.
    file.write(QByteArray(4096, 'x'));
  }
  for (const QString& path : {dir.filePath("missing.wav"), junk}) {
    SCOPED_TRACE(path.toStdString());
    // A new player for each source, so the second failure can't be left over from the first.
    auto player = makeSystemAudioPlayer();
    try {
      runTask(player->setSourceFile(path, QStringLiteral("audio/wav")));
      ADD_FAILURE() << "the source was taken";
    } catch (const AudioPlayerError& error) {
      EXPECT_FALSE(error.code.isEmpty());
    }
    EXPECT_EQ(player->state(), AudioPlayerState::stopped);
  }
}

TEST(SystemAudioPlayer, APcm16WavFromMemoryLoadsWithItsDuration) {
  auto player = makeSystemAudioPlayer();
  // One second of a quiet tone.
  const QByteArray wav = buildWavPcm16FromF32lePcm(test::floatWavOf(44'100, 0.1F).mid(44));
  runTask(player->setSourceBytes(wav, QStringLiteral("audio/wav")));
  // The load may end before the duration is known, so it is waited for. 44100 samples at 44100 Hz
  // last 1000 ms, and 50 ms either way are allowed.
  ASSERT_TRUE(test_support::waitUntil([&] { return player->durationMs().has_value(); }));
  EXPECT_NEAR(static_cast<double>(*player->durationMs()), 1000.0, 50.0);
}

// A remote source is fetched beside the window. The double answers from a
// thread of its own, and only once the window's timer has ticked five times
// (at most 20 s): a window held by the load would never tick, so the reply
// would come late and find no tick counted.
TEST(SystemAudioPlayer, ARemoteSourceLoadsWhileTheWindowGoesOn) {
  // Declared before the thread and the guard, so it is destroyed after them: the route's handler
  // uses it from the serving thread.
  QSemaphore windowTicks;
  QThread serving;
  serving.start();
  // Has no parent, because a QObject with a parent can't be moved to another thread. The guard
  // below deletes it.
  auto* platform = new fake_platform::FakePlatform;
  platform->moveToThread(&serving);
  const QByteArray wav = buildWavPcm16FromF32lePcm(test::floatWavOf(44'100, 0.1F).mid(44));
  bool started = false;
  QMetaObject::invokeMethod(
      platform,
      [&] {
        started = platform->start(0);
        // The reply waits on the double's own thread for the window's ticks.
        platform->addRoute(
            "GET", QStringLiteral("/v1/media/voice.wav"),
            [wav, &windowTicks](const fake_platform::Request&) {
              (void)windowTicks.tryAcquire(5, 20'000);
              fake_platform::Reply reply;
              reply.headers = {{"Content-Type", "audio/wav"}};
              reply.body = wav;
              return reply;
            },
            fake_platform::Access::Public);
        platform->overrideRoute("GET", QStringLiteral("/v1/media/gone.wav"),
                                fake_platform::Override::reply(404, QByteArray("gone")));
      },
      Qt::BlockingQueuedConnection);
  // The order matters: the double is deleted on its own thread while that thread's event loop
  // still runs, because after quit() the blocking call would never be answered. wait() comes last,
  // as a QThread must not be destroyed while running.
  const auto stopServing = qScopeGuard([&] {
    QMetaObject::invokeMethod(platform, [platform] { delete platform; }, Qt::BlockingQueuedConnection);
    serving.quit();
    serving.wait();
  });
  ASSERT_TRUE(started);

  int ticks = 0;
  QTimer timer;
  // Five ticks of 50 ms hold the reply back for about 250 ms.
  timer.setInterval(50);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    // Each tick adds one permit. The handler takes five at once, so it sleeps until the fifth tick
    // or its time limit.
    windowTicks.release();
  });
  timer.start();
  auto player = makeSystemAudioPlayer();
  // The base URL already ends in the version segment, so "/media/voice.wav" meets the route
  // "/v1/media/voice.wav".
  runTask(player->setSourceUrl(QUrl(platform->apiBaseUrl() + QStringLiteral("/media/voice.wav")),
                               QStringLiteral("audio/wav")),
          20s);
  EXPECT_GE(ticks, 5) << "the window stood still while the source loaded";
  ASSERT_TRUE(test_support::waitUntil([&] { return player->durationMs().has_value(); }));
  EXPECT_NEAR(static_cast<double>(*player->durationMs()), 1000.0, 50.0);

  // A source the server doesn't have fails with a code, like a missing file.
  try {
    runTask(player->setSourceUrl(QUrl(platform->apiBaseUrl() + QStringLiteral("/media/gone.wav")),
                                 QStringLiteral("audio/wav")),
            20s);
    ADD_FAILURE() << "the missing source was taken";
  } catch (const AudioPlayerError& error) {
    EXPECT_EQ(error.code, QStringLiteral("ResourceError"));
  }
}

}  // namespace
}  // namespace ravureda
