#pragma once
// A button floating over the bottom end corner of a list screen (add an
// order, add a product, create a landing page, back to the top).
//
// Rule: the button stands `margin` from the bottom edge and the end edge of
// its corner widget (the right in left-to-right text, the left in
// right-to-left), raised over its parent's other children, and follows the
// corner's resizes and direction at once. The list it floats over keeps,
// after its last row, room for it: as many pixels as the button and its
// margin cover of the list's bottom (none while the button is hidden or
// beside the list), handed to the list's own way of keeping room (a bottom
// viewport margin, a bottom margin of the scrolled content, a spacer), so
// that scrolled to the end no row, row menu or Load More lies under the
// button, at every width and in every language. The room is measured, never
// assumed: a bar under the list (Load More, a failed page) counts as far as
// it reaches. Every floating button of the program is placed through a
// FloatingButton (a test walks every screen for one without); none is moved
// by hand.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

namespace ravureda {

class FloatingButton final : public QObject {
 public:
  // How a list keeps `room` pixels free after its last row.
  using RoomGiver = std::function<void(int room)>;

  // Places `button` (a child of the screen, outside its layouts) at the
  // bottom end corner of `corner` (the button's parent or a widget inside
  // it), `margin` from its edges. Owned by the button.
  FloatingButton(QAbstractButton& button, QWidget& corner, int margin)
      : QObject(&button), button_(&button), corner_(&corner), margin_(margin) {
    button.installEventFilter(this);
    follow(&corner);
    place();
  }

  // The list under the button and the way it keeps room; none: no list now
  // (an empty or failed state shows in its place).
  void setList(QAbstractScrollArea* list, RoomGiver give) {
    if (list_ && list_ != list) giveRoom(0);
    // A new list (or one built again in the place of one gone) has been
    // given nothing yet.
    if (list_ != list) given_ = -1;
    list_ = list;
    give_ = std::move(give);
    if (list != nullptr) follow(list);
    place();
  }

  void setMargin(int margin) {
    margin_ = margin;
    place();
  }

  // Again now, as after the button's own size or text changed.
  void place() {
    if (!button_ || !corner_) return;
    QWidget* parent = button_->parentWidget();
    if (parent == nullptr) return;
    const QRect corner(corner_ == parent ? QPoint(0, 0) : corner_->mapTo(parent, QPoint(0, 0)), corner_->size());
    const bool rtl = corner_->layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? corner.left() + margin_ : corner.right() + 1 - margin_ - button_->width();
    const QPoint at(x, corner.bottom() + 1 - margin_ - button_->height());
    if (button_->pos() != at) button_->move(at);
    button_->raise();
    giveRoom(neededRoom());
  }

  // The pixels of the list's bottom the button and its margin cover.
  [[nodiscard]] int neededRoom() const {
    if (!button_ || !list_ || !button_->isVisibleTo(button_->parentWidget()) || !list_->isVisibleTo(button_->window()))
      return 0;
    QWidget* parent = button_->parentWidget();
    const QRect list(list_->mapTo(parent, QPoint(0, 0)), list_->size());
    const QRect button = button_->geometry();
    if (button.right() < list.left() || button.left() > list.right()) return 0;
    return std::clamp(list.bottom() + 1 - (button.top() - margin_), 0, list.height());
  }

  // Places the button and hands the room to the list even when it is the
  // same: the list's own blank at its end changed.
  void giveRoomAgain() {
    given_ = -1;
    place();
  }

  [[nodiscard]] QAbstractScrollArea* list() const { return list_; }
  [[nodiscard]] int room() const { return given_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ParentChange:
        // A list built apart and then put in its place: its new parents.
        if (watched == list_.data()) follow(list_);
        [[fallthrough]];
      case QEvent::LayoutDirectionChange:
        // Its own move is the place it was given.
        if (!(watched == button_ && event->type() == QEvent::Move)) place();
        break;
      default: break;
    }
    return false;
  }

 private:
  // The widget and its parents up to the button's: any of their moves moves
  // it under the button.
  void follow(QWidget* widget) {
    const QWidget* parent = button_ ? button_->parentWidget() : nullptr;
    for (QWidget* up = widget; up != nullptr && up != parent; up = up->parentWidget()) {
      up->removeEventFilter(this);
      up->installEventFilter(this);
    }
    if (widget == parent && widget != nullptr) {
      widget->removeEventFilter(this);
      widget->installEventFilter(this);
    }
  }

  void giveRoom(int room) {
    if (room == given_ || !give_) return;
    given_ = room;
    give_(room);
  }

  QPointer<QAbstractButton> button_;
  QPointer<QWidget> corner_;
  QPointer<QAbstractScrollArea> list_;
  RoomGiver give_;
  int margin_ = 0;
  int given_ = -1;
};

namespace floating_button_detail {
// The viewport margins are an area's own to read and set: reached through
// pointers to its members, taken where its subclasses may take them.
struct Area : QAbstractScrollArea {
  static constexpr QMargins (QAbstractScrollArea::*margins)() const = &Area::viewportMargins;
  static constexpr void (QAbstractScrollArea::*setMargins)(const QMargins&) = &Area::setViewportMargins;
};
}  // namespace floating_button_detail

// The room as the list's bottom viewport margin: outside what it scrolls
// (a list view, which lays its rows out itself).
inline FloatingButton::RoomGiver roomAsViewportMargin(QAbstractScrollArea& list) {
  using floating_button_detail::Area;
  return [list = QPointer<QAbstractScrollArea>(&list)](int room) {
    if (!list) return;
    QMargins margins = (list.data()->*Area::margins)();
    if (margins.bottom() == room) return;
    margins.setBottom(room);
    (list.data()->*Area::setMargins)(margins);
  };
}

// The room as the bottom margin of the scrolled content's layout, never
// less than the `least` it has of its own.
inline FloatingButton::RoomGiver roomAsContentMargin(QScrollArea& list, int least) {
  return [list = QPointer<QScrollArea>(&list), least](int room) {
    if (!list || list->widget() == nullptr || list->widget()->layout() == nullptr) return;
    QLayout& layout = *list->widget()->layout();
    QMargins margins = layout.contentsMargins();
    margins.setBottom(std::max(least, room));
    if (margins != layout.contentsMargins()) layout.setContentsMargins(margins);
  };
}

}  // namespace ravureda
