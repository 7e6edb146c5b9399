#pragma once
// The filter area laid over the top of the products table: the selection
// bar while products are selected (clear, count, bulk delete, bulk status),
// else the filter row: the products smart filter bar and the search box
// (below 500 logical pixels of its own width the search folds into an icon
// button and, once opened, takes the whole row). It draws the products
// holder's state and sends it events; the menus it fills (status, category,
// product type) and the date control are built from that state at each
// change.
//
// A bulk action's progress (its count and bar, in the selection bar's
// place of the chips) is shown once a display frame; the count's label
// keeps one size through a run, that of its widest count in the language
// shown, so that a new count repaints the label and lays nothing out (a
// label that grows would lay the bar, and the window with it, out again
// each frame).

#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/frame_pace.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"
#include "quelva_ravureda/src/products/list/bloc/products_state.h"
#include "quelva_ravureda/src/products/views/products_smart_filter_bar.h"
#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"
#include "quelva_ravureda/src/widgets/filter_faces.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"

#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTemporaryDir;
class QToolButton;

namespace ravureda {

class DateFilterControl;
class FilterMenuButton;
class IconDialog;
class PreferencesStore;
class ProductsBloc;
class ProductsSmartFilterBar;

// From this width of the area on, the wide row.
inline constexpr int kProductsFilterRowWideFrom = 500;

// The 17 fields of the advanced filters, in the current language.
[[nodiscard]] QList<FilterFieldConfig> productFilterFields();
// The product type of the active saved filter's first condition on "type".
[[nodiscard]] std::optional<quelva::ProductType> selectedProductType(const ProductListFilters& filters);
// The saved filter of a product-type choice ("temp_type_" and the type).
[[nodiscard]] SavedFilter productTypeFilter(quelva::ProductType type);
// "MM/dd - MM/dd" of the two bounds in local time.
[[nodiscard]] QString productsDateFilterLabel(const ProductListFilters& filters);
// The filters with the chooser's report as their creation bounds.
[[nodiscard]] ProductListFilters withProductsDateRange(const ProductListFilters& filters,
                                                       const std::optional<DateRange>& range);

// The filter row and the selection bar are its two faces.
class ProductsFilterArea final : public FilterFaces {
  Q_OBJECT

 public:
  // `preferences` keeps the bar's pins; none: for the visit only.
  ProductsFilterArea(ProductsBloc& bloc, PreferencesStore* preferences, QWidget* parent = nullptr);
  ~ProductsFilterArea() override;

  // `shown`: how many products the filters and the search leave (none
  // before the first page), which the screen has counted already.
  void render(const ProductsState& state, std::optional<qsizetype> shown);

  // ---- for tests and the screenshot tool ----
  [[nodiscard]] bool isCompact() const;
  [[nodiscard]] bool selectionBarShown() const;
  [[nodiscard]] ProductsSmartFilterBar* filterBar() const { return bar_; }
  // The search field in use: the wide one, or the compact one while open.
  [[nodiscard]] QLineEdit* searchField() const;
  [[nodiscard]] QToolButton* searchButton() const { return searchButton_; }
  [[nodiscard]] QToolButton* searchCloseButton() const { return compactClose_; }
  [[nodiscard]] QLabel* selectionCount() const { return selectionCount_; }
  [[nodiscard]] QToolButton* clearSelectionButton() const { return clearSelection_; }
  [[nodiscard]] QPushButton* deleteChip() const { return deleteChip_; }
  [[nodiscard]] QPushButton* statusChip() const { return statusChip_; }
  [[nodiscard]] QMenu* deleteMenu() const { return deleteMenu_; }
  [[nodiscard]] QMenu* statusMenu() const { return statusMenu_; }
  // While a bulk action runs, in place of the chips: how far it has come
  // and the button that stops it.
  [[nodiscard]] QLabel* bulkProgressText() const { return bulkProgressText_; }
  [[nodiscard]] QProgressBar* bulkProgressBar() const { return bulkProgressBar_; }
  [[nodiscard]] QPushButton* stopBulkButton() const { return stopBulk_; }
  // The inline controls the bar shows now (none when hidden).
  [[nodiscard]] DateFilterControl* dateControl() const;
  [[nodiscard]] FilterMenuButton* typeControl() const;
  // The entries of a key's submenu as the bar asks for them.
  [[nodiscard]] QList<QAction*> submenuEntries(const QString& key, QMenu* menu);
  void openSearch();
  void closeSearch();
  // Asks before the bulk deletion; the dialog sends it on "Delete".
  IconDialog* confirmBulkDelete();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutRow();
  void showBulkProgress();
  // The progress label takes the size of its widest text of the run.
  void sizeBulkProgressText(const QString& progressText, const QString& total);
  void pushBarParams();
  void updateFilters(const ProductListFilters& filters);
  [[nodiscard]] QWidget* buildInlineControl(const QString& key);
  [[nodiscard]] QList<QAction*> categoryEntries(QMenu* menu);
  [[nodiscard]] QList<QAction*> typeEntries(QMenu* menu);
  [[nodiscard]] PreferencesStore& preferences();

  ProductsBloc& bloc_;
  PreferencesStore* preferences_ = nullptr;
  std::unique_ptr<QTemporaryDir> privateDir_;
  std::unique_ptr<PreferencesStore> privatePreferences_;
  ProductsState state_;
  std::optional<qsizetype> shown_;
  bool searchOpen_ = false;

  QWidget* selectionBar_ = nullptr;
  QToolButton* clearSelection_ = nullptr;
  QLabel* selectionCount_ = nullptr;
  QPushButton* deleteChip_ = nullptr;
  QPushButton* statusChip_ = nullptr;
  QMenu* deleteMenu_ = nullptr;
  QMenu* statusMenu_ = nullptr;
  QLabel* bulkProgressText_ = nullptr;
  // What the label's size was worked out for: its text, the total, the font.
  QString bulkProgressSizedFor_;
  QProgressBar* bulkProgressBar_ = nullptr;
  // A bulk action tells its progress at each answered request; it is shown
  // once a frame (its start, stop and end at once).
  FramePace bulkProgressPace_{this, [this] { showBulkProgress(); }};
  QPushButton* stopBulk_ = nullptr;
  QWidget* filterRow_ = nullptr;
  ProductsSmartFilterBar* bar_ = nullptr;
  QWidget* wideSearchCard_ = nullptr;
  QLineEdit* wideSearch_ = nullptr;
  QToolButton* searchButton_ = nullptr;
  QWidget* compactSearch_ = nullptr;
  QLineEdit* compactField_ = nullptr;
  QToolButton* compactClose_ = nullptr;
};

}  // namespace ravureda
