#pragma once
// The small outlined rectangle in the proportions of an image shape that
// stands in front of the items of the aspect-ratio menus.

#include "quelva_ravureda/src/tools/ai/models/image_generation_model.h"

#include <QSizeF>
#include <QWidget>

#include <optional>

namespace ravureda {

// The rectangle for width divided by height `ratio`: its longer side is 20
// logical pixels; no ratio draws a 20 by 20 square.
[[nodiscard]] QSizeF aspectIconRect(std::optional<double> ratio);

class AspectRatioIconWidget final : public QWidget {
  Q_OBJECT

 public:
  // The stroke is the scheme's primary colour when selected, else its
  // on-surface-variant colour; the scheme is read when painting, so the
  // glyph follows a change of theme.
  AspectRatioIconWidget(ImageAspectRatio aspectRatio, bool isSelected, QWidget* parent = nullptr);

  [[nodiscard]] ImageAspectRatio aspectRatio() const { return aspectRatio_; }
  [[nodiscard]] bool isSelected() const { return isSelected_; }

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ImageAspectRatio aspectRatio_;
  bool isSelected_;
};

}  // namespace ravureda
