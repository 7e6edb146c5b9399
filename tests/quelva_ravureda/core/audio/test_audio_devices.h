/*
 * Stands in for the audio devices without touching any hardware. The recorder double notes what it
 * is told and writes a ready-made file when a recording stops; the player double notes its sources
 * and seeks and emits signals when a control or a report method is called. Tests steer both
 * through public fields, where a set error makes the matching call throw. FakeAudioPlayers hands
 * such players to code that makes its own and passes on the errors set at that time.
 */
#pragma once
// Recorder and player doubles: they keep what the screens asked of them and
// let a test decide what the device does.

#include "quelva_ravureda/src/core/audio/audio_player.h"
#include "quelva_ravureda/src/core/audio/audio_recorder.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <optional>

namespace ravureda::test {

// A float WAV of the recorder's layout holding `samples` floats of `value`.
inline QByteArray floatWavOf(qsizetype samples, float value = 0.25F, quint16 channels = 1, quint32 rate = 44'100) {
  // `samples` counts floats over all channels: 1000 of them in two channels are 500 frames. The
  // length is 44 + 4 * samples, so 500 samples give 2044 bytes.
  QByteArray wav(44 + samples * 4, '\0');
  char* h = wav.data();
  std::memcpy(h, "RIFF", 4);
  // The size after the first 8 bytes: 44 - 8 = 36 bytes of header, plus the samples.
  qToLittleEndian<quint32>(static_cast<quint32>(36 + samples * 4), h + 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, h + 16);
  qToLittleEndian<quint16>(3, h + 20);
  qToLittleEndian<quint16>(channels, h + 22);
  qToLittleEndian<quint32>(rate, h + 24);
  qToLittleEndian<quint16>(32, h + 34);
  std::memcpy(h + 36, "data", 4);
  qToLittleEndian<quint32>(static_cast<quint32>(samples * 4), h + 40);
  for (qsizetype i = 0; i < samples; ++i) qToLittleEndian<float>(value, h + 44 + i * 4);
  return wav;
}

// Nothing changes by itself here: the level stays where the test puts it, and no samples are ever
// captured.
class FakeAudioRecorder final : public AudioRecorder {
 public:
  [[nodiscard]] bool isInitialized() const override { return initialized; }
  QCoro::Task<void> initialize(AudioRecorderConfig config) override {
    // A QCoro task starts running when it is called, so the count and the config are set even
    // before the caller awaits it.
    ++initializeCalls;
    lastConfig = config;
    initialized = true;
    co_return;
  }
  [[nodiscard]] bool isCapturing() const override { return capturing; }
  void startCapture() override {
    // Thrown before anything is counted, so captureStarts holds successful starts only and
    // `capturing` keeps its value.
    if (startError) throw AudioDeviceError(*startError);
    ++captureStarts;
    capturing = true;
  }
  void stopCapture() override { capturing = false; }
  void startFile(const QString& path) override {
    // Touches no disk: the path is only kept, and a file appears there no earlier than stopFile().
    filePath = path;
    writing = true;
  }
  // Writes `recording` at the path, as a finished file.
  void stopFile() override {
    // Thrown while `writing` is still true, so once the test clears the error a second stopFile()
    // writes the file after all.
    if (stopError) throw AudioDeviceError(*stopError);
    // A stop without a start, or a second stop, leaves the disk alone.
    if (!writing) return;
    writing = false;
    if (!recording) return;
    QFile file(filePath);
    if (file.open(QIODevice::WriteOnly)) file.write(*recording);
  }
  [[nodiscard]] double levelDb() const override { return level; }

  bool initialized = false;
  bool capturing = false;
  bool writing = false;
  int initializeCalls = 0;
  int captureStarts = 0;
  AudioRecorderConfig lastConfig;
  QString filePath;
  // What stopFile leaves at the path; none: no file.
  std::optional<QByteArray> recording = floatWavOf(4410);
  // An error stays set after it is thrown, so each further call fails too until the test resets
  // it.
  std::optional<AudioDeviceFailure> startError;
  std::optional<AudioDeviceFailure> stopError;
  double level = -30;
};

// Loading a source changes neither state nor duration. A test that needs them calls the report
// methods, which play the device's part.
class FakeAudioPlayer final : public AudioPlayer {
 public:
  enum class SourceKind { bytes, file, url };
  // `where` is the path or the URL and stays empty for bytes; `bytes` is filled only for a source
  // from memory.
  struct SourceCall {
    SourceKind kind;
    QString where;
    QString mimeType;
    QByteArray bytes;
  };

