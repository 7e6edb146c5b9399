/*
 * Stacks cards in a column and lets the user drag one to another slot, which goes out through
 * onMove. An event filter on the cards feeds the gesture, whose callbacks run startDrag(),
 * followPointer() and finishDrag(). cards_ holds the widgets on show: all cards in plain mode, a
 * copy of the windowed list's shown cards otherwise. Gesture indexes therefore count from the
 * first shown card, while drop slots count records, and windowedFirst() links the two.
 */
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

ReorderableCardList::ReorderableCardList(QWidget* parent)
    : QWidget(parent),
      column_(new QVBoxLayout(this)),
      gesture_(this, this,
               {[this] { startDrag(); }, [this](const QPoint& global) { followPointer(global); },
                [this](int from, const QPoint& global) { finishDrag(from, global); }}) {
  // The atOnce callback is left out above, so the gesture falls back on the window width.
  column_->setContentsMargins(0, 0, 0, 0);
  // Cards keep their own height when the list is given more.
  column_->addStretch(1);
  setSpacing(8);
}

void ReorderableCardList::setSpacing(double logical) {
  column_->setSpacing(UiScale::instance().px(logical));
  if (windowed_) windowed_->setSpacing(column_->spacing(), 0);
}

namespace {

// A card's place in the list's coordinates (a windowed card sits in the
// windowed list).
QRect cardPlace(const QWidget& list, const QWidget& card) { return QRect(card.mapTo(&list, QPoint(0, 0)), card.size()); }

}  // namespace

WindowedRows& ReorderableCardList::windowedRows() {
  if (!windowed_) {
    // Drops the plain cards and any press on them while windowed_ is still null, so setCards()
    // skips its own windowed branch.
    setCards({});
    windowed_ = new WindowedRows(this);
    windowed_->setSpacing(column_->spacing(), 0);
    // Position 0 keeps the windowed list above the column's closing stretch.
    column_->insertWidget(0, windowed_);
    connect(windowed_, &WindowedRows::shownChanged, this, &ReorderableCardList::followShownCards);
  }
  return *windowed_;
}

void ReorderableCardList::followShownCards() {
  // A drag whose cards moved under it (the list scrolled meanwhile) ends.
  if (gesture_.pressed() >= 0 && (gesture_.pressed() >= windowed_->shown().size() ||
                                  windowed_->shown().at(gesture_.pressed()) != cards_.value(gesture_.pressed()))) {
    // The gesture holds an index, not a widget, so once another card stands at that index the drag
    // would carry the wrong record.
    gesture_.reset();
    if (ghost_ != nullptr) ghost_->hide();
    if (dropLine_ != nullptr) dropLine_->hide();
  }
  // Replaced only after the check above, which compares the old cards with the new ones. Cards
  // that stayed in sight get the filter again, which Qt treats as a move to the front, not as a
  // second filter.
  cards_ = windowed_->shown();
  for (QWidget* card : std::as_const(cards_)) card->installEventFilter(this);
  update();
}

qsizetype ReorderableCardList::windowedFirst() const { return windowed_ ? windowed_->first() : 0; }

qsizetype ReorderableCardList::recordCount() const { return windowed_ ? windowed_->count() : cards_.size(); }

QRect ReorderableCardList::recordRect(qsizetype index) const {
  // cellRect() is relative to the windowed list, so its position is added to reach this widget's
  // coordinates.
  if (windowed_) return windowed_->cellRect(index).translated(windowed_->pos());
  return cards_[index]->geometry();
}

void ReorderableCardList::setDivider(std::optional<Divider> divider) {
  divider_ = divider;
  update();
}

QList<QRect> ReorderableCardList::dividerRects() const {
  QList<QRect> rects;
  if (!divider_) return rects;
  const UiScale& scale = UiScale::instance();
  const int start = scale.px(divider_->startInset);
  const int end = scale.px(divider_->endInset);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The insets swap sides in right-to-left layouts. With a start inset of 16, no end inset and a
  // width of 300, the line runs from 16 to 300, or from 0 to 284 when mirrored.
  const int left = rtl ? end : start;
  const int right = width() - (rtl ? start : end);
  const int thickness = std::max(1, scale.px(1));
  for (qsizetype i = 0; i + 1 < cards_.size(); ++i) {
    // In the middle of the space between the two cards.
    const int gapTop = cardPlace(*this, *cards_[i]).bottom() + 1;
    const int y = gapTop + (cardPlace(*this, *cards_[i + 1]).y() - gapTop - thickness) / 2;
    rects.append(QRect(left, y, std::max(0, right - left), thickness));
  }
  return rects;
}

void ReorderableCardList::paintEvent(QPaintEvent*) {
  if (!divider_ || cards_.size() < 2) return;
  QPainter painter(this);
  const QColor line = withOpacity(currentTheme().colorScheme.outlineVariant, divider_->opacity);
  for (const QRect& rect : dividerRects()) painter.fillRect(rect, line);
}

