#pragma once
// A window offscreen on the light theme in the given locale, for the tests of
// the shared view elements; everything it sets is put back afterwards.

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/window_click.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWidgetAction>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ravureda::common_views_test {

class CommonViewsWindow {
  // First: what the window's test sets (its language, direction and look) is
  // put back once the window and its theme are gone; a window made before
  // the one it replaces is gone keeps what was there before the first.
  test_support::KeptGlobalStates kept_;

 public:
  explicit CommonViewsWindow(AppLocale locale, QSize size = {900, 640}) : controller_(UiScale::instance()) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    controller_.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    SnackBarQueue::instance().clear();
    window.resize(size);
    window.setAutoFillBackground(true);
    window.show();
  }
  ~CommonViewsWindow() { SnackBarQueue::instance().clear(); }
  CommonViewsWindow(const CommonViewsWindow&) = delete;
  CommonViewsWindow& operator=(const CommonViewsWindow&) = delete;

  [[nodiscard]] const ThemeController& controller() const { return controller_; }

  QWidget window;

 private:
  ThemeController controller_;
};

// The text of the snack bar on screen; empty when none shows.
[[nodiscard]] inline QString shownSnackText() {
  SnackBarView* shown = SnackBarQueue::instance().current();
  if (shown == nullptr || shown->content() == nullptr) return {};
  if (auto* label = qobject_cast<QLabel*>(shown->content())) return label->text();
  auto* label = shown->content()->findChild<QLabel*>();
  return label ? label->text() : QString();
}

// The last overlay of type T still open over `window`, once one is there;
// null when none opens in time.
template <typename T>
T* waitForOpenOverlay(QWidget& window) {
  T* open = nullptr;
  test_support::waitUntil([&] {
    for (auto* found : window.findChildren<T*>())
      if (!found->isClosed()) open = found;
    return open != nullptr;
  });
  return open;
}

// Whether every panel open over `window` has slid in to its place: until
// then a panel's controls are not where they will be.
[[nodiscard]] inline bool panelsEntered(const QWidget& window) {
  const QList<PanelRoute*> open = window.findChildren<PanelRoute*>();
  return std::all_of(open.begin(), open.end(),
                     [](const PanelRoute* route) { return route->isClosed() || route->entryOffset() <= 0.0; });
}

// Whether no menu's layer stands over `window`: a chosen entry closes its
// menu, whose layer stays over the window, taking presses, until it has
// faded out.
[[nodiscard]] inline bool menuLayersGone(const QWidget& window) {
  const QList<QWidget*> layers = window.findChildren<QWidget*>(QStringLiteral("menuLayer"));
  return std::none_of(layers.begin(), layers.end(), [](const QWidget* layer) { return layer->isVisible(); });
}

// Waits until `control` takes presses: shown, enabled, and the panels over
// its window come in (until then a panel's controls are not where they will
// be).
inline void waitUntilPressable(QWidget* control) {
  ASSERT_TRUE(control);
  const QString name = control->objectName();
  const QPointer<QWidget> kept(control);
  const QPointer<QWidget> window(control->window());
  ASSERT_TRUE(test_support::waitUntil([&] {
    return !kept || !window || (panelsEntered(*window) && kept->isVisible() && kept->isEnabled());
  })) << name.toStdString() << (kept && !kept->isVisible() ? " is not shown" : " is not enabled");
  ASSERT_TRUE(kept) << name.toStdString() << " went before it could be pressed";
}

// Why a press at `point` of `control` did not reach it: what took it.
[[nodiscard]] inline std::string missedPress(const QWidget* control, QPoint point) {
  const QPoint at = test_support::windowPoint(control, point);
  const QWidget* taker = control->window()->childAt(at);
  return QStringLiteral("%1 takes no press at %2,%3 of a %4x%5 window; %6 is there")
      .arg(control->objectName())
      .arg(at.x())
      .arg(at.y())
      .arg(control->window()->width())
      .arg(control->window()->height())
      .arg(taker ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(taker->metaObject()->className()), taker->objectName())
                 : QStringLiteral("nothing"))
      .toStdString();
}

// Presses `control` as a person does, once the panels over its window have
// come in and it takes presses: at its place on the window (its `point` when
// given), which must hand the press to it.
inline void pressOnScreen(QWidget* control, std::optional<QPoint> point = std::nullopt) {
  ASSERT_NO_FATAL_FAILURE(waitUntilPressable(control));
  const QString name = control->objectName();
  const QPointer<QWidget> kept(control);
  if (test_support::clickReaches(kept, point)) return;
  // Taken away before the press reached it (its page drawn again meanwhile):
  // the test holds a control a person no longer sees.
  ASSERT_TRUE(kept) << name.toStdString() << " went before the press reached it";
  // A fatal failure: the caller's ASSERT_NO_FATAL_FAILURE stops the test
  // before it reads what the press would have opened.
  FAIL() << missedPress(kept, point.value_or(test_support::pressPoint(kept)));
}

