// The custom fields form over 500 fields: one field edited (what the edit
// dialog's save does) and the list drawn again until the event loop is
// quiet; it must fit one 16 ms frame. Beside it, in the same iterations,
// the floor: one item's text changed in a QListWidget of the same 500
// lines.

#include "bench/bench_quiet.h"
#include "quelva/integrations/custom_fields_integration.h"
#include "quelva_ravureda/src/integrations/dialogs/custom_fields_dialog_content.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCustomFieldsBenchCount = 500;

quelva::CustomFieldsIntegration customFieldsBenchRecord() {
  quelva::CustomFieldsIntegration record;
  for (int i = 0; i < kCustomFieldsBenchCount; ++i) {
    quelva::CustomField field;
    field.id = QStringLiteral("cf%1").arg(i);
    field.label = QStringLiteral("Field %1").arg(i);
    field.type = static_cast<quelva::CustomFieldType>(i % 11);
    field.required = i % 3 == 0;
    field.multiple = i % 4 == 0;
    field.order = i;
    record.fields.append(field);
  }
  return record;
}

void BM_CustomFieldsEditOne500(benchmark::State& state) {
  QWidget window;
  window.resize(420, 900);
  auto* content = new ravureda::CustomFieldsDialogContent(customFieldsBenchRecord(), &window);
  content->resize(window.size());
  window.show();
  // The floor: the same 500 lines in a plain list widget.
  QWidget floorWindow;
  floorWindow.resize(420, 900);
  auto* list = new QListWidget(&floorWindow);
  for (int i = 0; i < kCustomFieldsBenchCount; ++i) list->addItem(QStringLiteral("Field %1").arg(i));
  list->resize(floorWindow.size());
  floorWindow.show();
  bench_support::untilQuiet();
  int round = 0;
  bench_support::timeBesideFloor(state,
                                 {[&] {
                                    quelva::CustomField field = content->fields().at(1);
                                    field.label = QStringLiteral("Edited %1").arg(++round);
                                    content->replaceField(1, field);
                                  },
                                  {},
                                  {}},
                                 {[&] { list->item(1)->setText(QStringLiteral("Edited %1").arg(round)); }, {}, {}});
}
BENCHMARK(BM_CustomFieldsEditOne500)->Unit(benchmark::kMillisecond);

}  // namespace
