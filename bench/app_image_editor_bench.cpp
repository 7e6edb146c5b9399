// The image editor's costly paths, as the merchant meets them: a repaint of
// the editing view (1400 × 900) over a 2000 × 2000 picture with 300 strokes
// and 30 layers while nothing changed (the adjusted background from the
// cache), a tune slider step re-rendered at the screen's size, the export of
// the finished PNG, and a search of the emoji picker. Budgets: a repaint and a
// tune step within a 16 ms frame, the export under 1 s, a search under 1 ms.
// A frame of the canvas while a 1000-point stroke is drawn, and the emoji
// grid filtered and painted, each within 16 ms.
// A layer drag step, which draws the strokes and layers again, has no budget.
// The canvas's steps are timed on the shown canvas until the event loop is
// quiet, beside the floor in the same iterations: a plain widget drawing the
// same cached picture with the bare toolkit (with the stroke so far as a
// polyline), and for the grid a plain icon list given the same emojis.

#include "bench/bench_floors.h"
#include "bench/bench_quiet.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/image_editor/emoji_catalogue.h"
#include "quelva_ravureda/src/image_editor/emoji_picker_page.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/image_editor/image_editor_model.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/image_editor/image_renderer.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QImage>
#include <QLinearGradient>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPolygonF>
#include <QPushButton>

#include <memory>

using namespace ravureda;

namespace {

constexpr QSize kImageEditorBenchScreen(1400, 900);

ImageDocument imageEditorBenchDocument() {
  QImage picture(2000, 2000, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 2000, 2000);
    gradient.setColorAt(0, QColor(30, 120, 200));
    gradient.setColorAt(1, QColor(220, 160, 40));
    painter.fillRect(picture.rect(), gradient);
  }
  ImageDocument document;
  document.picture = makeSharedPicture(std::move(picture));
  const PaintMode modes[] = {PaintMode::freeStyle, PaintMode::arrow,       PaintMode::line,    PaintMode::rectangle,
                             PaintMode::circle,    PaintMode::dashLine,    PaintMode::hexagon, PaintMode::polygon,
                             PaintMode::freeStyle, PaintMode::dashDotLine};
  for (int i = 0; i < 300; ++i) {
    PaintStroke stroke = defaultBrush();
    stroke.mode = modes[i % 10];
    const QPointF start(40 + (i * 37) % 1900, 40 + (i * 53) % 1900);
    if (stroke.mode == PaintMode::freeStyle || stroke.mode == PaintMode::polygon) {
      for (int p = 0; p < 40; ++p) stroke.points << start + QPointF(p * 3, (p % 7) * 5);
    } else {
      stroke.points = {start, start + QPointF(120, 80)};
    }
    document.strokes.push_back(stroke);
  }
  for (int i = 0; i < 30; ++i) {
    EditorLayer layer;
    layer.id = i + 1;
    layer.transform.position = QPointF(100 + (i * 61) % 1800, 100 + (i * 89) % 1800);
    layer.transform.rotation = i * 12;
    if (i % 3 == 0) {
      layer.kind = LayerKind::text;
      layer.text.text = QStringLiteral("Soldes -30%");
    } else if (i % 3 == 1) {
      layer.kind = LayerKind::emoji;
      layer.text.text = QString::fromUtf8("😀");
      layer.transform.scale = 5;
    } else {
      layer.kind = LayerKind::view;
      layer.view.size = QSizeF(120, 120);
      layer.view.draw = [](QPainter& painter, const QSizeF& size) {
        painter.setBrush(QColor(250, 250, 250));
        painter.drawRoundedRect(QRectF(QPointF(0, 0), size), 12, 12);
      };
    }
    document.layers.push_back(layer);
  }
  return document;
}

// The picture fitted into the screen, as the editing view lays it out.
QRectF imageEditorBenchTarget(QSize output) {
  const QSizeF fitted = QSizeF(output).scaled(QSizeF(kImageEditorBenchScreen), Qt::KeepAspectRatio);
  return QRectF(QPointF((kImageEditorBenchScreen.width() - fitted.width()) / 2,
                        (kImageEditorBenchScreen.height() - fitted.height()) / 2),
                fitted);
}

