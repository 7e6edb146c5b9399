// The media browser's two paths that grow with the library: a folder
// listing grouped page after page (10,000 objects over 200 pages of 50, the
// folders met before remembered across pages), and the grid repainting its
// 60 visible tiles while 99,999 files are selected, each badge looking up
// its place. Both must stay inside one frame (16 ms). The tile repaint is
// timed until the event loop is quiet again; its floor is Qt's own list in
// icon mode over a standard item model of the same 60 texts.
#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/media/controllers/media_browser_state.h"
#include "quelva_ravureda/src/media/widgets/media_item_delegate.h"

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

namespace {

quelva::FileObject mediaBenchObject(const QString& path) {
  quelva::FileObject object;
  object.name = path;
  object.path = path;
  object.size = 48000;
  return object;
}

void BM_MediaGroupingTwoHundredPages(benchmark::State& state) {
  QList<QList<quelva::FileObject>> pages;
  for (int page = 0; page < 200; ++page) {
    QList<quelva::FileObject> objects;
    for (int i = 0; i < 50; ++i)
      objects.append(mediaBenchObject(QStringLiteral("products/folder%1/item%2.png").arg((page * 50 + i) % 300).arg(i)));
    pages.append(objects);
  }
  for (auto _ : state) {
    QSet<QString> seen;
    qsizetype entries = 0;
    for (const auto& page : pages) entries += ravureda::groupMediaByPrefix(page, QStringLiteral("products/"), seen).size();
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(BM_MediaGroupingTwoHundredPages)->Unit(benchmark::kMillisecond);

void BM_MediaTilesWithFullSelection(benchmark::State& state) {
  QList<quelva::FileObject> files;
  QList<quelva::FileObject> selected;
  for (int i = 0; i < 60; ++i) files.append(mediaBenchObject(QStringLiteral("doc%1.pdf").arg(i)));
  for (int i = 0; i < ravureda::kMediaSelectionLimit; ++i)
    selected.append(i % 2 == 0 && i / 2 < 60 ? files[i / 2] : mediaBenchObject(QStringLiteral("s%1.pdf").arg(i)));
  ravureda::RecordListModel<quelva::FileObject> model([](const quelva::FileObject& f) { return f.path; });
  model.setRecords(files);
  ravureda::MediaItemDelegate delegate(ravureda::MediaItemDelegate::Layout::grid);
  delegate.setSelection(selected);
  QListView view;
  delegate.installOn(&view);
  view.setViewMode(QListView::IconMode);
  view.setMovement(QListView::Static);
  view.setResizeMode(QListView::Adjust);
  delegate.setTileSize(120);
  view.setGridSize({120, 120});
  view.setModel(&model);
  view.resize(1200, 720);  // 10 columns, 6 rows: all 60 tiles shown
  view.show();
  QApplication::processEvents();
  for (auto _ : state) {
    view.viewport()->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_MediaTilesWithFullSelection)->Unit(benchmark::kMillisecond);

void BM_MediaTilesFloorQtIconList(benchmark::State& state) {
  QStandardItemModel model;
  for (int i = 0; i < 60; ++i) model.appendRow(new QStandardItem(QStringLiteral("doc%1.pdf").arg(i)));
  QListView view;
  view.setViewMode(QListView::IconMode);
  view.setGridSize({120, 120});
  view.setModel(&model);
  view.resize(1200, 720);
  view.show();
  QApplication::processEvents();
  for (auto _ : state) {
    view.viewport()->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_MediaTilesFloorQtIconList)->Unit(benchmark::kMillisecond);

}  // namespace
