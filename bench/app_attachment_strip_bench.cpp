// The attachment strip's rebuild after a change of its caller's list, with
// 200 chips of every kind, whose target is one frame (16 ms): the chips
// brought to the new list (relabelled in place, or made anew from an empty
// strip) and the event loop run until it is quiet, the strip laid out and
// painted. The floor beside them, in the same iterations: 200 bare labels
// relabelled, or put into a row and shown, the same way.

#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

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
    floorWindow.resize(1400, 120);
    floorWindow.show();
    bench_support::untilQuiet();
  }
  // The floor: 200 bare labels in a row.
  void buildFloor() {
    floorRow = new QWidget(&floorWindow);
    auto* layout = new QHBoxLayout(floorRow);
    for (int i = 0; i < 200; ++i) layout->addWidget(new QLabel(QStringLiteral("Kaftan brodé %1").arg(i)));
    floorRow->show();
  }
  void relabelFloor(const QString& suffix) {
    int i = 0;
    for (QLabel* label : floorRow->findChildren<QLabel*>())
      label->setText(QStringLiteral("Kaftan brodé %1").arg(i++) + suffix);
  }
  QWidget window;
  AttachmentStrip* strip = nullptr;
  QWidget floorWindow;
  QWidget* floorRow = nullptr;
};

void BM_StripRelabelTwoHundredChips(benchmark::State& state) {
  StripBenchScreen bench;
  const QList<quelva::Attachment> a = stripBenchAttachments(QStringLiteral(" a"));
  const QList<quelva::Attachment> b = stripBenchAttachments(QStringLiteral(" b"));
  bench.strip->setAttachments(a);
  bench.buildFloor();
  bench_support::untilQuiet();
  bool flip = false;
  bool floorFlip = false;
  bench_support::timeBesideFloor(
      state, {[&] { bench.strip->setAttachments(flip ? a : b); }, [&] { flip = !flip; }, {}},
      {[&] { bench.relabelFloor(floorFlip ? QStringLiteral(" a") : QStringLiteral(" b")); },
       [&] { floorFlip = !floorFlip; },
       {}});
}

void BM_StripBuildTwoHundredChips(benchmark::State& state) {
  StripBenchScreen bench;
  const QList<quelva::Attachment> list = stripBenchAttachments(QString());
  bench_support::timeBesideFloor(
      state, {[&] { bench.strip->setAttachments(list); }, [&] { bench.strip->setAttachments({}); }, {}},
      {[&] { bench.buildFloor(); }, [&] { delete std::exchange(bench.floorRow, nullptr); }, {}});
}

BENCHMARK(BM_StripRelabelTwoHundredChips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripBuildTwoHundredChips)->Unit(benchmark::kMillisecond);

}  // namespace