// Presses the button that shows `action` on screen (an action of a line
// edit, drawn as an icon inside the field), as a person does.
inline void pressActionButton(QAction* action) {
  ASSERT_TRUE(action);
  QWidget* button = nullptr;
  for (QObject* shown : action->associatedObjects())
    if (auto* widget = qobject_cast<QWidget*>(shown); widget != nullptr && qobject_cast<QMenu*>(widget) == nullptr)
      button = widget;
  ASSERT_TRUE(button) << action->objectName().toStdString() << " shows no button";
  bool triggered = false;
  QObject guard;
  QObject::connect(action, &QAction::triggered, &guard, [&triggered] { triggered = true; });
  ASSERT_NO_FATAL_FAILURE(pressOnScreen(button));
  ASSERT_TRUE(triggered) << action->objectName().toStdString() << ": its button was pressed but it did not run";
}

// Which entry of a menu a person goes for.
using EntryPick = std::function<bool(const QAction*)>;

[[nodiscard]] inline EntryPick entryNamed(const QString& name) {
  return [name](const QAction* entry) { return entry->objectName() == name; };
}
[[nodiscard]] inline EntryPick entryWithData(const QString& data) {
  return [data](const QAction* entry) { return entry->data().toString() == data; };
}
[[nodiscard]] inline EntryPick entryWithText(const QString& text) {
  return [text](const QAction* entry) { return entry->text() == text; };
}
// The entry that opens the submenu named `name`.
[[nodiscard]] inline EntryPick entryOpening(const QString& name) {
  return [name](const QAction* entry) { return entry->menu() != nullptr && entry->menu()->objectName() == name; };
}

// The menu shown on top of every other: the one that takes the pointer.
[[nodiscard]] inline QMenu* shownMenu() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return menu != nullptr && menu->isVisible() ? menu : nullptr;
}

// The entry at `index` of the menu on top (separators count).
[[nodiscard]] inline EntryPick entryAt(qsizetype index) {
  return [index](const QAction* entry) {
    const QMenu* menu = shownMenu();
    return menu != nullptr && menu->actions().indexOf(const_cast<QAction*>(entry)) == index;
  };
}

// Presses `entry` of `menu` as a person does, once the menu shows: at the
// entry's place in the shown popup, through the popup's window, which must
// hand the press to the entry. An entry with a submenu opens it; any other is
// chosen, which closes the menu.
inline void pressMenuEntry(QMenu* menu, QAction* entry) {
  ASSERT_TRUE(menu && entry);
  const QString text = entry->text().isEmpty() ? entry->objectName() : entry->text();
  const QPointer<QMenu> kept(menu);
  const QPointer<QAction> chosen(entry);
  ASSERT_TRUE(test_support::waitUntil([&] { return !kept || !chosen || (kept->isVisible() && shownMenu() == kept); }))
      << "the menu of \"" << text.toStdString() << "\" does not show on top";
  ASSERT_TRUE(kept && chosen) << "\"" << text.toStdString() << "\" went before it could be pressed";
  ASSERT_TRUE(chosen->isVisible() && chosen->isEnabled())
      << "\"" << text.toStdString() << (chosen->isVisible() ? "\" is not enabled" : "\" is not shown");
  const QRect place = kept->actionGeometry(chosen);
  ASSERT_TRUE(!place.isEmpty() && kept->rect().contains(place.center()))
      << "\"" << text.toStdString() << "\" stands at " << place.x() << "," << place.y() << " " << place.width() << "x"
      << place.height() << ", off its " << kept->width() << "x" << kept->height() << " menu";
  // An entry that is a widget of its own takes the press in that widget (the
  // deepest one under the pointer), a plain entry in the menu.
  QWidget* target = kept;
  if (qobject_cast<QWidgetAction*>(chosen.data()) != nullptr) target = kept->childAt(place.center());
  ASSERT_TRUE(target) << "\"" << text.toStdString() << "\" shows nothing at its place";
  QMenu* const submenu = chosen->menu();
  // The press makes the entry under it the current one; the release then
  // chooses it, and what it runs may take the entry away before a handler
  // connected after the program's hears it.
  bool triggered = false;
  bool pressedOn = false;
  QObject guard;
  QObject::connect(chosen, &QAction::triggered, &guard, [&triggered] { triggered = true; });
  QObject::connect(chosen, &QAction::hovered, &guard, [&pressedOn] { pressedOn = true; });
  test_support::ClickWitness witness(target);
  test_support::clickThroughWindow(kept, place.center());
  ASSERT_EQ(witness.presses, 1) << "\"" << text.toStdString() << "\" took no press";
  // An open menu takes every press, also one beside it: the press must have
  // made this entry the current one.
  ASSERT_TRUE(pressedOn || triggered || target != kept.data())
      << "the press meant for \"" << text.toStdString() << "\" landed "
      << (kept && kept->rect().contains(witness.pressedAt) ? "on another entry" : "off the menu");
  if (triggered || (!chosen && submenu == nullptr)) return;
  if (submenu != nullptr) {
    ASSERT_TRUE(test_support::waitUntil([&] { return shownMenu() == submenu; }))
        << "\"" << text.toStdString() << "\" does not open its submenu";
    return;
  }
  // An entry of its own widget does what its widget does with the press.
  if (target != kept.data()) return;
  FAIL() << "\"" << text.toStdString() << "\" was pressed but not chosen";
}

