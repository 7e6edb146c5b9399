// The voice-over studio's stored history of 5,000 entries, on the path the
// holder takes, with a goal under 16 ms for what the screen's thread does:
// - the read at the start of a visit: the files found and the list the
//   screen shows from the worker's reading, on the screen's thread; the
//   fold of the journal and the reading of every element, on a worker
//   (measured apart, without the goal: the screen goes on meanwhile);
// - the write after a voice-over came back: its line added to the journal;
// - the fold once the journal passed its bound, on a worker (apart too);
// the floor beside them: the same text read from and written to a plain file
// through QJsonDocument.

#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/tools/ai/voice_over_history.h"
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

AiVoiceHistoryEntry voiceBenchNewEntry(int i) {
  AiVoiceHistoryEntry added;
  added.audioUrl = QStringLiteral("https://storage.example/voiceovers/new_%1.wav").arg(i);
  added.text = QStringLiteral("Hello");
  added.voiceName = QStringLiteral("Leda");
  added.createdAt = quelva::DateTime::local(2026, 2, 1, 9, 0, i % 60, i % 1000);
  return added;
}

struct VoiceBenchStore {
  VoiceBenchStore() : text(voiceBenchHistoryText()), bytes(text.toUtf8()) {
    store = std::make_unique<PreferencesStore>(folder.filePath(QStringLiteral("prefs.ini")));
    store->set(voice_gen_preferences::kVoiceGenHistory, text);
    files = voiceHistoryFiles(*store);
  }
  // The array as made, no journal.
  void reset() const {
    PreferencesStore::writeDocumentFile(files.history, bytes);
    PreferencesStore::removeDocumentFile(files.journal);
  }
  QTemporaryDir folder;
  QString text;
  QByteArray bytes;
  std::unique_ptr<PreferencesStore> store;
  VoiceHistoryFiles files;
};

VoiceBenchStore& voiceBenchStore() {
  static VoiceBenchStore store;
  return store;
}

// The visit's start on a worker of the pool, while the screen goes on: the
// journal of the last visit (one voice-over) folded in, every element read.
void BM_VoiceHistoryFoldAndReadOnAWorker(benchmark::State& state) {
  VoiceBenchStore& bench = voiceBenchStore();
  for (auto _ : state) {
    state.PauseTiming();
    bench.reset();
    appendVoiceHistory(bench.files, {voiceBenchNewEntry(0)});
    state.ResumeTiming();
    const StoredVoiceHistory stored = foldVoiceHistory(bench.files);
    benchmark::DoNotOptimize(stored.entries.size());
  }
  bench.reset();
}

// What the screen's thread does of the read: the files found, then the list
// the screen shows from the worker's reading.
void BM_VoiceHistoryReadOnTheScreenThread(benchmark::State& state) {
  VoiceBenchStore& bench = voiceBenchStore();
  bench.reset();
  const StoredVoiceHistory stored = foldVoiceHistory(bench.files);
  for (auto _ : state) {
    const VoiceHistoryFiles files = voiceHistoryFiles(*bench.store);
    benchmark::DoNotOptimize(files.journal.size());
    const QList<AiVoiceHistoryEntry> shown = visibleVoiceHistory(stored, {});
    benchmark::DoNotOptimize(shown.size());
  }
}

// A voice-over came back: its line added to the journal, on the screen's
// thread. The journal starts empty and is emptied again at its bound.
void BM_VoiceHistoryWriteAfterAVoiceOver(benchmark::State& state) {
  VoiceBenchStore& bench = voiceBenchStore();
  bench.reset();
  int i = 0;
  for (auto _ : state) {
    const qint64 length = appendVoiceHistory(bench.files, {voiceBenchNewEntry(i++)});
    if (length > kVoiceHistoryJournalBound) {
      state.PauseTiming();
      PreferencesStore::removeDocumentFile(bench.files.journal);
      state.ResumeTiming();
    }
  }
  bench.reset();
}

// The journal at its bound folded into the array, on a worker.
void BM_VoiceHistoryFoldAtTheBoundOnAWorker(benchmark::State& state) {
  VoiceBenchStore& bench = voiceBenchStore();
  QList<AiVoiceHistoryEntry> journal;
  for (int i = 0; voiceHistoryJournalLines(journal).size() <= kVoiceHistoryJournalBound; ++i)
    journal.append(voiceBenchNewEntry(i));
  for (auto _ : state) {
    state.PauseTiming();
    bench.reset();
    appendVoiceHistory(bench.files, journal);
    state.ResumeTiming();
    const StoredVoiceHistory stored = foldVoiceHistory(bench.files);
    benchmark::DoNotOptimize(stored.entries.size());
  }
  state.counters["journal_entries"] = double(journal.size());
  bench.reset();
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

BENCHMARK(BM_VoiceHistoryFoldAndReadOnAWorker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceHistoryReadOnTheScreenThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceHistoryWriteAfterAVoiceOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceHistoryFoldAtTheBoundOnAWorker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceHistoryFloorQtJson)->Unit(benchmark::kMillisecond);
