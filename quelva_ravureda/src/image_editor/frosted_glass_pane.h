#pragma once
// The frosted glass of the editor's bars: the editor's own canvas picture
// behind the pane, blurred, under a translucent fill and a thin light border.
// Only the canvas is blurred (a child widget cannot read other windows); the
// picture is made small, softened and drawn large again, which costs a small
// fraction of a canvas frame.
//
// A pane takes every pointer gesture on it, so that no tap or drag on a bar
// reaches the canvas beneath and selects or moves a layer.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ravureda {

class ImageEditorCanvas;

// `image` blurred: shrunk by `factor`, box-blurred there, and given back at
// the small size (the caller draws it large with smooth scaling).
[[nodiscard]] QImage frostedGlassBlur(const QImage& image, int factor = 8);

class FrostedGlassPane : public QWidget {
  Q_OBJECT

 public:
  enum class Look {
    bar,        // translucent black, with a soft shadow
    plain,      // a round button's dark fill
    emphasised  // a round button's light translucent fill
  };

  explicit FrostedGlassPane(ImageEditorCanvas* canvas, QWidget* parent = nullptr);
  // The canvas asked for at each paint: a page that loads its picture makes
  // its canvas anew.
  using CanvasSource = std::function<ImageEditorCanvas*()>;
  explicit FrostedGlassPane(CanvasSource canvas, QWidget* parent = nullptr);

  void setLook(Look look);
  // Corner radius in logical pixels; a negative one rounds the short side fully.
  void setRadius(qreal radius);
  // An invalid colour gives the look's own faint border.
  void setBorderColor(const QColor& color);
  // True once a paint has drawn the blurred canvas picture behind the pane.
  [[nodiscard]] bool drewBackdrop() const { return drewBackdrop_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  CanvasSource canvas_;
  Look look_ = Look::bar;
  qreal radius_ = 20;
  QColor border_;
  bool drewBackdrop_ = false;
};

}  // namespace ravureda
