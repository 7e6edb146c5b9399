#pragma once
// The product pictures that the counter shows (grid tiles, recent strip,
// cart lines, cart bar), by photo address. Each address is fetched once per
// screen through the app's network image cache; until its picture has come,
// and for good when it fails, the placeholder stands in its place.
//
// A picture drawn into a tile of a list (the products table's rows) is
// scaled once per address and tile size (cover()), not at each paint: the
// rows repaint every frame while a bulk action runs, and scaling a photo
// down is most of a row's paint.

#include <QHash>
#include <QList>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <optional>

class QColor;

namespace ravureda {

class PosPictures final : public QObject {
  Q_OBJECT

 public:
  explicit PosPictures(QObject* parent = nullptr);
  ~PosPictures() override;

  // The picture at `url` once loaded; a null image while it loads, when it
  // failed and when there is no address. The first ask starts the load.
  [[nodiscard]] QImage picture(const std::optional<QString>& url);
  // picture() scaled to cover `size` (its aspect kept, the overflow past
  // the size's sides left for the caller to cut off), made at the first
  // ask for that size and kept; null as picture() is.
  [[nodiscard]] QImage cover(const std::optional<QString>& url, QSize size);

 signals:
  // A picture has come; the views that asked for it paint again.
  void arrived(const QString& url);

 private:
  QHash<QString, QImage> loaded_;
  struct Cover {
    QSize size;
    QImage image;
  };
  // The last covers made of each address (a tile has one size at a time).
  QHash<QString, Cover> covers_;
  // Asked for, whether still loading or failed: never asked for again.
  QSet<QString> asked_;
};

// The cart bar's thumbnails: `pictures` as overlapping circles of `side`
// pixels, each ringed in `ring` (a null picture shows the placeholder), then,
// when `more` is above 0, a round badge "+more" in `badge`. Laid out from the
// start of the row in `direction`.
[[nodiscard]] QPixmap posThumbnailRow(const QList<QImage>& pictures, int more, int side, const QColor& ring,
                                      const QColor& badge, Qt::LayoutDirection direction);

}  // namespace ravureda
