#pragma once
// The painted rows of the products table: one row per product with the
// cells of the columns the window shows (selection box, picture, name and
// SKU, price, stock and its bar, status chip, menu button), drawn as the
// rows' effects say (growing in, fading out, rising into place).

#include "quelva_ravureda/src/products/list/models/product_table_cells.h"

#include <QSet>
#include <QStyledItemDelegate>

#include <array>
#include <optional>
#include <utility>

namespace ravureda {

class PosPictures;
class ProductLorChart;
class RecordListEffects;

// The status's label in the interface language ("Draft", ...).
[[nodiscard]] QString productStatusLabel(quelva::ProductStatus status);

class ProductRowDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 64;
  // Space at either end of a row and of the header row.
  static constexpr int kRowInset = 16;

  ProductRowDelegate(RecordListEffects& effects, PosPictures& pictures, QObject* parent = nullptr);

  void setColumns(QList<ProductColumnSpec> columns) { columns_ = std::move(columns); }
  [[nodiscard]] const QList<ProductColumnSpec>& columns() const { return columns_; }
  // Each setter of what the rows draw says whether it changed it (whether
  // the rows need a repaint).
  bool setSelectedIds(QSet<QString> ids) { return changeTo(selected_, std::move(ids)); }
  bool setCurrencySymbol(QString symbol) { return changeTo(currency_, std::move(symbol)); }
  // The sparkline in the name cell; none while the store is not known.
  bool setLorChart(ProductLorChart* chart) { return changeTo(lor_, chart); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Whether every row is as tall as the others (no effect grows or shrinks
  // one): the list may then lay them out as items of one size, without
  // asking each row.
  [[nodiscard]] bool rowsShareHeight() const;

  // The cell of `column` in a row drawn in `row` (mirrored right to left);
  // empty when the column is not shown.
  [[nodiscard]] QRect cellRect(const QRect& row, ProductColumn column, Qt::LayoutDirection direction) const;
  [[nodiscard]] std::optional<ProductColumn> columnAt(const QRect& row, const QPoint& pos,
                                                      Qt::LayoutDirection direction) const;
  // The sparkline's box in the name cell of a row drawn in `row`; empty
  // without a sparkline or a name column.
  [[nodiscard]] QRect lorChartRect(const QRect& row, Qt::LayoutDirection direction) const;
  // A row without a product (the first page still loading): a bar in the
  // name, price, stock and status cells, of the given widths in that order,
  // and the picture placeholder in the picture cell.
  void paintPlaceholderRow(QPainter& painter, const QRect& row, Qt::LayoutDirection direction, bool alternate,
                           const std::array<double, 4>& barWidths) const;

 private:
  template <typename T>
  static bool changeTo(T& held, T value) {
    if (held == value) return false;
    held = std::move(value);
    return true;
  }
  void paintCell(QPainter& painter, const QRect& cell, ProductColumn column, const quelva::Product& product,
                 const QStyleOptionViewItem& option, const QColor& ground) const;

  RecordListEffects& effects_;
  PosPictures& pictures_;
  QList<ProductColumnSpec> columns_;
  QSet<QString> selected_;
  QString currency_;
  ProductLorChart* lor_ = nullptr;
};

// Rows of placeholders where the rows go while the first page loads, as
// many as its height holds (at most a page); their bars take fresh widths
// each time they show.
class ProductPlaceholderRows final : public QWidget {
  Q_OBJECT

 public:
  // Lets input through.
  ProductPlaceholderRows(const ProductRowDelegate& delegate, QWidget* parent = nullptr);
  [[nodiscard]] int rowCount() const;
  // The height of `rows` rows (at most a page).
  [[nodiscard]] static int heightForRows(int rows);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  const ProductRowDelegate& delegate_;
  QList<std::array<double, 4>> widths_;
};

// The header row over the painted rows: the column titles at half opacity.
class ProductHeaderRow final : public QWidget {
  Q_OBJECT

 public:
  explicit ProductHeaderRow(QWidget* parent = nullptr);
  void setColumns(QList<ProductColumnSpec> columns);
  // The title shown over `column`; empty for the untitled columns.
  [[nodiscard]] static QString title(ProductColumn column);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<ProductColumnSpec> columns_;
};

}  // namespace ravureda
