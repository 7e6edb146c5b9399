// The image tools' choices and the gallery's growth at the size of a long
// session, on the shown screens, each until the event loop is quiet; goal
// under one 16 ms frame:
// - a key typed into the landing-page generator's prompt under a
//   configuration of 500 models, as the double gives it: each new prompt
//   reads the image and text model lists through the view tree's provider
//   to price the run; the floor beside it: a key typed into a bare text
//   field whose change makes one pass over the same 500 models and shows
//   the price of the first active one;
// - the gallery scrolled to its end once 49 pages of 24 posts are shown,
//   until page 50 has come and is drawn (each iteration the next page, the
//   gallery growing as a visit scrolls on); the floor: the same page asked
//   of the platform through the same repository and its 24 lines appended
//   to a bare QListView.

#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"
#include "quelva/actions/actions.h"
#include "quelva/configs/app_config.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/files/file_service.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/tools/ai/gallery/image_generations_gallery_bloc.h"
#include "quelva_ravureda/src/tools/ai/image_generations_gallery_view.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "testing/fake_platform/fake_platform.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace ravureda;

constexpr int kAiChoicesBenchModels = 500;
// The gallery's pages before the timed one.
int aiChoicesBenchShownPages() { return bench_support::quickSize(49, 2); }

// Every fifth model inactive; image, text and both in turn.
fake_platform::Json aiChoicesBenchConfigs(fake_platform::Json configs) {
  fake_platform::Json models = fake_platform::Json::array();
  for (int i = 0; i < kAiChoicesBenchModels; ++i) {
    fake_platform::Json capabilities = fake_platform::Json::array();
    if (i % 3 != 1) capabilities.push_back("image");
    if (i % 3 != 0) capabilities.push_back("text");
    models.push_back({{"id", "model-" + std::to_string(i)},
                      {"name", "Model " + std::to_string(i)},
                      {"description", "A configured model"},
                      {"capabilities", capabilities},
                      {"pricing", fake_platform::Json::array({{{"input", 0}, {"output", 40}, {"unit", "image"}}})},
                      {"active", i % 5 != 0},
                      {"isNew", i % 7 == 0}});
  }
  configs["aiModels"]["models"] = models;
  return configs;
}

// Post `i` of the gallery, as the double lists it.
fake_platform::Json aiChoicesBenchPost(int i, const QString& host) {
  const std::string id = "gen_" + std::to_string(i);
  return {{"id", id},
          {"status", "published"},
          {"title", "قفطان مطرز " + id},
          {"generatedImageUrl", (host + QStringLiteral("/storage/ai/out_%1.png").arg(i % 20)).toStdString()},
          {"createdAt", "2026-03-01T10:00:00.000Z"},
          {"configs",
           {{"aspectRatio", "9:16"}, {"model", "gemini-3.1-flash-image-preview"}, {"prompt", "A caftan on a marble floor, soft light"}}}};
}

// The gallery's pages made as they are asked for, with more always to come:
// the double runs on this thread, and its own route would copy every post
// of the collection into each reply, inside the timed events.
void aiChoicesBenchGalleryRoute(fake_platform::FakePlatform& platform) {
  const QString host = platform.hostUrl();
  platform.addRoute("GET", QStringLiteral("/v1/image_generations/gallery"), [host](const fake_platform::Request& r) {
    const int page = std::max(1, r.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt());
    constexpr int limit = quelva::ImageGenerationsRepository::kGalleryPageSize;
    fake_platform::Json data = fake_platform::Json::array();
    for (int i = (page - 1) * limit; i < page * limit; ++i) data.push_back(aiChoicesBenchPost(i, host));
    return fake_platform::Reply::json(fake_platform::Json{
        {"data", data},
        {"meta", fake_platform::Json{{"total", 1'000'000}, {"per_page", limit}, {"current_page", page}, {"last_page", 1'000'000 / limit}}}});
  });
}

// Turns the loop until `done` holds (two minutes at the most), and tells
// whether it does.
bool aiChoicesBenchWait(const std::function<bool()>& done) {
  bench_support::spinUntil(done);
  return done();
}

// The landing-page generator under the configuration's provider, and the
// gallery with its first pages shown, each in a window of its own.
struct AiChoicesBenchScreens {
  AiChoicesBenchScreens() {
    if (!platform.start(0, QStringLiteral(FAKE_PLATFORM_DATA_DIR))) std::abort();
    platform.setConfigs(aiChoicesBenchConfigs(platform.configs()));
    aiChoicesBenchGalleryRoute(platform);
    http = std::make_unique<quelva::HttpClient>(QUrl(platform.apiBaseUrl()));
    http->setHeader("Authorization", "Bearer " + platform.issueToken(QStringLiteral("usr_merchant01")).toUtf8());
    configs = std::make_unique<quelva::ConfigRepository>(*http);
    actions = std::make_unique<quelva::Actions>(*http);
    files = std::make_unique<quelva::FileService>(*http);
    generations = std::make_unique<quelva::ImageGenerationsRepository>(*http);

    ImageLandingPageGenViewServices landingServices;
    landingServices.generator.actions = actions.get();
    landingServices.generator.files = files.get();
    landingServices.generator.images = &images;
    landingServices.generations = generations.get();
    landing = new ImageLandingPageGenView(std::move(landingServices), {});
    landingWindow = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(landingWindow.get());
    column->setContentsMargins(0, 0, 0, 0);
    provider = new ConfigProviderWidget(*configs, landing);
    column->addWidget(provider);
    landingWindow->resize(1400, 900);
    landingWindow->show();
    if (!aiChoicesBenchWait([this] { return provider->provider().config() && !landing->history().isBusy(); }))
      std::abort();

    ImageGenerationsGalleryViewServices galleryServices;
    galleryServices.generations = generations.get();
    gallery = new ImageGenerationsGalleryView(std::move(galleryServices));
    galleryWindow = std::make_unique<QWidget>();
    auto* galleryColumn = new QVBoxLayout(galleryWindow.get());
    galleryColumn->setContentsMargins(0, 0, 0, 0);
    galleryColumn->addWidget(gallery);
    galleryWindow->resize(1400, 900);
    galleryWindow->show();
    const qsizetype shown = qsizetype(aiChoicesBenchShownPages()) * quelva::ImageGenerationsRepository::kGalleryPageSize;
    if (!aiChoicesBenchWait([this, shown] {
          const ImageGenerationsGalleryState& now = gallery->bloc().state();
          if (gallery->bloc().isBusy() || now.isFirstLoading || now.isLoadingMore) return false;
          if (now.posts.size() >= shown) return true;
          gallery->bloc().add(gallery_event::Load{false});
          return false;
        }))
      std::abort();
    bench_support::untilQuiet();
  }
  fake_platform::FakePlatform platform;
  std::unique_ptr<quelva::HttpClient> http;
  quelva::HttpClient images;
  std::unique_ptr<quelva::ConfigRepository> configs;
  std::unique_ptr<quelva::Actions> actions;
  std::unique_ptr<quelva::FileService> files;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations;
  std::unique_ptr<QWidget> landingWindow;
  ImageLandingPageGenView* landing = nullptr;
  ConfigProviderWidget* provider = nullptr;
  std::unique_ptr<QWidget> galleryWindow;
  ImageGenerationsGalleryView* gallery = nullptr;
};

