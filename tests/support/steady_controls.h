#pragma once
// Controls that stay where they are when the state beside them changes.
//
// Rule: a press that changes a state (a tick in a list, a selection) moves
// no other control of the window: whatever a person aims at next is where it
// was. A control the press shows or hides is no finding (the press opened or
// closed it), nor is one inside a scroll area's content that the area
// scrolled meanwhile (its place is read with the scrolling taken out), nor
// what the pressed control holds. A control moves when, at its size, it
// stands more than 2 pixels away, or, grown or shrunk, no longer covers the
// centre it had: a press aimed at it there lands elsewhere.
//
// A tick that opens or closes a section of a form in place (a switch that
// shows the fields it stands for, or hides them) moves what follows the
// section, as every disclosure does: a control that stood at or below the
// top of such a section may follow it. A section is what the tick showed or
// hid that holds a field of its own (a text field, a choice list, a number
// field); a message, a chip or a bar of buttons the tick shows is no section
// and pushes nothing. Whatever stands above the section never moves, and
// the ticked control stays under the pointer that ticked it.
//
// ControlPlaces reads the places before the press and tells what moved after
// it; tickMovesNothing presses a check box or a switch through the window,
// twice (the tick and back), and tells what moved at each.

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
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>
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

// The fields a section of a form is made of.
inline bool isFormField(const QWidget& widget) {
  return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
         qobject_cast<const QAbstractSpinBox*>(&widget);
}

inline bool holdsFormField(const QWidget& widget) {
  if (isFormField(widget)) return true;
  const QList<QWidget*> inside = widget.findChildren<QWidget*>();
  return std::any_of(inside.begin(), inside.end(), [](const QWidget* child) { return isFormField(*child); });
}

// Whether a control that stood at `before` and stands at `after` now is
// elsewhere for a press aimed at it.
inline bool standsElsewhere(const QRect& before, const QRect& after) {
  const QPoint by = after.topLeft() - before.topLeft();
  return after.size() == before.size() ? std::max(std::abs(by.x()), std::abs(by.y())) > 2
                                       : !after.contains(before.center());
}

class ControlPlaces {
 public:
  // The places of the controls `window` shows, `pressed` and what it holds
  // left out, and the tops of whatever it shows, for the sections of a form
  // the press may open or close.
  ControlPlaces(QWidget& window, const QWidget* pressed) : window_(&window), pressed_(pressed) {
    for (QWidget* widget : window.findChildren<QWidget*>()) {
      if (!widget->isVisible() || widget->isWindow()) continue;
      const QRect place = unscrolledPlace(*widget);
      shown_.insert(widget);
      tops_.emplace_back(widget, place.top());
      if (isPointedControl(*widget) && !isPressedOrInside(*widget)) places_.emplace_back(widget, place);
    }
  }

  // The controls shown then and now that stand elsewhere now, each named
  // with how far it went; one that stood at or below a section of the form
  // the press opened or closed follows it.
  [[nodiscard]] QStringList moved() const {
    QStringList found;
    std::optional<std::vector<int>> sections;
    for (const auto& [control, before] : places_) {
      if (!control || !control->isVisible()) continue;
      const QRect after = unscrolledPlace(*control);
      if (!standsElsewhere(before, after)) continue;
      if (!sections) sections = sectionTops();
      if (std::any_of(sections->begin(), sections->end(), [&](int top) { return before.top() >= top; })) continue;
      const QPoint by = after.topLeft() - before.topLeft();
      found.append(QStringLiteral("%1 moved by (%2, %3)").arg(steadyControlName(*control)).arg(by.x()).arg(by.y()));
    }
    return found;
  }

