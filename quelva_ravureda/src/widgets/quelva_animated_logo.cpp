/*
 * Animates a logo over a still track, either in an endless loop or up to a progress value. In the
 * loop each step starts the next when it ends: fade in, trace, hold timer, erase, fade out, pause
 * timer, and fade in again. A progress value shuts the loop's handlers off and moves one
 * controller between two fractions instead. Painting keeps no animation state of its own; it
 * derives the strokes from the controllers' values and the holding_ and erasing_ flags. Showing
 * starts the motion and hiding stops it, with generation_ making late timers harmless.
 */
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QPainter>
#include <QEvent>

#include <functional>

#include <algorithm>

namespace ravureda {
namespace {
constexpr double kStrokeFactor = 0.4;
constexpr std::chrono::milliseconds kFadeDuration{500};
constexpr std::chrono::milliseconds kPauseDuration{200};

// Tells the logo when it is shown or hidden (a window minimised or brought
// back is neither), so that it moves only while shown.
class AnimatedLogoShownWatch final : public QObject {
 public:
  // The watch is a child of the logo and is deleted with it, so the callback may capture the
  // logo's pointer.
  AnimatedLogoShownWatch(QWidget* logo, std::function<void(bool shown)> changed)
      : QObject(logo), changed_(std::move(changed)) {
    logo->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    const bool show = event->type() == QEvent::Show;
    if ((show || event->type() == QEvent::Hide) && !event->spontaneous()) changed_(show);
    // The event is only observed; returning true would keep it from the logo itself.
    return false;
  }

 private:
  std::function<void(bool)> changed_;
};
}  // namespace

// The controllers take their duration from stepDuration_, which is declared before them in the
// class and so already has its default here.
QuelvaAnimatedLogo::QuelvaAnimatedLogo(QWidget* parent, std::optional<double> progress)
    : QWidget(parent),
      progress_(progress),
      draw_(new AnimationController(stepDuration_, this)),
      erase_(new AnimationController(stepDuration_, this)),
      progressController_(new AnimationController(stepDuration_, this)),
      fade_(new AnimationController(kFadeDuration, this)) {
  setObjectName(QStringLiteral("quelvaAnimatedLogo"));
  setAttribute(Qt::WA_TranslucentBackground);
  for (AnimationController* c : {draw_, erase_, progressController_, fade_}) {
    // Its frames only while it shows on screen.
    c->setPacedBy(this);
    connect(c, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  }

  connect(fade_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    // A fade in ends as completed and a fade out as dismissed; both count as the end of a run.
    if (status != AnimationController::Status::completed && status != AnimationController::Status::dismissed) return;
    // The continuation is taken out before it is called, so it runs once, and one that is newly
    // set while it runs is not wiped afterwards.
    if (auto then = std::exchange(afterFade_, nullptr)) then();
  });
  // With the default durations a round takes about 2700 ms: fade in, trace, hold, erase and fade
  // out at 500 each, and a pause of 200. A progress value set in the meantime ends the chain here.
  connect(draw_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    if (status != AnimationController::Status::completed || progress_) return;
    holding_ = true;
    setPhase(Phase::holding);
    hold_ = timing::clock().singleShot(holdDuration_, this, [this, generation = generation_] {
      if (generation != generation_ || !holding_) return;
      holding_ = false;
      // The flags change before the phase is announced, so a listener to phaseChanged that reads
      // startValue() or endValue() already gets those of the erase.
      erasing_ = true;
      setPhase(Phase::erasing);
      erase_->forward();
    });
  });
  connect(erase_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    if (status != AnimationController::Status::completed || progress_) return;
    setPhase(Phase::fadingOut);
    // erasing_ stays set during the fade out and holds both ends of the stroke at 1, which leaves
    // nothing traced. Cleared at the start of the fade, with draw_ still at 1, it would bring the
    // whole mark back.
    runFade(false, [this] {
      erasing_ = false;
      draw_->setValue(0);
      erase_->setValue(0);
      setPhase(Phase::pausing);
      pause_ = timing::clock().singleShot(kPauseDuration, this, [this, generation = generation_] {
        if (generation != generation_) return;
        setPhase(Phase::fadingIn);
        runFade(true, [this] {
          setPhase(Phase::tracing);
          draw_->forward();
        });
      });
    });
  });

  if (progress_) {
    // The start fraction is still 0 here, so the first show traces the mark from nothing up to the
    // value.
    progressTarget_ = std::clamp(*progress_, 0.0, 1.0);
    fade_->setValue(1);
    setPhase(Phase::progress);
  }
  // It moves only while shown: hidden, it runs no timer and asks for no
  // frame. The loop starts over from its fade-in at each show; a progress
  // move stands at its value while hidden.
  new AnimatedLogoShownWatch(this, [this](bool shown) {
    if (shown && !progress_) {
      for (AnimationController* c : {draw_, erase_, fade_}) c->setValue(0);
      startAnimationCycle();
    } else if (shown && progressBegin_ != progressTarget_) {
      progressController_->setValue(0);
      progressController_->forward();
    } else if (!shown) {
      // The continuation and the timers go before the controllers stop, so whatever a stop
      // reports, no next step is left to run. In progress mode the start is then set to the
      // target, which is why a later show finds nothing to move.
      ++generation_;
      afterFade_ = nullptr;
      hold_.cancel();
      pause_.cancel();
      for (AnimationController* c : {draw_, erase_, progressController_, fade_}) c->stop();
      if (progress_) {
        progressBegin_ = progressTarget_;
        progressController_->setValue(1);
        fade_->setValue(1);
      }
    }
  });
}

