// Every screen as a person's pointer meets it: every route of the route
// table and every dialog the capture tool opens (the layout audit's plan),
// in one window over the platform test double, in each interface language
// at a telephone's, a laptop's and a wide screen's width (one test each, so
// that CTest runs them side by side), and on each, every control the window
// shows (buttons, check boxes, tabs, the entries of a button's menu) brought
// into view through its scroll area's own scrolling, hovered, then pressed
// and released through the window where a person presses it (a check box or
// a radio button at its mark, anything else at its centre). The window
// decides who gets the click; the test checks that the control itself got
// both halves. A finding is a control whose press lands elsewhere (or on
// nothing), one that goes at the press, and one that moves between the hover
// and the press. Each click stops where it lands (the control does nothing,
// nor does whatever took a press meant for it), so that one screen can be
// gone through whole.
//
// A control counts as shown when it is visible or when the window painted it
// (a control that another widget draws in its place, hidden, is on the
// screen for the merchant all the same). Controls under an open dialog are
// left out: the dialog is in front of them on purpose.
//
// Then every check box and switch shown is ticked and unticked for real,
// each by a press at its mark, and a control that moves at either
// (steady_controls.h gives the rule: not one the tick shows or hides, nor
// content scrolled by it, nor what follows a section of the form it opens)
// is a finding. What a tick leaves unsaved is dropped when the next screen
// opens, as a person answers the leave question (the session does so). A
// button floating over a list's corner that is not placed by a
// FloatingButton, or that covers the list's end scrolled to the end, is a
// finding too. A run may also see every screen in the dark theme.

#include "quelva_ravureda/src/widgets/floating_button.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/support/steady_controls.h"
#include "tests/support/window_click.h"
#include "tools/layout_audit/audit_plan.h"
#include "tests/tools/test_screen_session.h"
#include "tools/screen_session/screen_session.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>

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

// Takes every press and release the application delivers while it lives
// to widgets other than the control meant (and its parts, which hand them
// on to it), so that one landing elsewhere does nothing there either (it
// would open what it landed on over the rest of the screen).
class PressCatcher final : public QObject {
 public:
  explicit PressCatcher(const QWidget* meant) : meant_(meant) { qApp->installEventFilter(this); }
  ~PressCatcher() override { qApp->removeEventFilter(this); }
  PressCatcher(const PressCatcher&) = delete;
  PressCatcher& operator=(const PressCatcher&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease: {
        const auto* widget = static_cast<const QWidget*>(watched);
        return !meant_ || (widget != meant_ && !meant_->isAncestorOf(widget));
      }
      default: return false;
    }
  }

 private:
  QPointer<const QWidget> meant_;
};

// How far a person scrolls a control past a button floating over a list's
// edge: more than the add button's height and its margin.
constexpr int kClearance = 96;

struct ClickReport {
  int clicked = 0;
  int ticked = 0;
  QStringList missed;
};

class ScreenClicker {
 public:
  ScreenClicker(QWidget& window, QString screen) : window_(window), screen_(std::move(screen)) {}

