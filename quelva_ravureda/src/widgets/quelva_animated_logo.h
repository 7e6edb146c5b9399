#pragma once
// The loading indicator of the whole system: the brand mark over a faint
// copy of itself (the track). Without a progress value it loops: the strokes
// fade in, are traced, held, erased from the same end and faded out, then a
// short pause. With a progress value (0 to 1) it traces the mark up to that
// fraction and moves smoothly to each new value.

#include "quelva_ravureda/src/widgets/quelva_logo.h"
#include "timing/clock.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <optional>

namespace ravureda {

class AnimationController;

class QuelvaAnimatedLogo final : public QWidget {
  Q_OBJECT

 public:
  enum class Phase { fadingIn, tracing, holding, erasing, fadingOut, pausing, progress };

  explicit QuelvaAnimatedLogo(QWidget* parent = nullptr,
                              std::optional<double> progress = std::nullopt);
  ~QuelvaAnimatedLogo() override;

  [[nodiscard]] QSize sizeHint() const override;

  // The configuration; each setter applies at once as a new configuration.
  void setCornerFactor(double factor);
  // The moving strokes; none takes the palette's highlight (the theme's primary).
  void setColor(std::optional<QColor> color);
  // One trace, one erase and one progress move.
  void setStepDuration(std::chrono::milliseconds duration);
  // The pause between the end of a trace and the start of the erase.
  void setHoldDuration(std::chrono::milliseconds duration) { holdDuration_ = duration; }
  void setTrackColor(const QColor& color);
  // Absent: the loop. Present: traced to that fraction (clamped to 0 .. 1).
  void setProgress(std::optional<double> progress);
  [[nodiscard]] std::optional<double> progress() const { return progress_; }

  [[nodiscard]] Phase phase() const;
  // What the moving logo shows at this moment.
  [[nodiscard]] double startValue() const;
  [[nodiscard]] double endValue() const;
  [[nodiscard]] double widthMultiplier() const;
  [[nodiscard]] double pulseValue() const;
  [[nodiscard]] double progressValue() const;
  [[nodiscard]] QuelvaLogo trackLogo() const;
  [[nodiscard]] QuelvaLogo movingLogo() const;
  // The 17 : 30 box in which both logos are painted.
  [[nodiscard]] QRectF logoBox() const;

 signals:
  void phaseChanged(ravureda::QuelvaAnimatedLogo::Phase phase);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void startAnimationCycle();
  void setPhase(Phase phase);
  // Runs the fade forward or back; `then` runs when that run completes and no
  // other fade run or configuration has replaced it.
  void runFade(bool in, std::function<void()> then);

  double cornerFactor_ = 0.7;
  std::optional<QColor> color_;
  std::chrono::milliseconds stepDuration_{500};
  std::chrono::milliseconds holdDuration_{500};
  QColor trackColor_ = QColor::fromRgba(0x496D6D6D);
  std::optional<double> progress_;

  AnimationController* draw_;
  AnimationController* erase_;
  AnimationController* progressController_;
  AnimationController* fade_;
  double progressBegin_ = 0;
  double progressTarget_ = 0;
  bool holding_ = false;
  bool erasing_ = false;
  Phase phase_ = Phase::fadingIn;
  // Bumped by every new cycle and configuration, so that timers and fade
  // continuations of an earlier one start nothing.
  quint64 generation_ = 0;
  std::function<void()> afterFade_;
  // The track as last drawn, with what it was drawn for.
  QImage track_;
  QColor trackDrawnIn_;
  double trackCorner_ = -1;
  // The hold before the erase, and the pause between rounds.
  timing::Timer hold_;
  timing::Timer pause_;
};

}  // namespace ravureda