void ReorderableCardList::setCards(const QList<QWidget*>& cards) {
  if (windowed_) {
    windowed_->clearSource();
    delete windowed_;
    windowed_ = nullptr;
    // Emptied so that the loop below does not touch cards the deleted windowed list was showing.
    cards_.clear();
  }
  gesture_.reset();
  if (ghost_ != nullptr) ghost_->hide();
  if (dropLine_ != nullptr) dropLine_->hide();
  for (QWidget* card : cards_) {
    if (cards.contains(card)) continue;
    // deleteLater() waits for the event loop, so the card is hidden at once. Cards that are also
    // in the new list were skipped and live on.
    card->hide();
    card->deleteLater();
  }
  cards_ = cards;
  for (QWidget* card : cards_) {
    // Kept cards leave the layout before any is inserted, so the column ends up in the new order.
    column_->removeWidget(card);
  }
  for (QWidget* card : cards_) {
    if (card->parentWidget() != this) card->setParent(this);
    card->installEventFilter(this);
    // Just before the stretch, which must stay last: with the stretch alone count() is 1, so the
    // first card goes to 0 and the next to 1.
    column_->insertWidget(column_->count() - 1, card);
    card->show();
  }
}

bool ReorderableCardList::eventFilter(QObject* watched, QEvent* event) {
  auto* card = qobject_cast<QWidget*>(watched);
  // A dropped card awaiting deletion still has the filter, but is no longer in cards_; it gives -1
  // and its events pass through.
  const int index = card ? int(cards_.indexOf(card)) : -1;
  if (index >= 0 && gesture_.handle(index, card, event)) return true;
  return QWidget::eventFilter(watched, event);
}

void ReorderableCardList::startDrag() {
  const int pressed = gesture_.pressed();
  if (pressed < 0 || pressed >= cards_.size()) return;
  QWidget* card = cards_[pressed];
  if (ghost_ == nullptr) {
    ghost_ = new QLabel(this);
    // The ghost lies under the pointer and must not catch the mouse events meant for the cards.
    ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* opacity = new QGraphicsOpacityEffect(ghost_);
    opacity->setOpacity(0.85);
    ghost_->setGraphicsEffect(opacity);
  }
  if (dropLine_ == nullptr) {
    dropLine_ = new QFrame(this);
    dropLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  dropLine_->setStyleSheet(
      QStringLiteral("background-color: %1; border-radius: 1px;").arg(currentTheme().colorScheme.primary.name()));
  ghost_->setPixmap(card->grab());
  ghost_->resize(card->size());
  ghost_->move(cardPlace(*this, *card).topLeft());
  ghost_->show();
  ghost_->raise();
  // Places the drop line at once, before the first move, and raises it above the ghost.
  followPointer(gesture_.pressAt());
}

void ReorderableCardList::followPointer(const QPoint& global) {
  const int pressed = gesture_.pressed();
  if (ghost_ == nullptr || pressed < 0 || pressed >= cards_.size()) return;
  const QPoint local = mapFromGlobal(global);
  // Only the height follows the pointer; x stays that of the card. Taking off the press offset
  // keeps the grabbed point of the picture under the pointer.
  ghost_->move(cardPlace(*this, *cards_[pressed]).x(), local.y() - gesture_.pressOffset().y());
  const int slot = dropSlotAt(global);
  const int spacing = column_->spacing();
  // Half a gap above the record at the slot, or half a gap below the last one. With spacing 8 and
  // a record at 100, y is 96.
  const int y = slot < recordCount() ? recordRect(slot).y() - spacing / 2
                                     : recordRect(recordCount() - 1).bottom() + spacing / 2;
  const int thickness = UiScale::instance().px(2);
  dropLine_->setGeometry(0, std::clamp(y - thickness / 2, 0, std::max(0, height() - thickness)), width(), thickness);
  dropLine_->show();
  dropLine_->raise();
}

void ReorderableCardList::finishDrag(int shown, const QPoint& global) {
  // The gesture's index counts shown cards: index 2 in a window that begins at record 40 is record
  // 42.
  const int from = shown < 0 ? shown : shown + int(windowedFirst());
  const int to = dropSlotAt(global);
  // Hidden before onMove, whose handler may hand the list new cards.
  if (ghost_ != nullptr) ghost_->hide();
  if (dropLine_ != nullptr) dropLine_->hide();
  // Dropping a card on its own place moves nothing.
  if (from < 0 || to == from || to == from + 1) return;
  if (onMove) onMove(from, to);
}

int ReorderableCardList::dropSlotAt(const QPoint& global) const {
  const int y = mapFromGlobal(global).y();
  int slot = 0;
  // Counts the records whose middle lies above the pointer, the dragged one included. Cards 40
  // high with spacing 8 have their middles at 19, 67 and 115, so a pointer at 70 gives slot 2.
  for (qsizetype i = 0; i < recordCount(); ++i)
    if (recordRect(i).center().y() < y) ++slot;
  return slot;
}

}  // namespace ravureda

#include "moc_reorderable_card_list.cpp"
