/*
 * Wraps one child widget as a list row and paints the row's state beneath it. The constructor
 * resolves the colours once from the current theme; the event handlers change the hover and press
 * flags and request a repaint, and paintEvent picks a single highlight from them. With a callback,
 * the row runs it on a left click released inside it or on Return, Enter or Space; without one it
 * paints its background alone.
 */
#include "quelva_ravureda/src/widgets/model_tile.h"

#include "quelva_ravureda/src/config/theme/color_scheme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace ravureda {

namespace {

QColor modelTileAlpha(QColor color, double opacity) {
  // Replaces the colour's own alpha rather than multiplying it.
  color.setAlphaF(float(opacity));
  return color;
}

}  // namespace

ModelTileColors modelTileColors(const ColorScheme& scheme, bool isSelected, bool isOdd) {
  ModelTileColors colors;
  if (isSelected)
    colors.background = modelTileAlpha(scheme.surface, isOdd ? 0.2 : 0.1);
  else
    colors.background = isOdd ? modelTileAlpha(currentTheme().roles.neutral, 0.1) : QColor(Qt::transparent);
  colors.hover = modelTileAlpha(scheme.primary, 0.1);
  colors.focus = colors.hover;
  // Transparent makes paintEvent fall through: a pressed odd row under the pointer keeps the hover
  // ink at 0.1, while an even one drops to 0.08.
  colors.pressed = isOdd ? QColor(Qt::transparent) : modelTileAlpha(scheme.primary, 0.08);
  return colors;
}

ModelTile::ModelTile(QWidget* child, std::function<void()> onTap, bool isSelected, bool isOdd, QWidget* parent)
    : QWidget(parent),
      onTap_(std::move(onTap)),
      colors_(modelTileColors(currentTheme().colorScheme, isSelected, isOdd)) {
  auto* layout = new QVBoxLayout(this);
  const int padding = UiScale::instance().px(8);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->addWidget(child);
  if (onTap_) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  setAttribute(Qt::WA_Hover);
}

void ModelTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), colors_.background);
  // The square background is already painted; the rounded ink belongs to tappable rows alone.
  if (!onTap_) return;
  QColor ink = Qt::transparent;
  if (pressed_ && colors_.pressed.alpha() > 0)
    ink = colors_.pressed;
  else if (hovered_)
    ink = colors_.hover;
  else if (hasFocus())
    ink = colors_.focus;
  if (ink.alpha() == 0) return;
  const double radius = UiScale::instance().px(19);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), radius, radius);
  painter.fillPath(shape, ink);
}

void ModelTile::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QWidget::enterEvent(event);
}

void ModelTile::leaveEvent(QEvent* event) {
  hovered_ = false;
  // Drops a press under way, so a later release goes to the base class and runs nothing.
  pressed_ = false;
  update();
  QWidget::leaveEvent(event);
}

void ModelTile::focusInEvent(QFocusEvent* event) {
  update();
  QWidget::focusInEvent(event);
}

void ModelTile::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

void ModelTile::mousePressEvent(QMouseEvent* event) {
  if (!onTap_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  update();
}

void ModelTile::mouseReleaseEvent(QMouseEvent* event) {
  if (!onTap_ || !pressed_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  update();
  // Qt sends the release to the widget that took the press even when the pointer has moved off, so
  // the position decides whether it counts as a tap.
  if (rect().contains(event->position().toPoint())) onTap_();
}

void ModelTile::keyPressEvent(QKeyEvent* event) {
  if (onTap_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ravureda

#include "moc_model_tile.cpp"
