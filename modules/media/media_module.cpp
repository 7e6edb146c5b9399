/*
 * Puts Qt Multimedia's player, audio source and camera behind the abstract Media interface, which
 * the entry function hands out as a single instance. That instance keeps no state: each playback
 * or capture object is built on request and belongs to the caller. Playback and camera signals are
 * connected to lambdas that pass plain values on to the callbacks given at construction. Each
 * connection has the emitting Qt object as its context, so it ends with that object.
 */
#include "modules/media/media_module.h"

#include "modules/module_entry.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMetaEnum>
#include <QVideoFrame>
#include <QVideoSink>

namespace quelva_modules {

namespace {

class QtMediaPlayback final : public MediaPlayback {
 public:
  // player_ exists before the body runs, thanks to its member initializer, so the output can be
  // attached at once. The lambdas capture this and read callbacks_; they go with the player, which
  // the destructor resets while callbacks_ is still alive.
  explicit QtMediaPlayback(Callbacks callbacks) : callbacks_(std::move(callbacks)) {
    attachOutput();
    QMediaPlayer* player = player_.get();
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [this](QMediaPlayer::Error error, const QString& text) {
                       if (error == QMediaPlayer::NoError) return;
                       // valueToKey gives null for a value the enum does not list; such an error
                       // is reported as "UnknownError", while ResourceError arrives as
                       // "ResourceError".
                       const char* name = QMetaEnum::fromType<QMediaPlayer::Error>().valueToKey(error);
                       callbacks_.failed(QString::fromLatin1(name != nullptr ? name : "UnknownError"), text);
                     });
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [this](QMediaPlayer::MediaStatus status) {
      // Statuses without a counterpart, such as BufferingMedia or StalledMedia, all arrive as
      // Status::other.
      callbacks_.statusChanged(status == QMediaPlayer::LoadedMedia    ? Status::loaded
                               : status == QMediaPlayer::InvalidMedia ? Status::invalid
                               : status == QMediaPlayer::EndOfMedia   ? Status::ended
                                                                      : Status::other);
    });
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [this](QMediaPlayer::PlaybackState s) {
      // The media status is read while the signal is being handled, so atEnd is true only if
      // EndOfMedia is already set by then.
      callbacks_.stateChanged(s == QMediaPlayer::PlayingState  ? State::playing
                              : s == QMediaPlayer::PausedState ? State::paused
                                                               : State::stopped,
                              player_->mediaStatus() == QMediaPlayer::EndOfMedia);
    });
    QObject::connect(player, &QMediaPlayer::positionChanged, player,
                     [this](qint64 ms) { callbacks_.positionChanged(ms); });
    QObject::connect(player, &QMediaPlayer::durationChanged, player,
                     [this](qint64 ms) { callbacks_.durationChanged(ms); });
  }

  // The player goes before its output.
  ~QtMediaPlayback() override { player_.reset(); }

  void setSource(const QUrl& url) override { player_->setSource(url); }
  void play() override {
    // A device plugged in since counts; without one nothing would be heard.
    if (!attachOutput()) {
      // The failure is reported before play returns, and the player is not started, so no playing
      // state follows.
      callbacks_.failed(QString::fromLatin1(kNoAudioOutputCode), QStringLiteral("the machine has no sound output"));
      return;
    }
    player_->play();
  }
  void pause() override { player_->pause(); }
  void stop() override { player_->stop(); }
  void setPosition(qint64 ms) override { player_->setPosition(ms); }
  [[nodiscard]] qint64 position() const override { return player_->position(); }
  [[nodiscard]] qint64 duration() const override { return player_->duration(); }

 private:
  // The default output, once the machine lists one; false while it lists none.
  bool attachOutput() {
    // The device list is asked only until an output exists; from then on the same output is kept
    // and the answer stays true.
    if (!output_ && !QMediaDevices::audioOutputs().isEmpty()) {
      output_ = std::make_unique<QAudioOutput>();
      player_->setAudioOutput(output_.get());
    }
    return output_ != nullptr;
  }

  Callbacks callbacks_;
  std::unique_ptr<QMediaPlayer> player_ = std::make_unique<QMediaPlayer>();
  // Declared after player_, so default member destruction would take it first; the destructor
  // resets player_ by hand to reverse that. It is null until a device has been listed.
  std::unique_ptr<QAudioOutput> output_;
};

