/*
 * Checks the conversion of recorded audio to 16-bit PCM WAV against bytes built by hand. The
 * helpers write float samples and a 44-byte header in little-endian order, the converter takes
 * them, and expectPcm16Header and wavTestSample read the result back. Input to ensurePcm16WavBytes
 * is treated in three ways: a float WAV is converted with its own channels and rate, a 16-bit PCM
 * WAV comes back as it is, and bytes without a WAV header count as mono floats at 44,100 Hz if
 * they are at least 1,024 and a multiple of four.
 */
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace ravureda {
namespace {

QByteArray wavTestFloats(const std::vector<float>& samples) {
  QByteArray out(static_cast<qsizetype>(samples.size()) * 4, Qt::Uninitialized);
  for (size_t i = 0; i < samples.size(); ++i) qToLittleEndian<float>(samples[i], out.data() + i * 4);
  return out;
}

// A float WAV header as the recorder writes it, then `data`.
QByteArray wavTestFloatFile(quint16 channels, quint32 rate, const QByteArray& data, quint16 format = 3) {
  QByteArray h(44, '\0');
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the data.
  qToLittleEndian<quint32>(36 + data.size(), h.data() + 4);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, h.data() + 16);
  qToLittleEndian<quint16>(format, h.data() + 20);
  qToLittleEndian<quint16>(channels, h.data() + 22);
  qToLittleEndian<quint32>(rate, h.data() + 24);
  // The product is computed in 32 bits and wraps for 65,535 channels at 0xFFFFFFFF Hz, so in that
  // case the field does not hold the true byte rate.
  qToLittleEndian<quint32>(rate * channels * (format == 1 ? 2 : 4), h.data() + 28);
  qToLittleEndian<quint16>(channels * (format == 1 ? 2 : 4), h.data() + 32);
  qToLittleEndian<quint16>(format == 1 ? 16 : 32, h.data() + 34);
  std::memcpy(h.data() + 36, "data", 4);
  qToLittleEndian<quint32>(data.size(), h.data() + 40);
  return h + data;
}

quint32 wavTestU32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 wavTestU16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
// The index counts samples over all channels: in a stereo file 0 is the first left sample and 1
// the first right one.
qint16 wavTestSample(const QByteArray& b, int index) {
  return qFromLittleEndian<qint16>(b.constData() + 44 + index * 2);
}

struct WavHeaderExpect {
  quint16 channels;
  quint32 rate;
  quint32 dataLength;
};

void expectPcm16Header(const QByteArray& wav, WavHeaderExpect e) {
  // The size is asserted first because the reads below go up to byte 43 without a check of their
  // own.
  ASSERT_EQ(wav.size(), 44 + qsizetype{e.dataLength});
  EXPECT_EQ(wav.left(4), "RIFF");
  EXPECT_EQ(wavTestU32(wav, 4), 36 + e.dataLength);
  EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(wavTestU32(wav, 16), 16U);
  EXPECT_EQ(wavTestU16(wav, 20), 1);
  EXPECT_EQ(wavTestU16(wav, 22), e.channels);
  EXPECT_EQ(wavTestU32(wav, 24), e.rate);
  EXPECT_EQ(wavTestU32(wav, 28), e.rate * e.channels * 2);
  EXPECT_EQ(wavTestU16(wav, 32), e.channels * 2);
  EXPECT_EQ(wavTestU16(wav, 34), 16);
  EXPECT_EQ(wav.mid(36, 4), "data");
  EXPECT_EQ(wavTestU32(wav, 40), e.dataLength);
}

TEST(RecordAudioWav, RawZeroBytesBecomeAMonoWavWithEveryHeaderField) {
  const auto wav = ensurePcm16WavBytes(QByteArray(1024, '\0'));
  ASSERT_TRUE(wav);
  // 1,024 bytes are 256 floats, and 256 samples of two bytes make 512. The RIFF size is then 36 +
  // 512 = 548.
  expectPcm16Header(*wav, {1, 44'100, 512});
  EXPECT_EQ(wavTestU32(*wav, 4), 548U);
  EXPECT_EQ(wav->mid(44), QByteArray(512, '\0'));
}

TEST(RecordAudioWav, FloatWavKeepsItsChannelsAndRate) {
  const QByteArray file = wavTestFloatFile(2, 48'000, wavTestFloats({1.0F, -1.0F}));
  // 44 + 2 * 4 = 52 bytes, far below the 1,024 that raw input needs, so the header alone decides
  // here.
  ASSERT_EQ(file.size(), 52);
  const auto wav = ensurePcm16WavBytes(file);
  ASSERT_TRUE(wav);
  expectPcm16Header(*wav, {2, 48'000, 4});
  EXPECT_EQ(wavTestSample(*wav, 0), 32767);
  EXPECT_EQ(wavTestSample(*wav, 1), -32767);
}

TEST(RecordAudioWav, LongFloatWavIsConvertedFromByte44NotReadAsRawFloats) {
  // 44 + 300 * 4 = 1,244 bytes, which is also a valid length for raw floats. Read that way, the
  // header would become 11 samples of noise and the rate would be lost. Each 0.25 gives 0.25 *
  // 32767 = 8191.75, rounded to 8192.
  const QByteArray file = wavTestFloatFile(1, 22'050, wavTestFloats(std::vector<float>(300, 0.25F)));
  ASSERT_GE(file.size(), 1024);
  const auto wav = ensurePcm16WavBytes(file);
  ASSERT_TRUE(wav);
  expectPcm16Header(*wav, {1, 22'050, 600});
  EXPECT_EQ(wavTestSample(*wav, 0), 8192);
  EXPECT_EQ(wavTestSample(*wav, 299), 8192);
}

TEST(RecordAudioWav, BuffersThatAreNoRecordingGiveNothing) {
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"43 bytes", QByteArray(43, '\0')},
      {"1,020 raw bytes: under 1,024", QByteArray(1020, '\0')},
      {"1,026 raw bytes: not whole floats", QByteArray(1026, '\0')},
      {"float WAV of 44 bytes: no samples", wavTestFloatFile(1, 44'100, {})},
      {"float WAV of 50 bytes: 6 sample bytes", wavTestFloatFile(1, 44'100, QByteArray(6, '\0'))},
      {"float WAV without channels", wavTestFloatFile(0, 44'100, wavTestFloats({0.5F}))},
      {"float WAV at 0 Hz", wavTestFloatFile(1, 0, wavTestFloats({0.5F}))},
      {"float WAV whose byte rate overflows", wavTestFloatFile(65535, 0xFFFF'FFFFU, wavTestFloats({0.5F}))},
      {"8-bit PCM WAV", [] {
         QByteArray b = wavTestFloatFile(1, 8000, QByteArray(10, '\x80'), 1);
         // Only the bits per sample change; the format stays 1, so PCM of another width must be
         // told apart by this field.
         qToLittleEndian<quint16>(8, b.data() + 34);
         return b;
       }()},
      {"RIFF without WAVE", [] {
         QByteArray b = wavTestFloatFile(1, 44'100, wavTestFloats({0.5F}));
         std::memcpy(b.data() + 8, "AVI ", 4);
         return b;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ensurePcm16WavBytes(c.bytes));
  }
}

TEST(RecordAudioWav, SamplesClampAndRoundHalfAwayFromZero) {
  const struct {
    float in;
    qint16 out;
  } cases[] = {{1.5F, 32767},   {-2.0F, -32767}, {std::numeric_limits<float>::quiet_NaN(), 32767},
               {0.5F, 16384},   {-0.5F, -16384}, {1.0F, 32767},
               {-1.0F, -32767}, {0.0F, 0},       {-std::numeric_limits<float>::infinity(), -32767}};
  std::vector<float> in;
  for (const auto& c : cases) in.push_back(c.in);
  // All inputs go through one buffer, so sample i of the result belongs to case i. 0.5 * 32767 =
  // 16383.5 becomes 16384 and -0.5 becomes -16384; NaN ends at the upper limit.
  const QByteArray wav = buildWavPcm16FromF32lePcm(wavTestFloats(in));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wavTestSample(wav, static_cast<int>(i)), cases[i].out);
  }
}

TEST(RecordAudioWav, RawFloatsIgnoreTrailingBytesAndPcm16WavPassesThrough) {
  QByteArray raw = wavTestFloats({0.5F, -0.5F});
  // Two floats and three stray bytes make 11; the result holds two samples, 4 bytes of data.
  raw.append("\x01\x02\x03", 3);
  const QByteArray wav = buildWavPcm16FromF32lePcm(raw);
  expectPcm16Header(wav, {1, 44'100, 4});

  // The samples are 1, 32767 and -32768, one for each of the three channels. The last one lies
  // below the range of the float conversion and must still be copied unchanged.
  const QByteArray pcm = buildWavPcm16FromPcm16Bytes(QByteArray("\x01\x00\xff\x7f\x00\x80", 6), 3, 8000);
  expectPcm16Header(pcm, {3, 8000, 6});
  EXPECT_EQ(pcm.mid(44), QByteArray("\x01\x00\xff\x7f\x00\x80", 6));
  EXPECT_EQ(ensurePcm16WavBytes(pcm), pcm);
  // The input stays as it was.
  EXPECT_EQ(raw.size(), 11);
}

TEST(RecordAudioWav, IsRiffWavNeedsBothMarks) {
  // The lengths are given because the literals hold zero bytes, at which a plain C string would
  // end.
  EXPECT_TRUE(isRiffWav(QByteArray("RIFF\0\0\0\0WAVE", 12)));
  EXPECT_FALSE(isRiffWav(QByteArray("RIFF\0\0\0\0WAV", 11)));
  EXPECT_FALSE(isRiffWav(QByteArray("RIFX\0\0\0\0WAVE", 12)));
  EXPECT_FALSE(isRiffWav({}));
}

}  // namespace
}  // namespace ravureda
