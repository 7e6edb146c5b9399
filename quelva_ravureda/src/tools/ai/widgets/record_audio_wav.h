#pragma once
// The byte transforms between what the recorder writes (32-bit float
// samples, mono, 44.1 kHz) and the 16-bit PCM WAV that the recording screens
// play and upload. Pure functions: each returns a new buffer and never
// changes or reads past its input; a buffer that can't be read as a
// recording gives nothing.
//
// The float WAV is read only at fixed offsets: the audio format at 20 (3:
// IEEE float, 1: PCM), the channel count at 22, the sample rate at 24 and
// the samples from 44 to the end. Its chunks are never walked; the recorder
// writes a 44-byte header.

#include <QByteArray>

#include <optional>

namespace ravureda {

// Samples per second and channels of a recording read as raw floats.
inline constexpr int kRecordingSampleRate = 44'100;
inline constexpr int kRecordingChannelCount = 1;
// The header that every WAV built here starts with.
inline constexpr int kWavHeaderSize = 44;

// At least 12 bytes, "RIFF" at 0 and "WAVE" at 8.
[[nodiscard]] bool isRiffWav(const QByteArray& bytes);

// A float WAV (audio format 3) with its samples from byte 44 converted to a
// 16-bit WAV of the same channel count and sample rate. Nothing when the
// header is not RIFF/WAVE with format 3, when there is no sample, when the
// sample bytes are not whole floats, or when the channel count or sample
// rate is zero or their byte rate does not fit the header.
[[nodiscard]] std::optional<QByteArray> convertWavFloat32ToPcm16(const QByteArray& bytes);

// The whole buffer read as raw float samples of one channel at 44.1 kHz;
// trailing bytes that make no whole float are ignored.
[[nodiscard]] QByteArray buildWavPcm16FromF32lePcm(const QByteArray& floats);

// The 44-byte PCM header with the channel count and sample rate given,
// followed by a copy of the 16-bit samples.
[[nodiscard]] QByteArray buildWavPcm16FromPcm16Bytes(const QByteArray& samples, int channelCount, int sampleRate);

// What the screens play and upload: a float WAV converted, a 16-bit PCM WAV
// as it is, else a buffer of at least 1,024 bytes, a multiple of 4, read as
// raw floats; nothing for anything else (under 44 bytes among them).
[[nodiscard]] std::optional<QByteArray> ensurePcm16WavBytes(const QByteArray& bytes);

// One float sample as a 16-bit value: clamped to -1 … 1 (not a number
// counts as 1), times 32767, rounded half away from zero.
[[nodiscard]] qint16 floatSampleToPcm16(float sample);

}  // namespace ravureda
