#include "tools/screen_session/record_dialogs.h"

#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/core/audio/audio_recorder.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_dialog.h"
#include "testing/fake_platform/fake_platform.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QtEndian>

#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace capture_dialogs {
namespace {

using ravureda::AudioDeviceFailure;

// A microphone that hears a two-second tone, written in the real recorder's
// file layout when the file is closed.
class CaptureToneRecorder final : public ravureda::AudioRecorder {
 public:
  [[nodiscard]] bool isInitialized() const override { return initialized_; }
  QCoro::Task<void> initialize(ravureda::AudioRecorderConfig config) override {
    // Kept because startFile and stopFile take the sample rate from it.
    config_ = config;
    initialized_ = true;
    co_return;
  }
  [[nodiscard]] bool isCapturing() const override { return capturing_; }
  void startCapture() override {
    // Thrown before the flag is set, so a refused start leaves isCapturing() false.
    if (failure) throw ravureda::AudioDeviceError(*failure);
    capturing_ = true;
  }
  void stopCapture() override { capturing_ = false; }
  void startFile(const QString& path) override {
    writer_.open(path, config_.sampleRate, config_.channelCount);
  }
  void stopFile() override {
    // With no file open there is nothing to write, so a stop without a start does no harm.
    if (!writer_.isOpen()) return;
    // The length is fixed, however long the dialog recorded: at 48000 samples a second this is
    // 96000 frames and, at four bytes each, 384000 bytes.
    const int frames = config_.sampleRate * 2;
    QByteArray samples(frames * 4, '\0');
    for (int i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / config_.sampleRate;
      // A 440 Hz sine at 0.3 of full scale; the byte order is set explicitly so that the file does
      // not depend on the host's.
      qToLittleEndian<float>(static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 440 * t)),
                             samples.data() + i * 4);
    }
    writer_.append(samples);
    writer_.finish();
  }
  [[nodiscard]] double levelDb() const override { return -12; }

  std::optional<AudioDeviceFailure> failure;

 private:
  ravureda::AudioRecorderConfig config_;
  bool initialized_ = false;
  bool capturing_ = false;
  ravureda::FloatWavFileWriter writer_;
};

// The merchant's save dialog answered at once with a place in their music folder.
class CaptureRecordShare final : public ravureda::FileShareService {
 public:
  // Only a path is made up, nothing is copied: a file named take.wav is answered with
  // /home/merchant/Music/take.wav.
  QCoro::Task<std::optional<QString>> share(ravureda::SharedFile file) override {
    std::optional<QString> place = QStringLiteral("/home/merchant/Music/") + QFileInfo(file.path).fileName();
    co_return place;
  }
  void openContainingFolder(const QString&) override {}
};

}  // namespace

QStringList recordDialogNames() { return {QStringLiteral("record-audio")}; }

QStringList recordDialogStates() {
  return {QStringLiteral("idle"), QStringLiteral("recording"), QStringLiteral("stopped"), QStringLiteral("uploading"),
          QStringLiteral("error")};
}

std::function<bool()> openRecordDialog(QWidget* context, fake_platform::FakePlatform& platform, const QString& state) {
  if (!recordDialogStates().contains(state)) throw std::runtime_error("unknown record dialog state");
  // They serve the dialog until the program ends.
  static CaptureToneRecorder recorder;
  static CaptureRecordShare share;
  // One process may open the dialog in every state in turn.
  recorder.failure = state == u"error" ? std::optional(AudioDeviceFailure::noMicrophone) : std::nullopt;
  // Held before the dialog opens, so that the upload started by the save press stays under way and
  // uploading can be seen.
  if (state == u"uploading")
    platform.overrideRoute("POST", QStringLiteral("/v1/services/files"),
                           fake_platform::Override::delayed(std::chrono::hours(1)));

  ravureda::RecordAudioDialogParams params;
  params.files = &quelva::qv().files();
  params.recorder = &recorder;
  params.share = &share;
  params.permission = []() -> QCoro::Task<bool> { co_return true; };
  const QPointer<ravureda::RecordAudioDialog> dialog = ravureda::showRecordAudioDialog(context, std::move(params));
  // For the error state this press is what makes startCapture throw.
  if (state != u"idle") dialog->recordButton()->click();
  // The two flags live in the closure, so repeated polls press each button once. For "uploading",
  // a poll that finds the dialog recording presses stop and answers false; a later one that finds
  // it stopped presses save and answers whether the upload runs.
  return [dialog, state, stopped = false, saved = false]() mutable {
    using ravureda::RecordAudioState;
    // A closed dialog can no longer reach the state, so this ends the wait at once instead of at
    // its deadline.
    if (!dialog) throw std::runtime_error("the record dialog closed");
    if (state == u"idle") return true;
    if (state == u"error") return dialog->error().has_value();
    if (dialog->state() == RecordAudioState::recording) {
      if (state == u"recording") return true;
      if (!stopped) dialog->recordButton()->click();
      stopped = true;
      return false;
    }
    if (dialog->state() != RecordAudioState::stopped) return false;
    if (state == u"stopped") return true;
    if (!saved) dialog->saveButton()->click();
    saved = true;
    return dialog->uploading();
  };
}

}  // namespace capture_dialogs
