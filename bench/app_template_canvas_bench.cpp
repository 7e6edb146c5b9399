// The template canvas on a page of 150 root components, each holding two
// slot children: a property edit of one component (the canvas follows the
// controller and lays itself out again) and the start of a drag of one card
// (its picture taken, the feedback shown, the drop overlays armed). Goal: each
// inside one 16 ms frame, since tiles are kept by instance id and only the
// edited one draws its content again.
#include "quelva/core/json.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas_parts.h"
#include "quelva_ravureda/src/stores/views/template_editor/drag_manager.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using quelva::Json;

ravureda::TemplateComponent templateCanvasBenchComponent(int index) {
  ravureda::TemplateComponent component;
  component.type = QStringLiteral("custom");
  component.instanceId = QStringLiteral("root_%1").arg(index);
  component.code = QString();
  component.slotsSchema = Json::parse(QByteArray(R"({"body":{"name":"Body"}})"));
  ravureda::TemplateComponentList children;
  for (int i = 0; i < 2; ++i) {
    ravureda::TemplateComponent child;
    child.type = QStringLiteral("text");
    child.instanceId = QStringLiteral("child_%1_%2").arg(index).arg(i);
    children.append(child);
  }
  ravureda::TemplateSlots slotMap;
  slotMap.insert(QStringLiteral("body"), children);
  component.slotComponents = std::move(slotMap);
  return component;
}

struct TemplateCanvasBench {
  TemplateCanvasBench() {
    ravureda::TemplateSectionData section;
    for (int i = 0; i < 150; ++i) section.components.append(templateCanvasBenchComponent(i));
    ravureda::TemplatePage page;
    page.sections.insert(QStringLiteral("main"), section);
    ravureda::TemplateData data;
    data.pages.insert(QStringLiteral("home"), page);
    const Json raw = Json::parse(QByteArray(
        R"({"components":{"text":{"name":"Text","category":"content"}},
            "pages":{"home":{"name":"Home","sections":{"main":{"name":"Main"}},
                             "layout":{"md":[{"type":"column","children":["main"]}]}}}})"));
    controller = std::make_unique<ravureda::TemplateEditorController>(
        QStringLiteral("md"), QStringLiteral("home"), data, data, raw, ravureda::TemplateSchema::fromMap(raw));
    screen.resize(1400, 900);
    drags = std::make_unique<ravureda::TemplateDragManager>(&screen, *controller);
    auto* scroll = new QScrollArea(&screen);
    scroll->setWidgetResizable(true);
    scroll->resize(1400, 900);
    canvas = new ravureda::TemplateCanvas(*controller, *drags, {});
    canvas->setWindowWidth(1400);
    scroll->setWidget(canvas);
    QObject::connect(controller.get(), &ravureda::TemplateEditorController::changed, canvas,
                     [this] { canvas->rebuild(); });
    canvas->rebuild();
    screen.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  QWidget screen;
  std::unique_ptr<ravureda::TemplateEditorController> controller;
  std::unique_ptr<ravureda::TemplateDragManager> drags;
  ravureda::TemplateCanvas* canvas = nullptr;
};

void BM_TemplateCanvasPropertyEdit(benchmark::State& state) {
  TemplateCanvasBench bench;
  bench.controller->selectComponent(0, QStringLiteral("main"), 75);
  QCoreApplication::processEvents();
  int round = 0;
  for (auto _ : state) {
    bench.controller->updateComponentProperty(QStringLiteral("title"), Json(QStringLiteral("Titre %1").arg(++round)));
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(bench.canvas->redrawnTiles());
  }
  state.counters["redrawn_tiles"] = bench.canvas->redrawnTiles();
}
BENCHMARK(BM_TemplateCanvasPropertyEdit)->Unit(benchmark::kMillisecond);

void BM_TemplateCanvasDragStart(benchmark::State& state) {
  TemplateCanvasBench bench;
  QWidget* card = bench.canvas->findChildren<QWidget*>(QStringLiteral("templateComponentCard")).value(40);
  const QPointF inside(20, 10);
  const auto send = [card](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, card->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(card, &event);
  };
  for (auto _ : state) {
    send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
    send(QEvent::MouseMove, inside + QPointF(30, 30), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(bench.drags->count());
    state.PauseTiming();
    // No release after the cancel: it would be a tap, selecting the card and
    // redrawing its tile.
    bench.drags->cancel();
    QCoreApplication::sendPostedEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TemplateCanvasDragStart)->Unit(benchmark::kMillisecond);

}  // namespace