 private:
  // The tops of the sections of a form the press showed (their tops now) or
  // hid (their tops then): the outermost widgets shown or hidden by it that
  // hold a field.
  [[nodiscard]] std::vector<int> sectionTops() const {
    std::vector<int> tops;
    if (!window_) return tops;
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
      if (widget->isWindow() || !widget->isVisible() || shown_.contains(widget)) continue;
      const QWidget* parent = widget->parentWidget();
      if (parent == nullptr || (!parent->isWindow() && !shown_.contains(parent))) continue;
      if (holdsFormField(*widget)) tops.push_back(unscrolledPlace(*widget).top());
    }
    for (const auto& [widget, top] : tops_) {
      if (!widget || widget->isVisible()) continue;
      const QWidget* parent = widget->parentWidget();
      if (parent == nullptr || !parent->isVisible()) continue;
      if (holdsFormField(*widget)) tops.push_back(top);
    }
    return tops;
  }

  [[nodiscard]] bool isPressedOrInside(const QWidget& widget) const {
    return pressed_ != nullptr && (&widget == pressed_ || pressed_->isAncestorOf(&widget));
  }

  QPointer<QWidget> window_;
  const QWidget* pressed_;
  std::vector<std::pair<QPointer<QWidget>, QRect>> places_;
  // What the window showed before the press, and where each stood.
  QSet<const QWidget*> shown_;
  std::vector<std::pair<QPointer<QWidget>, int>> tops_;
};

// Lets the press's change lay the window out as the next frame shows it.
inline void settleLayouts() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
  }
}

// The checkable control that stands for `name` in `window` now: a tick that
// builds its row again (a list of switches rebuilt from its record) gives
// the row a new control of the same name in the same place.
inline QAbstractButton* rebuiltControl(QWidget& window, const QString& name, const char* className) {
  if (name.isEmpty()) return nullptr;
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>(name))
    if (button->isCheckable() && button->isVisible() && QLatin1String(button->metaObject()->className()) == QLatin1String(className))
      return button;
  return nullptr;
}

// Ticks `box` (a check box or a switch) by a press at its mark through the
// window and unticks it the same way, so that the screen is left as it was
// found (the untick goes to the control built again in its place when the
// tick rebuilt its row); what moved at the tick, then at the untick,
// prefixed so.
inline QStringList tickMovesNothing(QAbstractButton* box) {
  QStringList found;
  QPointer<QAbstractButton> kept(box);
  const QString name = box->objectName();
  const QByteArray className = box->metaObject()->className();
  scrollIntoView(box);
  if (!kept) return found;
  const QPointer<QWidget> window = box->window();
  const bool original = box->isChecked();
  for (int press = 0; press < 2; ++press) {
    settleLayouts();
    if (!kept && window) kept = rebuiltControl(*window, name, className.constData());
    if (!kept || !kept->isVisible() || !window) return found;
    // Found again as it was: the tick did not take, nothing to put back.
    if (press == 1 && kept->isChecked() == original) return found;
    const ControlPlaces places(*window, kept);
    const QRect at = unscrolledPlace(*kept);
    const QPoint pointer = at.topLeft() + pressPoint(kept);
    const bool was = kept->isChecked();
    clickThroughWindow(kept, pressPoint(kept));
    settleLayouts();
    const QString step = was ? QStringLiteral("unticked") : QStringLiteral("ticked");
    for (const QString& move : places.moved()) found.append(step + QStringLiteral(": ") + move);
    // The ticked control stays under the pointer that ticked it.
    if (kept && kept->isVisible() && !unscrolledPlace(*kept).contains(pointer)) {
      const QPoint by = unscrolledPlace(*kept).topLeft() - at.topLeft();
      found.append(step + QStringLiteral(": %1 (the ticked control) moved from under the pointer by (%2, %3)")
                              .arg(steadyControlName(*kept)).arg(by.x()).arg(by.y()));
    }
    // Rebuilt by the tick: found again by its name for the untick.
    if (!kept) continue;
    // A box the press did not turn (one that asks first, or is turned by
    // its record's answer) is left as it is.
    if (kept->isChecked() == was) return found;
  }
  return found;
}

}  // namespace test_support
