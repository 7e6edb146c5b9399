// One keystroke in the store settings' pick-one panel over 250 countries:
// the filter, the rebuilt rows and the layout until the event loop is quiet
// must fit one 16 ms frame. Beside it, in the same iterations, the floor: a
// plain QListWidget hiding the rows that do not match its field's text, the
// same key typed.

#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/store_settings/regional_settings.h"
#include "quelva_ravureda/src/store_settings/widgets/shared_settings_widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSearchBenchCountries = 250;

QStringList searchBenchTexts() {
  QStringList texts;
  for (int i = 0; i < kSearchBenchCountries; ++i) {
    const QString code = QString(QChar(u'A' + i % 26)) + QChar(u'A' + (i / 26) % 26);
    texts.append(code + QStringLiteral(" Country number %1 of the list").arg(i));
  }
  return texts;
}

// The row the countries editor shows: flag badge, name, code, "Add".
QWidget* searchBenchRow(const QString& text, std::function<void()> select) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->addWidget(new QLabel(ravureda::countryFlag(text.left(2))));
  layout->addWidget(new QLabel(text), 1);
  auto* add = new QPushButton(QStringLiteral("Add"));
  QObject::connect(add, &QPushButton::clicked, add, [select] { select(); });
  layout->addWidget(add);
  return row;
}

void BM_SettingsSearchPanelKeystroke(benchmark::State& state) {
  const QStringList texts = searchBenchTexts();
  QWidget window;
  window.resize(420, 800);
  auto* layout = new QHBoxLayout(&window);
  auto* content = new ravureda::SettingsSearchableListContent(
      [] { return QStringLiteral("Add Country"); }, texts,
      [&texts](qsizetype index, std::function<void()> select) { return searchBenchRow(texts[index], select); },
      [](qsizetype) {});
  layout->addWidget(content);
  window.show();
  // The floor: a plain list widget hiding the rows that do not match what
  // its field holds.
  QWidget floorWindow;
  floorWindow.resize(420, 800);
  auto* column = new QVBoxLayout(&floorWindow);
  auto* floorField = new QLineEdit;
  auto* list = new QListWidget;
  list->addItems(texts);
  column->addWidget(floorField);
  column->addWidget(list);
  QObject::connect(floorField, &QLineEdit::textChanged, list, [list](const QString& query) {
    for (int i = 0; i < list->count(); ++i)
      list->item(i)->setHidden(!list->item(i)->text().toLower().contains(query.toLower()));
  });
  floorWindow.show();
  bench_support::untilQuiet();
  // "1" keeps about a fifth of the list; the next clear brings all back.
  bench_support::timeBesideFloor(state,
                                 {[&] { QTest::keyClick(content->searchField(), Qt::Key_1); },
                                  [&] { content->searchField()->clear(); },
                                  {}},
                                 {[&] { QTest::keyClick(floorField, Qt::Key_1); }, [&] { floorField->clear(); }, {}});
}
BENCHMARK(BM_SettingsSearchPanelKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
