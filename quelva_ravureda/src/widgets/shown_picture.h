#pragma once
// A widget painted into a picture as the window shows it.
//
// On the screen a widget's painter takes the application's direction; painted
// straight onto an image or pixmap (QWidget::render on a device) it takes
// none, so a leading or trailing alignment is not mirrored and each line
// is laid out in its own text's direction: in Arabic a title the window shows
// at the right lands at the left of the picture.

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace ravureda {

// Paints `widget` (and, with DrawChildren, its children) into `device` at
// `at`, its painter in the direction the window's own painting gives it.
inline void renderAsShown(QWidget& widget, QPaintDevice& device, QPoint at = {}, const QRegion& region = {},
                          QWidget::RenderFlags flags = QWidget::DrawWindowBackground | QWidget::DrawChildren) {
  QPainter painter(&device);
  painter.setLayoutDirection(QGuiApplication::layoutDirection());
  widget.render(&painter, at, region, flags);
}

}  // namespace ravureda