// The editing canvas over the bench's picture, shown at the screen's size,
// and the floor beside it: a plain widget of the same size drawing the
// same picture, already adjusted, with the bare toolkit (and the stroke
// drawn so far, when there is one).
struct ImageEditorBenchCanvas {
  ImageEditorModel model{imageEditorBenchDocument()};
  ImageEditorCanvas canvas{model};
  SharedPicture cached;
  QRectF target = imageEditorBenchTarget(model.document().outputSize());
  QPolygonF stroke;
  bench_support::FramePainter floor{kImageEditorBenchScreen, [this](QPainter& painter) {
                                      painter.drawImage(target, *cached);
                                      if (!stroke.isEmpty()) painter.drawPolyline(stroke);
                                    }};

  ImageEditorBenchCanvas() {
    ImageRenderer renderer;
    cached = renderer.adjustedBackground(model.document(), target.size().toSize());
    canvas.resize(kImageEditorBenchScreen);
    canvas.show();
    bench_support::untilQuiet();
  }
  [[nodiscard]] bench_support::Step floorRepaint() {
    return {[this] { floor.update(); }, {}, {}};
  }
};

// A repaint of the editing view while nothing changed: the adjusted
// background from the cache.
void BM_ImageEditorRepaintFromCache(benchmark::State& state) {
  ImageEditorBenchCanvas bench;
  bench_support::timeBesideFloor(state, {[&] { bench.canvas.update(); }, {}, {}}, bench.floorRepaint());
}
BENCHMARK(BM_ImageEditorRepaintFromCache)->Unit(benchmark::kMillisecond);

// A tune slider step: the brightness moved, the picture adjusted again at
// the screen's size.
void BM_ImageEditorTuneStep(benchmark::State& state) {
  ImageEditorBenchCanvas bench;
  int step = 0;
  bench_support::timeBesideFloor(state,
                                 {[&] {
                                    TuneValues tune = bench.model.document().adjustments.tune;
                                    tune.brightness = (++step % 100) / 100.0 - 0.5;
                                    bench.model.setTune(tune);
                                  },
                                  {},
                                  {}},
                                 bench.floorRepaint());
}
BENCHMARK(BM_ImageEditorTuneStep)->Unit(benchmark::kMillisecond);

// A drag step of one layer: the background comes from the cache, the strokes
// and layers are drawn again (no budget set; it shows what a drag costs).
void BM_ImageEditorLayerDragStep(benchmark::State& state) {
  ImageEditorBenchCanvas bench;
  const EditorLayer layer = bench.model.document().layers.front();
  bench.model.beginLayerTransform();
  int step = 0;
  bench_support::timeBesideFloor(state,
                                 {[&] {
                                    LayerTransform moved = layer.transform;
                                    moved.position.rx() = 100 + (++step % 200);
                                    bench.model.transformLayer(layer.id, moved);
                                  },
                                  {},
                                  {}},
                                 bench.floorRepaint());
  bench.model.endLayerTransform();
}
BENCHMARK(BM_ImageEditorLayerDragStep)->Unit(benchmark::kMillisecond);

// Done pressed on the shown editor over the picture: the finished PNG
// exported and handed over, the page closing, until the loop is quiet. The
// floor: a bare button whose press draws the same adjusted picture at the
// output size and writes it as a PNG. A new editor opens after each, untimed.
void BM_ImageEditorExport(benchmark::State& state) {
  const ImageDocument document = imageEditorBenchDocument();
  QWidget window;
  window.resize(kImageEditorBenchScreen);
  window.show();
  QPointer<ImageEditorPage> page;
  QByteArray exported;
  qsizetype exportedBytes = 0;
  const auto open = [&] {
    exported.clear();
    page = new ImageEditorPage(&window, document);
    QObject::connect(page, &ImageEditorPage::finished, &window, [&](const QByteArray& png) {
      exported = png;
      exportedBytes = png.size();
    });
    bench_support::untilQuiet();
  };
  open();
  const bench_support::Step screen{
      [&] { QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("imageEditorDone")), Qt::LeftButton); },
      [&] {
        delete page.data();
        open();
      },
      [&] { return !exported.isEmpty(); }};
  const QSize size = document.outputSize();
  ImageRenderer renderer;
  const SharedPicture picture = renderer.adjustedBackground(document, size);
  QPushButton done(QStringLiteral("Done"));
  QByteArray floorPng;
  QObject::connect(&done, &QPushButton::clicked, &done, [&] {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(QRect(QPoint(), size), *picture);
    painter.end();
    QBuffer buffer(&floorPng);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  });
  done.show();
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, screen, {[&done] { QTest::mouseClick(&done, Qt::LeftButton); }, {}, {}});
  state.counters["png_kb"] = double(exportedBytes) / 1024;
  delete page.data();
}
BENCHMARK(BM_ImageEditorExport)->Unit(benchmark::kMillisecond);


