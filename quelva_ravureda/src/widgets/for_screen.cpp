/*
 * Keeps one of up to three views visible according to a width. The widget's own resize, its being
 * shown and a resize of the watched window all lead to choose, which swaps views only when the
 * pick differs.
 */
#include "quelva_ravureda/src/widgets/for_screen.h"

#include "quelva_ravureda/src/core/ui_scale.h"

#include <QEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace ravureda {

ForScreen::ForScreen(QWidget* sm, QWidget* md, QWidget* lg, WidthOf widthOf, QWidget* parent)
    : QWidget(parent), sm_(sm), md_(md), lg_(lg), widthOf_(widthOf) {
  if (sm == nullptr && md == nullptr && lg == nullptr)
    throw std::invalid_argument("ForScreen needs at least one of sm, md and lg");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* view : {sm_, md_, lg_}) {
    if (view == nullptr) continue;
    layout->addWidget(view);
    view->hide();
  }
  choose();
}

void ForScreen::choose() {
  const QWidget* source = widthOf_ == WidthOf::mediaQuery ? window() : this;
  // Dividing by the zoom gives logical pixels: 1000 wide at zoom 2 is 500, which prefers md, then
  // lg, then sm.
  const double width = source->width() / UiScale::instance().zoom();
  ScreenValues<QWidget*> values;
  if (sm_ != nullptr) values.sm = sm_;
  if (md_ != nullptr) values.md = md_;
  if (lg_ != nullptr) values.lg = lg_;
  QWidget* picked = forScreen(width, values).value_or(nullptr);
  if (picked == current_) return;
  if (current_ != nullptr) current_->hide();
  current_ = picked;
  if (current_ != nullptr) current_->show();
}

void ForScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  choose();
}

void ForScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The top-level window can change when the widget gets a new parent, so the filter moves along
  // on show. When the widget is itself the window, resizeEvent already covers it and no filter is
  // installed.
  if (widthOf_ == WidthOf::mediaQuery && watchedWindow_ != window()) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    if (watchedWindow_ != this) watchedWindow_->installEventFilter(this);
  }
  choose();
}

bool ForScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) choose();
  return QWidget::eventFilter(watched, event);
}

}  // namespace ravureda

#include "moc_for_screen.cpp"
