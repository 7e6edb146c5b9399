// Every screen as a person's pointer meets it: every route of the route
// table and every dialog the capture tool opens (the layout audit's plan),
// in one window over the platform test double, and on each, every control
// the window shows (buttons, check boxes, tabs, the entries of a button's
// menu) pressed and released at its centre through the window, as the mouse
// does. The window decides who gets the click; the test checks that the
// control itself got both halves. Each click stops at the control (it does
// nothing), so that one screen can be gone through whole.
//
// A control counts as shown when it is visible or when the window painted it
// (a control that another widget draws in its place, hidden, is on the
// screen for the merchant all the same). Controls under an open dialog are
// left out: the dialog is in front of them on purpose.

#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "tests/support/window_click.h"
#include "tools/layout_audit/audit_plan.h"
#include "tools/screen_session/screen_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The widgets that paint while the window is drawn whole, visible or not.
QSet<const QWidget*> paintedWidgets(QWidget& window) {
  struct PaintWitness final : QObject {
    QSet<const QWidget*> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && watched->isWidgetType()) painted.insert(static_cast<QWidget*>(watched));
      return false;
    }
  } witness;
  qApp->installEventFilter(&witness);
  (void)window.grab();
  qApp->removeEventFilter(&witness);
  return witness.painted;
}

// Which part of the page a control lies in, for the report.
QString controlName(const QWidget* control) {
  QStringList path;
  for (const QWidget* up = control; up != nullptr && path.size() < 4; up = up->parentWidget())
    path.prepend(QString::fromLatin1(up->metaObject()->className()) +
                 (up->objectName().isEmpty() ? QString() : u'#' + up->objectName()));
  QString text;
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) text = button->text();
  if (text.isEmpty()) text = control->toolTip();
  return path.join(u'/') + (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text.left(40)));
}

// The dialog in front on the window: the visible overlay highest in the
// stacking, if any.
const QWidget* frontOverlay(QWidget& window) {
  const QWidget* front = nullptr;
  for (const ravureda::ModalOverlay* overlay : window.findChildren<ravureda::ModalOverlay*>())
    if (overlay->isVisible() && !overlay->isClosed()) front = overlay;
  return front;
}

struct ClickReport {
  int clicked = 0;
  QStringList missed;
};

class ScreenClicker {
 public:
  ScreenClicker(QWidget& window, QString screen) : window_(window), screen_(std::move(screen)) {}

