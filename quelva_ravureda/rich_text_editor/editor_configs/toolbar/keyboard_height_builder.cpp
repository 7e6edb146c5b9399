/*
 * Window events seen through an event filter, this widget's own show and reparent events, and the
 * input method's signal all lead to metricsChanged, which asks the reader and rebuilds only for a
 * new value. The filter has to follow the widget to another window, so watchWindow runs before the
 * metrics are read. The builder's widget goes into the layout and is replaced as a whole.
 */
#include "quelva_ravureda/rich_text_editor/editor_configs/toolbar/keyboard_height_builder.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

KeyboardHeightBuilder::KeyboardHeightBuilder(Builder builder, QWidget* parent)
    : KeyboardHeightBuilder(std::move(builder), &KeyboardHeightBuilder::inputMethodBottomInset, parent) {}

KeyboardHeightBuilder::KeyboardHeightBuilder(Builder builder, InsetReader reader, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)), reader_(std::move(reader)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this,
          &KeyboardHeightBuilder::metricsChanged);
  watchWindow();
  // The first build skips the comparison in metricsChanged, because an inset of 0 equals the
  // field's initial value and no view would be made.
  keyboardHeight_ = reader_(window());
  rebuild();
}

KeyboardHeightBuilder::~KeyboardHeightBuilder() {
  if (watched_) watched_->removeEventFilter(this);
}

double KeyboardHeightBuilder::inputMethodBottomInset(const QWidget* window) {
  const QRectF keyboard = QGuiApplication::inputMethod()->keyboardRectangle();
  // For a window 800 high, a keyboard top at 500 gives 300, while a top at 900 gives -100, clamped
  // to 0.
  if (window == nullptr || keyboard.isEmpty()) return 0;
  // The rectangle is in window coordinates, so already in logical pixels.
  return std::clamp(double(window->height()) - keyboard.top(), 0.0, double(window->height()));
}

void KeyboardHeightBuilder::watchWindow() {
  QWidget* top = window();
  if (top == watched_) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = top;
  top->installEventFilter(this);
}

bool KeyboardHeightBuilder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_) {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::ScreenChangeInternal:
      case QEvent::Show:
        metricsChanged();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool KeyboardHeightBuilder::event(QEvent* event) {
  // An ancestor moved under another window tells only by showing us again.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
    watchWindow();
    metricsChanged();
  }
  return QWidget::event(event);
}

void KeyboardHeightBuilder::metricsChanged() {
  const double height = reader_(window());
  if (height == keyboardHeight_) return;
  keyboardHeight_ = height;
  rebuild();
}

void KeyboardHeightBuilder::rebuild() {
  QWidget* next = builder_(this, keyboardHeight_);
  if (next == view_) return;
  if (view_) {
    layout()->removeWidget(view_);
    view_->hide();
    // Deletion waits for the event loop, since a rebuild may start inside one of the old view's
    // own handlers.
    view_->deleteLater();
  }
  view_ = next;
  if (view_) layout()->addWidget(view_);
}

}  // namespace ravureda

#include "moc_keyboard_height_builder.cpp"
