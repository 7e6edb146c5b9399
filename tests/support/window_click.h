#pragma once
// A click as the pointer makes it: a press and a release of the left button
// sent to the window at the place of a control, so that the window, not the
// test, decides which widget gets them. Whatever covers, hides or paints in
// place of the control takes the click, as it would from a person; a call of
// click() on the control would pass it by.

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QAbstractScrollArea>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace test_support {

// Counts the presses and releases that reach `target` itself (a double
// click's second press counts as a press). With `swallow` they stop there:
// the control has received them and does nothing with them.
class ClickWitness final : public QObject {
 public:
  explicit ClickWitness(QObject* target, bool swallow = false) : target_(target), swallow_(swallow) {
    target->installEventFilter(this);
  }
  ~ClickWitness() override {
    if (target_) target_->removeEventFilter(this);
  }
  ClickWitness(const ClickWitness&) = delete;
  ClickWitness& operator=(const ClickWitness&) = delete;

  int presses = 0;
  int releases = 0;
  // Where the last press landed, in the target's coordinates.
  QPoint pressedAt;

  [[nodiscard]] bool clickedOnce() const { return presses == 1 && releases == 1; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != target_) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        ++presses;
        pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        return swallow_;
      case QEvent::MouseButtonRelease:
        ++releases;
        return swallow_;
      default: return false;
    }
  }

 private:
  QPointer<QObject> target_;
  bool swallow_;
};

// Scrolls every scroll area around `widget` so that it shows, as a person
// scrolls to a control before pressing it. Layouts still waiting to run
// would move it after the scroll, so they run first, as they do before the
// frame a person sees; a control they move again (a list filled meanwhile)
// is scrolled to where it stands then. `margin` keeps that much of the area
// shown around it where the area can scroll that far (a person scrolls a
// control out from under a button that floats over the list's edge).
inline void scrollIntoView(QWidget* widget, int margin = 0) {
  const QPointer<QWidget> kept(widget);
  std::optional<QPoint> placed;
  for (int tries = 0; tries < 4 && kept; ++tries) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* up = kept->parentWidget(); up != nullptr; up = up->parentWidget()) {
      auto* area = qobject_cast<QScrollArea*>(up);
      // Only an area whose content holds the widget scrolls it: its own
      // scroll bars, arrows and corner stand beside the content, not in it.
      if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(kept)) continue;
      area->ensureWidgetVisible(kept, margin, margin);
      // Qt leaves a widget already wholly in view where it stands, margin or
      // not: a control at the area's very edge is scrolled on until the
      // margin shows below or above it, as far as the area goes.
      if (margin > 0) {
        QWidget* body = area->widget();
        const int top = kept->mapTo(body, QPoint(0, 0)).y() + body->pos().y();
        const int bottom = top + kept->height();
        QScrollBar* bar = area->verticalScrollBar();
        const int below = area->viewport()->height() - bottom;
        if (below < margin && top - (margin - below) >= 0) bar->setValue(bar->value() + (margin - below));
        else if (top < margin && bottom + (margin - top) <= area->viewport()->height())
          bar->setValue(bar->value() - (margin - top));
      }
      // Right to left, Qt's ensureWidgetVisible sets the horizontal bar as if
      // it ran left to right (its value 0 shows the right end there): the
      // sideways part is made good from where the widget now stands.
      if (area->isRightToLeft()) {
        QWidget* body = area->widget();
        const QRect shown(-body->pos(), area->viewport()->size());
        const QRect place = QRect(kept->mapTo(body, QPoint(0, 0)), kept->size()).adjusted(-margin, 0, margin, 0);
        int shift = 0;
        if (place.left() < shown.left()) shift = place.left() - shown.left();
        else if (place.right() > shown.right()) shift = place.right() - shown.right();
        // A higher value shows more of the left end.
        if (shift != 0) area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() - shift);
      }
    }
    QCoreApplication::processEvents();
    if (!kept) return;
    const QPoint at = kept->mapTo(kept->window(), QPoint(0, 0));
    if (placed == at) return;
    placed = at;
  }
}

// The place of `point` of `widget` (its centre when none is given) on its
// window.
inline QPoint windowPoint(const QWidget* widget, std::optional<QPoint> point = std::nullopt) {
  return widget->mapTo(widget->window(), point.value_or(widget->rect().center()));
}

// Presses and releases the left button at `point` of `widget` (its centre by
// default) through the widget's window.
inline void clickThroughWindow(QWidget* widget, std::optional<QPoint> point = std::nullopt) {
  QWindow* window = widget->window()->windowHandle();
  if (window == nullptr) return;
  QTest::mouseClick(window, Qt::LeftButton, {}, windowPoint(widget, point));
}

// Where a person presses `widget`: a radio button or a check box at its
// mark (a wide one takes no press far beside it), anything else at its centre.
inline QPoint pressPoint(QWidget* widget) {
  const auto markOf = [widget](QStyle::SubElement mark) {
    QStyleOptionButton option;
    option.initFrom(widget);
    return widget->style()->subElementRect(mark, &option, widget).center();
  };
  if (qobject_cast<QRadioButton*>(widget) != nullptr) return markOf(QStyle::SE_RadioButtonIndicator);
  if (qobject_cast<QCheckBox*>(widget) != nullptr) return markOf(QStyle::SE_CheckBoxIndicator);
  return widget->rect().center();
}

// Scrolls `widget` into view and presses it through the window where a
// person would (pressPoint, or `point` of it when given); true when the
// press and the release both reached `widget` itself.
// A control that goes while it is scrolled to (a list rebuilt meanwhile) is
// not pressed.
inline bool clickReaches(QWidget* widget, std::optional<QPoint> point = std::nullopt) {
  const QPointer<QWidget> kept(widget);
  scrollIntoView(widget);
  if (!kept) return false;
  ClickWitness witness(widget);
  clickThroughWindow(widget, point.value_or(pressPoint(widget)));
  return witness.clickedOnce();
}

// Turns the wheel (down for negative `notches`, up for positive) at `at` of
// `window`, as the window hands it on: past the widgets there that take no
// wheel, to the viewport of the nearest scroll area around them. (The
// toolkit hands a wheel event that a test sends only to its receiver.)
inline void wheelOnWindow(QWidget& window, QPoint at, int notches = -1) {
  QWidget* target = window.childAt(at);
  for (QWidget* up = target; up != nullptr; up = up->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget()); area && area->viewport() == up) {
      target = up;
      break;
    }
  if (target == nullptr) target = &window;
  QWheelEvent event(QPointF(target->mapFrom(&window, at)), QPointF(window.mapToGlobal(at)), QPoint(),
                    QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &event);
}

}  // namespace test_support
