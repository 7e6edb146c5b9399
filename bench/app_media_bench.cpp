// The media browser's two paths that grow with the library: a folder
// listing grouped page after page (10,000 objects over 200 pages of 50, the
// folders met before remembered across pages), and the grid repainting its
// 60 visible tiles while 99,999 files are selected, each badge looking up
// its place. Both must stay inside one frame (16 ms). The grouping is
// timed as the browser meets it, each page grouped in an event of its own
// (a page's reply handled) until the loop is quiet, beside a floor that
// groups the same pages with bare string parts: the name after the
// folder's prefix cut at its first slash, each folder kept once in a set.
// The tile repaint is timed from the repaint asked for until the event loop
// is quiet again, with the longest single event beside the total; its floor
// is Qt's own list in icon mode whose plain delegate paints the same tile
// (the type box, the selection wash, the extension pill, the numbered badge
// and the menu mark) with the same drawing calls, each badge's number found
// in a hash of the selection.
#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/media/controllers/media_browser_state.h"
#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/media/widgets/media_item_delegate.h"
#include "quelva_ravureda/src/widgets/line_bands.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QApplication>
#include <QMetaObject>
#include <QListView>
#include <QHash>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

#include <functional>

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
  const QString prefix = QStringLiteral("products/");
  QSet<QString> seen;
  qsizetype entries = 0;
  // Each page handed over as its own event, as its reply would be.
  const auto eachPage = [&pages](const std::function<void(const QList<quelva::FileObject>&)>& group) {
    for (const auto& page : pages)
      QMetaObject::invokeMethod(QCoreApplication::instance(), [&group, &page] { group(page); }, Qt::QueuedConnection);
  };
  const std::function<void(const QList<quelva::FileObject>&)> screenGroups = [&](const QList<quelva::FileObject>& page) {
    entries += ravureda::groupMediaByPrefix(page, prefix, seen).size();
  };
  const std::function<void(const QList<quelva::FileObject>&)> floorGroups = [&](const QList<quelva::FileObject>& page) {
    QList<quelva::FileObject> grouped;
    for (const quelva::FileObject& object : page) {
      if (!object.path.startsWith(prefix)) continue;
      const QStringView rest = QStringView(object.path).mid(prefix.size());
      const qsizetype slash = rest.indexOf(u'/');
      if (slash < 0) {
        grouped.append(object);
        continue;
      }
      const QString folder = rest.left(slash).toString();
      if (seen.contains(folder)) continue;
      seen.insert(folder);
      quelva::FileObject entry;
      entry.type = QString::fromLatin1(quelva::FileObject::kDirectory);
      entry.name = folder + u'/';
      entry.path = prefix + folder + u'/';
      grouped.append(entry);
    }
    entries += grouped.size();
  };
  const auto afresh = [&] {
    seen.clear();
    entries = 0;
  };
  bench_support::timeBesideFloor(state, {[&] { eachPage(screenGroups); }, afresh, {}},
                                 {[&] { eachPage(floorGroups); }, afresh, {}});
}
BENCHMARK(BM_MediaGroupingTwoHundredPages)->Unit(benchmark::kMillisecond);

// The grid as the browser shows it: 60 tiles of 120, every one selected.
struct MediaGridBench {
  QList<quelva::FileObject> files;
  QList<quelva::FileObject> selected;

  MediaGridBench() {
    for (int i = 0; i < 60; ++i) files.append(mediaBenchObject(QStringLiteral("doc%1.pdf").arg(i)));
    for (int i = 0; i < ravureda::kMediaSelectionLimit; ++i)
      selected.append(i % 2 == 0 && i / 2 < 60 ? files[i / 2] : mediaBenchObject(QStringLiteral("s%1.pdf").arg(i)));
  }
};

