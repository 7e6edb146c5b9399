#pragma once
// A small busy mark: an arc that turns and breathes for as long as the work
// it stands for runs, with no progress value. It turns on the process clock
// (an AnimationController), only while it is shown, so a hidden spinner
// costs no frames and tests turn it by advancing the test clock.

#include <QColor>
#include <QWidget>

#include <optional>

namespace ravureda {

class AnimationController;

class ProgressSpinner final : public QWidget {
  Q_OBJECT

 public:
  // `side`: the square's side in device-independent pixels, already scaled
  // by the caller (UiScale::px), as icons are.
  explicit ProgressSpinner(int side, QWidget* parent = nullptr);
  ~ProgressSpinner() override;

  // None: the theme's primary colour, read while painting so that a theme
  // change follows by itself.
  void setColor(std::optional<QColor> color);
  [[nodiscard]] QColor color() const;

  // Where the arc starts and how far it reaches at this moment, in degrees
  // counter-clockwise from three o'clock, as QPainter::drawArc counts.
  [[nodiscard]] double startAngle() const;
  [[nodiscard]] double spanAngle() const;
  [[nodiscard]] bool isSpinning() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<QColor> color_;
  // One turn, restarted at its end while shown.
  AnimationController* const turn_;
};

}  // namespace ravureda
