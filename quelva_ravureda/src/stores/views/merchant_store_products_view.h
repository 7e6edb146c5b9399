#pragma once
// The store's products screen: the band of status tabs, the filter area
// over the table, the header row and the painted rows of the loaded
// products, the footer ("Load More", the small logo while a page loads)
// and "Add Product". It draws the state of its ProductsBloc and sends it
// what the merchant does; the row menu leads to the product page, the copy
// and embed dialogs, the AI tools, the editor and the delete dialog.
//
// The two filter bands: the status tabs in the header slot and the filter
// area (selection bar or filter row with the search box) in the other.
//
// Repaints of the rows: every repaint the screen asks of the rows (a new
// state, a report or a picture arrived, an effect's frame, texts, columns)
// goes through repaintRows(), which repaints them at most once a display
// frame (FramePace): a bulk action's batches, the reports of the rows that
// come into view as rows leave, and the pictures they bring would otherwise
// each repaint every visible row, several times a frame. An edit of the
// rows' model (a sync, a row that has left) goes through rowsEdited(): the
// list would otherwise lay its rows out on a later turn, then grow or shrink
// with them on another, each a paint of its own; laid out and sized at once,
// its paint and the frame's repaint are one.

#include "quelva/products/product.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/frame_pace.h"
#include "quelva_ravureda/src/products/list/models/product_list_rows.h"
#include "quelva_ravureda/src/products/list/models/product_table_cells.h"
#include "quelva_ravureda/src/router/page_registry.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QScrollArea;

namespace ravureda {

class FloatingButton;

class ClipboardService;
class FormDialog;
class PosPictures;
class PreferencesStore;
class ProductHeaderRow;
class ProductPlaceholderRows;
class ProductRowDelegate;
class UnreadableRecordsView;
class ProductsBloc;
class ProductsFilterArea;
class ProductsStatusTabBar;
class QuelvaAnimatedLogo;
class RecordListEffects;
class ScrollGradientOverlay;
class ProductLorChart;
class PullToRefresh;
class UrlLauncher;

struct ProductsViewSession {
  std::function<std::optional<quelva::Store>()> currentStore;
  // Whether the stores holder is still loading (the screen is the logo).
  std::function<bool()> storesLoading;
  // Calls `changed` whenever the stores holder's state changes while
  // `context` lives.
  std::function<void(QObject* context, std::function<void()> changed)> watchStores;
  // Replaces the current location.
  std::function<void(const QString& location, const QVariant& extra)> go;
  // Closes the screen with the chosen product for the screen that opened
  // it as a picker.
  std::function<void(const QVariant& result)> closeWithResult;
  // Leaves the screen for the page before it (the tabs' back button).
  std::function<void()> back;
  // Where the saved filters are kept; none: for the visit only.
  PreferencesStore* preferences = nullptr;
  // None: the desktop's own.
  UrlLauncher* launcher = nullptr;
  ClipboardService* clipboard = nullptr;
};

class MerchantStoreProductsView final : public QWidget {
  Q_OBJECT

 public:
  // `extra` is the route's extra value ({"mode": "select"} for a picker).
  // The screens it opens lie under the store of `bloc`.
  MerchantStoreProductsView(ProductsBloc& bloc, ProductsViewSession session, QVariant extra,
                            QWidget* parent = nullptr);
  ~MerchantStoreProductsView() override;

  // ---- slots of the filter bands ----
  [[nodiscard]] QWidget& filterHeaderSlot() const { return *headerSlot_; }
  [[nodiscard]] QWidget& filterAreaSlot() const { return *filterSlot_; }

  // ---- for tests and the screenshot tool ----
  // The painted rows, as tall as they are, inside the scrolled column.
  [[nodiscard]] QListView* list() const { return list_; }
  // What scrolls: the band under the filter area, the header row, the rows
  // and the footer.
  [[nodiscard]] QScrollArea* scrollArea() const { return scroll_; }
  [[nodiscard]] ProductListModel& listModel() const { return *model_; }
  [[nodiscard]] RecordListEffects& listEffects() const { return *effects_; }
  [[nodiscard]] ProductRowDelegate& delegate() const { return *delegate_; }
  [[nodiscard]] ProductListRows& rows() const { return *rows_; }
  // The search field in use (none while the compact row folds it away).
  [[nodiscard]] QLineEdit* searchBox() const;
  [[nodiscard]] ProductsStatusTabBar& statusTabs() const { return *tabs_; }
  [[nodiscard]] ProductsFilterArea& filterArea() const { return *filterArea_; }
  [[nodiscard]] QPushButton* loadMoreButton() const { return loadMore_; }
  [[nodiscard]] QWidget* footerBand() const { return footerBand_; }
  [[nodiscard]] QuelvaAnimatedLogo* footerLogo() const { return footerLogo_; }
  [[nodiscard]] QPushButton* addButton() const { return add_; }
  [[nodiscard]] ProductPlaceholderRows* placeholderRows() const { return placeholders_; }
  // The rows of the products that could not be read, under the table.
  [[nodiscard]] UnreadableRecordsView* unreadableRows() const { return unreadable_; }
  [[nodiscard]] ScrollGradientOverlay* edgeFade() const { return fade_; }
  [[nodiscard]] ProductLorChart* lorChart() const { return lor_; }
  [[nodiscard]] QMenu* openMenu() const;
  [[nodiscard]] const QList<ProductColumnSpec>& activeColumns() const;
  // Whether the rows show the holder's list and no effect runs.
  [[nodiscard]] bool rowsSettled() const;

