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
#include "tests/support/window_click.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ravureda::common_views_test {

class CommonViewsWindow {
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
  ~CommonViewsWindow() {
    SnackBarQueue::instance().clear();
    resetApplicationLocale();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    resetApplicationLook();
  }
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

// Presses `control` as a person does, once the panels over its window have
// come in and it takes presses: at its place on the window, which must hand
// the press to it.
inline void pressOnScreen(QWidget* control) {
  ASSERT_TRUE(control);
  const QString name = control->objectName();
  const QPointer<QWidget> kept(control);
  const QPointer<QWidget> window(control->window());
  ASSERT_TRUE(test_support::waitUntil([&] {
    return !kept || !window || (panelsEntered(*window) && kept->isVisible() && kept->isEnabled());
  })) << name.toStdString() << (kept && !kept->isVisible() ? " is not shown" : " is not enabled");
  ASSERT_TRUE(kept) << name.toStdString() << " went before it could be pressed";
  if (test_support::clickReaches(kept)) return;
  // Taken away before the press reached it (its page drawn again meanwhile):
  // the test holds a control a person no longer sees.
  ASSERT_TRUE(kept) << name.toStdString() << " went before the press reached it";
  // What took the press instead, for the report.
  const QPoint at = test_support::windowPoint(kept, test_support::pressPoint(kept));
  const QWidget* taker = kept->window()->childAt(at);
  // A fatal failure: the caller's ASSERT_NO_FATAL_FAILURE stops the test
  // before it reads what the press would have opened.
  FAIL() << name.toStdString() << " takes no press at " << at.x() << "," << at.y() << " of a "
                << kept->window()->width() << "x" << kept->window()->height() << " window; "
                << (taker ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(taker->metaObject()->className()),
                                                             taker->objectName()).toStdString()
                          : std::string("nothing")) << " is there";
}

}  // namespace ravureda::common_views_test
