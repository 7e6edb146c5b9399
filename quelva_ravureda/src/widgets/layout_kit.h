#pragma once
// The small layout elements that lists, dashboards and editors share:
// columns shared by a table's header and rows, a grid of equal columns,
// boxes that dim and shut out input while busy or unavailable, a bar in
// place of text still loading, arrows over a scroll area and the fades at
// the edges of a scrolling page, a scroll area as tall as its content, the
// watch on presses outside a field, a row that stacks when it is too
// narrow. Lengths are logical pixels.

#include "quelva_ravureda/src/core/flex_table_item_config.h"

#include <QLabel>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QAbstractScrollArea;
class QPainter;
class QScrollBar;
class QToolButton;
class QHBoxLayout;
class QMargins;
class QVBoxLayout;
class QWheelEvent;

namespace ravureda {

// Above a table: the column configurations and the gap between cells that
// the rows below it read. Changing them re-lays every row.
class FlexTable final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child` (the table's scroll view).
  FlexTable(QList<FlexTableItemConfig> columns, double spacing, QWidget* child, QWidget* parent = nullptr);

  [[nodiscard]] const QList<FlexTableItemConfig>& columns() const { return columns_; }
  [[nodiscard]] double spacing() const { return spacing_; }
  // Notifies only when the columns or the spacing differ.
  void setLayout(QList<FlexTableItemConfig> columns, double spacing);
  // The nearest table above `view`, or null.
  [[nodiscard]] static FlexTable* of(const QWidget* view);

 signals:
  void changed();

 private:
  QList<FlexTableItemConfig> columns_;
  double spacing_;
};

// One row: each cell in a slot of its column's configuration (flex 1 when
// the table has none for it, flex 0 keeps the cell's own width), the
// table's spacing between them. Outside a table every cell has flex 1 and
// there are no gaps.
class FlexTableItem final : public QWidget {
  Q_OBJECT

 public:
  // Takes the cells.
  explicit FlexTableItem(QList<QWidget*> cells, QWidget* parent = nullptr);

  // Lays the row out again (the table changed or the row moved under one).
  void relayout();
  [[nodiscard]] FlexTableItemConfig configOf(int cell) const;

 protected:
  bool event(QEvent* event) override;

 private:
  QList<QWidget*> cells_;
  QHBoxLayout* row_;
  QPointer<FlexTable> table_;
};

// The children in rows of `columns` equal columns; a short last row keeps
// the column widths with empty slots. Nothing at all without children.
class FlexGrid final : public QWidget {
  Q_OBJECT

 public:
  // Takes the children; `columns` of at least 1 (std::invalid_argument).
  FlexGrid(int columns, double spacing, QList<QWidget*> children, std::optional<double> rowSpacing = std::nullopt,
           std::optional<double> columnSpacing = std::nullopt, QWidget* parent = nullptr);
  [[nodiscard]] int rowCount() const { return rows_; }
  [[nodiscard]] int columnCount() const { return columns_; }
  // Lays the same children out in `columns` columns (at least 1), keeping
  // every child widget as it is.
  void setColumns(int columns);
  // Lays `children` out instead, in the same columns: those new are taken,
  // those that stay keep their place where it is the same; the caller
  // deletes those that left.
  void setChildren(QList<QWidget*> children);

 private:
  void layRows(int columns);

  QList<QWidget*> children_;
  QList<QWidget*> fillers_;  // the empty cells of the short last row
  int columnSpacing_ = 0;
  int columns_ = 0;
  int rows_ = 0;
};

// The child unchanged when enabled; otherwise at 20 % and shut out from input.
class DisabledBox final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child`.
  DisabledBox(bool enabled, QWidget* child, QWidget* parent = nullptr);
  void setBoxEnabled(bool enabled);
  [[nodiscard]] bool isBoxEnabled() const { return enabled_; }

 private:
  QWidget* child_;
  bool enabled_ = true;
};

// A DisabledBox that, while loading, also shows a small spinner over it.
class LoadingBox final : public QWidget {
  Q_OBJECT

 public:
  LoadingBox(QWidget* child, bool loading, QWidget* parent = nullptr);
  void setLoading(bool loading);
  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] DisabledBox* box() const { return box_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  DisabledBox* box_;
  QWidget* spinner_;
  bool loading_ = false;
};

// A grey bar 14 high in place of a text still loading, of a fresh random
// width from 45 to 90 on each showing.
class TextPlaceholder final : public QWidget {
  Q_OBJECT

 public:
  explicit TextPlaceholder(QWidget* parent = nullptr);
  [[nodiscard]] double barWidth() const { return barWidth_; }
  [[nodiscard]] QSize sizeHint() const override;
  // A fresh width from 45 to 90, logical pixels.
  [[nodiscard]] static double randomBarWidth();
  // The bar of `barWidth` logical pixels, centred in the height of `box` at
  // its start side: for painted rows that show placeholders without a
  // widget of their own.
  static void paintBar(QPainter& painter, const QRect& box, double barWidth, Qt::LayoutDirection direction);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  double barWidth_ = 90;
};

// The fades at the two ends of a page scrolled to `position` of `maxExtent`:
// top p / 80 and bottom (m - p) / 80, each limited to 0 .. 1; none when the
// page cannot scroll.
struct ScrollFades {
  double top;
  double bottom;
  friend bool operator==(const ScrollFades&, const ScrollFades&) = default;
};
[[nodiscard]] ScrollFades scrollFades(double position, double maxExtent);
// The strips' alphas at their transparent end, middle and opaque end for an
// intensity of 0 .. 1, truncated: 0, 80 and 204 for 0.8.
[[nodiscard]] std::array<int, 3> scrollFadeAlphas(double intensity);

