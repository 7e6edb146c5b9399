#pragma once
// Cards painted from a record, one per row of a record list model: a list
// of thousands of records costs one delegate and no widget per row. The card
// height is fixed in logical pixels and follows the interface zoom.

#include "quelva_ravureda/src/core/record_list_model_base.h"

#include <QAbstractItemDelegate>
#include <QFont>
#include <QPalette>
#include <QRect>

class QAbstractItemView;
class QHelpEvent;
class QListView;
class QPainter;

namespace ravureda {

class UiScale;

// What a card is painted with. Rectangles given to visual() are placed as
// if the view ran left to right and come back mirrored in a right-to-left
// view; the painter's AlignLeading/AlignTrailing and the base direction of
// its text follow the view as well.
struct RecordCardPaint {
  // The card inside the row, without the gap between cards.
  QRect card;
  // The card less its inner padding: where the content goes.
  QRect content;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  bool selected = false;
  bool hovered = false;
  QPalette palette;
  QFont font;
  const UiScale* scale = nullptr;

  [[nodiscard]] bool rightToLeft() const { return direction == Qt::RightToLeft; }
  // `logical`, placed inside `content` as if left to right, where it goes
  // in this view: mirrored about the content's middle in right to left.
  [[nodiscard]] QRect visual(const QRect& logical) const;
  // Lengths in logical pixels at the current zoom.
  [[nodiscard]] int px(double logical) const;
};

class RecordCardDelegateBase : public QAbstractItemDelegate {
 public:
  // Lengths in logical pixels: the card's height, the gap below it and the
  // padding inside it.
  struct Metrics {
    double cardHeight = 88;
    double gap = 8;
    double padding = 16;
  };

  explicit RecordCardDelegateBase(Metrics metrics, QObject* parent = nullptr);
  RecordCardDelegateBase(Metrics metrics, UiScale& scale, QObject* parent = nullptr);

  // Makes `view` show its rows as these cards: rows of one height (the view
  // then asks for no size row by row), hover for the cards, the page colour
  // between them, scrolling by pixel. The delegate stays the caller's.
  void installOn(QListView* view);
  // The same for a list that sits in a page or a card and scrolls with it:
  // what lies under it shows between its cards, no frame, no scroll bars
  // and no selection of its own, and a fixed height, which its owner makes
  // as tall as its rows.
  void installInPage(QListView* view);

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const final;

 protected:
  // The card's surface: the theme's card colour with its rounded corners, an
  // outline in the accent colour when selected.
  virtual void paintSurface(QPainter* painter, const RecordCardPaint& card) const;
  // Whether the row is a card at all; rows that are not (headings between
  // the cards) get no surface and only their paintRow.
  [[nodiscard]] virtual bool paintsSurface(const QModelIndex& index) const { return true; }
  // The content of one row; the painter is clipped to the card and restored
  // afterwards.
  virtual void paintRow(QPainter* painter, const RecordCardPaint& card, const QModelIndex& index) const = 0;

  // How a row is drawn while it moves (enters, leaves, is dragged aside):
  // the whole row, surface and content, at `opacity`, moved by `offset`,
  // and laid out `fullHeight` high from the row's top edge (0: the row's
  // own height), clipped to the row's rectangle while that is lower.
  struct RowMotion {
    double opacity = 1;
    QPoint offset;
    int fullHeight = 0;
  };
  [[nodiscard]] virtual RowMotion rowMotion(const QModelIndex& index, const QRect& rowRect) const { return {}; }
  // Drawn under a row that is moved aside, in the row's rectangle.
  virtual void paintBehindRow(QPainter* painter, const QRect& rowRect, const QModelIndex& index,
                              const QStyleOptionViewItem& option) const {}

  // `text` on one line in `logical` (see RecordCardPaint::visual), elided at
  // its end, with `alignment` read in the view's direction; drawn as text
  // from data (drawDataText): names and addresses on cards come from data.
  static void drawLine(QPainter* painter, const RecordCardPaint& card, const QRect& logical, const QString& text,
                       Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter);
  // `text` from data on up to two lines of the painter's font in `box` (a
  // rectangle already placed in the view), broken between words, the second
  // line cut with an ellipsis. A text of one line goes to the box's top, or
  // to its bottom with `bottomWhenOneLine`. Gives the lines drawn.
  static int drawTwoLines(QPainter* painter, const QRect& box, const QString& text, bool bottomWhenOneLine = false);
  // The answer to a tooltip request over a painted part: `tip` beside the
  // pointer, or, when empty, no tooltip (and the request goes on).
  static bool showPartToolTip(QHelpEvent* event, QAbstractItemView* view, const QString& tip);

 private:
  Metrics metrics_;
  UiScale& scale_;
};

// Cards of records of type T: paintRecord gets the row's record.
template <typename T>
class RecordCardDelegate : public RecordCardDelegateBase {
 public:
  using RecordCardDelegateBase::RecordCardDelegateBase;

 protected:
  virtual void paintRecord(QPainter* painter, const RecordCardPaint& card, const T& record) const = 0;

 private:
  void paintRow(QPainter* painter, const RecordCardPaint& card, const QModelIndex& index) const final {
    if (const T* record = index.data(RecordListModelBase::RecordRole).template value<const T*>())
      paintRecord(painter, card, *record);
  }
};

}  // namespace ravureda