  QCoro::Task<void> setSourceBytes(QByteArray bytes, QString mimeType) override {
    // Noted before the outcome is decided, so refused sources are in the list as well.
    sources.append({SourceKind::bytes, {}, mimeType, bytes});
    co_await settle(SourceKind::bytes);
  }
  QCoro::Task<void> setSourceFile(QString path, QString mimeType) override {
    sources.append({SourceKind::file, path, mimeType, {}});
    co_await settle(SourceKind::file);
  }
  QCoro::Task<void> setSourceUrl(QUrl url, QString mimeType) override {
    sources.append({SourceKind::url, url.toString(), mimeType, {}});
    co_await settle(SourceKind::url);
  }
  void resume() override {
    ++resumes;
    report(AudioPlayerState::playing);
  }
  void pause() override { report(AudioPlayerState::paused); }
  void seek(qint64 ms) override {
    seeks.append(ms);
    // The position is taken as given, not clamped to the duration, and the playing state stays as
    // it was.
    reportPosition(ms);
  }
  void stop() override {
    ++stops;
    // Reset before the state is reported, so a slot on stateChanged already reads 0. No
    // positionChanged is emitted for it.
    position_ = 0;
    report(AudioPlayerState::stopped);
  }
  [[nodiscard]] AudioPlayerState state() const override { return state_; }
  [[nodiscard]] qint64 positionMs() const override { return position_; }
  [[nodiscard]] std::optional<qint64> durationMs() const override { return duration_; }

  void report(AudioPlayerState s) {
    // Stored before the signal, so a slot that asks state() gets the new value. Reporting the same
    // state twice emits twice.
    state_ = s;
    emit stateChanged(s);
  }
  void reportPosition(qint64 ms) {
    position_ = ms;
    emit positionChanged(ms);
  }
  void reportDuration(qint64 ms) {
    duration_ = ms;
    emit durationChanged(ms);
  }
  // Emits the failure only; the state stays, for instance, `playing` until the test reports
  // another.
  void reportFailure(const QString& code, const QString& message) { emit playbackFailed(code, message); }

  // Error codes the sources of each kind fail with; none: they load.
  std::optional<QString> fileError;
  std::optional<QString> urlError;
  std::optional<QString> bytesError;
  QList<SourceCall> sources;
  QList<qint64> seeks;
  int resumes = 0;
  int stops = 0;

 private:
  // Ends the load with the error of its kind or with success. It never suspends, so a load is over
  // by the time the setSource call returns, and an error reaches the caller when it awaits the
  // task.
  QCoro::Task<void> settle(SourceKind kind) {
    const std::optional<QString>& code =
        kind == SourceKind::file ? fileError : (kind == SourceKind::url ? urlError : bytesError);
    if (code) throw AudioPlayerError(*code, QStringLiteral("source refused"));
    co_return;
  }

  AudioPlayerState state_ = AudioPlayerState::stopped;
  qint64 position_ = 0;
  std::optional<qint64> duration_;
};

// Makes fake players and keeps a pointer to the last one.
struct FakeAudioPlayers {
  // The returned function keeps a pointer to this object, which therefore has to outlive it and
  // stay in place. Errors are copied when a player is made: setting urlError here later affects
  // only the next player, not `last`.
  AudioPlayerFactory factory() {
    return [this] {
      auto player = std::make_unique<FakeAudioPlayer>();
      if (fileError) player->fileError = fileError;
      if (urlError) player->urlError = urlError;
      if (bytesError) player->bytesError = bytesError;
      // Taken before the ownership moves to the caller. The pointer doesn't own the player and
      // dangles once the caller destroys it.
      last = player.get();
      ++made;
      return std::unique_ptr<AudioPlayer>(std::move(player));
    };
  }
  std::optional<QString> fileError;
  std::optional<QString> urlError;
  std::optional<QString> bytesError;
  FakeAudioPlayer* last = nullptr;
  int made = 0;
};

}  // namespace ravureda::test
