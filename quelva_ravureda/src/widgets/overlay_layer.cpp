/*
 * Keeps the layer and page marks as dynamic properties on the widgets themselves, so lookups need
 * no registry.
 */
#include "quelva_ravureda/src/widgets/overlay_layer.h"

#include <QVariant>
#include <QWidget>

#include <stdexcept>

namespace ravureda {
namespace {
constexpr char kOverlayLayerProperty[] = "quelvaOverlayLayer";
constexpr char kPageRootProperty[] = "quelvaPageRoot";
}

void markOverlayLayer(QWidget* widget) { widget->setProperty(kOverlayLayerProperty, true); }

void markPageRoot(QWidget* page) { page->setProperty(kPageRootProperty, true); }

bool isPageRoot(const QWidget* widget) { return widget->property(kPageRootProperty).toBool(); }

QWidget* overlayLayerOf(QWidget* context) {
  if (context == nullptr) throw std::logic_error("No Overlay widget found.");
  for (QWidget* w = context; w != nullptr; w = w->parentWidget()) {
    if (w->property(kOverlayLayerProperty).toBool()) return w;
    // Stops at the first window, since parentWidget() would lead on from a dialog to its owner's
    // layer; the mark is tested first.
    if (w->isWindow()) return w;
  }
  return context->window();
}

}  // namespace ravureda
