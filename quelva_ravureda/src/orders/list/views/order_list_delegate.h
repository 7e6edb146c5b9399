#pragma once
// The painted rows of the orders list: day separators between order cards.
// A card shows the order's cells, the selection box, the status button, the
// tag chips and the payment or delivery chip; an order that another member
// confirmed is washed over, with the competition badge, for a confirmer.

#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"
#include "quelva_ravureda/src/orders/list/views/order_card_geometry.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QTextLayout;

namespace quelva {
struct Store;
enum class DispatchStanding;
}

namespace ravureda {

class RecordListEffects;
class OrderSwipeRow;
template <typename T>
class RecordListModel;
class Translations;

// What the rows need of the screen, read at every paint.
struct OrderRowContext {
  std::function<const Translations&()> texts;
  // The current store: its statuses, currency, members and tags. Asked for
  // every row the list measures, so it hands out the view's own copy.
  std::function<const quelva::Store*()> store;
  std::function<std::optional<QString>()> signedInUserId;
  // The search box's text; the note and the phone mark it.
  std::function<QString()> searchText;
  // The active data columns, in order; the row menu always follows them.
  std::function<QList<OrderColumnSlot>()> columns;
  // The live window width, and the one the columns were chosen for (the
  // wilaya label after the name keeps to the latter), in logical pixels.
  std::function<double()> windowWidth;
  std::function<double()> firstWidth;
  std::function<bool(const QString& orderId)> isSelected;
  std::function<bool(const QString& orderId)> isFocused;
  // The card is covered for the signed-in confirmer.
  std::function<bool(const quelva::Order&)> isCovered;
  // The list's viewport width in device pixels: the control line wraps
  // within it. Unset or 0: one control line.
  std::function<int()> listWidth;
  // What this machine's dispatch ledger knows of a send of the order (its
  // mark follows the carrier mark). Unset: nothing.
  std::function<quelva::DispatchStanding(const QString& orderId)> dispatchStanding;
};

// Where a press on a card landed.
enum class OrderCardPart { none, checkbox, statusButton, tagChip, addTag, rowMenu, body };

struct OrderCardHit {
  OrderCardPart part = OrderCardPart::none;
  // The chip's position among the order's tag entries.
  int tag = -1;
  // The part's rectangle in the view's viewport.
  QRect rect;
};

// The cards' texts, each laid out once: a text from data is cut to its box
// and isolated as drawDataText does it, and every text is shaped once and
// kept by text, font, width, density and direction, then drawn where and as
// QPainter::drawText draws it (the same pixels and the same rectangle
// given back). A card painted again, or beside a changed one, shapes
// nothing.
class OrderCardTexts {
 public:
  // `text` from data, cut to `box` and isolated (drawCutDataText).
  void draw(QPainter& painter, const QRect& box, int flags, const QString& text);
  // `text` of the interface (a mark, a button's word), as drawText draws it.
  QRect drawPlain(QPainter& painter, const QRect& box, int flags, const QString& text);
  // QFontMetrics(font).horizontalAdvance(text), kept: the cards measure the
  // same chips, pills and labels at every paint.
  [[nodiscard]] int advance(const QFont& font, const QString& text);
  void clear() {
    kept_.clear();
    advances_.clear();
  }
  [[nodiscard]] qsizetype size() const { return kept_.size(); }

 private:
  struct Key {
    QString text;
    QFont font;
    int width = 0;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool plain = false;
    bool operator==(const Key&) const = default;
    friend size_t qHash(const Key& key, size_t seed = 0) {
      return qHashMulti(seed, key.text, key.font, key.width, key.dpi, int(key.direction), key.plain);
    }
  };
  // The shown text and, when drawText would lay it out as one plain line,
  // that line (else null: drawText draws it).
  struct Kept {
    QString shown;
    std::shared_ptr<const QTextLayout> line;
  };
  const Kept& kept(QPainter& painter, const QString& text, int width, bool plain);

  struct AdvanceKey {
    QString text;
    QFont font;
    bool operator==(const AdvanceKey&) const = default;
    friend size_t qHash(const AdvanceKey& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.font); }
  };

  QHash<Key, Kept> kept_;
  QHash<AdvanceKey, int> advances_;
};

