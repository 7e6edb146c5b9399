#pragma once
// The frosted pieces of the image field's cards: the card itself, sized to
// an aspect ratio, and the translucent buttons laid over it.

#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace ravureda {

class AnimationController;

// A card in the theme's surface colour with a light border, a soft shadow
// 10 below it (drawn in the room the widget keeps around the card) and
// rounded corners; its height follows its width by
// `aspectRatio` (width over height). Highlighting brightens the border and
// widens the shadow over 220 ms. The child sits 24 inside on every side, less
// in a small card (a tenth of its shorter side, at least 8).
class GlassContainer final : public QWidget {
  Q_OBJECT

 public:
  GlassContainer(double aspectRatio, QWidget* child, bool highlighted, QWidget* parent = nullptr);
  ~GlassContainer() override;

  static constexpr int kPadding = 24;
  static constexpr int kRadius = 24;
  // The room kept around the card for its shadow.
  static constexpr int kShadowSide = 12;
  static constexpr int kShadowTop = 4;
  static constexpr int kShadowBottom = 22;

  void setHighlighted(bool highlighted);
  [[nodiscard]] bool highlighted() const { return highlighted_; }
  [[nodiscard]] double aspectRatio() const { return aspectRatio_; }

  // A tap on the card outside its buttons; none: the card takes no taps.
  void setOnTap(std::function<void()> onTap);

  [[nodiscard]] bool hasHeightForWidth() const override { return aspectRatio_ > 0; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitPadding();

  std::function<void()> onTap_;
  double aspectRatio_;
  bool highlighted_;
  AnimationController* highlight_;
};

// A white icon of 20 on a translucent white gradient with a faint border,
// and a tooltip.
class GlassIconButton final : public QAbstractButton {
  Q_OBJECT

 public:
  GlassIconButton(LineIcon icon, const QString& tooltip, std::function<void()> onTap, QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] LineIcon icon() const { return icon_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LineIcon icon_;
};

// The same glass with a white text.
class GlassButton final : public QAbstractButton {
  Q_OBJECT

 public:
  GlassButton(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ravureda
