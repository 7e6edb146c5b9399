// The community gallery's search over what is loaded, at 5,000 posts (far
// more than a visit scrolls through), as the screen runs it on every typed
// character; goal under 16 ms, one frame. Three queries: one that matches a
// user name in every tenth post, one that matches nothing (every prompt and
// name read in full) and the empty query (the list as it is).

#include "quelva_ravureda/src/tools/ai/gallery/gallery_post.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

QList<quelva::JsonObject> galleryBenchPosts(int count) {
  QList<quelva::JsonObject> posts;
  posts.reserve(count);
  for (int i = 0; i < count; ++i) {
    quelva::Json configs = quelva::Json::object();
    configs.set(QStringLiteral("prompt"),
                QStringLiteral("A caftan of embroidered velvet on a wooden chair by the window, soft morning light %1").arg(i));
    quelva::Json user = quelva::Json::object();
    user.set(QStringLiteral("name"), i % 10 == 0 ? QStringLiteral("Sunny Benali %1").arg(i) : QStringLiteral("Amel %1").arg(i));
    user.set(QStringLiteral("photoUrl"), QStringLiteral("https://storage.example/users/%1.png").arg(i));
    quelva::Json post = quelva::Json::object();
    post.set(QStringLiteral("id"), QStringLiteral("gen_%1").arg(i));
    post.set(QStringLiteral("generatedImageUrl"), QStringLiteral("https://storage.example/ai/out/%1.png").arg(i));
    post.set(QStringLiteral("status"), QStringLiteral("published"));
    post.set(QStringLiteral("configs"), configs);
    post.set(QStringLiteral("user"), user);
    posts.append(quelva::JsonObject(post));
  }
  return posts;
}

void galleryBenchFilter(benchmark::State& state, const QString& query) {
  const QList<quelva::JsonObject> posts = galleryBenchPosts(5000);
  qsizetype kept = 0;
  for (auto _ : state) {
    const QList<quelva::JsonObject> passed = filterGalleryPosts(posts, query);
    kept = passed.size();
    benchmark::DoNotOptimize(kept);
  }
  state.counters["kept"] = double(kept);
}

void BM_GalleryFilterNames(benchmark::State& state) { galleryBenchFilter(state, QStringLiteral(" SUNNY ")); }
void BM_GalleryFilterNoMatch(benchmark::State& state) { galleryBenchFilter(state, QStringLiteral("zebra")); }
void BM_GalleryFilterEmpty(benchmark::State& state) { galleryBenchFilter(state, QStringLiteral("  ")); }

BENCHMARK(BM_GalleryFilterNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFilterNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFilterEmpty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
