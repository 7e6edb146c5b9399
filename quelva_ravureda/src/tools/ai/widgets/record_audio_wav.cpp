/*
 * Turns recorded sound into WAV data with 16-bit samples. ensurePcm16WavBytes picks the way: float
 * WAVs are converted, 16-bit WAVs pass through unchanged, and raw floats get a header. The
 * builders all take their buffer from recordWavWithHeader and then fill in the samples behind the
 * header. Header fields are read and written at fixed offsets and in little-endian order, whatever
 * the machine's own order is.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ravureda {

namespace {

constexpr int kRecordWavMinRawBytes = 1024;
constexpr quint16 kRecordWavFormatPcm = 1;
constexpr quint16 kRecordWavFormatFloat = 3;

// Doesn't check the length: callers must first make sure that the buffer holds a whole header.
quint16 recordWavU16At(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 recordWavU32At(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// A buffer of the header followed by room for `sampleBytes` bytes of
// samples. The sizes are written modulo 2^32, the widest the format holds.
QByteArray recordWavWithHeader(qsizetype sampleBytes, quint16 channelCount, quint32 sampleRate) {
  // The buffer starts uninitialised to avoid filling it twice: the header is written in full
  // below, and the caller must overwrite all the sample bytes.
  QByteArray out(kWavHeaderSize + sampleBytes, Qt::Uninitialized);
  char* h = out.data();
  const auto dataLength = static_cast<quint32>(sampleBytes);
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36: 2,048
  // bytes of samples give 2,084.
  qToLittleEndian<quint32>(36U + dataLength, h + 4);
  std::memcpy(h + 8, "WAVE", 4);
  std::memcpy(h + 12, "fmt ", 4);
  qToLittleEndian<quint32>(16U, h + 16);
  qToLittleEndian<quint16>(kRecordWavFormatPcm, h + 20);
  qToLittleEndian<quint16>(channelCount, h + 22);
  qToLittleEndian<quint32>(sampleRate, h + 24);
  // Multiplied in 64 bits so that the product can't wrap before the cast. Two channels at 48,000
  // Hz give 192,000 bytes a second, and 4 bytes a frame in the next field.
  qToLittleEndian<quint32>(static_cast<quint32>(quint64{sampleRate} * channelCount * 2U), h + 28);
  qToLittleEndian<quint16>(static_cast<quint16>(channelCount * 2U), h + 32);
  qToLittleEndian<quint16>(16U, h + 34);
  std::memcpy(h + 36, "data", 4);
  qToLittleEndian<quint32>(dataLength, h + 40);
  return out;
}

// Converts `count` little-endian floats at `from` into 16-bit samples at `to`.
void recordWavFloatsToPcm16(const char* from, qsizetype count, char* to) {
  for (qsizetype i = 0; i < count; ++i) {
    // Four bytes are read for every two written: sample 3 is read at byte 12 and written at byte
    // 6.
    const auto sample = floatSampleToPcm16(qFromLittleEndian<float>(from + i * 4));
    qToLittleEndian<qint16>(sample, to + i * 2);
  }
}

QByteArray recordWavFromFloats(const char* from, qsizetype count, quint16 channelCount, quint32 sampleRate) {
  QByteArray out = recordWavWithHeader(count * 2, channelCount, sampleRate);
  recordWavFloatsToPcm16(from, count, out.data() + kWavHeaderSize);
  return out;
}

bool recordWavIsPcm16(const QByteArray& bytes) {
  // The size test has to come first, as the format at 20 and the sample width at 34 are read
  // without a check.
  return bytes.size() >= kWavHeaderSize && isRiffWav(bytes) && recordWavU16At(bytes, 20) == kRecordWavFormatPcm &&
         recordWavU16At(bytes, 34) == 16;
}

}  // namespace

// Maps -1 to 1 onto -32,767 to 32,767 and clamps what lies outside, so -32,768 never comes out.
// NaN needs its own case because std::clamp would pass it through and casting it to an integer is
// undefined; it gives 32,767.
qint16 floatSampleToPcm16(float sample) {
  // Widened first: a float times 32767 is exact in a double, so rounding
  // sees the true half.
  double value = std::isnan(sample) ? 1.0 : std::clamp(static_cast<double>(sample), -1.0, 1.0);
  // Halves round away from zero: 0.5 scales to 16,383.5 and gives 16,384, and -0.5 gives -16,384.
  value = std::round(value * 32767.0);
  return static_cast<qint16>(std::clamp(value, -32768.0, 32767.0));
}

bool isRiffWav(const QByteArray& bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.constData(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.constData() + 8, "WAVE", 4) == 0;
}

std::optional<QByteArray> convertWavFloat32ToPcm16(const QByteArray& bytes) {
  if (bytes.size() < kWavHeaderSize || !isRiffWav(bytes) || recordWavU16At(bytes, 20) != kRecordWavFormatFloat) {
    return std::nullopt;
  }
  const quint16 channelCount = recordWavU16At(bytes, 22);
  const quint32 sampleRate = recordWavU32At(bytes, 24);
  // A header that no player can use: no channel, no rate, or a byte rate
  // past what its field holds.
  if (channelCount == 0 || sampleRate == 0 || quint64{sampleRate} * channelCount * 2U > 0xFFFF'FFFFULL) {
    return std::nullopt;
  }
  // The samples are taken to run from the end of the header to the end of the buffer, in whole
  // 4-byte floats. A file of 4,140 bytes has 4,096 of them, so 1,024 floats, which become 2,048
  // bytes behind the new header.
  const qsizetype dataLength = bytes.size() - kWavHeaderSize;
  if (dataLength == 0 || dataLength % 4 != 0) return std::nullopt;
  return recordWavFromFloats(bytes.constData() + kWavHeaderSize, dataLength / 4, channelCount, sampleRate);
}

QByteArray buildWavPcm16FromF32lePcm(const QByteArray& floats) {
  // The division drops a last incomplete float: 4,098 bytes give 1,024 samples and the 2 bytes
  // left over are ignored.
  return recordWavFromFloats(floats.constData(), floats.size() / 4, kRecordingChannelCount, kRecordingSampleRate);
}

QByteArray buildWavPcm16FromPcm16Bytes(const QByteArray& samples, int channelCount, int sampleRate) {
  QByteArray out =
      recordWavWithHeader(samples.size(), static_cast<quint16>(channelCount), static_cast<quint32>(sampleRate));
  // The samples are copied as they are, so they must already be 16-bit little-endian and match the
  // given channel count and rate.
  if (!samples.isEmpty()) std::memcpy(out.data() + kWavHeaderSize, samples.constData(), samples.size());
  return out;
}

std::optional<QByteArray> ensurePcm16WavBytes(const QByteArray& bytes) {
  if (bytes.size() < kWavHeaderSize) return std::nullopt;
  if (isRiffWav(bytes)) {
    // Gives nothing for a WAV that isn't float, which lets a 16-bit one reach the check below.
    if (auto converted = convertWavFloat32ToPcm16(bytes)) return converted;
    // Already what the screens need.
    if (recordWavIsPcm16(bytes)) return bytes;
  }
  // Bytes without a RIFF header count as raw floats only in whole samples and from 1,024 bytes,
  // which is 256 samples; 1,026 bytes are refused because 2 are left over.
  if (bytes.size() % 4 == 0 && bytes.size() >= kRecordWavMinRawBytes) return buildWavPcm16FromF32lePcm(bytes);
  return std::nullopt;
}

}  // namespace ravureda
