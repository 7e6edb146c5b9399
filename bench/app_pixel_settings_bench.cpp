// One pixel added to the Meta pixel settings form of a store with 2,000
// pixels: the work between the dialog's confirmation and the next paint
// must fit one 16 ms frame, until the event loop is quiet. Each round adds a
// pixel at the end of the list and, untimed, removes it again. The floor
// beside it, in the same iterations: a scrolled column of 2,000 plain labels
// given one more at its end.

#include "bench/bench_floors.h"
#include "bench/bench_quiet.h"
#include "quelva/integrations/pixel_integrations.h"
#include "quelva_ravureda/src/integrations/dialogs/pixel_dialog_content.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int kPixelSettingsBenchCount = 2000;

void BM_PixelSettingsAddOne(benchmark::State& state) {
  quelva::MetaPixelIntegration meta;
  for (int i = 0; i < kPixelSettingsBenchCount; ++i) {
    quelva::MetaPixel pixel;
    pixel.name = QStringLiteral("Pixel %1").arg(i);
    pixel.id = QString::number(1200000000000000LL + i);
    meta.pixels.append(pixel);
  }
  QWidget window;
  window.resize(420, 900);
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  auto* form = new ravureda::PixelDialogContent(std::optional<quelva::MetaPixelIntegration>(meta));
  scroll->setWidget(form);
  column->addWidget(scroll);
  window.show();
  QCoreApplication::processEvents();
  if (form->pixels().size() != kPixelSettingsBenchCount) throw std::runtime_error("the form did not take the pixels");

  bench_support::FloorLabelColumn floor(kPixelSettingsBenchCount, window.size());
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(
      state,
      {[&] { form->savePixel({QStringLiteral("New pixel"), QStringLiteral("999000111222333"), QString()}, std::nullopt); },
       [&] {
         form->removePixel(int(form->pixels().size()) - 1);
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
       },
       {}},
      {[&] { floor.addOne(); }, [&] { floor.removeLast(); }, {}});
  if (form->pixels().size() != kPixelSettingsBenchCount) throw std::runtime_error("the rounds did not add and remove");
  state.counters["pixels"] = kPixelSettingsBenchCount;
}
BENCHMARK(BM_PixelSettingsAddOne)->Unit(benchmark::kMillisecond)->Iterations(bench_support::quickSize(20, 1));

}  // namespace
