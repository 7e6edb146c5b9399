#pragma once
// The grid of a source shop's products on the importer pages: one painted tile
// per product (no widget per product), each with its picture, name, short
// text and prices, tinted while chosen, and covered with its progress while a
// run goes. A press on a tile, or on its button, toggles its choice in the
// page's state holder. With badges, a tile shows its state in a badge at its
// top right corner instead of the button, and an imported tile takes no
// presses.
#include <QString>
#include <QWidget>

#include <optional>

class QListView;

namespace ravureda {

class AnimationController;
class PosPictures;
class ProductImportProvider;
class QuelvaAnimatedLogo;
class ImportTileDelegate;
template <typename T>
class RecordListModel;

// What a tile shows of one product.
struct ImportTile {
  QString id;
  QString name;
  QString subtitle;  // shown only on wide windows, when not empty
  QString price;
  std::optional<QString> struckPrice;
  QString pictureUrl;

  friend bool operator==(const ImportTile&, const ImportTile&) = default;
};

class ImportProductGrid final : public QWidget {
  Q_OBJECT

 public:
  explicit ImportProductGrid(ProductImportProvider& provider, QWidget* parent = nullptr);
  ~ImportProductGrid() override;

  // A new list resets the grid; the same list only repaints it.
  void setTiles(const QList<ImportTile>& tiles);
  // Narrow windows: tiles at most 200 wide and 280 high, no second line.
  void setNarrow(bool narrow);
  // Badges in place of the choice button ("imported" on green, "selected" on
  // the primary colour), and the picture symbol on a product without one.
  void setBadges(bool badges);
  // As tall as all its tiles, without a scroll bar of its own: for a grid
  // inside a page that scrolls.
  void setGrowsWithContent(bool grows);
  [[nodiscard]] QListView* view() const { return view_; }
  // Where the tile of `id` is, in the view's viewport; empty when not shown.
  [[nodiscard]] QRect tileRect(const QString& id) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layTiles();
  void fitHeight();
  // While a run goes, the covers of the products still to come show the
  // animated logo: one logo gives every cover its frame.
  void followRun();

  ProductImportProvider& provider_;
  PosPictures* pictures_;
  RecordListModel<ImportTile>* model_;
  ImportTileDelegate* delegate_;
  QListView* view_;
  QList<ImportTile> tiles_;
  bool narrow_ = false;
  bool badges_ = false;
  bool grows_ = false;
  QuelvaAnimatedLogo* coverLogo_ = nullptr;
  AnimationController* coverFrames_ = nullptr;
  int columns_ = 1;
};

}  // namespace ravureda
