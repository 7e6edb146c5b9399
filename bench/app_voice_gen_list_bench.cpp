// The voice-over studio's list with 5,000 history entries, goal under 16 ms
// a step: the list scrolled by one row, until it is painted again and the
// event loop is quiet, while the first entry plays (its time and slider
// drawn). The floor beside it, in the same iterations: a bare QListView over
// a QStringListModel of 5,000 lines, scrolled the same way.

#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace ravureda;

VoiceGenState voiceListBenchState() {
  VoiceGenState state;
  for (int i = 0; i < 5000; ++i) {
    AiVoiceHistoryEntry entry;
    entry.audioUrl = QStringLiteral("https://storage.example/voiceovers/vo_%1.wav").arg(i);
    entry.text = QStringLiteral("Découvrez notre nouvelle collection d'été numéro %1, livraison vers 58 wilayas").arg(i);
    entry.createdAt = quelva::DateTime::local(2026, 1, 1 + i % 28, i % 24, 0, 0);
    state.history.append(entry);
  }
  state.currentAudioUrl = state.history.last().audioUrl;
  state.playerState = AudioPlayerState::playing;
  state.positionMs = 23000;
  state.durationMs = 65000;
  return state;
}

// Shows `view`; its step scrolls it by one row (back to the top at the end).
std::function<void()> voiceListBenchScroll(QListView& view) {
  view.resize(800, 600);
  view.show();
  bench_support::untilQuiet();
  QScrollBar* bar = view.verticalScrollBar();
  const int step = view.sizeHintForRow(0) > 0 ? view.sizeHintForRow(0) : 84;
  return [bar, step] {
    const int next = bar->value() + step;
    bar->setValue(next > bar->maximum() ? 0 : next);
  };
}

void BM_VoiceGenListScrollsOneRow(benchmark::State& run) {
  static const VoiceGenState state = voiceListBenchState();
  QListView view;
  VoiceGenListModel model;
  VoiceGenRowDelegate delegate;
  delegate.setState(&state);
  view.setModel(&model);
  delegate.installOn(&view);
  model.show(state);
  // The floor: a bare list of as many lines.
  QStringList lines;
  for (int i = 0; i < 5000; ++i) lines.append(QStringLiteral("Voice-over %1").arg(i));
  QStringListModel floorModel(lines);
  QListView floorView;
  floorView.setUniformItemSizes(true);
  floorView.setModel(&floorModel);
  bench_support::timeBesideFloor(run, {voiceListBenchScroll(view), {}, {}}, {voiceListBenchScroll(floorView), {}, {}});
}

}  // namespace

BENCHMARK(BM_VoiceGenListScrollsOneRow)->Unit(benchmark::kMillisecond);
