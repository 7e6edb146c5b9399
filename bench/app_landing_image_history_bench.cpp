// The landing-page image generator's history over 500 loaded generations
// with 3 start requests above them, in a window 1400 wide: the card list
// built from an empty list, laid out and drawn (as when a page or a reload
// comes), drawn anew in another language, and drawn again after a change
// that leaves the generations as they were (every second's tick while a
// start runs), each until the event loop is quiet. Goal: under one 16 ms
// frame. The floor beside each, in the same iterations: 503 bare labels in
// a scrolled column, made, given other texts or repainted, the same way.

#include "bench/bench_quiet.h"
#include "quelva/actions/actions.h"
#include "quelva/configs/app_config.h"
#include "quelva/files/file_service.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"
#include "testing/fake_platform/fake_platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using namespace ravureda;

constexpr int kLandingHistoryBenchGenerations = 500;
constexpr int kLandingHistoryBenchTasks = 3;

bool landingHistoryBenchWait(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > 20000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

struct LandingHistoryBench {
  fake_platform::FakePlatform platform;
  std::unique_ptr<quelva::HttpClient> client;
  quelva::HttpClient images;
  std::unique_ptr<quelva::Actions> actions;
  std::unique_ptr<quelva::FileService> files;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations;
  std::unique_ptr<QWidget> window;
  ImageLandingPageGenView* view = nullptr;
  bool ready = false;
};

LandingHistoryBench& landingHistoryBench() {
  static LandingHistoryBench* made = [] {
    auto* bench = new LandingHistoryBench;
    bench->platform.start(0, QStringLiteral(FAKE_PLATFORM_DATA_DIR));
    // Completed with a picture, a few still running, newest first; in place
    // of the sample's generations.
    fake_platform::Json all = fake_platform::Json::array();
    for (int i = 0; i < kLandingHistoryBenchGenerations; ++i) {
      const bool running = i % 50 == 0;
      fake_platform::Json g{{"id", QStringLiteral("lp_%1").arg(i, 3, 10, QLatin1Char('0')).toStdString()},
                            {"userId", "usr_merchant01"},
                            {"status", running ? "processing" : "completed"},
                            {"prompt", QStringLiteral("Summer landing page %1 for the caftan collection").arg(i).toStdString()},
                            {"tags", fake_platform::Json::array({"image_landing_page"})},
                            {"createdAt", "2026-12-01T10:00:00.000Z"}};
      if (!running)
        g["generatedImageUrl"] = (bench->platform.hostUrl() + QStringLiteral("/storage/ai/lp_%1.png").arg(i % 20)).toStdString();
      all.push_back(std::move(g));
    }
    bench->platform.setCollection(QStringLiteral("image_generations"), std::move(all));
    // Every start is refused, so each stays listed as a failed task.
    bench->platform.overrideRoute(
        "POST", QStringLiteral("/v1/actions/generateImageLandingPage"),
        fake_platform::Override::reply(200, fake_platform::Json{{"success", false}, {"error", "Quota reached"}}));
    bench->client = std::make_unique<quelva::HttpClient>(QUrl(bench->platform.apiBaseUrl()));
    bench->client->setHeader("Authorization", "Bearer " + bench->platform.issueToken(QStringLiteral("usr_merchant01")).toUtf8());
    bench->actions = std::make_unique<quelva::Actions>(*bench->client);
    bench->files = std::make_unique<quelva::FileService>(*bench->client);
    bench->generations = std::make_unique<quelva::ImageGenerationsRepository>(*bench->client);
    ImageLandingPageGenViewServices services;
    services.generator.actions = bench->actions.get();
    services.generator.files = bench->files.get();
    services.generator.images = &bench->images;
    services.generations = bench->generations.get();
    bench->window = std::make_unique<QWidget>();
    bench->window->resize(1400, 900);
    auto* column = new QVBoxLayout(bench->window.get());
    column->setContentsMargins(0, 0, 0, 0);
    bench->view = new ImageLandingPageGenView(std::move(services), {});
    column->addWidget(bench->view);
    bench->window->show();
    ImageLandingPageGenView& view = *bench->view;
    // One page holding every generation.
    view.history().setLimit(kLandingHistoryBenchGenerations);
    view.history().refresh();
    const auto loaded = [&view] {
      const auto& list = view.history().state();
      return list.items && list.items->size() == kLandingHistoryBenchGenerations && !view.history().isBusy();
    };
    if (!landingHistoryBenchWait(loaded)) return bench;
    quelva::AIModel image;
    image.id = QStringLiteral("img1");
    quelva::AIModel text;
    text.id = QStringLiteral("txt1");
    for (int i = 0; i < kLandingHistoryBenchTasks; ++i) {
      view.bloc().add(landing_gen_event::SetPrompt{QStringLiteral("A landing page for the new caftans %1").arg(i)});
      view.bloc().add(landing_gen_event::Generate{{image}, {text}});
      if (!landingHistoryBenchWait([&view, i] {
            return view.bloc().state().tasks.size() == i + 1 && !view.bloc().state().isGenerating && !view.bloc().isBusy();
          }))
        return bench;
    }
    // The thumbnails in the image cache and on the cards in view, as after
    // the first showing.
    const QString host = bench->platform.hostUrl();
    for (int i = 0; i < 20; ++i)
      if (QCoro::waitFor(NetworkImageCache::instance().load(QUrl(host + QStringLiteral("/storage/ai/lp_%1.png").arg(i))))
              .isNull())
        return bench;
    (void)view.historyCard()->grab();
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    bench->ready = true;
    return bench;
  }();
  return *made;
}

// The bench's screen, or none (the run skipped) when it did not come up.
LandingHistoryBench* readyLandingHistoryBench(benchmark::State& state) {
  LandingHistoryBench& bench = landingHistoryBench();
  if (bench.ready) return &bench;
  state.SkipWithError("the history or the tasks did not come");
  return nullptr;
}

// The floor: as many bare labels in a scrolled column of a window of the
// same size.
struct FloorLabels {
  QWidget host;
  QScrollArea* scroll = new QScrollArea(&host);
  QWidget* list = nullptr;

  FloorLabels() {
    host.resize(700, 800);
    auto* outer = new QVBoxLayout(&host);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    host.show();
  }
  void build() {
    list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    for (int i = 0; i < kLandingHistoryBenchGenerations + kLandingHistoryBenchTasks; ++i)
      rows->addWidget(new QLabel(QStringLiteral("Summer landing page %1").arg(i), list));
    scroll->setWidget(list);
  }
  void empty() { delete scroll->takeWidget(); }
  void translate(bool arabic) {
    int i = 0;
    for (QLabel* label : list->findChildren<QLabel*>())
      label->setText((arabic ? QStringLiteral("صفحة هبوط صيفية %1") : QStringLiteral("Summer landing page %1")).arg(i++));
  }
};

// The list built from nothing: the rows of every task and generation put
// into an emptied list (outside the timing), until it is laid out and
// drawn; the floor's labels made and shown.
void BM_LandingImageHistoryBuild(benchmark::State& state) {
  LandingHistoryBench* ready = readyLandingHistoryBench(state);
  if (!ready) return;
  ImageLandingPageGenView& view = *ready->view;
  FloorLabels floor;
  view.historyRows()->show({});
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state,
                                 {[&] { emit view.history().stateChanged(); }, [&] { view.historyRows()->show({}); }, {}},
                                 {[&] { floor.build(); }, [&] { floor.empty(); }, {}});
  emit view.history().stateChanged();
  bench_support::untilQuiet();
  state.counters["cards"] = double(view.historyRows()->rowCount());
}
BENCHMARK(BM_LandingImageHistoryBuild)->Unit(benchmark::kMillisecond);