QuelvaAnimatedLogo::~QuelvaAnimatedLogo() = default;

QSize QuelvaAnimatedLogo::sizeHint() const { return {30, 30}; }

// Repeated phases are not announced. As phase_ begins as fadingIn, the first cycle's fade in sends
// no signal.
void QuelvaAnimatedLogo::setPhase(Phase phase) {
  if (phase_ == phase) return;
  phase_ = phase;
  emit phaseChanged(phase);
}

QuelvaAnimatedLogo::Phase QuelvaAnimatedLogo::phase() const { return phase_; }

// The continuation replaces an unfinished one and is stored before the fade starts, so that even a
// fade ending at once would find it.
void QuelvaAnimatedLogo::runFade(bool in, std::function<void()> then) {
  afterFade_ = std::move(then);
  if (in) {
    fade_->forward();
  } else {
    fade_->reverse();
  }
}

void QuelvaAnimatedLogo::startAnimationCycle() {
  ++generation_;
  holding_ = false;
  erasing_ = false;
  setPhase(Phase::fadingIn);
  // Hidden, it waits for its show (nothing runs while hidden).
  if (!isVisible()) return;
  runFade(true, [this] {
    if (holding_) return;
    setPhase(Phase::tracing);
    draw_->forward();
  });
}

void QuelvaAnimatedLogo::setCornerFactor(double factor) {
  cornerFactor_ = factor;
  update();
}

void QuelvaAnimatedLogo::setColor(std::optional<QColor> color) {
  color_ = std::move(color);
  update();
}

void QuelvaAnimatedLogo::setTrackColor(const QColor& color) {
  trackColor_ = color;
  update();
}

// The fade keeps its own fixed duration and is left out here.
void QuelvaAnimatedLogo::setStepDuration(std::chrono::milliseconds duration) {
  if (duration == stepDuration_) return;
  stepDuration_ = duration;
  for (AnimationController* c : {draw_, erase_, progressController_}) c->setDuration(duration);
}

void QuelvaAnimatedLogo::setProgress(std::optional<double> progress) {
  const std::optional<double> previous = progress_;
  // The values are compared as given, before clamping, so a repeated value does not restart a
  // running move.
  if (progress == previous) return;
  progress_ = progress;
  if (!progress) {
    progressController_->stop();
    startAnimationCycle();
    return;
  }
  ++generation_;
  afterFade_ = nullptr;
  // The loop stops where it is; the mark moves on from what it showed.
  const double begin = std::clamp(previous ? progressValue() : endValue(), 0.0, 1.0);
  // These flags may be cleared only now that the starting fraction is known: endValue() gives 1
  // while erasing_ is set and the position of the trace otherwise.
  holding_ = false;
  erasing_ = false;
  draw_->stop();
  erase_->stop();
  progressBegin_ = begin;
  progressTarget_ = std::clamp(*progress, 0.0, 1.0);
  setPhase(Phase::progress);
  if (!isVisible()) {
    // Hidden: the mark stands traced to the value.
    progressBegin_ = progressTarget_;
    fade_->setValue(1);
    progressController_->setValue(1);
    return;
  }
  fade_->animateTo(1, std::chrono::milliseconds(150));
  // The controller is rewound after the new start and target are set, so its value 0 stands for
  // what was on screen and the mark does not jump.
  progressController_->setValue(0);
  progressController_->forward();
}

