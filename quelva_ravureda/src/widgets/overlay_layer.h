#pragma once
// The overlay layer of a view: the widget on top of which snack bars and the
// shell's dialogs are laid, covering it. The application root marks its own;
// a view outside any marked layer uses its top-level window.

class QWidget;

namespace ravureda {

void markOverlayLayer(QWidget* widget);
// The nearest marked ancestor of `context` (itself included), else its window.
// Throws std::logic_error "No Overlay widget found." for a null context.
[[nodiscard]] QWidget* overlayLayerOf(QWidget* context);

// Marks `page` as one page of a stack of pages: the overlays opened from
// inside it, and the ones opened over those, close once it is gone.
void markPageRoot(QWidget* page);
[[nodiscard]] bool isPageRoot(const QWidget* widget);

}  // namespace ravureda
