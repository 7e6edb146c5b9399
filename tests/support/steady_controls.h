#pragma once
// Controls that stay where they are when the state beside them changes.
//
// Rule: a press that changes a state (a tick in a list, a selection) moves
// no other control of the window: whatever a person aims at next is where it
// was. A control the press shows or hides is no finding (the press opened or
// closed it), nor is one inside a scroll area's content that the area
// scrolled meanwhile (its place is read with the scrolling taken out), nor
// the pressed control and what it holds. A control moves when, at its size,
// it stands more than 2 pixels away, or, grown or shrunk, no longer covers
// the centre it had: a press aimed at it there lands elsewhere.
//
// ControlPlaces reads the places before the press and tells what moved after
// it; tickMovesNothing presses a check box through the window, twice (the
// tick and back), and tells what moved at each.

#include "tests/support/window_click.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace test_support {

// What a person points at: buttons, tabs, fields, lists and scroll areas.
inline bool isPointedControl(const QWidget& widget) {
  return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QTabBar*>(&widget) ||
         qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
         qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QAbstractSlider*>(&widget) ||
         qobject_cast<const QAbstractScrollArea*>(&widget);
}

// The control's rectangle on its window as if no scroll area around it were
// scrolled: each area's content offset taken out.
inline QRect unscrolledPlace(const QWidget& control) {
  QRect place(control.mapTo(control.window(), QPoint(0, 0)), control.size());
  for (const QWidget* up = control.parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget()) {
    const auto* area = qobject_cast<const QScrollArea*>(up);
    if (area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(&control))
      place.translate(-area->widget()->pos());
  }
  return place;
}

inline QString steadyControlName(const QWidget& control) {
  QString name = QString::fromLatin1(control.metaObject()->className());
  if (!control.objectName().isEmpty()) name += u'#' + control.objectName();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control); button && !button->text().isEmpty())
    name += QStringLiteral(" \"%1\"").arg(button->text().left(40));
  return name;
}

class ControlPlaces {
 public:
  // The places of the controls `window` shows, `pressed` and what it holds
  // left out.
  ControlPlaces(QWidget& window, const QWidget* pressed) : pressed_(pressed) {
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      if (!widget->isVisible() || widget->isWindow() || !isPointedControl(*widget) || isPressedOrInside(*widget))
        continue;
      places_.emplace_back(widget, unscrolledPlace(*widget));
    }
  }

  // The controls shown then and now that stand elsewhere now, each named
  // with how far it went.
  [[nodiscard]] QStringList moved() const {
    QStringList found;
    for (const auto& [control, before] : places_) {
      if (!control || !control->isVisible()) continue;
      const QRect after = unscrolledPlace(*control);
      const QPoint by = after.topLeft() - before.topLeft();
      const bool shifted = after.size() == before.size() ? std::max(std::abs(by.x()), std::abs(by.y())) > 2
                                                          : !after.contains(before.center());
      if (shifted)
        found.append(QStringLiteral("%1 moved by (%2, %3)").arg(steadyControlName(*control)).arg(by.x()).arg(by.y()));
    }
    return found;
  }

 private:
  [[nodiscard]] bool isPressedOrInside(const QWidget& widget) const {
    return pressed_ != nullptr && (&widget == pressed_ || pressed_->isAncestorOf(&widget));
  }

  const QWidget* pressed_;
  std::vector<std::pair<QPointer<QWidget>, QRect>> places_;
};

// Lets the press's change lay the window out as the next frame shows it.
inline void settleLayouts() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }
}

// Ticks `box` (a check box or a switch) by a press at its mark through the
// window and unticks it the same way; what moved at the tick, then at the
// untick, prefixed so.
inline QStringList tickMovesNothing(QAbstractButton* box) {
  QStringList found;
  const QPointer<QAbstractButton> kept(box);
  scrollIntoView(box);
  if (!kept) return found;
  QWidget& window = *box->window();
  for (int press = 0; press < 2; ++press) {
    settleLayouts();
    if (!kept || !kept->isVisible()) return found;
    const ControlPlaces places(window, kept);
    const bool was = kept->isChecked();
    clickThroughWindow(kept, pressPoint(kept));
    settleLayouts();
    const QString step = was ? QStringLiteral("unticked") : QStringLiteral("ticked");
    for (const QString& move : places.moved()) found.append(step + QStringLiteral(": ") + move);
    // A box the press did not turn (one that asks first, or is turned by
    // its record's answer) is left as it is.
    if (!kept || kept->isChecked() == was) return found;
  }
  return found;
}

}  // namespace test_support
