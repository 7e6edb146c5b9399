#pragma once
// The ink ripple of a pressed button: a light circle that grows from the
// press point to cover the button and fades as it goes, on the shared
// animation clock. Laid over its button without taking the pointer; the
// button keeps painting itself as before.

#include <QPointF>
#include <QWidget>

namespace ravureda {

class AnimationController;

class InkRipple final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDurationMs = 320;

  // Follows `button`'s presses and size; goes with it. `radius` rounds the
  // ripple's clip (negative: a circle, half the shorter side).
  explicit InkRipple(QWidget* button, int radius = -1);
  ~InkRipple() override;

  // 0 before a press, then up to 1 at the end of the ripple.
  [[nodiscard]] double progress() const;
  [[nodiscard]] bool running() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  AnimationController* run_;
  QPointF origin_;
  int radius_;
};

}  // namespace ravureda
