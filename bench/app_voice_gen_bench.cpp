// The voice-over studio's stored history of 5,000 entries, on the path the
// holder takes, with a goal under 16 ms each:
// - the read at the start of a visit: the text from the preferences store
//   and the list the screen shows, on the screen's thread; every element
//   read, on a worker (measured apart, without the goal: the screen goes on
//   meanwhile);
// - the write after a voice-over came back: the store read again and found
//   as the holder last saw it, its text extended by the new entry and
//   written back;
// the floor beside them: the same text read from and written to a plain file
// through QJsonDocument.

#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_preferences.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ravureda;

constexpr int kVoiceBenchEntries = 5000;

QString voiceBenchHistoryText() {
  quelva::Json array = quelva::Json::array();
  for (int i = 0; i < kVoiceBenchEntries; ++i) {
    AiVoiceHistoryEntry entry;
    entry.audioUrl = QStringLiteral("https://storage.example/voiceovers/vo_%1.wav").arg(i);
    entry.text = QStringLiteral("Découvrez notre nouvelle collection d'été numéro %1, livraison vers 58 wilayas").arg(i);
    entry.modelId = QStringLiteral("gemini-2.5-pro-preview-tts");
    entry.voiceName = QStringLiteral("Leda");
    entry.enhancedScript = i % 2 == 0;
    entry.createdAt = quelva::DateTime::local(2026, 1, 1 + i % 28, i % 24, i % 60, i % 60, i % 1000, i % 3 ? 0 : 7);
    array.append(voiceHistoryEntryJson(entry));
  }
  return array.dumpString();
}

struct VoiceBenchStore {
  VoiceBenchStore() : text(voiceBenchHistoryText()) {
    store = std::make_unique<PreferencesStore>(folder.filePath(QStringLiteral("prefs.ini")));
    store->set(voice_gen_preferences::kVoiceGenHistory, text);
  }
  QTemporaryDir folder;
  QString text;
  std::unique_ptr<PreferencesStore> store;
};

VoiceBenchStore& voiceBenchStore() {
  static VoiceBenchStore store;
  return store;
}

// The parse, on a worker of the pool while the screen goes on.
void BM_VoiceHistoryReadOnAWorker(benchmark::State& state) {
  VoiceBenchStore& bench = voiceBenchStore();
  for (auto _ : state) {
    const StoredVoiceHistory stored = readVoiceHistory(bench.text);
    benchmark::DoNotOptimize(stored.entries.size());
  }
}

// What the screen's thread does of the read: the text from the store, then
// the list the screen shows from the worker's reading.
void BM_VoiceHistoryReadOnTheScreenThread(benchmark::State& state) {
  VoiceBenchStore& bench = voiceBenchStore();
  const StoredVoiceHistory stored = readVoiceHistory(bench.text);
  for (auto _ : state) {
    const std::optional<QString> text = bench.store->get(voice_gen_preferences::kVoiceGenHistory);
    benchmark::DoNotOptimize(text);
    const QList<AiVoiceHistoryEntry> shown = visibleVoiceHistory(stored, {});
    benchmark::DoNotOptimize(shown.size());
  }
}

void BM_VoiceHistoryWriteAfterAVoiceOver(benchmark::State& state) {
  VoiceBenchStore& bench = voiceBenchStore();
  AiVoiceHistoryEntry added;
  added.audioUrl = QStringLiteral("https://storage.example/voiceovers/new.wav");
  added.text = QStringLiteral("Hello");
  added.createdAt = quelva::DateTime::local(2026, 2, 1, 9, 0, 0);
  const QList<AiVoiceHistoryEntry> visit{added};
  // What the holder read at the start of the visit.
  const StoredVoiceHistory stored = readVoiceHistory(bench.text);
  for (auto _ : state) {
    // The store is read again and found unchanged, then extended.
    const std::optional<QString> now = bench.store->get(voice_gen_preferences::kVoiceGenHistory);
    benchmark::DoNotOptimize(now == bench.text);
    bench.store->set(voice_gen_preferences::kVoiceGenHistory, writeVoiceHistory(stored, visit));
    state.PauseTiming();
    bench.store->set(voice_gen_preferences::kVoiceGenHistory, bench.text);
    state.ResumeTiming();
  }
}

// The floor: the same text read, parsed and written back by Qt's own JSON.
void BM_VoiceHistoryFloorQtJson(benchmark::State& state) {
  VoiceBenchStore& bench = voiceBenchStore();
  const QString path = bench.folder.filePath(QStringLiteral("floor.json"));
  {
    QSaveFile first(path);
    first.open(QIODevice::WriteOnly);
    first.write(bench.text.toUtf8());
    first.commit();
  }
  for (auto _ : state) {
    QFile read(path);
    read.open(QIODevice::ReadOnly);
    const QJsonDocument document = QJsonDocument::fromJson(read.readAll());
    read.close();
    QSaveFile write(path);
    write.open(QIODevice::WriteOnly);
    write.write(document.toJson(QJsonDocument::Compact));
    write.commit();
  }
}

}  // namespace

BENCHMARK(BM_VoiceHistoryReadOnAWorker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceHistoryReadOnTheScreenThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceHistoryWriteAfterAVoiceOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceHistoryFloorQtJson)->Unit(benchmark::kMillisecond);