AiChoicesBenchScreens& aiChoicesBenchScreens() {
  static auto* screens = new AiChoicesBenchScreens;
  return *screens;
}

// A key typed at the end of `editor` (a backspace after, untimed).
bench_support::Step aiChoicesBenchKey(QPlainTextEdit* editor) {
  editor->setFocus();
  editor->moveCursor(QTextCursor::End);
  return {[editor] { QTest::keyClick(editor, Qt::Key_A); }, [editor] { QTest::keyClick(editor, Qt::Key_Backspace); },
          {}};
}

void BM_ModelListsOf500(benchmark::State& state) {
  AiChoicesBenchScreens& screens = aiChoicesBenchScreens();
  QPlainTextEdit* prompt = screens.landing->composer()->field()->editor();
  prompt->setPlainText(QStringLiteral("A landing page for the new caftans"));
  // The floor: a bare field whose every change picks the first active model
  // of the same 500 and shows its price.
  const QList<quelva::AIModel> models = screens.provider->provider().config()->aiModels->models;
  QWidget floor;
  auto* column = new QVBoxLayout(&floor);
  auto* field = new QPlainTextEdit(QStringLiteral("A landing page for the new caftans"));
  auto* price = new QLabel;
  column->addWidget(field);
  column->addWidget(price);
  QObject::connect(field, &QPlainTextEdit::textChanged, price, [&models, price] {
    int active = 0;
    for (const quelva::AIModel& model : models) active += model.active ? 1 : 0;
    price->setText(QStringLiteral("%1 DZD").arg(active * 40));
  });
  floor.resize(1400, 900);
  floor.show();
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, aiChoicesBenchKey(prompt), aiChoicesBenchKey(field));
  state.counters["models"] = double(models.size());
}
BENCHMARK(BM_ModelListsOf500)->Unit(benchmark::kMillisecond);

// The floor's list: the lines of the pages asked for, appended as each
// reply comes.
struct AiChoicesBenchFloorList {
  QStringListModel lines;
  QListView view;
  int asked = 0;

  AiChoicesBenchFloorList() {
    view.setUniformItemSizes(true);
    view.setModel(&lines);
    view.resize(1400, 900);
    view.show();
  }
  void ask(quelva::ImageGenerationsRepository& generations, int page) {
    ++asked;
    QCoro::connect(generations.gallery(page), &view, [this](const quelva::ImageGenerationsPage& reply) {
      const int at = lines.rowCount();
      lines.insertRows(at, int(reply.data.size()));
      for (qsizetype i = 0; i < reply.data.size(); ++i)
        lines.setData(lines.index(at + int(i)), reply.data[i].value(QStringLiteral("title")).toString());
    });
  }
};

void BM_GalleryAppendsPage50(benchmark::State& state) {
  AiChoicesBenchScreens& screens = aiChoicesBenchScreens();
  ImageGenerationsGalleryView& gallery = *screens.gallery;
  QScrollBar* bar = gallery.scrollArea()->verticalScrollBar();
  constexpr int pageSize = quelva::ImageGenerationsRepository::kGalleryPageSize;
  const auto posts = [&gallery] { return gallery.bloc().state().posts.size(); };
  qsizetype wanted = 0;
  bench_support::Step screen{[&] {
                               wanted = posts() + pageSize;
                               bar->setValue(bar->maximum());
                             },
                             [bar] { bar->setValue(0); },
                             [&] { return posts() >= wanted && !gallery.bloc().isBusy(); }};
  AiChoicesBenchFloorList floor;
  const int floorPage = aiChoicesBenchShownPages() + 1;
  bench_support::Step floorStep{[&] { floor.ask(*screens.generations, floorPage); },
                                {},
                                [&floor] { return floor.lines.rowCount() >= floor.asked * pageSize; }};
  bench_support::timeBesideFloor(state, screen, floorStep);
  state.counters["posts"] = double(posts());
}
// A fixed count: each iteration asks for a page further on.
BENCHMARK(BM_GalleryAppendsPage50)->Unit(benchmark::kMillisecond)->Iterations(bench_support::quick() ? 1 : 40);

}  // namespace
