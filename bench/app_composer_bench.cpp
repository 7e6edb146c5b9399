// The two pictures of the composer that repaint on every frame of their
// animation: the recording circle's wave ring (81 points, stroked
// anti-aliased) and the word-by-word placeholder of a 40-word hint, each a
// whole frame of a widget of the size the screen shows it, from the frame's
// update until the event loop is quiet. Each must stay far inside one
// frame: under 1 ms. The floors, in the same iterations, are the bare Qt
// ways of drawing the same in a plain widget: one anti-aliased circle, and
// the hint drawn as one wrapped text.

#include "bench/bench_floors.h"
#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_overlay.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <utility>

namespace {

// A frame of the recording circle's animation: the wave's phase moved on
// and the ring painted again; the floor: one anti-aliased circle.
void BM_ComposerWaveRingFrame(benchmark::State& state) {
  double phase = 0;
  bench_support::FramePainter ring(QSize(96, 96), [&phase](QPainter& painter) {
    ravureda::paintWaveCircle(painter, QRectF(0, 0, 96, 96), 0.6, phase, QColor(24, 172, 24, 204));
  });
  bench_support::FramePainter floor(QSize(96, 96), [](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(24, 172, 24, 204), 2));
    painter.drawEllipse(QPointF(48, 48), 34, 34);
  });
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state,
                                 {[&] {
                                    phase += 0.01;
                                    ring.update();
                                  },
                                  {},
                                  {}},
                                 {[&] { floor.update(); }, {}, {}});
}
BENCHMARK(BM_ComposerWaveRingFrame)->Unit(benchmark::kMicrosecond);

QString composerBenchHint() {
  QStringList words;
  for (int i = 0; i < 40; ++i) words.append(QStringLiteral("word%1").arg(i));
  return words.join(QLatin1Char(' '));
}

// A frame of the word-by-word placeholder, held at 0.7 of its cycle, where
// every word is drawn; the floor: the hint drawn as one wrapped text.
void BM_ComposerPlaceholderFrame(benchmark::State& state) {
  timing::TestClock clock;
  ravureda::ComposerFieldOptions options;
  options.hintText = composerBenchHint();
  options.contentPadding = QMargins(16, 12, 16, 56);
  ravureda::ComposerField field(options);
  field.resize(600, 240);
  field.show();
  bench_support::untilQuiet();
  clock.advance(std::chrono::milliseconds(2940));
  QWidget* hint = field.hintView();
  const QString text = composerBenchHint();
  bench_support::FramePainter floor(QSize(600, 240), [&text](QPainter& painter) {
    painter.drawText(QRect(20, 8, 560, 200), Qt::TextWordWrap | Qt::AlignHCenter, text);
  });
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, {[&] { hint->update(); }, {}, {}}, {[&] { floor.update(); }, {}, {}});
}
BENCHMARK(BM_ComposerPlaceholderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
