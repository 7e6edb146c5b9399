#pragma once
// The counter's catalogue: which products the search and the category show,
// the lookup of a scanned code, and the painted product tile of the grid.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

namespace ravureda {

// Whether `product` shows under the search text and the category ("" = all):
// name or SKU contains the text in any case; the category's name matches exactly.
[[nodiscard]] bool posProductMatches(const quelva::Product& product, const QString& searchText,
                                     const QString& category);
// The first product whose SKU or id is exactly `code`; none for an empty code.
[[nodiscard]] const quelva::Product* posProductForCode(const QList<quelva::Product>& products, const QString& code);

// A product tile: picture (or the placeholder) above the name and the price;
// tinted, with the red remove button, while the product is in the cart.
class PosProductTileDelegate final : public RecordCardDelegate<quelva::Product> {
 public:
  // `inCart` tells whether a product id has a cart line; `symbol` gives the
  // currency symbol and `picture` the product's loaded picture (null for the
  // placeholder), each read at each paint.
  PosProductTileDelegate(std::function<bool(const QString&)> inCart, std::function<QString()> symbol,
                         std::function<QImage(const quelva::Product&)> picture, QObject* parent = nullptr);

  void setTileSize(QSize size);
  [[nodiscard]] QSize tileSize() const { return tileSize_; }
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where the remove button sits inside a tile at `rect`, in view coordinates:
  // wide enough for its word, set bold in `font`, in the current language.
  [[nodiscard]] static QRect removeButtonRect(const QRect& rect, bool rightToLeft, const QFont& font);

 protected:
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const quelva::Product& product) const override;

 private:
  std::function<bool(const QString&)> inCart_;
  std::function<QString()> symbol_;
  std::function<QImage(const quelva::Product&)> picture_;
  // Pictures scaled to the tile, by the image's key and the size: a
  // repaint does not scale again.
  mutable QHash<QString, QImage> scaled_;
  QSize tileSize_{160, 228};
};

}  // namespace ravureda
