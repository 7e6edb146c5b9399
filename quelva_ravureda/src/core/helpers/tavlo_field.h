#pragma once
// One column of a flexible table over records of one type (the orders table
// over orders, the products list over products).

#include "quelva_ravureda/src/core/flex_table_item_config.h"

#include <QString>

#include <functional>

class QWidget;

namespace ravureda {

template <typename Record>
class TavloField {
 public:
  // Builds the header widget; when none is given, the header is `title`.
  using HeaderBuilder = std::function<QWidget*(QWidget* parent)>;
  // Builds the cell of one record; `record` is null for a placeholder row.
  using CellBuilder = std::function<QWidget*(const Record* record, QWidget* parent)>;

  TavloField(QString title, int priority, bool visible, FlexTableItemConfig layout, CellBuilder cellBuilder,
             HeaderBuilder header = {})
      : title_(std::move(title)),
        priority_(priority),
        visible_(visible),
        layout_(layout),
        cellBuilder_(std::move(cellBuilder)),
        header_(std::move(header)) {}

  // The column's title; also its label in the column chooser.
  [[nodiscard]] const QString& title() const { return title_; }
  [[nodiscard]] const HeaderBuilder& header() const { return header_; }
  // Visible columns show in descending priority, as many as the width allows.
  [[nodiscard]] int priority() const { return priority_; }
  // Whether the user wants the column (the column chooser toggles it).
  [[nodiscard]] bool visible() const { return visible_; }
  [[nodiscard]] const FlexTableItemConfig& layout() const { return layout_; }
  [[nodiscard]] QWidget* buildCell(const Record* record, QWidget* parent) const {
    return cellBuilder_(record, parent);
  }

  // The same column with another visible flag.
  [[nodiscard]] TavloField copyWith(bool visible) const {
    TavloField copy = *this;
    copy.visible_ = visible;
    return copy;
  }

 private:
  QString title_;
  int priority_;
  bool visible_;
  FlexTableItemConfig layout_;
  CellBuilder cellBuilder_;
  HeaderBuilder header_;
};

}  // namespace ravureda
