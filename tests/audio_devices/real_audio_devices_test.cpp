// The real recorder and player on real devices: a private sound server's
// silent input and output. Its own program, since Qt reaches the sound server
// once per process and must find this one from the start.

#include "quelva/actions/actions.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/core/audio/audio_player.h"
#include "quelva_ravureda/src/core/audio/audio_recorder.h"
#include "quelva_ravureda/src/core/audio/qt_audio_player.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_bloc.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"
#include "tests/audio_devices/test_private_sound_server.h"
#include "testing/fake_platform/fake_platform.h"
#include "tests/support/async_helpers.h"

#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using test_support::runTask;
using test_support::waitUntil;

constexpr int kRealDeviceRate = 44'100;

class RealAudioDevicesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = test::PrivateSoundServer::start(problem_);
    if (server_) chooseMediaBackend();
  }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << "no private sound server: " << problem_.toStdString();
  }

  // Records about `frames` samples from the default input into a file and
  // gives its bytes, waiting on the file's growth rather than a timer.
  static QByteArray recordFrames(qint64 frames, const QString& path) {
    AudioRecorder& recorder = systemAudioRecorder();
    runTask(recorder.initialize({}));
    recorder.startCapture();
    recorder.startFile(path);
    const qint64 wanted = 44 + frames * 4;
    const bool grown = waitUntil([&] { return QFileInfo(path).size() >= wanted; }, 20s);
    recorder.stopFile();
    recorder.stopCapture();
    EXPECT_TRUE(grown) << "captured " << QFileInfo(path).size() << " bytes";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  static inline std::unique_ptr<test::PrivateSoundServer> server_;
  static inline QString problem_;
};

TEST_F(RealAudioDevicesTest, TheServersDevicesAreListed) {
  EXPECT_EQ(QMediaDevices::audioOutputs().size(), 1);
  EXPECT_GE(QMediaDevices::audioInputs().size(), 1);
  EXPECT_FALSE(QMediaDevices::defaultAudioInput().isNull());
}

TEST_F(RealAudioDevicesTest, ASecondRecordedBecomesASixteenBitWavThatPlaysToItsEnd) {
  QTemporaryDir dir;
  const QByteArray recording = recordFrames(kRealDeviceRate, dir.filePath(QStringLiteral("recording.wav")));
  ASSERT_GE(recording.size(), 44 + kRealDeviceRate * 4);
  // The header holds the final sizes as soon as the recorder stopped.
  const quint32 floatBytes = qFromLittleEndian<quint32>(recording.constData() + 40);
  EXPECT_EQ(floatBytes, static_cast<quint32>(recording.size() - 44));
  EXPECT_EQ(qFromLittleEndian<quint16>(recording.constData() + 20), 3);
  EXPECT_FALSE(systemAudioRecorder().isCapturing());

  const std::optional<QByteArray> wav = ensurePcm16WavBytes(recording);
  ASSERT_TRUE(wav);
  const char* h = wav->constData();
  EXPECT_EQ(QByteArray(h, 4), "RIFF");
  EXPECT_EQ(QByteArray(h + 8, 8), "WAVEfmt ");
  EXPECT_EQ(qFromLittleEndian<quint16>(h + 20), 1);
  EXPECT_EQ(qFromLittleEndian<quint16>(h + 22), 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(h + 24), static_cast<quint32>(kRealDeviceRate));
  EXPECT_EQ(qFromLittleEndian<quint16>(h + 34), 16);
  EXPECT_EQ(qFromLittleEndian<quint32>(h + 40), floatBytes / 2);
  EXPECT_EQ(wav->size(), 44 + static_cast<qsizetype>(floatBytes / 2));

  QtAudioPlayer player;
  runTask(player.setSourceBytes(*wav, QStringLiteral("audio/wav")), 20s);
  ASSERT_TRUE(waitUntil([&] { return player.durationMs().has_value(); }, 20s));
  EXPECT_NEAR(static_cast<double>(*player.durationMs()), floatBytes / 4 * 1000.0 / kRealDeviceRate, 60.0);
  player.resume();
  ASSERT_TRUE(waitUntil([&] { return player.state() == AudioPlayerState::completed; }, 30s))
      << "stopped at " << player.positionMs() << " ms";
}

// The studio's player on the real output: a voice-over the double made and
// serves plays to its end, its position moving on the way.
TEST_F(RealAudioDevicesTest, AServedVoiceOverPlaysToItsEndWithPositions) {
  // The double answers on this thread: the player fetches a remote source
  // without holding it.
  fake_platform::FakePlatform platform;
  ASSERT_TRUE(platform.start(0));
  const QString token = platform.issueToken(QStringLiteral("usr_merchant01"));
  quelva::HttpClient client{QUrl(platform.apiBaseUrl())};
  client.setHeader("Authorization", "Bearer " + token.toUtf8());
  quelva::Actions actions(client);
  quelva::HttpClient plain;
  VoiceOverHistory history(actions, nullptr);
  VoiceGenServices services;
  services.history = &history;
  services.downloads = &plain;
  VoiceGenBloc bloc(services, VoiceGenStart{});
  bloc.add(voice_gen_event::SetScript{QStringLiteral("Hello")});
  bloc.add(voice_gen_event::Generate{});
  ASSERT_TRUE(waitUntil([&] { return !bloc.state().history.isEmpty(); }, 20s));
  const QString url = bloc.state().history.first().audioUrl;

  qint64 furthest = 0;
  QObject::connect(&bloc, &BlocBase::stateChanged, &bloc,
                   [&] { furthest = std::max(furthest, bloc.state().positionMs); });
  bloc.add(voice_gen_event::PlayAudio{url});
  ASSERT_TRUE(waitUntil([&] { return bloc.state().isPlaying(url); }, 20s)) << bloc.state().notice.detail.toStdString();
  ASSERT_TRUE(waitUntil([&] { return bloc.state().playerState == AudioPlayerState::stopped; }, 30s))
      << "stopped at " << bloc.state().positionMs << " ms";
  EXPECT_GT(furthest, 200);
  // The back end may still deliver a position report queued before the end, so the resting position is not
  // checked here; the reset to the start at the end is covered with the test player.
  EXPECT_FALSE(bloc.state().isBuffering);
}

}  // namespace
}  // namespace ravureda
