/*
 * Holds the zoom factor, scales lengths and fonts by it, and re-runs bound callbacks through
 * zoomChanged when it changes.
 */
#include "quelva_ravureda/src/core/ui_scale.h"

#include "quelva_ravureda/src/core/text_style.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ravureda {

double clampZoom(double value) { return std::clamp(value, kMinZoom, kMaxZoom); }

UiScale::UiScale(QObject* parent) : QObject(parent) {}

UiScale& UiScale::instance() {
  static UiScale* scale = new UiScale;  // lives until the process ends
  return *scale;
}

void UiScale::setZoom(double zoom) {
  const double next = clampZoom(zoom);
  // Compared after clamping, so asking for 2.0 while at 1.5 emits nothing.
  if (next == zoom_) return;
  zoom_ = next;
  emit zoomChanged(zoom_);
}

int UiScale::px(double logical) const { return static_cast<int>(std::lround(logical * zoom_)); }

QMargins UiScale::margins(double left, double top, double right, double bottom) const {
  return {px(left), px(top), px(right), px(bottom)};
}

QFont UiScale::font(const TextStyle& style) const { return style.font(zoom_); }

void UiScale::bind(QWidget* widget, std::function<void()> apply) {
  apply();
  // The widget is the connection's context object, so Qt drops the callback with it. Binding again
  // adds a callback and does not replace the earlier one.
  connect(this, &UiScale::zoomChanged, widget, [apply = std::move(apply)] { apply(); });
}

QFont scaledFont(QFont font, double factor) {
  // A font sized in points reports a pixel size of -1. 15 pixels times 1.5 is 22.5 and rounds to
  // 23.
  if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
  } else if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * factor);
  }
  return font;
}

}  // namespace ravureda

#include "moc_ui_scale.cpp"
