// The template editor's two edits on a large page: one property of a slot
// child four levels deep changed, and that child moved to another slot of its
// owner. The page holds 1,000 root components, each with slots nested four
// deep (about 5,000 components), so an edit that copied more than the path
// from the changed node to the template would show at once. Goal: under 1 ms
// per edit.
#include "quelva/core/json.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <benchmark/benchmark.h>

namespace {

using quelva::Json;

// A component whose slot "body" holds one component of the next level, down
// to `depth`, and whose slot "side" holds a small text.
ravureda::TemplateComponent templateBenchNested(int depth, int seed) {
  ravureda::TemplateComponent component;
  component.type = depth == 0 ? QStringLiteral("text") : QStringLiteral("box");
  component.instanceId = QStringLiteral("c_%1_%2").arg(seed).arg(depth);
  Json props = Json::object();
  props.set(QStringLiteral("content"), QStringLiteral("Texte numéro %1").arg(seed));
  props.set(QStringLiteral("padding"), depth * 4);
  component.props = props;
  if (depth > 0) {
    ravureda::TemplateSlots slotMap;
    slotMap.insert(QStringLiteral("body"), {templateBenchNested(depth - 1, seed)});
    ravureda::TemplateComponent side;
    side.type = QStringLiteral("text");
    side.instanceId = QStringLiteral("s_%1_%2").arg(seed).arg(depth);
    slotMap.insert(QStringLiteral("side"), {side});
    component.slotComponents = std::move(slotMap);
  }
  return component;
}

std::unique_ptr<ravureda::TemplateEditorController> templateBenchController() {
  ravureda::TemplateSectionData section;
  for (int i = 0; i < 1000; ++i) section.components.append(templateBenchNested(4, i));
  ravureda::TemplatePage page;
  page.sections.insert(QStringLiteral("main"), section);
  ravureda::TemplateData data;
  data.pages.insert(QStringLiteral("home"), page);
  return std::make_unique<ravureda::TemplateEditorController>(QStringLiteral("md"), QStringLiteral("home"), data,
                                                              data, std::nullopt, ravureda::TemplateSchema());
}

const QList<ravureda::SlotPathSegment> kTemplateBenchDeepPath{{QStringLiteral("body"), 0},
                                                              {QStringLiteral("body"), 0},
                                                              {QStringLiteral("body"), 0},
                                                              {QStringLiteral("body"), 0}};

void BM_TemplatePropertyUpdateFourDeep(benchmark::State& state) {
  auto controller = templateBenchController();
  controller->selectSlotChild(0, QStringLiteral("main"), 500, kTemplateBenchDeepPath);
  int round = 0;
  for (auto _ : state) {
    controller->updateComponentProperty(QStringLiteral("content"), QStringLiteral("Nouveau %1").arg(++round));
    benchmark::DoNotOptimize(controller->data());
  }
}
BENCHMARK(BM_TemplatePropertyUpdateFourDeep)->Unit(benchmark::kMicrosecond);

void BM_TemplateSlotMoveFourDeep(benchmark::State& state) {
  auto controller = templateBenchController();
  const QList<ravureda::SlotPathSegment> owner = kTemplateBenchDeepPath.mid(0, 3);
  bool toSide = true;
  for (auto _ : state) {
    // Back and forth between the owner's two slots, so every round moves one child.
    if (toSide)
      controller->moveSlotChildToSlotAtPath(QStringLiteral("main"), 500, owner, QStringLiteral("body"), 0,
                                            QStringLiteral("main"), 500, owner, QStringLiteral("side"), 0);
    else
      controller->moveSlotChildToSlotAtPath(QStringLiteral("main"), 500, owner, QStringLiteral("side"), 0,
                                            QStringLiteral("main"), 500, owner, QStringLiteral("body"), 0);
    toSide = !toSide;
    benchmark::DoNotOptimize(controller->data());
  }
}
BENCHMARK(BM_TemplateSlotMoveFourDeep)->Unit(benchmark::kMicrosecond);

}  // namespace
