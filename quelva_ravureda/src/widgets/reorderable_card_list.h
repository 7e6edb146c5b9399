#pragma once
// A column of cards that the merchant puts in order by dragging a card
// itself (there are no separate handles). On windows at least 500 logical
// pixels wide a press and move starts the drag at once; on narrower ones
// (touch-sized layouts, where a move also scrolls) a long press starts it.
// While dragging, a picture of the card follows the pointer and a line shows
// where it will land. The list does not reorder itself: it reports the move
// and its owner hands it the cards again in the new order.
//
// Presses that a card's own controls take (buttons, text fields) never
// start a drag; a press that ends without a drag reaches the card as usual.
//
// A long list hands its records through showWindowedCards() instead: the
// cards are then built for those in sight only (windowed_rows.h, whose rule
// holds), and the moves it reports count every record, shown or not.

#include "quelva_ravureda/src/widgets/reorder_drag_gesture.h"
#include "quelva_ravureda/src/widgets/windowed_rows.h"

#include <QList>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace ravureda {

class ReorderableCardList final : public QWidget {
  Q_OBJECT

 public:
  static constexpr timing::Duration kLongPress = ReorderDragGesture::kLongPress;

  explicit ReorderableCardList(QWidget* parent = nullptr);

  // Space between the cards, in logical pixels.
  void setSpacing(double logical);
  // A thin line in the outline-variant colour at `opacity` percent, drawn in
  // the space after every card but the last, `startInset` and `endInset`
  // logical pixels in from the list's start and end sides.
  struct Divider {
    double startInset = 0;
    double endInset = 0;
    double opacity = 100;
  };
  void setDivider(std::optional<Divider> divider);
  // Where the dividers are drawn now, in the list's coordinates.
  [[nodiscard]] QList<QRect> dividerRects() const;
  // Replaces the cards (the old ones are deleted) and takes the new ones.
  void setCards(const QList<QWidget*>& cards);
  // The cards shown (in a windowed list those in sight, from the record
  // at windowedFirst()).
  [[nodiscard]] const QList<QWidget*>& cards() const { return cards_; }
  // The records as cards built for those in sight; `keyOf`, `stampOf` and
  // `make` as for showWindowed().
  template <typename Stamp, typename Range, typename KeyOf, typename StampOf, typename Make>
  void showWindowedCards(Range records, KeyOf keyOf, StampOf stampOf, Make make) {
    showWindowed<Stamp>(windowedRows(), std::move(records), std::move(keyOf), std::move(stampOf), std::move(make));
  }
  [[nodiscard]] WindowedRows* windowed() const { return windowed_; }
  [[nodiscard]] qsizetype windowedFirst() const;
  [[nodiscard]] bool isDragging() const { return gesture_.isDragging(); }

  // A drop: the card's old place and its new one counted in the list as it
  // was before the move (a drop just below the card at k reports k + 1).
  std::function<void(int from, int to)> onMove;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void startDrag();
  void followPointer(const QPoint& global);
  void finishDrag(int from, const QPoint& global);
  // The place the pointer would drop at, 0 .. the number of records.
  [[nodiscard]] int dropSlotAt(const QPoint& global) const;
  // The windowed list, made on first use in place of the plain cards.
  WindowedRows& windowedRows();
  // The cards shown now take the gesture's events.
  void followShownCards();
  // Every record's count and place in the list's coordinates, built or not.
  [[nodiscard]] qsizetype recordCount() const;
  [[nodiscard]] QRect recordRect(qsizetype index) const;

  QVBoxLayout* column_;
  QList<QWidget*> cards_;
  ReorderDragGesture gesture_;
  QLabel* ghost_ = nullptr;
  QFrame* dropLine_ = nullptr;
  std::optional<Divider> divider_;
  WindowedRows* windowed_ = nullptr;
};

}  // namespace ravureda
