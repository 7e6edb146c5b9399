// The landing-page wizard's platform-template step over a store with 200
// templates: the step built from its loaded list (the resource view and one
// card per template in the width's columns) and shown in a window 1400
// wide, as it happens each time the step is shown, until the event loop is
// quiet. Goal: under one 16 ms frame. The floor beside it, in the same
// iterations: 200 bare labels in a grid layout, shown the same way.

#include "bench/bench_quiet.h"
#include "quelva/core/http_client.h"
#include "quelva/product_landing_page_templates/product_landing_page_template_repository.h"
#include "quelva_ravureda/src/core/resource/product_landing_page_template_resource_controller.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"
#include "testing/fake_platform/fake_platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ravureda;

// The same number sizes the platform's collection, the controller's limit, the wait for the load,
// both checks and the floor's labels, so the step and its floor stay comparable when it changes.
constexpr int kWizardBenchTemplates = 200;

// Each member is built from the one above it. Keep this order: members are destroyed from the last
// to the first, so the controller would go before the repository, and the repository before the
// client.
struct WizardBenchPlatform {
  fake_platform::FakePlatform platform;
  std::unique_ptr<quelva::HttpClient> client;
  std::unique_ptr<quelva::ProductLandingPageTemplateRepository> repository;
  std::unique_ptr<ProductLandingPageTemplateResourceController> controller;
};

// The first call starts the platform and loads the list; later calls return the same object, so a
// benchmark function entered several times pays for the load once. The object is held by a plain
// pointer and not deleted, so its destructors do not run at exit, when the application object may
// already be gone.
WizardBenchPlatform& wizardBenchPlatform() {
  static WizardBenchPlatform* made = [] {
    auto* bench = new WizardBenchPlatform;
    bench->platform.start(0, QStringLiteral(FAKE_PLATFORM_DATA_DIR));
    fake_platform::Json templates = fake_platform::Json::array();
    for (int i = 0; i < kWizardBenchTemplates; ++i)
      templates.push_back(fake_platform::Json{{"id", "lpt_" + std::to_string(i)},
                                              {"createdAt", "2025-09-01T09:00:00.000Z"},
                                              {"updatedAt", "2025-09-02T09:00:00.000Z"},
                                              {"name", "Template " + std::to_string(i)},
                                              {"description", "A landing page"},
                                              {"imageUrl", ""},
                                              {"schema", nullptr},
                                              {"defaults", fake_platform::Json::object()}});
    // Set before the load below, so that its reply is drawn from these templates.
    bench->platform.setCollection(QStringLiteral("product_landing_page_templates"), templates);
    bench->client = std::make_unique<quelva::HttpClient>(QUrl(bench->platform.apiBaseUrl()));
    bench->client->setHeader("Authorization", "Bearer " + bench->platform.issueToken(QStringLiteral("usr_merchant01")).toUtf8());
    bench->repository = std::make_unique<quelva::ProductLandingPageTemplateRepository>(*bench->client);
    quelva::Json params = quelva::Json::object();
    params.set(QStringLiteral("store_id"), QStringLiteral("sto_atlas01"));
    bench->controller = std::make_unique<ProductLandingPageTemplateResourceController>(*bench->repository, params);
    // The limit must be in place before the load: a page shorter than the list would keep the wait
    // below running for its full ten seconds.
    bench->controller->setLimit(kWizardBenchTemplates);
    bench->controller->load();
    QElapsedTimer waited;
    waited.start();
    // The reply arrives through the event loop, so the loop is turned here by hand. After ten
    // seconds the wait ends without an error, and the caller has to check what was loaded.
    while (waited.elapsed() < 10000 &&
           (!bench->controller->state().items || bench->controller->state().items->size() < kWizardBenchTemplates))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return bench;
  }();
  return *made;
}

void BM_LandingWizardApiTemplateStep(benchmark::State& state) {
  WizardBenchPlatform& bench = wizardBenchPlatform();
  // Also catches a load that ran out of time, where the items may still be null. The setup is not
  // tried again on a later call.
  if (!bench.controller->state().items || bench.controller->state().items->size() != kWizardBenchTemplates) {
    state.SkipWithError("the templates did not load");
    return;
  }
  {
    // The step draws a card for every template.
    QWidget probe;
    // Built once outside the timing to prove that the cards are really made; the probe owns the
    // step and deletes it at the end of this block.
    auto* step = new WizardApiTemplateGrid(bench.controller.get(), std::nullopt,
                                           [](quelva::ProductLandingPageTemplate) {}, &probe);
    if (step->cards().size() != kWizardBenchTemplates) {
      state.SkipWithError("the step did not draw every template");
      return;
    }
  }
  // Declared outside the steps because the window must outlive the run that builds it, until the
  // undo deletes it with its children.
  std::unique_ptr<QWidget> host;
  std::unique_ptr<QWidget> floorHost;
  bench_support::timeBesideFloor(
      state,
      {[&] {
         host = std::make_unique<QWidget>();
         // Sized before it is shown, since the step's columns follow the width.
         host->resize(1400, 900);
         auto* column = new QVBoxLayout(host.get());
         column->addWidget(new WizardApiTemplateGrid(bench.controller.get(), std::nullopt,
                                                     [](quelva::ProductLandingPageTemplate) {}, host.get()));
         host->show();
       },
       [&] { host.reset(); },
       {}},
      {[&] {
         floorHost = std::make_unique<QWidget>();
         floorHost->resize(1400, 900);
         auto* grid = new QGridLayout(floorHost.get());
         // Five labels to a row: label 7 lands in row 1, column 2, and 200 labels fill 40 rows.
         for (int i = 0; i < kWizardBenchTemplates; ++i)
           grid->addWidget(new QLabel(QStringLiteral("Template %1").arg(i), floorHost.get()), i / 5, i % 5);
         floorHost->show();
       },
       [&] { floorHost.reset(); },
       {}});
}
BENCHMARK(BM_LandingWizardApiTemplateStep)->Unit(benchmark::kMillisecond);

}  // namespace
