#pragma once
// A long list of rich rows (or a grid of cards) inside a scroll area, that
// holds widgets only for the records in sight: one widget a record for the
// lines the scroll area's viewport shows, plus a margin of half a viewport
// above and below. The toolkit so lays out and paints a screenful, whether
// the list holds 20 records or 5,000.
//
// Rule: the owner hands the whole list at once through showWindowed(), as
// it would hand it to KeyedWidgets::reconcile, and the list asks for the
// widgets of the records in its window each time the window moves (a
// scroll, a resize, a new list). It asks them of its own KeyedWidgets, so
// that the keyed rule holds for the rows on screen: a record whose stamp is
// unchanged keeps its widget, the same object; a changed one gets a new
// widget at once; the widgets of records scrolled out of the window go (a
// record scrolled back in is built again, so a widget holds nothing that
// its record and stamp do not give). The list is as tall as all its lines:
// a line's height is that of its tallest cell, measured when the cell was
// last built at the current width (once, until the cell's layout asks to
// be laid out again), and for a record never built the mean of those
// measured; the scroll bar so keeps its place over a change.
// Cells are `columns` to a line, of equal widths, laid from the reading
// side (right to left in Arabic), each as tall as its line.
//
// A list outside any scroll area builds every record; a list not shown
// (a page still being made, or hidden) builds none until it shows.
//
// The first window of a list is built in two turns of the event loop: the
// cells in sight in the event that shows the list, the margin above and
// below on the next turn (through the one per-turn queue, turn_slices.h),
// so that opening a page of hundreds of records holds the window for a
// screenful of cells, not two. From then on the margin is built with the
// cells in sight, as a scroll needs it at once.
//
// Every page that lays out a widget a record for lists that grow to
// hundreds goes through here: the shipping page's price tables, the landing
// pages' card grid, the custom statuses (ReorderableCardList's windowed
// cards). No page keeps KeyedWidgets of its own (a test reads the sources).

#include "quelva_ravureda/src/widgets/keyed_widgets.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <typeinfo>

#include <functional>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

class QAbstractScrollArea;

namespace ravureda {

class WindowedRows final : public QWidget {
  Q_OBJECT

 public:
  explicit WindowedRows(QWidget* parent = nullptr);
  ~WindowedRows() override;

  // Cells to a line (at least 1) and the space between lines and between
  // cells, in device-independent pixels.
  void setColumns(int columns);
  void setSpacing(int lineSpacing, int cellSpacing);
  [[nodiscard]] int columns() const { return columns_; }

  // The records: how many, the id of the one at an index, and the widgets
  // of the records from `first`, `count` of them, in order. The list places
  // them at once. showWindowed() gives these over its KeyedWidgets.
  using KeyAt = std::function<QString(qsizetype index)>;
  using WidgetsFor = std::function<QList<QWidget*>(qsizetype first, qsizetype count)>;
  void setSource(qsizetype count, KeyAt keyAt, WidgetsFor widgetsFor);
  // No records: every cell goes.
  void clearSource();

  [[nodiscard]] qsizetype count() const { return count_; }
  // The records that have widgets now: from first(), shown().size() of them.
  [[nodiscard]] qsizetype first() const { return first_; }
  [[nodiscard]] const QList<QWidget*>& shown() const { return shown_; }
  // How many cell widgets have been built so far.
  [[nodiscard]] qint64 built() const { return built_; }
  // Where the record at `index` sits, in the list's coordinates (from the
  // measured or estimated heights), whether it is built or not.
  [[nodiscard]] QRect cellRect(qsizetype index) const;

  // The KeyedWidgets that showWindowed() keeps here, of one stamp type.
  template <typename Stamp>
  KeyedWidgets<Stamp>& keyed() {
    if (!keyed_ || keyedType_ != &typeid(Stamp)) {
      clearSource();
      keyed_ = std::make_shared<KeyedWidgets<Stamp>>();
      keyedType_ = &typeid(Stamp);
    }
    return *std::static_pointer_cast<KeyedWidgets<Stamp>>(keyed_);
  }

 signals:
  // The cells shown (or where the first of them stands) changed.
  void shownChanged();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The part of the list in sight, in its coordinates, margin included
  // once it is built.
  [[nodiscard]] std::pair<int, int> windowSpan() const;
  void followScrollArea();
  void relayout();
  // The lines' tops from the heights known; whether the total changed.
  void measureLines();
  [[nodiscard]] int cellWidth() const;
  [[nodiscard]] qsizetype lineAt(int y) const;
  [[nodiscard]] qsizetype lines() const { return (count_ + columns_ - 1) / columns_; }

  int columns_ = 1;
  int lineSpacing_ = 0;
  int cellSpacing_ = 0;
  qsizetype count_ = 0;
  KeyAt keyAt_;
  WidgetsFor widgetsFor_;
  std::shared_ptr<void> keyed_;
  const std::type_info* keyedType_ = nullptr;
  QHash<QString, int> heights_;  // measured at heightsWidth_
  int heightsWidth_ = -1;
  std::vector<int> lineTops_;  // a line's top, and after the last the total
  qsizetype first_ = 0;
  QList<QWidget*> shown_;
  qint64 built_ = 0;
  QPointer<QAbstractScrollArea> scrollArea_;
  bool laying_ = false;
  // Whether the window's margin is built: not yet, on the next turn, yes.
  enum class Margin { none, queued, built };
  Margin margin_ = Margin::none;
};

// Hands `records` to `rows` (a QList or std::vector, kept shared until the
// next call), their widgets kept by the list's KeyedWidgets<Stamp>: `keyOf`,
// `stampOf` and `make` as for KeyedWidgets::reconcile, kept too, so they
// capture by value what they use.
template <typename Stamp, typename Range, typename KeyOf, typename StampOf, typename Make>
void showWindowed(WindowedRows& rows, Range records, KeyOf keyOf, StampOf stampOf, Make make) {
  auto held = std::make_shared<const Range>(std::move(records));
  const auto count = static_cast<qsizetype>(std::ranges::size(*held));
  KeyedWidgets<Stamp>* keyed = &rows.keyed<Stamp>();
  rows.setSource(
      count, [held, keyOf](qsizetype index) { return keyOf(*(std::ranges::begin(*held) + index)); },
      [held, keyed, keyOf, stampOf, make](qsizetype first, qsizetype many) {
        const auto start = std::ranges::begin(*held) + first;
        return keyed->reconcile(std::ranges::subrange(start, start + many), keyOf, stampOf, make);
      });
}

}  // namespace ravureda
