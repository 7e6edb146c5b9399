#pragma once
// Playback of one recording or voice-over: from bytes in memory, a local
// file or a URL. It stops at the end and keeps its source, so play starts
// again after a seek to the start. Behind an interface so that screens test
// without a sound device; a failure carries a code the screens can tell
// apart.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quelva_modules {
class Media;
}

namespace ravureda {

enum class AudioPlayerState { stopped, playing, paused, completed };

struct AudioPlayerError : std::runtime_error {
  AudioPlayerError(QString errorCode, const QString& message)
      : std::runtime_error(message.toStdString()), code(std::move(errorCode)) {}
  // The backend's kind of failure, e.g. "ResourceError", "FormatError".
  QString code;
};

class AudioPlayer : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Each completes once the player holds the source and could play it, and
  // throws AudioPlayerError when the source can't be read.
  virtual QCoro::Task<void> setSourceBytes(QByteArray bytes, QString mimeType) = 0;
  virtual QCoro::Task<void> setSourceFile(QString path, QString mimeType) = 0;
  virtual QCoro::Task<void> setSourceUrl(QUrl url, QString mimeType) = 0;
  virtual void resume() = 0;
  virtual void pause() = 0;
  virtual void seek(qint64 positionMs) = 0;
  // Ends playback and goes back to the start; the source stays. Players
  // without a stop of their own pause at the start.
  virtual void stop() {
    pause();
    seek(0);
  }

  [[nodiscard]] virtual AudioPlayerState state() const = 0;
  [[nodiscard]] virtual qint64 positionMs() const = 0;
  // None until the source's length is known.
  [[nodiscard]] virtual std::optional<qint64> durationMs() const = 0;

 signals:
  void stateChanged(ravureda::AudioPlayerState state);
  void positionChanged(qint64 positionMs);
  void durationChanged(qint64 durationMs);
  // Playback of a loaded source broke off (a stream that stopped, a device
  // that went away); the source calls throw their own failures instead.
  void playbackFailed(QString errorCode, QString message);
};

using AudioPlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

// Picks Qt Multimedia's FFmpeg backend unless the environment names one:
// the one this program is tested on (the GStreamer backend fails on this
// platform's machines without a sound device). Called before the first
// multimedia object; later calls do nothing.
void chooseMediaBackend();

// Qt Multimedia's module, loaded on first use with the backend chosen; null
// when it does not load.
[[nodiscard]] quelva_modules::Media* systemMedia();

// A player on Qt Multimedia's media player.
[[nodiscard]] std::unique_ptr<AudioPlayer> makeSystemAudioPlayer();

}  // namespace ravureda
