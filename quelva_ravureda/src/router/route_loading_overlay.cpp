/*
 * Lays a veil with a progress bar over a window and swallows the input meant for that window for
 * as long as the overlay exists. The constructor sizes it, installs it as event filter on both the
 * window and the application, and shows it. From then on eventFilter() does the work: it follows
 * the window's size and stops input events, while the rest pass through.
 */
#include "quelva_ravureda/src/router/route_loading_overlay.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QProgressBar>

namespace ravureda {

namespace {

constexpr int kProgressHeight = 4;

// Paint, timer, resize and close events are not listed, so the window beneath keeps drawing and
// can still be closed.
bool isInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

RouteLoadingOverlay::RouteLoadingOverlay(QWidget* window) : QWidget(window), window_(window) {
  setObjectName(QStringLiteral("routeLoadingOverlay"));
  setAttribute(Qt::WA_NoSystemBackground);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 0);  // indeterminate
  progress_->setTextVisible(false);
  progress_->setFixedHeight(kProgressHeight);
  // A child is placed in its parent's coordinates, so this takes rect(), which starts at 0,0, and
  // not the window's position on the screen.
  setGeometry(window->rect());
  progress_->setGeometry(0, 0, width(), kProgressHeight);
  window->installEventFilter(this);
  // Keyboard input goes to the focused widget, not to what lies under the
  // pointer, so covering the window is not enough: input for any widget of
  // this window is swallowed at the application.
  qApp->installEventFilter(this);
  raise();
  // A child added to a window already on show stays hidden until it is shown itself.
  show();
}

RouteLoadingOverlay::~RouteLoadingOverlay() { qApp->removeEventFilter(this); }

bool RouteLoadingOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    setGeometry(window_->rect());
    progress_->setGeometry(0, 0, width(), kProgressHeight);
    // The resize is passed on, as the window still has to handle it.
    return false;
  }
  // The application filter sees events for objects of every kind, so the widget test must come
  // before the cast below. window_ turns null once the window is destroyed.
  if (!isInput(event->type()) || !watched->isWidgetType() || !window_) return false;
  const auto* widget = static_cast<QWidget*>(watched);
  // True swallows the event. A dialog with a top-level window of its own has another window() and
  // keeps its input.
  return widget->window() == window_->window();
}

void RouteLoadingOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), currentTheme().roles.veil);
}

}  // namespace ravureda

#include "moc_route_loading_overlay.cpp"