// Every card drawn in another language, each step switching it; the
// floor's labels given the other language's texts.
void BM_LandingImageHistoryLanguage(benchmark::State& state) {
  LandingHistoryBench* ready = readyLandingHistoryBench(state);
  if (!ready) return;
  ImageLandingPageGenView& view = *ready->view;
  FloorLabels floor;
  floor.build();
  bench_support::untilQuiet();
  bool arabic = false;
  bool floorArabic = false;
  bench_support::timeBesideFloor(
      state,
      {[&] { QCoro::waitFor(LocaleSettings::instance().setLocale(arabic ? AppLocale::en : AppLocale::ar)); },
       [&] { arabic = !arabic; },
       {}},
      {[&] { floor.translate(!floorArabic); }, [&] { floorArabic = !floorArabic; }, {}});
  QCoro::waitFor(LocaleSettings::instance().setLocale(AppLocale::en));
  bench_support::untilQuiet();
  state.counters["cards"] = double(view.visibleGenerations().size() + view.bloc().state().tasks.size());
}
BENCHMARK(BM_LandingImageHistoryLanguage)->Unit(benchmark::kMillisecond);

// A change that leaves the generations as they were (the second's tick of
// a start, a next page's wait): no row changes, the cards in view are
// painted again; the floor's column repainted.
void BM_LandingImageHistoryRedraw(benchmark::State& state) {
  LandingHistoryBench* ready = readyLandingHistoryBench(state);
  if (!ready) return;
  ImageLandingPageGenView& view = *ready->view;
  FloorLabels floor;
  floor.build();
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, {[&] { emit view.history().stateChanged(); }, {}, {}},
                                 {[&] { floor.list->update(); }, {}, {}});
}
BENCHMARK(BM_LandingImageHistoryRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
