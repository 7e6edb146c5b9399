#pragma once
// The frosted pieces of the image field's cards: the card itself, sized to
// an aspect ratio, and the translucent buttons laid over it.

#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAbstractButton>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace ravureda {

class AnimationController;

// The one rule of the image field's cards (the empty one, the uploading one,
// the picture and the failure): a card is as tall as its width gives at the
// field's aspect ratio (width over height) of its face, the card less the
// room kept for its shadow; what it shows fits itself into that face (a
// smaller look, then fewer parts), and never makes the card taller. With an
// aspect ratio of 0 or less the card takes its content's height
// (uploaderCardHeight gives none).
[[nodiscard]] std::optional<int> uploaderCardHeight(int width, double aspectRatio);
// The face of a card of `size`: inside the room of its shadow.
[[nodiscard]] QRect uploaderCardFace(QSize size);
// Where a button of `button` size sits in the top right corner of a card of
// `card` size, `gap` inside its face.
[[nodiscard]] QRect uploaderCardCorner(QSize card, QSize button, int gap);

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
  // With an aspect ratio, the face fits itself: nothing inside asks for more.
  [[nodiscard]] QSize minimumSizeHint() const override;
  // The room around the child: the padding and the shadow's.
  [[nodiscard]] QMargins padding() const { return padding_; }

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
  QWidget* child_;
  QMargins padding_;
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
