#pragma once
// The pixel list of the product's pixel dialogs (and of the ad account's
// pixel picker) as one painted list: a
// record list model of the store's pixels and one delegate that draws each
// row's check box, name and id. A store can hold thousands of pixels, and a
// widget per row made a tick cost more than a frame.

#include "quelva_ravureda/src/core/record_list_model.h"

#include <QListView>
#include <QString>

namespace ravureda {

class ProductPixelRowDelegate;

// One pixel of the store as its row shows it.
struct ProductPixelRow {
  QString id;
  QString name;
  bool ticked = false;
  // The second line; the id when empty.
  QString subtitle;
  // Ticked and dimmed, and a click changes nothing.
  bool locked = false;
  // A small key after the name: the pixel comes with its access token.
  bool hasKey = false;

  bool operator==(const ProductPixelRow&) const = default;
};

class ProductPixelRowList final : public QListView {
  Q_OBJECT

 public:
  explicit ProductPixelRowList(QWidget* parent = nullptr);
  ~ProductPixelRowList() override;

  // The store's pixels, in the store's order; an unnamed one is listed under
  // its id when `idForUnnamed`.
  void setRows(const QList<ProductPixelRow>& rows, bool idForUnnamed);
  // Redraws the one row of `id`; nothing when the store has no such pixel.
  void setTicked(const QString& id, bool ticked);
  // The list's height: every row (`maximum` 0), or kept between `minimum`
  // and `maximum` logical pixels, scrolling inside beyond.
  void fitHeight(double minimum, double maximum);

  [[nodiscard]] const RecordListModel<ProductPixelRow>& rows() const { return *model_; }
  // Where the row of `id` is, in the viewport; empty when it has none.
  [[nodiscard]] QRect rowRect(const QString& id) const;

 signals:
  // A click (or the space key) on a row: the tick it asks for.
  void toggled(const QString& id, bool ticked);

 private:
  RecordListModel<ProductPixelRow>* model_;
  ProductPixelRowDelegate* delegate_;
};

}  // namespace ravureda