// A free-style stroke of 1000 points drawn over the picture on the editing
// canvas: each step is one pointer move and the frame it paints (the stroke
// so far over the cached picture, strokes and layers). Budget: 16 ms a
// frame. The floor's step adds the point to its polyline over the picture.
void BM_ImageEditorCanvasStrokeFrame(benchmark::State& state) {
  ImageEditorBenchCanvas bench;
  ImageEditorCanvas& canvas = bench.canvas;
  canvas.setMode(ImageEditorCanvas::Mode::paint);
  canvas.setPaintTool(PaintTool::freeStyle);
  const auto send = [&](QEvent::Type type, QPointF at) {
    QMouseEvent event(type, at, canvas.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &event);
  };
  const auto pointOf = [](int point) { return QPointF(300 + (point % 800), 200 + (point * 7) % 500); };
  bench_support::untilQuiet();
  int point = 0;
  int floorPoint = 0;
  send(QEvent::MouseButtonPress, {300, 200});
  bench_support::timeBesideFloor(state,
                                 {[&] { send(QEvent::MouseMove, pointOf(++point)); },
                                  [&] {
                                    if (point < 999) return;
                                    // A new stroke once this one has its 1000 points.
                                    send(QEvent::MouseButtonRelease, {300, 200});
                                    bench.model.undo();
                                    send(QEvent::MouseButtonPress, {300, 200});
                                    point = 0;
                                  },
                                  {}},
                                 {[&] {
                                    bench.stroke.append(pointOf(++floorPoint));
                                    bench.floor.update();
                                  },
                                  [&] {
                                    if (floorPoint < 999) return;
                                    bench.stroke.clear();
                                    floorPoint = 0;
                                  },
                                  {}});
  send(QEvent::MouseButtonRelease, {300, 200});
}
BENCHMARK(BM_ImageEditorCanvasStrokeFrame)->Unit(benchmark::kMillisecond);

// The last key of a search typed into the sticker page's field ("fac" then
// "e", and the same for "hand" and "heart" in turn): the catalogue searched
// and the emoji grid filled and painted, until the event loop is quiet.
// Budget: 16 ms. The floor: a bare field over a plain icon list of every
// emoji, hiding those whose name does not hold the text, the same keys.
void BM_EmojiGridFiltered(benchmark::State& state) {
  const EmojiCatalogue& catalogue = EmojiCatalogue::instance();
  QWidget window;
  window.resize(640, 900);
  window.show();
  auto* page = new StickerPage(&window);
  page->show();
  QWidget floorWindow;
  auto* column = new QVBoxLayout(&floorWindow);
  auto* floorField = new QLineEdit;
  auto* floorList = new QListWidget;
  floorList->setViewMode(QListView::IconMode);
  floorList->setUniformItemSizes(true);
  for (const EmojiEntry& entry : catalogue.entries()) {
    auto* item = new QListWidgetItem(entry.emoji, floorList);
    item->setData(Qt::UserRole, entry.name);
  }
  column->addWidget(floorField);
  column->addWidget(floorList);
  QObject::connect(floorField, &QLineEdit::textChanged, floorList, [floorList](const QString& text) {
    for (int i = 0; i < floorList->count(); ++i)
      floorList->item(i)->setHidden(!floorList->item(i)->data(Qt::UserRole).toString().contains(text, Qt::CaseInsensitive));
  });
  floorWindow.resize(640, 900);
  floorWindow.show();
  bench_support::untilQuiet();
  const QString queries[] = {QStringLiteral("face"), QStringLiteral("hand"), QStringLiteral("heart")};
  // The query's first letters typed untimed, before each step.
  const auto lastKey = [&queries](QLineEdit* field) {
    auto step = std::make_shared<int>(0);
    field->setText(queries[0].chopped(1));
    return bench_support::Step{[field, &queries, step] { QTest::keyClicks(field, queries[*step % 3].right(1)); },
                               [field, &queries, step] { field->setText(queries[++*step % 3].chopped(1)); },
                               {}};
  };
  const bench_support::Step screen = lastKey(page->searchField());
  const bench_support::Step floor = lastKey(floorField);
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, screen, floor);
}
BENCHMARK(BM_EmojiGridFiltered)->Unit(benchmark::kMillisecond);

}  // namespace