  void clickEverything(ClickReport& report) {
    const QSet<const QWidget*> painted = paintedWidgets(window_);
    const QWidget* front = frontOverlay(window_);
    const auto inFront = [&](const QWidget* widget) {
      return front == nullptr || widget == front || front->isAncestorOf(widget);
    };
    const auto shown = [&](const QWidget* widget) {
      if (!widget->isEnabled() || !inFront(widget) || widget->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
      if (widget->isVisible()) return true;
      // Drawn by another widget in its place: it is on the screen.
      return painted.contains(widget) && widget->parentWidget() && widget->parentWidget()->isVisible();
    };
    // Held weakly from the start: a click may rebuild part of the page.
    QList<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* button : window_.findChildren<QAbstractButton*>()) buttons.append(button);
    QList<QPointer<QTabBar>> tabBars;
    for (QTabBar* bar : window_.findChildren<QTabBar*>()) tabBars.append(bar);
    for (const QPointer<QAbstractButton>& button : buttons) {
      if (!button || !shown(button)) continue;
      clickControl(button, report);
      if (button && button->isVisible()) clickMenuOf(button, report);
    }
    for (const QPointer<QTabBar>& bar : tabBars) {
      if (!bar || !shown(bar) || !bar->isVisible()) continue;
      for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabEnabled(i) || !bar->isTabVisible(i)) continue;
        const QRect tab = bar->tabRect(i);
        if (!bar->visibleRegion().contains(tab.center())) continue;
        const QString name = controlName(bar) + QStringLiteral(": tab %1 \"%2\"").arg(i).arg(bar->tabText(i));
        test_support::ClickWitness witness(bar, true);
        test_support::clickThroughWindow(bar, tab.center());
        ++report.clicked;
        if (!bar) {
          report.missed.append(miss(name, QStringLiteral("gone at the press")));
          break;
        }
        if (!witness.clickedOnce() || bar->tabAt(witness.pressedAt) != i)
          report.missed.append(miss(name, QStringLiteral("not taken")));
      }
    }
  }

 private:
  void clickControl(QPointer<QAbstractButton> control, ClickReport& report) {
    // The page may build itself again whenever events are delivered: the
    // control is named before and held weakly.
    const QString name = controlName(control);
    test_support::scrollIntoView(control);
    if (!control) return;
    const QPoint centre = control->rect().center();
    // Out of sight inside a list or a scroll area that cannot bring it in:
    // no pointer reaches it there.
    if (control->isVisible() && !control->visibleRegion().contains(centre)) return;
    const QPoint at = test_support::windowPoint(control);
    if (!window_.rect().contains(at)) return;
    test_support::ClickWitness witness(control, true);
    test_support::clickThroughWindow(control);
    ++report.clicked;
    if (witness.clickedOnce()) return;
    if (!control) {
      report.missed.append(miss(name, QStringLiteral("gone at the press")));
      return;
    }
    const QWidget* hit = window_.childAt(at);
    report.missed.append(miss(name, hit ? QStringLiteral("taken by ") + controlName(hit) : QStringLiteral("taken by nothing")));
  }

  // A button's own menu, opened where the button opens it, and each entry
  // pressed in it.
  void clickMenuOf(QPointer<QAbstractButton> button, ClickReport& report) {
    const QString name = controlName(button);
    QPointer<QMenu> menu;
    if (auto* tool = qobject_cast<QToolButton*>(button)) menu = tool->menu();
    if (auto* push = qobject_cast<QPushButton*>(button)) menu = push->menu();
    if (menu == nullptr) return;
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    QCoreApplication::processEvents();
    // A menu may build its entries again as it shows or is hovered: each
    // entry is held weakly and named before it is pressed.
    QList<QPointer<QAction>> actions;
    for (QAction* action : menu->actions()) actions.append(action);
    for (const QPointer<QAction>& action : actions) {
      if (!menu) return;
      if (!action || action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
      const QRect place = menu->actionGeometry(action);
      if (place.isEmpty()) continue;
      const QString text = action->text().isEmpty() ? action->objectName() : action->text();
      // An entry that is a widget of its own takes the press in that widget
      // (the deepest one under the pointer), a plain entry in the menu.
      QWidget* widgetEntry = qobject_cast<QWidgetAction*>(action) ? menu->childAt(place.center()) : nullptr;
      if (qobject_cast<QWidgetAction*>(action) && widgetEntry == nullptr) continue;
      test_support::ClickWitness witness(widgetEntry ? widgetEntry : menu.data(), true);
      test_support::clickThroughWindow(menu, place.center());
      ++report.clicked;
      const bool reached = witness.clickedOnce() && action && menu &&
                           (widgetEntry != nullptr || menu->actionAt(witness.pressedAt) == action);
      if (!reached) report.missed.append(miss(name, QStringLiteral("entry \"%1\"").arg(text)));
    }
    if (menu) menu->close();
    QCoreApplication::processEvents();
  }

  [[nodiscard]] QString miss(const QString& control, const QString& what) const {
    return screen_ + QStringLiteral(": ") + control + QStringLiteral(": ") + what;
  }

  QWidget& window_;
  QString screen_;
};

TEST(EveryControlClick, EveryShownControlOfEveryScreenTakesARealClick) {
  screen_session::SessionSetup setup;
  setup.data = QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data");
  setup.locale = QStringLiteral("en");
  setup.size = QSize(1400, 900);
  setup.aiConsent = true;
  screen_session::ScreenSession session(setup);
  bool signedIn = true;
  ClickReport report;
  QStringList failedScreens;
  QElapsedTimer timer;
  timer.start();
  for (const layout_audit::AuditScreen& screen : layout_audit::auditPlan()) {
    // A wizard's later steps are the layout audit's; the clicks start from its first.
    if (!screen.step.isEmpty()) continue;
    if (screen.signedOut == signedIn) {
      if (signedIn) session.signOut();
      else session.signIn();
      signedIn = !signedIn;
    }
    try {
      session.open(screen.location);
      if (!screen.dialog.isEmpty()) session.openDialog(screen.dialog, screen.arguments);
      ScreenClicker(session.window(), screen.name).clickEverything(report);
    } catch (const std::exception& e) {
      failedScreens.append(screen.name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    session.closeOverlays();
  }
  std::cout << report.clicked << " controls clicked in " << timer.elapsed() / 1000 << " s\n";
  EXPECT_TRUE(failedScreens.isEmpty()) << failedScreens.join(u'\n').toStdString();
  // A screen whose controls are all found is not a screen without controls.
  EXPECT_GT(report.clicked, 500);
  EXPECT_TRUE(report.missed.isEmpty()) << report.missed.size() << " controls missed the click:\n"
                                       << report.missed.join(u'\n').toStdString();
}

}  // namespace
