#pragma once
// The system audio player on QMediaPlayer (the media module's playback). An
// error is kept until the next source, so a "loaded" report that follows it
// is not taken for a playable source. A remote source is downloaded to a
// private file first and played from there: the backend opens a network
// address on the calling thread and would hold the window until the server
// answers.

#include "quelva_ravureda/src/core/audio/audio_player.h"

#include "quelva/core/cancel_token.h"

#include <memory>
#include <optional>

class QTemporaryFile;

namespace quelva_modules {
class MediaPlayback;
}

namespace quelva {
class HttpClient;
}

namespace ravureda {

class QtAudioPlayer final : public AudioPlayer {
  Q_OBJECT

 public:
  QtAudioPlayer();
  ~QtAudioPlayer() override;

  QCoro::Task<void> setSourceBytes(QByteArray bytes, QString mimeType) override;
  QCoro::Task<void> setSourceFile(QString path, QString mimeType) override;
  QCoro::Task<void> setSourceUrl(QUrl url, QString mimeType) override;
  void resume() override;
  void pause() override;
  void seek(qint64 positionMs) override;
  void stop() override;

  [[nodiscard]] AudioPlayerState state() const override { return state_; }
  [[nodiscard]] qint64 positionMs() const override;
  [[nodiscard]] std::optional<qint64> durationMs() const override;

 signals:
  // The source was loaded or failed.
  void settled();

 private:
  QCoro::Task<void> load(QUrl url);
  QCoro::Task<void> download(QUrl url);
  void setState(AudioPlayerState state);

  // Null when the media module does not load: every source then fails.
  std::unique_ptr<quelva_modules::MediaPlayback> player_;
  // Bytes given in memory, played from a private file removed with the player.
  std::unique_ptr<QTemporaryFile> bytesFile_;
  // Remote sources: made on the first one; the token stops the download of
  // a source that another one replaced.
  std::unique_ptr<quelva::HttpClient> http_;
  quelva::CancelToken download_;
  AudioPlayerState state_ = AudioPlayerState::stopped;
  bool loaded_ = false;
  std::optional<AudioPlayerError> error_;
};

}  // namespace ravureda
