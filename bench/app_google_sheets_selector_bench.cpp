// The spreadsheet selector fed a large linked account: 2,000 files, then 500
// tabs of the chosen one, each list reset into its drop-down's model. Both
// resets must fit one 16 ms frame. The floor fills two plain combo boxes with
// the same names (QComboBox::addItems over their own item models), in the
// same iterations. Each is timed until the event loop is quiet, with its
// longest event.

#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheet_file_and_tab_selector.h"
#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"

#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSheetsBenchFiles = 2000;
constexpr int kSheetsBenchTabs = 500;

QList<ravureda::GoogleSheetsFile> sheetsBenchFiles() {
  QList<ravureda::GoogleSheetsFile> files;
  for (int i = 0; i < kSheetsBenchFiles; ++i) {
    ravureda::GoogleSheetsFile file;
    file.id = QStringLiteral("1sheet%1").arg(i);
    file.name = QStringLiteral("طلبات المتجر %1").arg(i);
    file.webViewLink = QStringLiteral("https://docs.google.com/spreadsheets/d/1sheet%1/edit").arg(i);
    files.append(file);
  }
  return files;
}

QList<quelva::GoogleSheetsTab> sheetsBenchTabs() {
  QList<quelva::GoogleSheetsTab> tabs;
  for (int i = 0; i < kSheetsBenchTabs; ++i) tabs.append({1000 + i, i, QStringLiteral("Sheet %1").arg(i)});
  return tabs;
}

void BM_SheetsSelectorReset(benchmark::State& state) {
  bench_support::benchPlatform();
  QWidget window;
  window.resize(900, 600);
  // The files and tabs are asked of the client's actions, as on the
  // settings page.
  ravureda::GoogleSheetFileAndTabSelector::Services services;
  services.actions = &quelva::qv().actions();
  auto* selector = new ravureda::GoogleSheetFileAndTabSelector(std::nullopt, std::nullopt, {},
                                                               QStringLiteral("sto_bench"), services, &window);
  selector->resize(600, 200);
  window.show();
  // The start's own file request ends first (the bench store has none).
  bench_support::spinUntil([&] { return !selector->filesLoading(); });
  const QList<ravureda::GoogleSheetsFile> files = sheetsBenchFiles();
  const QList<quelva::GoogleSheetsTab> tabs = sheetsBenchTabs();
  QWidget floorWindow;
  auto* fileBox = new QComboBox(&floorWindow);
  auto* tabBox = new QComboBox(&floorWindow);
  floorWindow.show();
  QStringList fileNames;
  for (const ravureda::GoogleSheetsFile& file : files) fileNames.append(file.name);
  QStringList tabNames;
  for (const quelva::GoogleSheetsTab& tab : tabs) tabNames.append(tab.title);
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state,
                                 {[&] {
                                    selector->showFiles(files);
                                    selector->showTabs(tabs);
                                  },
                                  [&] {
                                    selector->showFiles({});
                                    selector->showTabs({});
                                  },
                                  {}},
                                 {[&] {
                                    fileBox->addItems(fileNames);
                                    tabBox->addItems(tabNames);
                                  },
                                  [&] {
                                    fileBox->clear();
                                    tabBox->clear();
                                  },
                                  {}});
  if (selector->fileBox()->count() != 0) state.SkipWithError("the lists were not emptied");
}
BENCHMARK(BM_SheetsSelectorReset)->Unit(benchmark::kMillisecond)->Iterations(bench_support::quickSize(20, 1));

}  // namespace
