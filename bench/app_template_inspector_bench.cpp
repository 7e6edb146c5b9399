// The template inspector's Properties panel on a component of 60 props, one
// of them a list of 50 objects: one keystroke in a text field (written to
// the controller, which notifies, and every field given its value again).
// Goal: inside one 16 ms frame, since the fields are updated in place and
// only the one whose value changed touches its widgets. Timed until the
// event loop is quiet, beside the floor in the same iterations: a column of
// 160 bare line edits, the same key typed into one, its value written into
// a table and every field given its value again.
#include "bench/bench_quiet.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/stores/views/template_editor/editor_fields.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_field.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_panel.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QHash>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>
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

// The floor: a column of as many bare line edits (the 60 props and the 50
// items' two fields) in a window of the same size; a key in one writes its
// value into a table, then every field is given its value from it again.
struct FloorForm {
  QWidget screen;
  QList<QLineEdit*> fields;
  QHash<int, QString> values;

  FloorForm() {
    screen.resize(360, 900);
    auto* scroll = new QScrollArea(&screen);
    scroll->setWidgetResizable(true);
    scroll->resize(360, 900);
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    for (int i = 0; i < 160; ++i) {
      values.insert(i, QStringLiteral("Value %1").arg(i));
      fields.append(new QLineEdit(values.value(i)));
      lines->addWidget(fields.last());
      QObject::connect(fields.last(), &QLineEdit::textEdited, fields.last(), [this, i](const QString& text) {
        values.insert(i, text);
        for (int k = 0; k < fields.size(); ++k)
          if (fields[k]->text() != values.value(k)) fields[k]->setText(values.value(k));
      });
    }
    scroll->setWidget(column);
    screen.show();
  }
};

// An "a" typed, then a backspace, in turn.
std::function<void()> typeInTurn(QLineEdit* line) {
  return [line, round = 0]() mutable {
    if (++round % 2 == 1)
      QTest::keyClick(line, Qt::Key_A);
    else
      QTest::keyClick(line, Qt::Key_Backspace);
  };
}

void BM_TemplateInspectorKeystroke(benchmark::State& state) {
  TemplateInspectorBench bench;
  FloorForm floor;
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, {typeInTurn(bench.line), {}, {}}, {typeInTurn(floor.fields[1]), {}, {}});
  state.counters["layouts"] = bench.panel->layouts();
}
BENCHMARK(BM_TemplateInspectorKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