  void clickEverything(ClickReport& report) {
    checkFloatingButtons(report);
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
    tickEveryBox(shown, report);
    for (const QPointer<QTabBar>& bar : tabBars) {
      if (!bar || !shown(bar) || !bar->isVisible()) continue;
      for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabEnabled(i) || !bar->isTabVisible(i)) continue;
        const QRect tab = bar->tabRect(i);
        if (!bar->visibleRegion().contains(tab.center())) continue;
        const QString name = controlName(bar) + QStringLiteral(": tab %1 \"%2\"").arg(i).arg(bar->tabText(i));
        test_support::ClickWitness witness(bar, true);
        const PressCatcher elsewhere(bar);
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
  // Each check box shown, ticked and unticked through the window: nothing
  // else moves. The boxes are found once the presses above have passed, and
  // held weakly (a tick may rebuild a list).
  void tickEveryBox(const std::function<bool(const QWidget*)>& shown, ClickReport& report) {
    QList<QPointer<QAbstractButton>> boxes;
    for (QAbstractButton* box : window_.findChildren<QAbstractButton*>())
      if (qobject_cast<QCheckBox*>(box) || qobject_cast<ravureda::ToggleSwitch*>(box)) boxes.append(box);
    for (const QPointer<QAbstractButton>& box : boxes) {
      if (!box || !shown(box) || !box->isVisible()) continue;
      const QString name = controlName(box);
      ++report.ticked;
      for (const QString& move : test_support::tickMovesNothing(box)) report.missed.append(miss(name, move));
    }
  }

  void clickControl(QPointer<QAbstractButton> control, ClickReport& report) {
    // The page may build itself again whenever events are delivered: the
    // control is named before and held weakly.
    const QString name = controlName(control);
    test_support::scrollIntoView(control);
    if (!control) return;
    const QPoint point = test_support::pressPoint(control);
    // Out of sight inside a list or a scroll area that cannot bring it in:
    // no pointer reaches it there.
    if (control->isVisible() && !control->visibleRegion().contains(point)) return;
    // Hidden since the screen was first drawn (an arrow that goes at the end
    // of its scroll): pressed only while the window still paints it.
    if (!control->isVisible() && !paintedWidgets(window_).contains(control)) return;
    QPoint at = test_support::windowPoint(control, point);
    // Brought in at the area's very edge, under something that floats over
    // that edge (an add button, a bar): scrolled on as a person would, until
    // it stands clear where the area lets it.
    const auto covered = [&] {
      const QWidget* under = window_.childAt(at);
      return control->isVisible() && under != control && !control->isAncestorOf(under);
    };
    if (covered()) {
      test_support::scrollIntoView(control, kClearance);
      if (!control) return;
      at = test_support::windowPoint(control, point);
    }
    if (!window_.rect().contains(at)) return;
    // A notice that has slid in over the control goes by before a person
    // presses beneath it (a snack bar stays a few seconds): it is let go.
    if (control->isVisible() && inNotice(window_.childAt(at))) {
      ravureda::SnackBarQueue::instance().clear();
      QCoreApplication::processEvents();
      if (!control) return;
    }
    // The pointer comes to rest over the control before it presses.
    QTest::mouseMove(window_.windowHandle(), at);
    QCoreApplication::processEvents();
    ++report.clicked;
    if (!control) {
      report.missed.append(miss(name, QStringLiteral("gone under the pointer")));
      return;
    }
    const QPoint hovered = test_support::windowPoint(control, point);
    if (hovered != at) {
      report.missed.append(miss(name, QStringLiteral("moved under the pointer from (%1, %2) to (%3, %4)")
                                          .arg(at.x()).arg(at.y()).arg(hovered.x()).arg(hovered.y())));
      return;
    }
    // What lies under the pointer, named before the press: the press may
    // open something over it.
    const QWidget* under = window_.childAt(at);
    const QString underName = under ? QStringLiteral("taken by ") + controlName(under) : QStringLiteral("taken by nothing");
    test_support::ClickWitness witness(control, true);
    const PressCatcher elsewhere(control);
    test_support::clickThroughWindow(control, point);
    if (witness.clickedOnce()) return;
    if (!control) {
      report.missed.append(miss(name, QStringLiteral("gone at the press")));
      return;
    }
    report.missed.append(miss(name, underName));
  }

  // Every button floating in its parent's bottom end corner over a list
  // (outside the layouts, over a scroll area it does not belong to) is
  // placed by a FloatingButton, and with its list scrolled to the end covers
  // nothing of the list: no row, no control of the list's content.
  void checkFloatingButtons(ClickReport& report) {
    for (QAbstractButton* button : window_.findChildren<QAbstractButton*>()) {
      QWidget* parent = button->parentWidget();
      // An area's own arrows scroll it; they float over nothing else.
      if (!button->isVisible() || parent == nullptr || parent->layout() == nullptr ||
          qobject_cast<QAbstractScrollArea*>(parent) != nullptr || inLayout(*parent->layout(), *button))
        continue;
      const QRect place(button->mapTo(&window_, QPoint(0, 0)), button->size());
      const QRect corner(parent->mapTo(&window_, QPoint(0, 0)), parent->size());
      const bool atEnd = parent->layoutDirection() == Qt::RightToLeft ? place.left() - corner.left() < 48
                                                                      : corner.right() - place.right() < 48;
      if (!atEnd || corner.bottom() - place.bottom() > 48) continue;
      QAbstractScrollArea* list = listUnder(*button, place);
      if (list == nullptr) continue;
      ++report.clicked;
      const QString name = controlName(button);
      const auto* placed = [&]() -> const ravureda::FloatingButton* {
        for (QObject* child : button->children())
          if (const auto* floating = dynamic_cast<const ravureda::FloatingButton*>(child)) return floating;
        return nullptr;
      }();
      if (placed == nullptr) {
        report.missed.append(miss(name, QStringLiteral("floats over a list without a FloatingButton")));
        continue;
      }
      QScrollBar* bar = list->verticalScrollBar();
      const int was = bar->value();
      bar->setValue(bar->maximum());
      test_support::settleLayouts();
      const QRect now(button->mapTo(&window_, QPoint(0, 0)), button->size());
      for (const QString& covered : coveredBy(*list, now)) report.missed.append(miss(name, covered));
      bar->setValue(was);
      test_support::settleLayouts();
    }
  }

  static bool inLayout(const QLayout& layout, const QWidget& widget) {
    for (int i = 0; i < layout.count(); ++i) {
      QLayoutItem* item = layout.itemAt(i);
      if (item->widget() == &widget) return true;
      if (item->layout() != nullptr && inLayout(*item->layout(), widget)) return true;
    }
    return false;
  }

  // The visible scroll area the button floats over, not one it lies in.
  QAbstractScrollArea* listUnder(const QWidget& button, const QRect& place) {
    QAbstractScrollArea* under = nullptr;
    for (QAbstractScrollArea* area : button.parentWidget()->findChildren<QAbstractScrollArea*>()) {
      if (!area->isVisible() || area->isAncestorOf(&button)) continue;
      const QRect rect(area->mapTo(&window_, QPoint(0, 0)), area->size());
      // The outermost: the area that scrolls the page, around a list as
      // tall as its rows.
      if (rect.intersects(place) && (under == nullptr || area->isAncestorOf(under))) under = area;
    }
    return under;
  }

  // What of the list's end lies under the button: the last row of an item
  // view, the controls of a scroll area's content.
  QStringList coveredBy(QAbstractScrollArea& list, const QRect& button, std::optional<QRect> clip = std::nullopt) {
    QStringList found;
    QWidget* viewport = list.viewport();
    // What shows of the list: its viewport, within the outer area's.
    const QRect shown = QRect(viewport->mapTo(&window_, QPoint(0, 0)), viewport->size()).intersected(clip.value_or(window_.rect()));
    if (auto* view = qobject_cast<QAbstractItemView*>(&list); view && view->model()) {
      const int rows = view->model()->rowCount(view->rootIndex());
      if (rows > 0) {
        const QRect row = view->visualRect(view->model()->index(rows - 1, 0, view->rootIndex()));
        const QRect onWindow = QRect(viewport->mapTo(&window_, row.topLeft()), row.size()).intersected(shown);
        if (onWindow.intersects(button))
          found.append(QStringLiteral("covers the last row at the list's end (%1 %2,%3 %4x%5 under %6,%7 %8x%9)")
                           .arg(controlName(view)).arg(onWindow.x()).arg(onWindow.y()).arg(onWindow.width()).arg(onWindow.height())
                           .arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height()));
      }
    }
    if (auto* area = qobject_cast<QScrollArea*>(&list); area && area->widget()) {
      for (QWidget* child : area->widget()->findChildren<QWidget*>()) {
        if (!child->isVisible() || !test_support::isPointedControl(*child)) continue;
        const QRect place = QRect(child->mapTo(&window_, QPoint(0, 0)), child->size()).intersected(shown);
        if (place.intersects(button))
          found.append(QStringLiteral("covers %1 at the list's end").arg(controlName(child)));
      }
      // A list inside the content, as tall as its rows: its end.
      for (QAbstractItemView* inner : area->widget()->findChildren<QAbstractItemView*>()) {
        if (!inner->isVisible()) continue;
        const QRect rows = QRect(inner->mapTo(&window_, QPoint(0, 0)), inner->size()).intersected(shown);
        if (rows.intersects(button))
          found.append(QStringLiteral("covers the rows of %1 at the list's end (%2,%3 %4x%5 under %6,%7 %8x%9)")
                           .arg(controlName(inner)).arg(rows.x()).arg(rows.y()).arg(rows.width()).arg(rows.height())
                           .arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height()));
      }
    }
    return found;
  }

  [[nodiscard]] static bool inNotice(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget())
      if (qobject_cast<const ravureda::SnackBarView*>(widget) != nullptr) return true;
    return false;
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

