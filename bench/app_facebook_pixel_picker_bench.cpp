// One tick in the picker of the ad account's pixels after a connection that
// fetched 1,000 pixels: the work between the click and the next paint (the
// row, the selection, the "Add (N)" button) must fit one 16 ms frame. Each
// click ticks or unticks the same row, so every one also turns the add
// button on or off. Timed from the click on the row's place until the event
// loop is quiet, beside the floor (bench_floors.h): a list widget of as many
// checkable lines whose click ticks one and counts them on a button.

#include "bench/bench_floors.h"
#include "bench/bench_quiet.h"
#include "quelva/integrations/pixel_integrations.h"
#include "quelva_ravureda/src/integrations/dialogs/facebook_connection_card.h"
#include "quelva_ravureda/src/integrations/dialogs/pixel_dialog_content.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_pixel_rows.h"

#include <QApplication>
#include <QTest>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int kPickerBenchCount = 1000;

void BM_FacebookPixelPickerTick(benchmark::State& state) {
  // The form already holds a few of the account's pixels: their rows are
  // locked, as after an earlier connection.
  quelva::MetaPixelIntegration meta;
  for (int i = 0; i < 20; ++i) {
    quelva::MetaPixel pixel;
    pixel.name = QStringLiteral("Pixel %1").arg(i);
    pixel.id = QString::number(1200000000000000LL + i);
    meta.pixels.append(pixel);
  }
  QWidget window;
  window.resize(1400, 900);
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  auto* form = new ravureda::PixelDialogContent(std::optional<quelva::MetaPixelIntegration>(meta));
  auto* card = new ravureda::FacebookConnectionCard(*form, QStringLiteral("sto_bench"), nullptr);
  form->setConnectionCard(card);
  scroll->setWidget(form);
  column->addWidget(scroll);
  window.show();
  QCoreApplication::processEvents();

  ravureda::FacebookMarketingResult result;
  quelva::FacebookMarketingOAuth grant;
  grant.accessToken = QStringLiteral("bench");
  result.oauth2 = grant;
  QList<ravureda::FacebookMarketingPixel> fetched;
  for (int i = 0; i < kPickerBenchCount; ++i)
    fetched.append({QString::number(1200000000000000LL + i), QStringLiteral("Pixel %1").arg(i),
                    QStringLiteral("Bench Ads"), QStringLiteral("k%1").arg(i)});
  result.pixels = fetched;
  card->handleOAuthSuccess(result);
  QCoreApplication::processEvents();
  auto* picker = window.findChild<ravureda::FacebookPixelPicker*>(QStringLiteral("facebookPixelPickerContent"));
  if (!picker || picker->rows()->rows().rowCount() != kPickerBenchCount) throw std::runtime_error("the picker did not open");
  ravureda::ProductPixelRowList* rows = picker->rows();
  if (!rows->isVisible()) throw std::runtime_error("the picker's rows are not shown");

  // The merchant scrolls half way down, then clicks one row again and again.
  const QString id = QString::number(1200000000000000LL + kPickerBenchCount / 2);
  rows->scrollTo(rows->model()->index(rows->rows().rowOfId(id), 0));
  QCoreApplication::processEvents();
  const QPoint at = rows->rowRect(id).center();
  if (!rows->viewport()->rect().contains(at)) throw std::runtime_error("the pixel row is not in view");

  bench_support::timeTicksBesideFloor(state, rows->viewport(), at, kPickerBenchCount, kPickerBenchCount / 2, window.size());
  // An even number of rounds leaves the row as it was.
  if (rows->rows().recordById(id)->ticked || !picker->selection().isEmpty() || picker->addButton()->isEnabled())
    throw std::runtime_error("the clicks did not tick and untick the row");
  state.counters["pixels"] = kPickerBenchCount;
}
BENCHMARK(BM_FacebookPixelPickerTick)->Unit(benchmark::kMillisecond)->Iterations(bench_support::quickSize(20, 2));

}  // namespace
