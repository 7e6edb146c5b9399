#pragma once
// A modal bottom sheet whose height the user drags by its handle: it opens
// at a share of the window's height and stays between two shares; dragged
// further down than its smallest height, it closes. The body scrolls inside
// it. Top corners rounded by 16 pixels.

#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <optional>

namespace ravureda {

struct SheetExtents {
  double initial = 0.7;
  double minimum = 0.5;
  double maximum = 0.95;
};

class DraggableSheetRoute final : public ModalOverlay {
  Q_OBJECT

 public:
  DraggableSheetRoute(QWidget* context, SheetExtents extents = {});

  // Puts the body under the drag handle; the sheet owns it.
  void setBody(QWidget* body);
  [[nodiscard]] QWidget* body() const { return body_; }
  [[nodiscard]] QWidget* handle() const { return handle_; }
  // The sheet's height as a share of the layer's height.
  [[nodiscard]] double extent() const { return extent_; }
  // Kept between the smallest and the largest share.
  void setExtent(double extent);

  // The handle's drag, by the pointer's vertical travel in pixels (down is
  // positive) from where it started.
  void dragBy(int travel);
  void endDrag(int travel);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyExtent();

  SheetExtents extents_;
  double extent_;
  double dragFrom_ = 0;
  std::optional<int> pressY_;
  QWidget* surface_;
  QWidget* handle_;
  QWidget* body_ = nullptr;
};

// Closes the sheet that holds `content`, if any.
void dismissEnclosingSheet(QWidget* content);

}  // namespace ravureda