// Findings known and not mended yet, each with why; a run sets them apart
// from the others (which fail it) and fails when one of them no longer
// shows at its widths and languages, so that a mended one leaves the list.
struct OpenClickFinding {
  const char* screen;
  const char* control;  // the object name of the control pressed or of a widget around it
  const char* taker;    // the object name of what took the press
  QList<int> widths;
  QStringList languages;
  const char* why;
  // Found in every run (a matter of layout); one that hangs on a timing (a
  // reply still out) is set apart when found but not required.
  bool steady = true;
};

// A taker of kMoved stands for the controls a tick of `control` moved.
constexpr char kMoved[] = "moved";

const QList<OpenClickFinding> kOpenClickFindings = {};

bool isOpenClickFinding(const OpenClickFinding& open, const QString& finding) {
  if (QLatin1String(open.taker) == QLatin1String(kMoved)) {
    const qsizetype step =
        std::max(finding.indexOf(QStringLiteral(": ticked: ")), finding.indexOf(QStringLiteral(": unticked: ")));
    return finding.startsWith(QLatin1String(open.screen) + QStringLiteral(": ")) && step > 0 &&
           finding.left(step).contains(u'#' + QLatin1String(open.control));
  }
  const qsizetype taken = finding.indexOf(QStringLiteral(": taken by "));
  return finding.startsWith(QLatin1String(open.screen) + QStringLiteral(": ")) && taken > 0 &&
         finding.left(taken).contains(u'#' + QLatin1String(open.control)) &&
         finding.mid(taken).contains(u'#' + QLatin1String(open.taker));
}