void setUpGridView(QListView& view) {
  view.setViewMode(QListView::IconMode);
  view.setMovement(QListView::Static);
  view.setResizeMode(QListView::Adjust);
  view.setGridSize({120, 120});
  view.resize(1200, 720);  // 10 columns, 6 rows: all 60 tiles shown
  view.show();
  bench_support::untilQuiet();
}

// A repaint of the whole grid asked for.
std::function<void()> gridRepaint(QListView& view) {
  return [&view] { view.viewport()->update(); };
}

// The same tile drawn straight by a plain delegate.
class FloorTileDelegate final : public QStyledItemDelegate {
 public:
  explicit FloorTileDelegate(const QList<quelva::FileObject>& selected) {
    for (qsizetype i = 0; i < selected.size(); ++i) placeOf_.insert(selected[i].path, static_cast<int>(i) + 1);
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {120, 120}; }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect tile = option.rect;
    const QString path = index.data().toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(229, 57, 53, 31));
    ravureda::drawRoundedRectInLineBands(*painter, tile, 8, 8);
    const double side = 56;
    ravureda::paintLineIcon(*painter, QRectF(tile.center().x() - side / 2, tile.center().y() - side / 2, side, side),
                            ravureda::LineIcon::file, QColor(229, 57, 53));
    painter->setBrush(QColor(234, 221, 255, 46));
    ravureda::drawRoundedRectInLineBands(*painter, tile, 10, 10);
    QFont bold = option.font;
    bold.setWeight(QFont::ExtraBold);
    bold.setPixelSize(10);
    const QRect pill(tile.left() + 6, tile.bottom() - 26, 36, 20);
    painter->setBrush(QColor(0, 0, 0, 140));
    painter->drawRoundedRect(pill, 10, 10);
    painter->setFont(bold);
    painter->setPen(Qt::white);
    painter->drawText(pill, Qt::AlignCenter, QStringLiteral("PDF"));
    const QRect badge(tile.right() - 33, tile.top() + 6, 28, 20);
    painter->setPen(QPen(QColor(103, 80, 164), 1));
    painter->setBrush(QColor(103, 80, 164));
    painter->drawRoundedRect(badge, 10, 10);
    painter->setPen(Qt::white);
    painter->drawText(badge, Qt::AlignCenter, QString::number(placeOf_.value(path)));
    const QRect menu(tile.left() + 4, tile.top() + 4, 28, 28);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 90));
    painter->drawEllipse(menu);
    ravureda::paintLineIcon(*painter, QRectF(menu.center().x() - 8.5, menu.center().y() - 8.5, 18, 18),
                            ravureda::LineIcon::moreVertical, Qt::white);
    painter->restore();
  }

 private:
  QHash<QString, int> placeOf_;
};

void BM_MediaTilesWithFullSelection(benchmark::State& state) {
  const MediaGridBench grid;
  ravureda::RecordListModel<quelva::FileObject> model([](const quelva::FileObject& f) { return f.path; });
  model.setRecords(grid.files);
  ravureda::MediaItemDelegate delegate(ravureda::MediaItemDelegate::Layout::grid);
  delegate.setSelection(grid.selected);
  QListView view;
  delegate.installOn(&view);
  delegate.setTileSize(120);
  view.setModel(&model);
  setUpGridView(view);
  // The floor: Qt's own icon list over the same paths, its plain delegate
  // painting the same tile.
  QStandardItemModel floorModel;
  for (const quelva::FileObject& file : grid.files) floorModel.appendRow(new QStandardItem(file.path));
  FloorTileDelegate floorDelegate(grid.selected);
  QListView floorView;
  floorView.setItemDelegate(&floorDelegate);
  floorView.setModel(&floorModel);
  setUpGridView(floorView);
  bench_support::timeBesideFloor(state, {gridRepaint(view), {}, {}}, {gridRepaint(floorView), {}, {}});
}
BENCHMARK(BM_MediaTilesWithFullSelection)->Unit(benchmark::kMillisecond);

}  // namespace
