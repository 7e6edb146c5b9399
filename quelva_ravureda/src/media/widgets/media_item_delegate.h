#pragma once
// The entries of the media browser, painted from a record list model of
// FileObject keyed by path: rows of the list (leading preview, short name,
// type, size and date) or square tiles of the grid (preview filling the
// tile, the type pill, the selection badge and the menu's button). The
// previews are the picture cache's, fetched ahead by the listing's holder;
// painting only reads them, scaled once to the size they are drawn.
#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"

#include <QHash>
#include <QImage>
#include <QSet>

namespace ravureda {

class MediaItemDelegate final : public RecordCardDelegate<quelva::FileObject> {
  Q_OBJECT

 public:
  enum class Layout { list, grid };

  MediaItemDelegate(Layout layout, QObject* parent = nullptr);

  [[nodiscard]] Layout layout() const { return layout_; }
  // Side of a grid tile in device-independent pixels (the view sets it from
  // its width and columns).
  void setTileSize(int side) { tileSide_ = side; }
  // The selection the badges number; kept by path, with the whole value
  // compared on lookup, so 60 visible badges never walk a long selection.
  void setSelection(const QList<quelva::FileObject>& selected);
  // 1-based place of `file` in the selection, 0 when it is not selected.
  [[nodiscard]] int selectionPosition(const quelva::FileObject& file) const;

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where the menu's button of a tile or row lies within `itemRect`.
  [[nodiscard]] QRect menuButtonRect(const QRect& itemRect, Qt::LayoutDirection direction) const;
  // Where the selection badge of a tile lies within `itemRect`.
  [[nodiscard]] QRect badgeRect(const QRect& itemRect, Qt::LayoutDirection direction) const;

 signals:
  // A preview came in: the view repaints.
  void previewReady();

 protected:
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const quelva::FileObject& file) const override;
  void paintSurface(QPainter* painter, const RecordCardPaint& card) const override;

 private:
  void paintListRow(QPainter* painter, const RecordCardPaint& card, const quelva::FileObject& file) const;
  void paintTile(QPainter* painter, const RecordCardPaint& card, const quelva::FileObject& file) const;
  // The icon box of a folder or a file that is not a picture.
  void paintTypeBox(QPainter* painter, const QRect& box, const quelva::FileObject& file, double iconSide) const;
  // The picture, or null while it loads or when it failed (see previewFailed).
  [[nodiscard]] QImage preview(const quelva::FileObject& file, QSize side) const;
  [[nodiscard]] bool previewFailed(const quelva::FileObject& file) const { return failed_.contains(file.url()); }

  Layout layout_;
  int tileSide_ = 160;
  QHash<QString, std::pair<int, quelva::FileObject>> selection_;
  mutable QHash<QString, QImage> previews_;
  QSet<QString> failed_;
};

}  // namespace ravureda