// One language at one width: a window's height as the layout audit takes it
// (a telephone held upright, a laptop).
struct ClickRun {
  const char* language;
  int width;
  const char* theme = "light";
};

// Names the run in gtest's messages, rather than the bytes of the record.
void PrintTo(const ClickRun& run, std::ostream* out) {
  *out << run.language << " at " << run.width << " (" << run.theme << ")";
}

class EveryControlClick : public testing::TestWithParam<ClickRun> {};

TEST_P(EveryControlClick, EveryShownControlOfEveryScreenTakesARealClick) {
  const ClickRun run = GetParam();
  screen_session::SessionSetup setup;
  setup.data = QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data");
  setup.locale = QString::fromLatin1(run.language);
  setup.size = QSize(run.width, run.width < 800 ? 860 : 900);
  setup.aiConsent = true;
  setup.theme = QString::fromLatin1(run.theme);
  tools_test::ScreenSession session(setup);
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
  std::cout << run.language << " at " << run.width << " (" << run.theme << "): " << report.clicked
            << " controls clicked, " << report.ticked << " boxes ticked in " << timer.elapsed() / 1000 << " s\n";
  EXPECT_TRUE(failedScreens.isEmpty()) << failedScreens.join(u'\n').toStdString();
  // A screen whose controls are all found is not a screen without controls.
  EXPECT_GT(report.clicked, 500);
  QStringList found;
  for (const OpenClickFinding& open : kOpenClickFindings) {
    if (!open.widths.contains(run.width) || !open.languages.contains(QLatin1String(run.language))) continue;
    const qsizetype before = report.missed.size();
    report.missed.removeIf([&](const QString& finding) { return isOpenClickFinding(open, finding); });
    if (report.missed.size() == before && open.steady)
      ADD_FAILURE() << "no longer found, to leave the list of open findings: " << open.screen << " " << open.control;
    else if (report.missed.size() != before)
      found.append(QStringLiteral("%1: %2 (%3)").arg(QLatin1String(open.screen), QLatin1String(open.control),
                                                     QLatin1String(open.why)));
  }
  if (!found.isEmpty()) std::cout << "open findings:\n" << found.join(u'\n').toStdString() << "\n";
  EXPECT_TRUE(report.missed.isEmpty()) << report.missed.size() << " controls missed the click:\n"
                                       << report.missed.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguageAndWidth, EveryControlClick,
                         testing::Values(ClickRun{"ar", 420}, ClickRun{"ar", 1024}, ClickRun{"ar", 1400},
                                         ClickRun{"en", 420}, ClickRun{"en", 1024}, ClickRun{"en", 1400},
                                         ClickRun{"fr", 420}, ClickRun{"fr", 1024}, ClickRun{"fr", 1400},
                                         ClickRun{"ar", 420, "dark"}),
                         [](const testing::TestParamInfo<ClickRun>& info) {
                           const std::string theme = info.param.theme;
                           return std::string(info.param.language) + "_" + std::to_string(info.param.width) +
                                  (theme == "light" ? std::string() : "_" + theme);
                         });

}  // namespace
