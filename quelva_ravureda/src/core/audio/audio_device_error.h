#pragma once
// A failure of the microphone or of the recording file, sorted by kind so
// that errorText names it in the interface language; what() keeps plain
// English words for log lines.

#include <stdexcept>

namespace ravureda {

enum class AudioDeviceFailure {
  noMicrophone,           // the machine lists no input device
  microphoneUnavailable,  // there is one, but it would not open
  fileNotCreated,
  fileNotWritten,
};

struct AudioDeviceError : std::runtime_error {
  explicit AudioDeviceError(AudioDeviceFailure failure);
  AudioDeviceFailure kind;
};

}  // namespace ravureda
