// The attachment strip's rebuild after a change of its caller's list, with
// 200 chips of every kind, whose target is one frame (16 ms): the chips
// brought to the new list (relabelled in place, or made anew from an empty
// strip) and the event loop run until the strip is laid out and painted.
// The floor beside them: 200 bare labels put into a row and shown the same
// way.

#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ravureda;

// The strip's player is made once, before the timing; no sound device here.
class StripBenchSilentPlayer final : public AudioPlayer {
 public:
  QCoro::Task<void> setSourceBytes(QByteArray, QString) override { co_return; }
  QCoro::Task<void> setSourceFile(QString, QString) override { co_return; }
  QCoro::Task<void> setSourceUrl(QUrl, QString) override { co_return; }
  void resume() override {}
  void pause() override {}
  void seek(qint64) override {}
  [[nodiscard]] AudioPlayerState state() const override { return AudioPlayerState::stopped; }
  [[nodiscard]] qint64 positionMs() const override { return 0; }
  [[nodiscard]] std::optional<qint64> durationMs() const override { return std::nullopt; }
};

QList<quelva::Attachment> stripBenchAttachments(const QString& suffix) {
  QList<quelva::Attachment> list;
  for (int i = 0; i < 200; ++i) {
    const QString n = QString::number(i) + suffix;
    switch (i % 5) {
      // A picture still uploading: the image path without a network request.
      case 0: list.append(quelva::ImageAttachment{"pending://1735689600000000_" + n, "logo " + n, {}}); break;
      case 1: list.append(quelva::StoreAttachment{"sto_" + n, "متجر الأطلس " + n, {}}); break;
      case 2: list.append(quelva::ProductAttachment{"prd_" + n, "Kaftan brodé " + n, {}}); break;
      case 3: list.append(quelva::AudioAttachment{"voice_" + n + ".wav", QString(), {}}); break;
      default: list.append(quelva::UrlAttachment{"mailto:shop" + n + "@example.dz", "page " + n, {}}); break;
    }
  }
  return list;
}

void stripBenchSettle() { QApplication::processEvents(); }

struct StripBenchScreen {
  StripBenchScreen() {
    window.resize(1400, 120);
    window.show();
    AttachmentStripOptions options;
    options.types = AttachmentPresets::imageGen();
    AttachmentStripServices services;
    services.players = [] { return std::make_unique<StripBenchSilentPlayer>(); };
    strip = new AttachmentStrip(std::move(options), std::move(services), &window);
    strip->setGeometry(0, 0, 1400, 60);
    strip->show();
    stripBenchSettle();
  }
  QWidget window;
  AttachmentStrip* strip = nullptr;
};

void BM_StripRelabelTwoHundredChips(benchmark::State& state) {
  StripBenchScreen bench;
  const QList<quelva::Attachment> a = stripBenchAttachments(QStringLiteral(" a"));
  const QList<quelva::Attachment> b = stripBenchAttachments(QStringLiteral(" b"));
  bench.strip->setAttachments(a);
  stripBenchSettle();
  bool flip = false;
  for (auto _ : state) {
    bench.strip->setAttachments(flip ? a : b);
    stripBenchSettle();
    flip = !flip;
  }
}

void BM_StripBuildTwoHundredChips(benchmark::State& state) {
  StripBenchScreen bench;
  const QList<quelva::Attachment> list = stripBenchAttachments(QString());
  for (auto _ : state) {
    bench.strip->setAttachments(list);
    stripBenchSettle();
    state.PauseTiming();
    bench.strip->setAttachments({});
    stripBenchSettle();
    state.ResumeTiming();
  }
}

void BM_StripLabelsFloor(benchmark::State& state) {
  QWidget window;
  window.resize(1400, 120);
  window.show();
  for (auto _ : state) {
    auto* row = new QWidget(&window);
    auto* layout = new QHBoxLayout(row);
    for (int i = 0; i < 200; ++i) layout->addWidget(new QLabel(QStringLiteral("Kaftan brodé %1").arg(i)));
    row->show();
    stripBenchSettle();
    state.PauseTiming();
    delete row;
    stripBenchSettle();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_StripRelabelTwoHundredChips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripBuildTwoHundredChips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripLabelsFloor)->Unit(benchmark::kMillisecond);

}  // namespace