// Presses each entry of `path` in turn in the menu on top, the first in the
// one shown now: the submenus on the way, then the entry itself.
inline void pressMenuPath(const QList<EntryPick>& path) {
  for (qsizetype step = 0; step < path.size(); ++step) {
    QMenu* menu = nullptr;
    ASSERT_TRUE(test_support::waitUntil([&] { return (menu = shownMenu()) != nullptr; }))
        << "no menu shows for step " << step;
    QAction* entry = nullptr;
    for (QAction* candidate : menu->actions())
      if (!candidate->isSeparator() && path[step](candidate)) entry = candidate;
    ASSERT_TRUE(entry) << "the menu \"" << menu->objectName().toStdString() << "\" has no such entry (step " << step << ")";
    ASSERT_NO_FATAL_FAILURE(pressMenuEntry(menu, entry));
  }
}

// Presses `anchor` as a person does to open its menu, then the entries of
// `path` in the menus it opens. The button goes down and comes up where the
// anchor stands on the window; a menu that opens as the button goes down
// runs its own loop until it closes, so the button comes up, and the entries
// are pressed, from inside that loop. A menu left open by a failure is
// closed.
inline void chooseInMenuOf(QWidget* anchor, const QList<EntryPick>& path) {
  ASSERT_NO_FATAL_FAILURE(waitUntilPressable(anchor));
  const QPointer<QWidget> kept(anchor);
  test_support::scrollIntoView(anchor);
  ASSERT_TRUE(kept) << "the menu's button went before it could be pressed";
  const QPoint point = test_support::pressPoint(anchor);
  const QPointer<QWindow> window(anchor->window()->windowHandle());
  ASSERT_TRUE(window);
  const QPoint at = test_support::windowPoint(anchor, point);
  bool released = false;
  bool done = false;
  bool failed = false;
  const auto release = [&] {
    if (released || !window) return;
    released = true;
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
  };
  auto watch = std::make_unique<QTimer>();
  watch->setInterval(5);
  QObject::connect(watch.get(), &QTimer::timeout, watch.get(), [&, timer = watch.get()] {
    if (shownMenu() == nullptr) return;
    timer->stop();
    // Open on the way down: the button comes up over the open menu, which
    // stays.
    release();
    const bool before = ::testing::Test::HasFatalFailure();
    pressMenuPath(path);
    failed = !before && ::testing::Test::HasFatalFailure();
    done = true;
    if (failed)
      while (QWidget* shown = QApplication::activePopupWidget()) shown->close();
  });
  test_support::ClickWitness witness(anchor);
  watch->start();
  QTest::mousePress(window, Qt::LeftButton, {}, at);
  release();
  const bool reached = witness.presses == 1;
  ASSERT_TRUE(reached || done) << (kept ? missedPress(kept, point) : std::string("the menu's button went as it was pressed"));
  ASSERT_TRUE(test_support::waitUntil([&] { return done; }))
      << (kept ? kept->objectName().toStdString() : std::string("the button")) << " opens no menu";
  ASSERT_TRUE(reached) << (kept ? missedPress(kept, point) : std::string("the menu's button went as it was pressed"));
  ASSERT_FALSE(failed);
}
inline void chooseInMenuOf(QWidget* anchor, const EntryPick& pick) { chooseInMenuOf(anchor, QList<EntryPick>{pick}); }

// The same for a menu that opens without a loop of its own, by `open`: a
// press that a test makes its own way (a cell of a painted row, a control
// whose folded section opens first).
inline void chooseInMenu(const std::function<void()>& open, const QList<EntryPick>& path) {
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_NO_FATAL_FAILURE(pressMenuPath(path));
}
inline void chooseInMenu(const std::function<void()>& open, const EntryPick& pick) {
  chooseInMenu(open, QList<EntryPick>{pick});
}

}  // namespace ravureda::common_views_test
