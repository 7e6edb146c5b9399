#pragma once
// The strip at the top of the products screen: a back button, "All" with
// the number of products of the last reply, and one tab per product status.
// The tabs act as one choice that a second tap undoes; their marks come from
// the screen's filters at each build, so a status set elsewhere (the filter
// bar, a saved filter) shows here too.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/products/models/product_list_filters.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QToolButton;

namespace ravureda {

class TabChip;
class TabChipRow;

// How a status shows on the tabs and in the filter bar's status menu (the
// table's status cell has its own look).
struct ProductStatusTabConfig {
  QString label;
  LineIcon icon;
  QColor color;
};
[[nodiscard]] ProductStatusTabConfig productStatusTabConfig(quelva::ProductStatus status);
[[nodiscard]] const QList<quelva::ProductStatus>& productStatusTabOrder();

// The status alone, or no status when it is already the only one.
[[nodiscard]] ProductListFilters toggledProductStatus(const ProductListFilters& filters, quelva::ProductStatus status);

// "All" and one entry per status, each led by a radio mark; children of
// `menu`; a choice hands the changed filters to `onChange`.
[[nodiscard]] QList<QAction*> productStatusMenuEntries(const ProductListFilters& filters,
                                                       const std::function<void(const ProductListFilters&)>& onChange,
                                                       QMenu* menu);

struct ProductsStatusTabsInput {
  ProductListFilters filters;
  // The last reply's total; none before the first reply (no badge).
  std::optional<qint64> total;
  std::function<void(const ProductListFilters&)> onChange;
  std::function<void()> onBack;
};

class ProductsStatusTabBar final : public QWidget {
  Q_OBJECT

 public:
  explicit ProductsStatusTabBar(QWidget* parent = nullptr);

  void setInput(ProductsStatusTabsInput input);
  // "All" first, then draft, published, archived, unlisted.
  [[nodiscard]] QList<TabChip*> tabs() const;
  [[nodiscard]] QToolButton* backButton() const { return back_; }

 private:
  void rebuild();

  ProductsStatusTabsInput input_;
  QToolButton* back_ = nullptr;
  TabChipRow* row_ = nullptr;
};

}  // namespace ravureda
