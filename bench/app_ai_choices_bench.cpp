// The image tools' choices as a screen asks for them on every build, and the
// gallery's growth, each with a goal under 1 ms:
// - the image and text model lists read through the view tree's provider
//   from a configuration of 500 models, as the double gives it; the floor
//   beside it: one bare pass over the same 500 models;
// - the gallery's state once page 50 arrives on top of 49 pages of 24
//   posts (the posts appended, the state compared as the holder does before
//   it emits); the floor: a bare list of the same 1,176 posts copied and
//   the 24 appended.

#include "quelva/configs/app_config.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/gallery/image_generations_gallery_bloc.h"
#include "testing/fake_platform/fake_platform.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ravureda;

// Every fifth model inactive; image, text and both in turn.
fake_platform::Json aiChoicesBenchConfigs(fake_platform::Json configs) {
  fake_platform::Json models = fake_platform::Json::array();
  for (int i = 0; i < 500; ++i) {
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

struct AiChoicesBenchScreen {
  AiChoicesBenchScreen() {
    if (!platform.start(0, QStringLiteral(FAKE_PLATFORM_DATA_DIR))) std::abort();
    platform.setConfigs(aiChoicesBenchConfigs(platform.configs()));
    http = std::make_unique<quelva::HttpClient>(QUrl(platform.apiBaseUrl()));
    http->setHeader("Authorization", "Bearer " + platform.issueToken(QStringLiteral("usr_merchant01")).toUtf8());
    configs = std::make_unique<quelva::ConfigRepository>(*http);
    provider = std::make_unique<ConfigProviderWidget>(*configs, view);
    QElapsedTimer waited;
    waited.start();
    while (!provider->provider().config() && waited.elapsed() < 10000) QApplication::processEvents();
    if (!provider->provider().config()) std::abort();
  }
  fake_platform::FakePlatform platform;
  std::unique_ptr<quelva::HttpClient> http;
  std::unique_ptr<quelva::ConfigRepository> configs;
  QWidget* view = new QWidget;
  std::unique_ptr<ConfigProviderWidget> provider;
};

AiChoicesBenchScreen& aiChoicesBenchScreen() {
  static AiChoicesBenchScreen screen;
  return screen;
}

void BM_ModelListsOf500(benchmark::State& state) {
  AiChoicesBenchScreen& screen = aiChoicesBenchScreen();
  for (auto _ : state) {
    const QList<quelva::AIModel> images = landingPageImageModelsFromConfig(screen.view);
    const QList<quelva::AIModel> texts = landingPageTextModelsFromConfig(screen.view);
    benchmark::DoNotOptimize(images.size() + texts.size());
  }
}
BENCHMARK(BM_ModelListsOf500)->Unit(benchmark::kMicrosecond);

void BM_ModelListsOf500Floor(benchmark::State& state) {
  const QList<quelva::AIModel>& models = aiChoicesBenchScreen().provider->provider().config()->aiModels->models;
  for (auto _ : state) {
    int active = 0;
    for (const quelva::AIModel& model : models) active += model.active ? 1 : 0;
    benchmark::DoNotOptimize(active);
  }
}
BENCHMARK(BM_ModelListsOf500Floor)->Unit(benchmark::kMicrosecond);

quelva::ImageGenerationsPage aiChoicesBenchPage(int page) {
  quelva::ImageGenerationsPage reply;
  for (int i = 0; i < quelva::ImageGenerationsRepository::kGalleryPageSize; ++i) {
    quelva::Json post = quelva::Json::object();
    const QString id = QStringLiteral("gen_%1_%2").arg(page).arg(i);
    post.set(QStringLiteral("id"), id);
    post.set(QStringLiteral("status"), QStringLiteral("published"));
    post.set(QStringLiteral("title"), QStringLiteral("قفطان مطرز ") + id);
    post.set(QStringLiteral("generatedImageUrl"), QStringLiteral("https://cdn.example.dz/ai/") + id + ".png");
    post.set(QStringLiteral("createdAt"), QStringLiteral("2026-03-01T10:00:00.000Z"));
    quelva::Json configs = quelva::Json::object();
    configs.set(QStringLiteral("aspectRatio"), QStringLiteral("9:16"));
    configs.set(QStringLiteral("model"), QStringLiteral("gemini-3.1-flash-image-preview"));
    configs.set(QStringLiteral("prompt"), QStringLiteral("A caftan on a marble floor, soft light"));
    post.set(QStringLiteral("configs"), std::move(configs));
    reply.data.append(quelva::JsonObject(std::move(post)));
  }
  reply.hasMore = true;
  return reply;
}

ImageGenerationsGalleryState aiChoicesBenchLoaded(int pages) {
  ImageGenerationsGalleryState state;
  for (int page = 1; page <= pages; ++page) state = withGalleryPage(std::move(state), aiChoicesBenchPage(page), page);
  state.isFirstLoading = false;
  return state;
}

void BM_GalleryAppendsPage50(benchmark::State& state) {
  const ImageGenerationsGalleryState loaded = aiChoicesBenchLoaded(49);
  const quelva::ImageGenerationsPage page50 = aiChoicesBenchPage(50);
  for (auto _ : state) {
    const ImageGenerationsGalleryState next = withGalleryPage(loaded, page50, 50);
    benchmark::DoNotOptimize(next == loaded);
  }
  state.counters["posts"] = double(loaded.posts.size() + page50.data.size());
}
BENCHMARK(BM_GalleryAppendsPage50)->Unit(benchmark::kMicrosecond);

void BM_GalleryAppendsPage50Floor(benchmark::State& state) {
  const QList<quelva::JsonObject> loaded = aiChoicesBenchLoaded(49).posts;
  const quelva::ImageGenerationsPage page50 = aiChoicesBenchPage(50);
  for (auto _ : state) {
    QList<quelva::JsonObject> posts = loaded;
    posts.append(page50.data);
    benchmark::DoNotOptimize(posts.size());
  }
}
BENCHMARK(BM_GalleryAppendsPage50Floor)->Unit(benchmark::kMicrosecond);

}  // namespace
