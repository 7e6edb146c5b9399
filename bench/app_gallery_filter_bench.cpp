// The community gallery's search over what is loaded, at 5,000 posts (far
// more than a visit scrolls through), on the shown screen in a window 1400
// wide: the last character of a query typed into its search field, until the
// grid and the stories are drawn again and the event loop is quiet; goal
// under 16 ms, one frame. Four queries: one that matches a user name in
// every tenth post (its last key a space, then a letter), one that matches
// nothing (every prompt and name read in full) and the empty query (the list
// as it is). The floor beside each, in the same iterations: the same key
// typed into a bare QLineEdit that filters a QListView over the same 5,000
// prompts and names.

#include "bench/bench_quiet.h"
#include "quelva/core/http_client.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva_ravureda/src/tools/ai/gallery/gallery_post.h"
#include "quelva_ravureda/src/tools/ai/gallery/image_generations_gallery_bloc.h"
#include "quelva_ravureda/src/tools/ai/image_generations_gallery_view.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "testing/fake_platform/fake_platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace ravureda;

int galleryBenchCount() { return bench_support::quickSize(5000, 48); }

QString galleryBenchPrompt(int i) {
  return QStringLiteral("A caftan of embroidered velvet on a wooden chair by the window, soft morning light %1").arg(i);
}
QString galleryBenchName(int i) {
  return i % 10 == 0 ? QStringLiteral("Sunny Benali %1").arg(i) : QStringLiteral("Amel %1").arg(i);
}

fake_platform::Json galleryBenchPosts(int count, const QString& host) {
  fake_platform::Json posts = fake_platform::Json::array();
  for (int i = 0; i < count; ++i) {
    posts.push_back({{"id", QStringLiteral("gen_%1").arg(i).toStdString()},
                     {"generatedImageUrl", (host + QStringLiteral("/storage/ai/out_%1.png").arg(i % 20)).toStdString()},
                     {"status", "published"},
                     {"configs", {{"prompt", galleryBenchPrompt(i).toStdString()}}},
                     {"user", {{"name", galleryBenchName(i).toStdString()}}}});
  }
  return posts;
}

// The gallery shown with every post loaded, page after page as scrolling
// asks for them.
struct GalleryBenchScreen {
  GalleryBenchScreen() {
    if (!platform.start(0, QStringLiteral(FAKE_PLATFORM_DATA_DIR))) std::abort();
    platform.setCollection(QStringLiteral("image_generations"), galleryBenchPosts(galleryBenchCount(), platform.hostUrl()));
    http = std::make_unique<quelva::HttpClient>(QUrl(platform.apiBaseUrl()));
    http->setHeader("Authorization", "Bearer " + platform.issueToken(QStringLiteral("usr_merchant01")).toUtf8());
    generations = std::make_unique<quelva::ImageGenerationsRepository>(*http);
    ImageGenerationsGalleryViewServices services;
    services.generations = generations.get();
    services.go = [](const QString&) {};
    services.back = [] {};
    window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    view = new ImageGenerationsGalleryView(std::move(services));
    column->addWidget(view);
    window->resize(1400, 900);
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120'000) {
      const ImageGenerationsGalleryState& now = view->bloc().state();
      if (!view->bloc().isBusy() && !now.isFirstLoading && !now.isLoadingMore) {
        if (!now.hasMore) break;
        view->bloc().add(gallery_event::Load{false});
      }
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (view->bloc().state().posts.size() != galleryBenchCount()) std::abort();
    bench_support::untilQuiet();
  }
  fake_platform::FakePlatform platform;
  std::unique_ptr<quelva::HttpClient> http;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations;
  std::unique_ptr<QWidget> window;
  ImageGenerationsGalleryView* view = nullptr;
};

GalleryBenchScreen& galleryBenchScreen() {
  static auto* screen = new GalleryBenchScreen;
  return *screen;
}

// A bare field filtering a bare list of the same prompts and names.
struct GalleryBenchFloor {
  GalleryBenchFloor() {
    QStringList lines;
    for (int i = 0; i < galleryBenchCount(); ++i) lines.append(galleryBenchName(i) + u' ' + galleryBenchPrompt(i));
    model.setStringList(lines);
    filter.setSourceModel(&model);
    filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
    list->setUniformItemSizes(true);
    list->setModel(&filter);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(field);
    column->addWidget(list);
    QObject::connect(field, &QLineEdit::textChanged, &filter,
                     [this](const QString& text) { filter.setFilterFixedString(text.trimmed()); });
    window.resize(1400, 900);
    window.show();
    bench_support::untilQuiet();
  }
  QStringListModel model;
  QSortFilterProxyModel filter;
  QWidget window;
  QLineEdit* field = new QLineEdit;
  QListView* list = new QListView;
};

// The query's last character typed (a backspace after, untimed) on the
// gallery's search field, beside the same on the floor's field.
void galleryBenchFilter(benchmark::State& state, const QString& query) {
  GalleryBenchScreen& screen = galleryBenchScreen();
  GalleryBenchFloor floor;
  const QString before = query.chopped(1);
  const QChar last = query.back();
  const auto typed = [&before, last](QLineEdit* field) -> bench_support::Step {
    field->setText(before);
    field->setFocus();
    return {[field, last] { QTest::keyClick(field, last.toLatin1()); },
            [field] { QTest::keyClick(field, Qt::Key_Backspace); }, {}};
  };
  QLineEdit* search = screen.view->searchField();
  const bench_support::Step screenStep = typed(search);
  const bench_support::Step floorStep = typed(floor.field);
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, screenStep, floorStep);
  state.counters["kept"] = double(filterGalleryPosts(screen.view->bloc().state().posts, query).size());
  search->clear();
  bench_support::untilQuiet();
}

void BM_GalleryFilterNames(benchmark::State& state) { galleryBenchFilter(state, QStringLiteral(" SUNNY ")); }
// The same names, the last key a letter that narrows the query.
void BM_GalleryFilterNamesLetter(benchmark::State& state) { galleryBenchFilter(state, QStringLiteral("SUNNY")); }
void BM_GalleryFilterNoMatch(benchmark::State& state) { galleryBenchFilter(state, QStringLiteral("zebra")); }
void BM_GalleryFilterEmpty(benchmark::State& state) { galleryBenchFilter(state, QStringLiteral("  ")); }

BENCHMARK(BM_GalleryFilterNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFilterNamesLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFilterNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFilterEmpty)->Unit(benchmark::kMillisecond);

}  // namespace
