// The two pictures of the composer that repaint on every frame of their
// animation: the recording circle's wave ring (81 points, stroked
// anti-aliased) and the word-by-word placeholder of a 40-word hint, each a
// whole frame into an image of the size the screen shows it. Each must stay
// far inside one frame: under 1 ms. The floors are the bare Qt ways of
// drawing the same: one anti-aliased circle, and the hint drawn as one
// wrapped text.
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_overlay.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

void BM_ComposerWaveRingFrame(benchmark::State& state) {
  QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
  double phase = 0;
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ravureda::paintWaveCircle(painter, QRectF(0, 0, 96, 96), 0.6, phase, QColor(24, 172, 24, 204));
    phase += 0.01;
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ComposerWaveRingFrame)->Unit(benchmark::kMicrosecond);

void BM_ComposerWaveRingFloor(benchmark::State& state) {
  QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(24, 172, 24, 204), 2));
    painter.drawEllipse(QPointF(48, 48), 34, 34);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ComposerWaveRingFloor)->Unit(benchmark::kMicrosecond);

QString composerBenchHint() {
  QStringList words;
  for (int i = 0; i < 40; ++i) words.append(QStringLiteral("word%1").arg(i));
  return words.join(QLatin1Char(' '));
}

void BM_ComposerPlaceholderFrame(benchmark::State& state) {
  // Held at 0.7 of the cycle, where every word is drawn.
  timing::TestClock clock;
  ravureda::ComposerFieldOptions options;
  options.hintText = composerBenchHint();
  options.contentPadding = QMargins(16, 12, 16, 56);
  ravureda::ComposerField field(options);
  field.resize(600, 240);
  field.show();
  QApplication::processEvents();
  clock.advance(std::chrono::milliseconds(2940));
  QWidget* hint = field.hintView();
  QImage image(hint->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    hint->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ComposerPlaceholderFrame)->Unit(benchmark::kMicrosecond);

void BM_ComposerPlaceholderFloor(benchmark::State& state) {
  const QString text = composerBenchHint();
  QImage image(600, 240, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawText(QRect(20, 8, 560, 200), Qt::TextWordWrap | Qt::AlignHCenter, text);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ComposerPlaceholderFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
