// What preparing a long recording costs the screens after the stop: a
// 10-minute float WAV (mono, 44.1 kHz, about 106 MB) turned into the 16-bit
// WAV they play and upload. The floor beside it is a plain copy of the same
// bytes, the least any transform that writes a new buffer pays.

#include "quelva_ravureda/src/tools/ai/widgets/record_audio_wav.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

QByteArray recordBenchTenMinuteFloatWav() {
  constexpr qsizetype samples = qsizetype{44'100} * 600;
  QByteArray file(44 + samples * 4, '\0');
  std::memcpy(file.data(), "RIFF", 4);
  std::memcpy(file.data() + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint16>(3, file.data() + 20);
  qToLittleEndian<quint16>(1, file.data() + 22);
  qToLittleEndian<quint32>(44'100, file.data() + 24);
  std::memcpy(file.data() + 36, "data", 4);
  for (qsizetype i = 0; i < samples; ++i) {
    qToLittleEndian<float>(static_cast<float>(std::sin(static_cast<double>(i) * 0.01)), file.data() + 44 + i * 4);
  }
  return file;
}

void BM_EnsurePcm16TenMinutes(benchmark::State& state) {
  const QByteArray file = recordBenchTenMinuteFloatWav();
  for (auto _ : state) {
    auto wav = ravureda::ensurePcm16WavBytes(file);
    benchmark::DoNotOptimize(wav);
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_CopyTenMinutesFloor(benchmark::State& state) {
  const QByteArray file = recordBenchTenMinuteFloatWav();
  for (auto _ : state) {
    QByteArray copy(file.constData(), file.size());
    benchmark::DoNotOptimize(copy);
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

BENCHMARK(BM_EnsurePcm16TenMinutes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTenMinutesFloor)->Unit(benchmark::kMillisecond);

}  // namespace