// Laid over a scroll area, letting all input through: a 100-high strip at
// the top and a 200-high strip at the bottom in the page colour, each as
// strong as how far the page can still scroll that way.
class ScrollGradientOverlay final : public QWidget {
  Q_OBJECT

 public:
  // Covers `area` (its parent must be the overlay's parent or null).
  ScrollGradientOverlay(QAbstractScrollArea* area, double intensity = 0.8, QWidget* parent = nullptr);
  [[nodiscard]] ScrollFades fades() const { return fades_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void measure();

  QPointer<QAbstractScrollArea> area_;
  // The area as the object whose events come through the filter: its own
  // destructor sends it some once it is no longer a scroll area, so they are
  // told apart by this pointer, never by reading the area.
  const QObject* watched_;
  double intensity_;
  ScrollFades fades_{1, 1};
};

// A scroll area along one axis with two round arrow buttons over its ends;
// each shows only while the content can scroll its way and moves it by half
// the visible length. In right-to-left text the left arrow scrolls forward.
class ScrollableArea final : public QScrollArea {
  Q_OBJECT

 public:
  // Takes `child`.
  ScrollableArea(QWidget* child, Qt::Orientation axis, QWidget* parent = nullptr);

  [[nodiscard]] QToolButton* backwardArrow() const { return backward_; }
  [[nodiscard]] QToolButton* forwardArrow() const { return forward_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  [[nodiscard]] QScrollBar* bar() const;
  void refresh();
  void pointArrows();

  Qt::Orientation axis_;
  QToolButton* backward_;
  QToolButton* forward_;
};

// A row that scrolls sideways when its content does not fit, with no scroll
// bar to take room under it: by a swipe, or by an upright wheel, a notch
// (120) of which moves it by `notchStep` pixels at the interface's scale.
class SidewaysScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit SidewaysScrollArea(double notchStep, QWidget* parent = nullptr);

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  double notchStep_;
};

// A vertical scroll area as tall as its content allows: the box around it
// grows with the content up to its own limit (a dialog inside the window),
// and the content scrolls beyond it. Without a frame.
class FittingScrollArea final : public QScrollArea {
  Q_OBJECT

 public:
  explicit FittingScrollArea(QWidget* parent = nullptr);

  // Takes `body` and follows its changes of size.
  void setBody(QWidget* body);
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// A column of a page: as wide as `body` allows up to `maxWidth`, centred,
// with `margins` around it; the caller fills `content` and puts `body` in
// place (usually into a scroll area).
struct CentredColumn {
  QWidget* body = nullptr;
  QVBoxLayout* content = nullptr;
};
[[nodiscard]] CentredColumn centredColumn(int maxWidth, const QMargins& margins);

// `text` broken into at most `maxLines` lines of `width` pixels in `font`;
// a text that needs more ends its last line with an ellipsis.
[[nodiscard]] QStringList linesWithin(const QString& text, const QFont& font, double width, int maxLines);

// A word-wrapped label that remembers the heights it measured. Layouts ask
// a label's height for a width over and over in one pass (Qt keeps no answer
// to its minimum-height questions), and wrapping a text to measure it is
// costly; a page of wrapped cards spent most of a relayout there. A changed
// text, font, style or contents margins measures again (a changed label
// margin or indent does not: set them before the label is laid out).
class WrappedLabel : public QLabel {
 public:
  explicit WrappedLabel(const QString& text = QString(), QWidget* parent = nullptr);
  [[nodiscard]] int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void forgetHeights() const;

  mutable QString measuredText_;
  mutable std::array<std::pair<int, int>, 4> heights_{};  // (width, height), width -1 when empty
  mutable int nextHeight_ = 0;
};

// Widgets side by side: one of stretch 0 as wide as its size hint, the
// others sharing the rest by their stretch (two of stretch 1 are equal);
// where a share is under its item's size hint, they stand one under another,
// each as wide as the row (a pair of buttons whose labels a narrow window or
// a wide face would cut). Items keep their order along the reading direction.
class StackingRow final : public QLayout {
 public:
  explicit StackingRow(QWidget* parent = nullptr);
  ~StackingRow() override;

  void addWidget(QWidget* widget, int stretch = 0);
  // Whether the width last given puts the items one under another.
  [[nodiscard]] bool isStacked() const { return stacked_; }

  void addItem(QLayoutItem* item) override;
  [[nodiscard]] int count() const override;
  [[nodiscard]] QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSize() const override;
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  void setGeometry(const QRect& rect) override;

 private:
  struct Slot {
    QLayoutItem* item;
    int stretch;
  };
  [[nodiscard]] QList<const Slot*> shown() const;
  [[nodiscard]] int gap() const;
  // Each item's width side by side, none when some item would get less than its size hint.
  [[nodiscard]] std::optional<QList<int>> sideBySideWidths(int width) const;
  [[nodiscard]] static int itemHeight(const QLayoutItem& item, int width);

  QList<Slot> slots_;
  bool stacked_ = false;
};

// Calls `onPressOutside` on every mouse press anywhere in the application
// that lands outside `watched` and its children, once per press (a press
// travels up the parents and is offered to each of them). Fields drop their
// focus with it. A child of `watched`.
class PressOutsideWatcher final : public QObject {
 public:
  PressOutsideWatcher(QWidget* watched, std::function<void()> onPressOutside);
  ~PressOutsideWatcher() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* watched_;
  std::function<void()> onPressOutside_;
  // The press last seen: its later offers to the parents are not counted.
  const QEvent* lastPress_ = nullptr;
  ulong lastPressTime_ = 0;
};

}  // namespace ravureda
