#pragma once
// Sound and pictures through Qt Multimedia: playback, the microphone and the
// camera, in a module loaded when one of them is first used (Qt Multimedia
// brings the sound server's client and a dozen codec libraries with it).
// Each object reports through the callbacks it is given, on the thread that
// made it.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;

namespace quelva_modules {

// The failure code of a play on a machine that lists no audio output: the
// backend would report playing and never move on.
inline constexpr char kNoAudioOutputCode[] = "NoAudioOutput";

// One media player, with the machine's default audio output when it lists
// one (the FFmpeg backend crashes on an output without a device). Play fails
// with kNoAudioOutputCode while the machine lists none.
class MediaPlayback {
 public:
  enum class Status { loaded, invalid, ended, other };
  enum class State { playing, paused, stopped };
  struct Callbacks {
    // `code` is the backend's kind of failure, e.g. "ResourceError".
    std::function<void(const QString& code, const QString& text)> failed;
    std::function<void(Status status)> statusChanged;
    std::function<void(State state, bool atEnd)> stateChanged;
    std::function<void(qint64 ms)> positionChanged;
    std::function<void(qint64 ms)> durationChanged;
  };

  virtual ~MediaPlayback() = default;
  virtual void setSource(const QUrl& url) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  virtual void setPosition(qint64 ms) = 0;
  [[nodiscard]] virtual qint64 position() const = 0;
  // 0 or less until the source's length is known.
  [[nodiscard]] virtual qint64 duration() const = 0;
};

// The default microphone, capturing 32-bit float samples.
class AudioCapture {
 public:
  virtual ~AudioCapture() = default;
  // The stream of samples; it lives as long as the capture.
  [[nodiscard]] virtual QIODevice* samples() const = 0;
  virtual void stop() = 0;
};

// The default camera into a sink whose frames become images.
class CameraCapture {
 public:
  struct Callbacks {
    std::function<void(const QImage& frame)> frame;
    std::function<void()> started;
    std::function<void(const QString& message)> failed;
    std::function<void(bool on)> torchChanged;
  };

  virtual ~CameraCapture() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
  [[nodiscard]] virtual bool isTorchSupported() const = 0;
  [[nodiscard]] virtual bool isTorchOn() const = 0;
  virtual void setTorch(bool on) = 0;
};

class Media {
 public:
  static constexpr const char* kModuleName = "quelva_media";
  static constexpr int kVersion = 1;

  enum class CaptureFailure { none, noDevice, notOpened };

  virtual ~Media() = default;
  [[nodiscard]] virtual std::unique_ptr<MediaPlayback> newPlayback(MediaPlayback::Callbacks callbacks) = 0;
  // Null, with the reason in `failure`, when there is no microphone or it
  // gives no stream.
  [[nodiscard]] virtual std::unique_ptr<AudioCapture> startAudioCapture(int sampleRate, int channelCount,
                                                                        CaptureFailure& failure) = 0;
  // Null when the machine lists no camera.
  [[nodiscard]] virtual std::unique_ptr<CameraCapture> newCameraCapture(CameraCapture::Callbacks callbacks) = 0;
  [[nodiscard]] virtual bool cameraListed() = 0;
};

}  // namespace quelva_modules
