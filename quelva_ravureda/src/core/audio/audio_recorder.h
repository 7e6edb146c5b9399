#pragma once
// The microphone as the recording screens use it: one process-wide
// recorder that captures 32-bit float samples and writes them as a WAV
// file at a path the caller gives, and the input level while it runs.
// Behind an interface so that screens test without a sound device.

#include "quelva_ravureda/src/core/audio/audio_device_error.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QString>

namespace ravureda {

struct AudioRecorderConfig {
  int sampleRate = 44'100;
  int channelCount = 1;
};

class AudioRecorder {
 public:
  virtual ~AudioRecorder() = default;

  [[nodiscard]] virtual bool isInitialized() const = 0;
  // Takes the default input device with 32-bit float samples.
  virtual QCoro::Task<void> initialize(AudioRecorderConfig config) = 0;
  [[nodiscard]] virtual bool isCapturing() const = 0;
  // Throws AudioDeviceError when there is no input device or it won't open.
  virtual void startCapture() = 0;
  virtual void stopCapture() = 0;
  // Starts writing what is captured to a new WAV file at `path`; throws
  // AudioDeviceError when the file can't be created.
  virtual void startFile(const QString& path) = 0;
  // Ends the file: when this returns its header holds the final sizes, so
  // it may be read at once. Throws AudioDeviceError on a write failure.
  virtual void stopFile() = 0;
  // RMS of the last captured block in dB full scale; -160 in silence.
  [[nodiscard]] virtual double levelDb() const = 0;
};

// The recorder every screen shares (Qt Multimedia's audio source).
[[nodiscard]] AudioRecorder& systemAudioRecorder();

// Writes a float WAV with a 44-byte header: the sizes are left at zero
// while samples come in and filled in by finish().
class FloatWavFileWriter {
 public:
  [[nodiscard]] bool isOpen() const { return file_.isOpen(); }
  // Throws AudioDeviceError.
  void open(const QString& path, int sampleRate, int channelCount);
  void append(const QByteArray& samples);
  // Throws AudioDeviceError when a write failed at any point.
  void finish();

 private:
  QFile file_;
  qint64 dataLength_ = 0;
  bool failed_ = false;
};

// RMS of little-endian float samples in dB full scale, -160 for silence or
// an empty block.
[[nodiscard]] double floatBlockLevelDb(const QByteArray& samples);

}  // namespace ravureda
