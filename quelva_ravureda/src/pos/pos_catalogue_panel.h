#pragma once
// The counter's catalogue side: the search-and-SKU field that a
// keyboard-like barcode reader types into, the recent products, the
// category chips, and the product grid (or its loading, empty and error
// states).

#include "quelva/products/product.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;

namespace ravureda {

class PosBloc;
class PosPictures;
class PosProductTileDelegate;
struct PosState;
template <typename T>
class RecordListModel;
template <typename T>
class RecordProxyModel;

class PosCataloguePanel final : public QWidget {
 public:
  PosCataloguePanel(PosBloc& bloc, PosPictures& pictures, QWidget* parent = nullptr);
  void render(const PosState& state);
  // `columns` tiles across `width` pixels.
  void setTileColumns(int columns, int width);

  [[nodiscard]] QLineEdit* barcodeField() const { return barcode_; }
  [[nodiscard]] QListView* productGrid() const { return grid_; }
  // The products the grid shows, in order.
  [[nodiscard]] QList<quelva::Product> shownProducts() const;
  // The recent strip again (its pictures came).
  void renderRecent();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildField();
  void renderCategories(const PosState& state);

  PosBloc& bloc_;
  PosPictures& pictures_;
  RecordListModel<quelva::Product>* model_ = nullptr;
  RecordProxyModel<quelva::Product>* proxy_ = nullptr;
  PosProductTileDelegate* delegate_ = nullptr;
  QLineEdit* barcode_ = nullptr;
  QWidget* recentStrip_ = nullptr;
  QHBoxLayout* recentRow_ = nullptr;
  QWidget* categoryStrip_ = nullptr;
  QHBoxLayout* categoryRow_ = nullptr;
  QLabel* errorLine_ = nullptr;
  QStackedWidget* mainArea_ = nullptr;
  QListView* grid_ = nullptr;
  QLabel* emptyNotice_ = nullptr;
  // What was drawn last, so unchanged parts are left alone.
  QList<quelva::Product> shownRecords_;
  QList<quelva::Product> shownRecent_;
  QString shownFilter_ = QStringLiteral("\n");
  QString shownCategories_ = QStringLiteral("\n");
  int searchRevision_ = -1;
};

}  // namespace ravureda