  // ---- what a tap does ----
  void tapRow(const quelva::Product& product);
  void toggleSelection(const quelva::Product& product);
  QMenu* openRowMenu(const quelva::Product& product, const QPoint& globalPos);
  QMenu* openStatusMenu(const quelva::Product& product, const QPoint& globalPos);
  FormDialog* openDeleteDialog(const quelva::Product& product);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A screen under the products of the holder's store ("create", a product id).
  [[nodiscard]] QString productLocation(const QString& segment) const;
  // The add button at the bottom of the end side.
  void placeAdd();
  void render();
  // Asks a repaint of the rows: at once, or at the end of the frame when
  // they were repainted within it.
  void repaintRows();
  // The rows' model was edited: the rows laid out and the list sized to
  // them at once, and repainted now, as this frame's repaint.
  void rowsEdited();
  // `target`: the products the filters and the search leave. Whether the
  // rows' model was edited.
  bool syncRows(std::optional<ProductList> target);
  void layoutColumns();
  void showNotice();
  void openAiTool(const quelva::Product& product, bool voiceOver);
  [[nodiscard]] bool selectMode() const;
  [[nodiscard]] UrlLauncher& launcher() const;
  [[nodiscard]] ClipboardService& clipboard() const;

  ProductsBloc& bloc_;
  ProductsViewSession session_;
  QVariant extra_;
  std::unique_ptr<ProductListModel> model_;
  RecordListEffects* effects_ = nullptr;
  PosPictures* pictures_ = nullptr;
  std::unique_ptr<ProductListRows> rows_;
  QWidget* body_ = nullptr;
  QuelvaAnimatedLogo* pageLogo_ = nullptr;
  QWidget* headerSlot_ = nullptr;
  QWidget* filterSlot_ = nullptr;
  ProductsStatusTabBar* tabs_ = nullptr;
  ProductsFilterArea* filterArea_ = nullptr;
  QWidget* tableArea_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  // The room under the filter area at the top of the scrolled column.
  QWidget* band_ = nullptr;
  ProductHeaderRow* headerRow_ = nullptr;
  QListView* list_ = nullptr;
  ProductRowDelegate* delegate_ = nullptr;
  ProductPlaceholderRows* placeholders_ = nullptr;
  UnreadableRecordsView* unreadable_ = nullptr;
  ScrollGradientOverlay* fade_ = nullptr;
  ProductLorChart* lor_ = nullptr;
  PullToRefresh* pull_ = nullptr;
  QWidget* footer_ = nullptr;
  QWidget* footerBand_ = nullptr;
  // Under the footer: the room the floating Add button needs beyond the
  // band, so that at the end of the list it covers no row and no Load More.
  QWidget* addRoom_ = nullptr;
  QuelvaAnimatedLogo* footerLogo_ = nullptr;
  QPushButton* loadMore_ = nullptr;
  QPushButton* add_ = nullptr;
  // Stands Add in the screen's bottom end corner and keeps addRoom_.
  FloatingButton* addPlace_ = nullptr;
  QPointer<QMenu> menu_;
  quint64 noticeShown_ = 0;
  // The holder's list the rows were last brought to.
  std::optional<ProductList> synced_;
  // Whether the last state drawn had a bulk action running.
  bool bulkShown_ = false;
  bool refreshing_ = false;
  // The last effects frame resized rows.
  bool rowsResized_ = false;
  // Rows left the model since the last effects frame.
  bool rowsLeft_ = false;
  // The rows' repaints, at most once a frame (repaintRows()).
  FramePace rowsRepaint_;
};

// The page of "/stores/:storeId/products": one products holder for the
// visit, closed with the page, under the products view.
class MerchantStoreProductsPage final : public QWidget, public RoutedPage {
  Q_OBJECT

 public:
  MerchantStoreProductsPage(ProductsViewSession session, const PageRequest& request, QWidget* parent = nullptr);
  ~MerchantStoreProductsPage() override;

  void routeChanged(const PageRequest& request) override;
  [[nodiscard]] ProductsBloc& bloc() const { return *bloc_; }
  [[nodiscard]] MerchantStoreProductsView& view() const { return *view_; }

 private:
  std::unique_ptr<ProductsBloc> bloc_;
  MerchantStoreProductsView* view_ = nullptr;
  QString storeId_;
};

// Registers "MerchantStoreProductsView".
void registerProductsPage(PageRegistry& pages, ProductsViewSession session);

}  // namespace ravureda
