#pragma once
// A decorative wrapper: its element wobbles and pulses, and an arrow circles around it
// once every 5 s, turned towards it and trailing a fading blue line. The
// arrow is drawn in the window's overlay layer, so it may reach over the
// neighbours; it never takes pointer input.

#include "quelva_ravureda/src/widgets/frame_clock.h"
#include "timing/clock.h"

#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <deque>

namespace ravureda {

class AnimatedArrowWidget final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTrailLength = 50;

  // Takes `child` at the size it asks for; the wrapper keeps room around it
  // for the pulse and the wobble.
  explicit AnimatedArrowWidget(QWidget* child, QWidget* parent = nullptr);
  ~AnimatedArrowWidget() override;

  // The arrow's place for the animation value t (0 to 1) around an element of
  // `size`, relative to its centre.
  [[nodiscard]] static QPointF arrowPosition(double t, QSizeF size);
  // How much the element is enlarged about its centre at the animation
  // value t: two pulses of 10 % per period.
  [[nodiscard]] static double pulseScale(double t);
  // One tick at the animation value t.
  void updatePosition(double t);

  [[nodiscard]] const std::deque<QPointF>& positions() const { return positions_; }
  [[nodiscard]] QSizeF childSize() const { return childSize_; }
  [[nodiscard]] QPointF currentPosition() const { return current_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  friend class AnimatedArrowLayer;
  void tick();

  QWidget* child_;
  // The element's own size, before the pulse.
  QSize baseSize_;
  QPointer<QWidget> layer_;
  std::deque<QPointF> positions_;
  QPointF current_;
  QSizeF childSize_;
  timing::SteadyTime started_{};
  FrameSubscription ticker_;
};

}  // namespace ravureda