// The visible stroke lies between startValue() and endValue(). While tracing the start rests at 0
// and the end advances; while erasing the end rests at 1 and the start catches up with it.
double QuelvaAnimatedLogo::endValue() const {
  return erasing_ ? 1.0 : easeInOutCubicCurve().valueForProgress(draw_->value());
}

double QuelvaAnimatedLogo::startValue() const {
  return erasing_ ? easeInOutCubicCurve().valueForProgress(erase_->value()) : 0.0;
}

double QuelvaAnimatedLogo::widthMultiplier() const { return easeInOutCurve().valueForProgress(fade_->value()); }

double QuelvaAnimatedLogo::pulseValue() const {
  if (holding_) return 1;
  if (erasing_) return 1 - easeInCurve().valueForProgress(erase_->value());
  // Full width halfway through the trace.
  return easeOutCurve().valueForProgress(std::min(1.0, draw_->value() / 0.5));
}

double QuelvaAnimatedLogo::progressValue() const {
  if (!progress_ && phase_ != Phase::progress) return 0;
  const double t = easeInOutCubicCurve().valueForProgress(progressController_->value());
  // From 0.2 to 0.8 with an eased t of 0.5 this gives 0.2 + 0.6 * 0.5 = 0.5, and a setProgress()
  // call at that moment starts its move from 0.5.
  return progressBegin_ + (progressTarget_ - progressBegin_) * t;
}

QuelvaLogo QuelvaAnimatedLogo::trackLogo() const {
  QuelvaLogo logo;
  logo.strokeFactor = kStrokeFactor;
  logo.cornerFactor = cornerFactor_;
  logo.reversed = true;
  logo.start = 0;
  logo.end = 1;
  logo.widthMultiplier = 1;
  logo.color = trackColor_;
  return logo;
}

QuelvaLogo QuelvaAnimatedLogo::movingLogo() const {
  const QColor primary = currentTheme().colorScheme.primary;
  QColor second = primary;
  second.setAlpha(150);
  QuelvaLogo logo;
  logo.cornerFactor = cornerFactor_;
  logo.color = color_.value_or(primary);
  // A colour that was set is used for both parts; only the theme's colour gets a second, half
  // transparent tone.
  logo.secondColor = color_.value_or(second);
  // Progress mode draws at full width and thickness whatever the fade and the pulse stand at.
  if (progress_) {
    logo.strokeFactor = kStrokeFactor;
    logo.reversed = false;
    logo.start = 0;
    logo.end = progressValue();
    logo.widthMultiplier = 1;
  } else {
    logo.strokeFactor = kStrokeFactor * pulseValue();
    logo.reversed = true;
    logo.start = startValue();
    logo.end = endValue();
    logo.widthMultiplier = widthMultiplier();
  }
  return logo;
}

QRectF QuelvaAnimatedLogo::logoBox() const {
  const QRectF area(rect());
  // The largest box of the logo's proportions that fits, centred. At 17 : 30 a widget of 30 by 30
  // gives a box 17 wide and 30 high that starts at x = 6.5.
  const double height = std::min(area.height(), area.width() / kLogoAspect);
  const double width = height * kLogoAspect;
  return {area.center().x() - width / 2, area.center().y() - height / 2, width, height};
}

void QuelvaAnimatedLogo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF box = logoBox();
  // The track never moves: drawn once for a size and colour, then copied.
  const double ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  // The cached track is redrawn when anything it depends on differs, so a new property that
  // affects trackLogo() needs a check here as well. Sizes are compared in device pixels: 30 by 30
  // at a ratio of 1.5 is an image of 45 by 45.
  if (track_.size() != pixels || track_.devicePixelRatio() != ratio || trackDrawnIn_ != trackColor_ ||
      trackCorner_ != cornerFactor_) {
    track_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // The ratio is set before painting, so the box can be given in the widget's logical
    // coordinates and the image covers the widget exactly when it is drawn at 0, 0.
    track_.setDevicePixelRatio(ratio);
    track_.fill(Qt::transparent);
    QPainter track(&track_);
    trackLogo().paint(track, box);
    trackDrawnIn_ = trackColor_;
    trackCorner_ = cornerFactor_;
  }
  painter.drawImage(0, 0, track_);
  movingLogo().paint(painter, box);
}

}  // namespace ravureda

#include "moc_quelva_animated_logo.cpp"
