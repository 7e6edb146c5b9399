// The template inspector's Properties panel on a component of 60 props, one
// of them a list of 50 objects: one keystroke in a text field (written to
// the controller, which notifies, and every field given its value again).
// Goal: inside one 16 ms frame, since the fields are updated in place and
// only the one whose value changed touches its widgets.
#include "quelva/core/json.h"
#include "quelva_ravureda/src/stores/views/template_editor/editor_fields.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_field.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_panel.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using quelva::Json;

struct TemplateInspectorBench {
  TemplateInspectorBench() {
    Json props = Json::object();
    for (int i = 0; i < 59; ++i) {
      Json definition = Json::object();
      definition.set(QStringLiteral("type"), Json(QString::fromLatin1(i % 3 == 0 ? "number" : "string")));
      definition.set(QStringLiteral("name"), Json(QStringLiteral("Field %1").arg(i)));
      props.set(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), definition);
    }
    props.set(QStringLiteral("items"),
              Json::parse(QByteArray(R"({"type":"array","items":{"type":"object","propsSchema":{
                  "label":{"type":"string"},"price":{"type":"number"}}}})")));
    Json library = Json::object();
    Json entry = Json::object();
    entry.set(QStringLiteral("name"), Json(QStringLiteral("Big")));
    entry.set(QStringLiteral("propsSchema"), props);
    library.set(QStringLiteral("big"), entry);
    Json raw = Json::parse(QByteArray(
        R"({"pages":{"home":{"name":"Home","sections":{"main":{"name":"Main"}},
                             "layout":{"md":[{"children":["main"]}]}}}})"));
    raw.set(QStringLiteral("components"), library);

    ravureda::TemplateComponent component;
    component.type = QStringLiteral("big");
    component.instanceId = QStringLiteral("big_1");
    Json values = Json::object();
    Json items = Json::array();
    for (int i = 0; i < 50; ++i)
      items.append(Json::parse(QStringLiteral(R"({"label":"Item %1","price":%2})").arg(i).arg(i * 100)));
    values.set(QStringLiteral("items"), items);
    values.set(QStringLiteral("p01"), Json(QStringLiteral("Hello")));
    component.props = values;
    ravureda::TemplateSectionData section;
    section.components.append(component);
    ravureda::TemplatePage page;
    page.sections.insert(QStringLiteral("main"), section);
    ravureda::TemplateData data;
    data.pages.insert(QStringLiteral("home"), page);
    controller = std::make_unique<ravureda::TemplateEditorController>(
        QStringLiteral("md"), QStringLiteral("home"), data, data, raw, ravureda::TemplateSchema::fromMap(raw));
    controller->selectComponent(0, QStringLiteral("main"), 0);
    screen.resize(360, 900);
    auto* scroll = new QScrollArea(&screen);
    scroll->setWidgetResizable(true);
    scroll->resize(360, 900);
    panel = new ravureda::TemplatePropertyPanel(*controller, {});
    scroll->setWidget(panel);
    screen.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    line = panel->field(QStringLiteral("p01"))->input()->line();
  }

  QWidget screen;
  std::unique_ptr<ravureda::TemplateEditorController> controller;
  ravureda::TemplatePropertyPanel* panel = nullptr;
  QLineEdit* line = nullptr;
};

void BM_TemplateInspectorKeystroke(benchmark::State& state) {
  TemplateInspectorBench bench;
  int round = 0;
  for (auto _ : state) {
    const bool type = ++round % 2 == 1;
    QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                    type ? QStringLiteral("a") : QString());
    QApplication::sendEvent(bench.line, &press);
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(bench.panel->layouts());
  }
  state.counters["layouts"] = bench.panel->layouts();
}
BENCHMARK(BM_TemplateInspectorKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
