// The template canvas on a page of 150 root components, each holding two
// slot children: a property edit of one component (the canvas follows the
// controller and lays itself out again) and the start of a drag of one card
// (its picture taken, the feedback shown, the drop overlays armed). Goal: each
// inside one 16 ms frame, since tiles are kept by instance id and only the
// edited one draws its content again. Each is timed until the event loop is
// quiet, beside its floor in the same iterations: 150 plain cards in a
// scrolled column, one title changed, or one card pressed and moved, its
// picture taken and shown under the pointer.

#include "bench/bench_quiet.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas_parts.h"
#include "quelva_ravureda/src/stores/views/template_editor/drag_manager.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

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

// The floor: 150 plain cards of a title and two lines in a scrolled column
// of a window of the same size.
struct FloorCards {
  QWidget screen;
  QList<QLabel*> titles;

  FloorCards() {
    screen.resize(1400, 900);
    auto* scroll = new QScrollArea(&screen);
    scroll->setWidgetResizable(true);
    scroll->resize(1400, 900);
    auto* column = new QWidget;
    auto* cards = new QVBoxLayout(column);
    for (int i = 0; i < 150; ++i) {
      auto* card = new QFrame;
      card->setFrameShape(QFrame::StyledPanel);
      auto* lines = new QVBoxLayout(card);
      titles.append(new QLabel(QStringLiteral("Component %1").arg(i)));
      lines->addWidget(titles.last());
      for (int k = 0; k < 2; ++k) lines->addWidget(new QLabel(QStringLiteral("Text %1").arg(k)));
      cards->addWidget(card);
    }
    scroll->setWidget(column);
    screen.show();
  }
};

void BM_TemplateCanvasPropertyEdit(benchmark::State& state) {
  TemplateCanvasBench bench;
  bench.controller->selectComponent(0, QStringLiteral("main"), 75);
  FloorCards floor;
  bench_support::untilQuiet();
  int round = 0;
  bench_support::timeBesideFloor(
      state,
      {[&] {
         bench.controller->updateComponentProperty(QStringLiteral("title"), Json(QStringLiteral("Titre %1").arg(++round)));
       },
       {},
       {}},
      {[&] { floor.titles[75]->setText(QStringLiteral("Titre %1").arg(round)); }, {}, {}});
  state.counters["redrawn_tiles"] = bench.canvas->redrawnTiles();
}
BENCHMARK(BM_TemplateCanvasPropertyEdit)->Unit(benchmark::kMillisecond);

// A press on a card and a move past the drag distance; the floor: the
// same on a plain card, whose move takes its picture and shows it under
// the pointer.
void BM_TemplateCanvasDragStart(benchmark::State& state) {
  TemplateCanvasBench bench;
  QWidget* card = bench.canvas->findChildren<QWidget*>(QStringLiteral("templateComponentCard")).value(40);
  FloorCards floor;
  QWidget* floorCard = floor.titles[40]->parentWidget();
  QLabel feedback(&floor.screen);
  bench_support::untilQuiet();
  const QPoint inside(20, 10);
  const auto pressAndMove = [inside](QWidget* on) {
    return [on, inside] {
      QTest::mousePress(on, Qt::LeftButton, {}, inside);
      QMouseEvent move(QEvent::MouseMove, inside + QPointF(30, 30), on->mapToGlobal(inside + QPointF(30, 30)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(on, &move);
    };
  };
  // The floor's card: its move past the distance starts the feedback.
  struct FloorDrag final : QObject {
    QLabel* feedback = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::MouseMove) {
        auto* on = static_cast<QWidget*>(watched);
        feedback->setPixmap(on->grab());
        feedback->move(on->mapTo(feedback->parentWidget(), static_cast<QMouseEvent*>(event)->position().toPoint()));
        feedback->show();
      }
      return false;
    }
  } floorDrag;
  floorDrag.feedback = &feedback;
  floorCard->installEventFilter(&floorDrag);
  bench_support::timeBesideFloor(
      state,
      // No release after the cancel: it would be a tap, selecting the card
      // and redrawing its tile.
      {pressAndMove(card), [&] { bench.drags->cancel(); }, {}},
      {pressAndMove(floorCard), [&] {
         feedback.hide();
         QTest::mouseRelease(floorCard, Qt::LeftButton, {}, inside);
       },
       {}});
  floorCard->removeEventFilter(&floorDrag);
}
BENCHMARK(BM_TemplateCanvasDragStart)->Unit(benchmark::kMillisecond);

}  // namespace