// Takes a source that is already running, together with the stream its start() returned. The
// source owns that stream, so samples_ is only borrowed and must not be deleted.
class QtAudioCapture final : public AudioCapture {
 public:
  QtAudioCapture(std::unique_ptr<QAudioSource> source, QIODevice* samples)
      : source_(std::move(source)), samples_(samples) {}
  [[nodiscard]] QIODevice* samples() const override { return samples_; }
  void stop() override { source_->stop(); }

 private:
  std::unique_ptr<QAudioSource> source_;
  QIODevice* samples_;
};

// The device, session and sink last as long as the object, while a new QCamera is made by each
// start and destroyed by stop, so captures can be repeated.
class QtCameraCapture final : public CameraCapture {
 public:
  QtCameraCapture(const QCameraDevice& device, Callbacks callbacks)
      : device_(device), callbacks_(std::move(callbacks)) {
    // Connected once, here, because the sink outlives each camera; connecting in start would
    // deliver every frame twice after a restart. An invalid frame holds no picture and is dropped.
    QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
      if (frame.isValid()) callbacks_.frame(frame.toImage());
    });
  }
  ~QtCameraCapture() override { QtCameraCapture::stop(); }

  void start() override {
    // A start while a camera exists does nothing, so there is never a second camera.
    if (camera_) return;
    camera_ = std::make_unique<QCamera>(device_);
    session_.setCamera(camera_.get());
    session_.setVideoSink(&sink_);
    QCamera* camera = camera_.get();
    QObject::connect(camera, &QCamera::activeChanged, camera, [this](bool active) {
      // Only the change to active is passed on; the change back is silent.
      if (active) callbacks_.started();
    });
    // An error leaves camera_ set, so a new start has an effect only after stop.
    QObject::connect(camera, &QCamera::errorOccurred, camera,
                     [this](QCamera::Error, const QString& message) { callbacks_.failed(message); });
    QObject::connect(camera, &QCamera::torchModeChanged, camera,
                     [this] { callbacks_.torchChanged(camera_->torchMode() == QCamera::TorchOn); });
    camera->start();
  }

  void stop() override {
    if (!camera_) return;
    camera_->stop();
    // The session lets go of the camera before the camera is destroyed.
    session_.setCamera(nullptr);
    camera_.reset();
  }

  // Webcams rarely have one.
  [[nodiscard]] bool isTorchSupported() const override {
    // False before start and after stop, when there is no camera to ask; setTorch relies on this
    // check before it uses camera_.
    return camera_ && camera_->isTorchModeSupported(QCamera::TorchOn);
  }
  [[nodiscard]] bool isTorchOn() const override { return camera_ && camera_->torchMode() == QCamera::TorchOn; }
  void setTorch(bool on) override {
    if (isTorchSupported()) camera_->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
  }

 private:
  QCameraDevice device_;
  Callbacks callbacks_;
  QMediaCaptureSession session_;
  QVideoSink sink_;
  std::unique_ptr<QCamera> camera_;
};

class QtMedia final : public Media {
 public:
  std::unique_ptr<MediaPlayback> newPlayback(MediaPlayback::Callbacks callbacks) override {
    return std::make_unique<QtMediaPlayback>(std::move(callbacks));
  }

  std::unique_ptr<AudioCapture> startAudioCapture(int sampleRate, int channelCount,
                                                  CaptureFailure& failure) override {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
      failure = CaptureFailure::noDevice;
      return nullptr;
    }
    // With 48000 Hz and 2 channels, 4-byte floats make 48000 * 2 * 4 = 384000 bytes a second.
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Float);
    format.setSampleRate(sampleRate);
    format.setChannelCount(channelCount);
    auto source = std::make_unique<QAudioSource>(device, format);
    QIODevice* samples = source->start();
    // Without a usable device the source gives no stream rather than an error.
    if (samples == nullptr) {
      failure = CaptureFailure::notOpened;
      return nullptr;
    }
    // Clears whatever an earlier call left in the caller's variable.
    failure = CaptureFailure::none;
    return std::make_unique<QtAudioCapture>(std::move(source), samples);
  }

  std::unique_ptr<CameraCapture> newCameraCapture(CameraCapture::Callbacks callbacks) override {
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    // The callbacks are dropped unused here; the null result is the only sign of failure.
    if (device.isNull()) return nullptr;
    return std::make_unique<QtCameraCapture>(device, std::move(callbacks));
  }

  bool cameraListed() override { return !QMediaDevices::videoInputs().isEmpty(); }
};

}  // namespace

}  // namespace quelva_modules

QUELVA_MODULE_ENTRY(quelva_modules::Media, quelva_modules::QtMedia)