// A rounded rectangle of a card (a chip, a button's outline) with the
// painter's pen and brush: the pixels of QPainter::drawRoundedRect, drawn
// in bands of lines (paintInLineBands) so that a tall shape keeps the
// toolkit's thread pool asleep.
void drawOrderCardRoundedRect(QPainter& painter, const QRectF& rect, qreal rx, qreal ry);

class OrderListDelegate final : public RecordCardDelegate<OrderListItem> {
 public:
  explicit OrderListDelegate(OrderRowContext context, QObject* parent = nullptr);

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The rows' heights are measured again: the store (its statuses, tags)
  // changed. The language, the zoom and the widths are noticed by
  // themselves, and a changed order is a new record.
  void forgetRowHeights();
  // The texts of another language: false when a card may change its
  // height with them (the rows must be laid out again); true when every
  // card measured keeps room for them on its control line, so that every
  // height stands and the rows only repaint.
  [[nodiscard]] bool keepsHeightsInTexts() const;
  // Whether the row at `index` (a changed order) is no longer as high as
  // it was last measured: only then must the list lay its rows out again.
  [[nodiscard]] bool rowHeightChanged(const QModelIndex& index) const;
  // Cards measured in one turn of the event loop at most. A layout of more
  // rows not measured yet (a whole store's list, a new width) gives the
  // rest, in its order, the height they had or a card's usual height, and
  // lays the rows out again on the next turn, until each is measured: the
  // rows laid out first, the ones on show, have their own heights at once.
  void setMeasuresPerTurn(int count) { measuresPerTurn_ = count; }
  // A layout of every row runs between these: what the heights depend on
  // besides the order (the language, the scale, the window's width) is
  // read once for it, not once a row.
  void layoutStarting() const;
  void layoutEnded() const { inLayout_ = false; }
  // The row's card has its own height at the list's width (not one given
  // while it waits for its turn).
  [[nodiscard]] bool rowMeasured(const QModelIndex& index) const;
  // The rows' entrance and removal effects and the row dragged aside; both
  // outlive the delegate's use of them, either may be null.
  void setMotionSources(const RecordListEffects* effects, const OrderSwipeRow* swipe);
  // `pos` in the view's viewport, `rowRect` the row's rectangle there,
  // `font` the view's.
  [[nodiscard]] OrderCardHit partAt(const QRect& rowRect, const QPoint& pos, Qt::LayoutDirection direction,
                                    const quelva::Order& order, const QFont& font) const;
  // The rectangle of `part` (of tag chip `tag`) in the viewport.
  [[nodiscard]] QRect partRect(const QRect& rowRect, OrderCardPart part, Qt::LayoutDirection direction,
                               const quelva::Order& order, const QFont& font, int tag = -1) const;
  // The dispatch ledger's mark inside the status button, in the viewport;
  // null when the card shows none. A press on it is a press on the button.
  [[nodiscard]] QRect dispatchMarkRect(const QRect& rowRect, Qt::LayoutDirection direction, const quelva::Order& order,
                                       const QFont& font) const;
  // The mark's text over the mark.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 protected:
  [[nodiscard]] bool paintsSurface(const QModelIndex& index) const override;
  // The card's surface as the base paints it, kept as an image per look
  // (size, state, colours, zoom) and copied while the list is still and
  // under a plain painter: stroking the rounded outline is most of a
  // card's cost, and every card of one look is the same.
  void paintSurface(QPainter* painter, const RecordCardPaint& card) const override;
  [[nodiscard]] RowMotion rowMotion(const QModelIndex& index, const QRect& rowRect) const override;
  void paintBehindRow(QPainter* painter, const QRect& rowRect, const QModelIndex& index,
                      const QStyleOptionViewItem& option) const override;
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const OrderListItem& item) const override;

 private:
  void paintSeparator(QPainter* painter, const RecordCardPaint& card, const QString& label) const;
  void paintOrder(QPainter* painter, const RecordCardPaint& card, const quelva::Order& order) const;
  void paintCells(QPainter* painter, const RecordCardPaint& card, const quelva::Order& order,
                  const OrderCardGeometry& geometry, const quelva::Store* store) const;
  // With `row` (the order's row), what the row keeps of the order's
  // metadata is read there, and kept there at the first read.
  [[nodiscard]] OrderCardShape shapeOf(const quelva::Order& order, const quelva::Store* store,
                                       const order_list::OrderItem* row = nullptr) const;
  // The ledger's standing the card shows for the order, if any.
  [[nodiscard]] std::optional<quelva::DispatchStanding> dispatchMarkFor(const quelva::Order& order) const;
  // The base's line of text from data, with the cut kept (OrderCardTexts).
  void drawLine(QPainter* painter, const RecordCardPaint& card, const QRect& logical, const QString& text,
                Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter) const;
  // The wilayas' and communes' names in the current language, read from
  // the text tables once per language.
  struct PlaceNames {
    const Translations* texts = nullptr;
    QStringList wilayas;
    QList<QStringList> communes;
  };
  [[nodiscard]] const PlaceNames& placeNames(const Translations& texts) const;

  // The row at `index`: read straight from the list's own model, since a
  // layout asks for every row and a variant per row costs more than the
  // height it carries; through the record role from any other model.
  [[nodiscard]] const OrderListItem* rowItem(const QModelIndex& index) const;
  // The row's own height, before any effect, in a row `rowWidth` wide (0:
  // the list's width).
  [[nodiscard]] int naturalHeight(const QModelIndex& index, int rowWidth = 0) const;
  [[nodiscard]] int measureHeight(const order_list::OrderItem& row, int width) const;
  // Whether one more card may be measured in this turn; when not, the
  // rows are laid out again on the next one.
  [[nodiscard]] bool mayMeasure() const;
  // The control line's text advances, each text measured once.
  [[nodiscard]] int smallAdvance(const QString& text) const;
  // What every height depends on besides the order and the width: when it
  // changes, the heights and advances measured before are dropped, unless
  // only the language changed and no card needs more room than it has.
  void followMeasureContext() const;
  // The widths the control line gives the texts of one language: each
  // status's button, the tag button's text, the state chips' texts.
  struct ControlTextWidths {
    QList<int> statuses;
    int addTag = 0;
    QList<int> chips;
  };
  [[nodiscard]] ControlTextWidths controlTextWidths(const Translations& texts) const;
  // A new height for no row of this generation: its one control line fits.
  void noteControlRoom(const OrderCardGeometry& g, int contentWidth) const;

  // The model rowItem() last read, and the same as the list's own model
  // type (null when it is another).
  mutable QPointer<const QAbstractItemModel> readModel_;
  mutable const RecordListModel<OrderListItem>* readRows_ = nullptr;
  // Cards measured in this turn, and whether some were left for the next.
  int measuresPerTurn_ = 3000;
  mutable int measuredInTurn_ = 0;
  mutable bool measuresLeft_ = false;
  // The rows keep their own heights (order_list::OrderItem).
  // Changes whenever the heights are dropped: the heights kept in the rows
  // of an older generation are measured again.
  mutable quint32 measureGeneration_ = 1;
  mutable const Translations* measuredTexts_ = nullptr;
  mutable int measuredSmallPx_ = 0;
  mutable bool measuredNarrow_ = false;
  mutable bool inLayout_ = false;
  // Of the cards measured in this generation: the least room left at the
  // end of a one-line control line, and whether any control line wrapped
  // (shorter texts might unwrap it).
  mutable int leastControlRoom_ = std::numeric_limits<int>::max();
  mutable bool controlWrapped_ = false;
  mutable ControlTextWidths measuredWidths_;

  // One surface drawn on the list's background, by what it looks like.
  struct SurfaceLook {
    QSize size;
    bool selected = false;
    bool hovered = false;
    QRgb base = 0;
    QRgb alternate = 0;
    QRgb outline = 0;
    QRgb highlight = 0;
    QRgb background = 0;
    double zoom = 1;
    QImage::Format format = QImage::Format_Invalid;
    bool operator==(const SurfaceLook&) const = default;
  };
  mutable QList<std::pair<SurfaceLook, QImage>> surfaces_;
  mutable OrderCardTexts cardTexts_;
  mutable PlaceNames placeNames_;

  OrderRowContext context_;
  const RecordListEffects* effects_ = nullptr;
  const OrderSwipeRow* swipe_ = nullptr;
};

// The competition badge painted over a covered card: the pulsing mark at
// `pulse` (1.0 to 1.15) with its glow (0.3 to 0.8), the title and the line.
void paintCompetitionBadge(QPainter* painter, const QRect& area, double pulse, double glow, const QString& title,
                           const QString& subtitle);

}  // namespace ravureda
