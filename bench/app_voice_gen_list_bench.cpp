// The voice-over studio's list with 5,000 history entries, goal under 16 ms
// a step: the list scrolled by one row and painted again, while the first
// entry plays (its time and slider drawn). The floor beside it: a bare
// QListView over a QStringListModel of 5,000 lines, scrolled and painted
// the same way.

#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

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

// Scrolls `view` by one row each step (back to the top at the end) and
// paints it at once.
void voiceListBenchScroll(benchmark::State& run, QListView& view) {
  view.resize(800, 600);
  view.show();
  QApplication::processEvents();
  QScrollBar* bar = view.verticalScrollBar();
  const int step = view.sizeHintForRow(0) > 0 ? view.sizeHintForRow(0) : 84;
  for (auto _ : run) {
    const int next = bar->value() + step;
    bar->setValue(next > bar->maximum() ? 0 : next);
    view.viewport()->repaint();
  }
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
  voiceListBenchScroll(run, view);
}

void BM_VoiceGenListFloorStringList(benchmark::State& run) {
  QStringList lines;
  for (int i = 0; i < 5000; ++i) lines.append(QStringLiteral("Voice-over %1").arg(i));
  QStringListModel model(lines);
  QListView view;
  view.setUniformItemSizes(true);
  view.setModel(&model);
  voiceListBenchScroll(run, view);
}

}  // namespace

BENCHMARK(BM_VoiceGenListScrollsOneRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceGenListFloorStringList)->Unit(benchmark::kMillisecond);
