// The image studio's realtime messages at the size of a long session, on the
// shown studio in a window 1400 wide, each handed to the screen's holder as
// the event stream hands it and timed until the holder is idle and the
// event loop is quiet; goal under one 16 ms frame:
// - one message of a finished run on a studio holding 500 history entries,
//   the message carrying the conversation's 500 results, all merged before
//   (the state compared as the holder does before it emits);
// - the same message on a studio just opened: its 500 results merged into
//   the empty history and drawn.
// The floor beside each, in the same iterations: the message's 500 results
// read into lines of a bare QListView, the lines compared with those shown
// and set when they differ.

#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"
#include "quelva/core/http_client.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_bloc.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"
#include "testing/fake_platform/fake_platform.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace ravureda;

int studioBenchResults() { return bench_support::quickSize(500, 20); }

// A finished run's message carrying its conversation's results.
quelva::Json studioBenchMessage(const QString& host) {
  quelva::Json list = quelva::Json::array();
  for (int i = 0; i < studioBenchResults(); ++i) {
    quelva::Json configs = quelva::Json::object();
    configs.set(QStringLiteral("prompt"), QStringLiteral("A caftan on a wooden chair, soft light %1").arg(i));
    configs.set(QStringLiteral("model"), QStringLiteral("gemini-3.1-flash-image-preview"));
    configs.set(QStringLiteral("aspectRatio"), QStringLiteral("4:5"));
    configs.set(QStringLiteral("resolution"), QStringLiteral("MEDIA_RESOLUTION_MEDIUM"));
    quelva::Json references = quelva::Json::array();
    references.append(host + QStringLiteral("/storage/ai/refs/ref_%1.png").arg(i));
    configs.set(QStringLiteral("referenceImageUrls"), references);
    quelva::Json entry = quelva::Json::object();
    entry.set(QStringLiteral("id"), QStringLiteral("res_%1").arg(i));
    entry.set(QStringLiteral("generatedImageUrl"), host + QStringLiteral("/storage/ai/out/res_%1.png").arg(i));
    entry.set(QStringLiteral("configs"), configs);
    list.append(entry);
  }
  quelva::Json configs = quelva::Json::object();
  configs.set(QStringLiteral("runId"), QStringLiteral("run_999"));
  quelva::Json message = quelva::Json::object();
  message.set(QStringLiteral("id"), QStringLiteral("gen_499"));
  message.set(QStringLiteral("status"), QStringLiteral("completed"));
  message.set(QStringLiteral("generatedImageUrl"), host + QStringLiteral("/storage/ai/out/res_499.png"));
  message.set(QStringLiteral("configs"), configs);
  message.set(QStringLiteral("generations"), list);
  return message;
}

// Turns the loop until `done` holds (two minutes at the most), and tells
// whether it does.
bool studioBenchWait(const std::function<bool()>& done) {
  bench_support::spinUntil(done);
  return done();
}

// The studio shown over the platform's double; open() puts a new one in
// place of the last.
struct StudioBenchScreen {
  StudioBenchScreen() {
    if (!platform.start(0, QStringLiteral(FAKE_PLATFORM_DATA_DIR))) std::abort();
    http = std::make_unique<quelva::HttpClient>(QUrl(platform.apiBaseUrl()));
    http->setHeader("Authorization", "Bearer " + platform.issueToken(QStringLiteral("usr_merchant01")).toUtf8());
    generations = std::make_unique<quelva::ImageGenerationsRepository>(*http);
    message = studioBenchMessage(platform.hostUrl());
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    window.resize(1400, 900);
    window.show();
  }
  void open() {
    delete view;
    ImageStudioViewServices services;
    services.studio.generations = generations.get();
    services.studio.images = &images;
    view = new ImageStudioView(std::move(services), {});
    window.layout()->addWidget(view);
    if (!studioBenchWait([this] { return !view->bloc().isBusy(); })) std::abort();
    bench_support::untilQuiet();
  }
  [[nodiscard]] bool merged() const {
    return !view->bloc().isBusy() && view->bloc().state().history.size() == studioBenchResults();
  }
  void handMessage() { view->bloc().add(image_studio_event::RealtimeMessage{message}); }

  fake_platform::FakePlatform platform;
  std::unique_ptr<quelva::HttpClient> http;
  quelva::HttpClient images;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations;
  quelva::Json message;
  QWidget window;
  ImageStudioView* view = nullptr;
};

StudioBenchScreen& studioBenchScreen() {
  static auto* screen = new StudioBenchScreen;
  return *screen;
}

// The floor: the message's results as lines of a bare list, set when they
// differ from those shown.
struct StudioBenchFloor {
  QStringListModel lines;
  QListView view;
  const quelva::Json* message = nullptr;

  explicit StudioBenchFloor(const quelva::Json& from) : message(&from) {
    view.setUniformItemSizes(true);
    view.setModel(&lines);
    view.resize(1400, 900);
    view.show();
    bench_support::untilQuiet();
  }
  void handMessage() {
    const quelva::Json results = message->value(QStringLiteral("generations"));
    QStringList read;
    for (qsizetype i = 0; i < results.size(); ++i)
      read.append(results.at(i).value(QStringLiteral("configs")).value(QStringLiteral("prompt")).toString());
    if (read != lines.stringList()) lines.setStringList(read);
  }
};

void BM_ImageStudio_RealtimeMessage(benchmark::State& state) {
  StudioBenchScreen& screen = studioBenchScreen();
  screen.open();
  screen.handMessage();
  if (!studioBenchWait([&screen] { return screen.merged(); })) std::abort();
  bench_support::untilQuiet();
  StudioBenchFloor floor(screen.message);
  floor.handMessage();
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, {[&screen] { screen.handMessage(); }, {}, [&screen] { return screen.merged(); }},
                                 {[&floor] { floor.handMessage(); }, {}, {}});
  state.counters["history"] = double(screen.view->bloc().state().history.size());
}
BENCHMARK(BM_ImageStudio_RealtimeMessage)->Unit(benchmark::kMillisecond);

void BM_ImageStudio_Merge500(benchmark::State& state) {
  StudioBenchScreen& screen = studioBenchScreen();
  screen.open();
  StudioBenchFloor floor(screen.message);
  bench_support::timeBesideFloor(
      state, {[&screen] { screen.handMessage(); }, [&screen] { screen.open(); }, [&screen] { return screen.merged(); }},
      {[&floor] { floor.handMessage(); }, [&floor] { floor.lines.setStringList({}); }, {}});
  state.counters["history"] = double(studioBenchResults());
}
BENCHMARK(BM_ImageStudio_Merge500)->Unit(benchmark::kMillisecond);

}  // namespace
