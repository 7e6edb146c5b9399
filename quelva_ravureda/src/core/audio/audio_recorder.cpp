/*
 * Reads float samples from the media module's capture, measures their level and, while a file is
 * open, appends them to a WAV file. Capture and file are started and stopped separately, and both
 * draw on one config and one read step, takeCaptured. That step runs when samples arrive and again
 * before either side ends, so the tail isn't lost. File failures gather in the writer and surface
 * when the file is finished.
 */
#include "quelva_ravureda/src/core/audio/audio_recorder.h"

#include "modules/media/media_module.h"
#include "quelva_ravureda/src/core/audio/audio_player.h"

#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace ravureda {

namespace {

// The level before the first block, and the floor that stands in for the logarithm of zero.
constexpr double kRecorderSilenceDb = -160.0;

const char* audioDeviceFailureLogText(AudioDeviceFailure failure) {
  switch (failure) {
    case AudioDeviceFailure::noMicrophone: return "no microphone was found";
    case AudioDeviceFailure::microphoneUnavailable: return "the microphone could not be opened";
    case AudioDeviceFailure::fileNotCreated: return "the recording file could not be created";
    case AudioDeviceFailure::fileNotWritten: return "the recording file could not be written";
  }
  return "the audio device failed";
}

class QtAudioRecorder final : public AudioRecorder {
 public:
  [[nodiscard]] bool isInitialized() const override { return initialized_; }

  // Opens no device: the config is stored for the next startCapture and startFile.
  QCoro::Task<void> initialize(AudioRecorderConfig config) override {
    config_ = config;
    initialized_ = true;
    co_return;
  }

  [[nodiscard]] bool isCapturing() const override { return source_ != nullptr; }

  void startCapture() override {
    if (source_) return;
    quelva_modules::Media* media = systemMedia();
    if (media == nullptr) throw AudioDeviceError(AudioDeviceFailure::microphoneUnavailable);
    auto failure = quelva_modules::Media::CaptureFailure::none;
    auto source = media->startAudioCapture(config_.sampleRate, config_.channelCount, failure);
    // Tested before the null source, so that a machine without an input device gets its own error
    // kind.
    if (failure == quelva_modules::Media::CaptureFailure::noDevice)
      throw AudioDeviceError(AudioDeviceFailure::noMicrophone);
    if (!source) throw AudioDeviceError(AudioDeviceFailure::microphoneUnavailable);
    // Set after every check that can throw, so a failed start leaves isCapturing false and can be
    // tried again.
    source_ = std::move(source);
    io_ = source_->samples();
    QObject::connect(io_, &QIODevice::readyRead, &context_, [this] { takeCaptured(); });
  }

  void stopCapture() override {
    if (!source_) return;
    // Samples still waiting go to the open file, if there is one, before the source is stopped and
    // released.
    takeCaptured();
    QObject::disconnect(io_, nullptr, &context_, nullptr);
    source_->stop();
    source_.reset();
    io_ = nullptr;
  }

  void startFile(const QString& path) override {
    // Finishing the earlier file fills in its sizes. If that throws, the new file isn't opened.
    if (writer_.isOpen()) writer_.finish();
    writer_.open(path, config_.sampleRate, config_.channelCount);
  }

  void stopFile() override {
    if (!writer_.isOpen()) return;
    // What the device holds still belongs to this recording.
    takeCaptured();
    writer_.finish();
  }

  [[nodiscard]] double levelDb() const override { return levelDb_; }

 private:
  // Without an open file the samples are still taken out of the device, and just the level
  // changes. A null io_ is normal here: stopFile may come after stopCapture.
  void takeCaptured() {
    if (io_ == nullptr) return;
    const QByteArray block = io_->readAll();
    if (block.isEmpty()) return;
    levelDb_ = floatBlockLevelDb(block);
    if (writer_.isOpen()) writer_.append(block);
  }

  QObject context_;
  AudioRecorderConfig config_;
  bool initialized_ = false;
  std::unique_ptr<quelva_modules::AudioCapture> source_;
  QPointer<QIODevice> io_;
  FloatWavFileWriter writer_;
  double levelDb_ = kRecorderSilenceDb;
};

}  // namespace

AudioDeviceError::AudioDeviceError(AudioDeviceFailure failure)
    : std::runtime_error(audioDeviceFailureLogText(failure)), kind(failure) {}

AudioRecorder& systemAudioRecorder() {
  static QtAudioRecorder recorder;
  return recorder;
}

void FloatWavFileWriter::open(const QString& path, int sampleRate, int channelCount) {
  file_.setFileName(path);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw AudioDeviceError(AudioDeviceFailure::fileNotCreated);
  }
  dataLength_ = 0;
  failed_ = false;
  QByteArray header(44, '\0');
  char* h = header.data();
  std::memcpy(h, "RIFF", 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16U, h + 16);
  // Format tag 3 is IEEE float in WAV.
  qToLittleEndian<quint16>(3U, h + 20);
  qToLittleEndian<quint16>(static_cast<quint16>(channelCount), h + 22);
  qToLittleEndian<quint32>(static_cast<quint32>(sampleRate), h + 24);
  // Bytes per second, then bytes per frame: 44,100 Hz mono gives 176,400 and 4.
  qToLittleEndian<quint32>(static_cast<quint32>(sampleRate * channelCount * 4), h + 28);
  qToLittleEndian<quint16>(static_cast<quint16>(channelCount * 4), h + 32);
  qToLittleEndian<quint16>(32U, h + 34);
  std::memcpy(h + 36, "data", 4);
  // A short write is remembered here, not thrown; finish reports it.
  failed_ = file_.write(header) != header.size();
}

void FloatWavFileWriter::append(const QByteArray& samples) {
  if (!file_.isOpen()) return;
  if (file_.write(samples) != samples.size()) failed_ = true;
  dataLength_ += samples.size();
}

void FloatWavFileWriter::finish() {
  if (!file_.isOpen()) return;
  char size[4];
  // The RIFF size counts what follows its own field: the 44 header bytes less 8, plus the data.
  // One second of 44,100 Hz mono gives 176,436 here and 176,400 at offset 40.
  qToLittleEndian<quint32>(static_cast<quint32>(36 + dataLength_), size);
  if (!file_.seek(4) || file_.write(size, 4) != 4) failed_ = true;
  qToLittleEndian<quint32>(static_cast<quint32>(dataLength_), size);
  if (!file_.seek(40) || file_.write(size, 4) != 4) failed_ = true;
  if (!file_.flush()) failed_ = true;
  file_.close();
  // Thrown after the close, so the writer can open another file even when this one failed.
  if (failed_) throw AudioDeviceError(AudioDeviceFailure::fileNotWritten);
}

// Samples 0.5 and -0.5 give a mean square of 0.25, an RMS of 0.5 and about -6 dB. Trailing bytes
// short of a whole sample are ignored; a NaN or infinite sample adds nothing to the sum but still
// counts in the mean.
double floatBlockLevelDb(const QByteArray& samples) {
  const qsizetype count = samples.size() / 4;
  if (count == 0) return kRecorderSilenceDb;
  double sum = 0;
  for (qsizetype i = 0; i < count; ++i) {
    const double v = qFromLittleEndian<float>(samples.constData() + i * 4);
    if (std::isfinite(v)) sum += v * v;
  }
  const double rms = std::sqrt(sum / static_cast<double>(count));
  if (rms <= 0) return kRecorderSilenceDb;
  return std::max(kRecorderSilenceDb, 20.0 * std::log10(rms));
}

}  // namespace ravureda
