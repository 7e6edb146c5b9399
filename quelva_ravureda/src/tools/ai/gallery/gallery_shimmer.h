#pragma once
// The sheen that travels across the gallery's placeholders while they wait
// for their pictures: a soft band, tinted only where the placeholder itself
// has paint, passing from left to right every 1.2 seconds for as long as
// the placeholder shows.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QWidget>

#include <chrono>

namespace ravureda {

class AnimationController;

// The band at time `t` (0 to 1 of one pass) over a box `width` wide: from
// the horizontal alignment -1 + 3t to one unit further (alignment -1 is the
// left edge, 1 the right one), `colour` at 6 %, 14 % and 6 % at the stops
// 0.1, 0.5 and 0.9.
[[nodiscard]] QLinearGradient galleryShimmerGradient(double t, double width, const QColor& colour);
// `placeholder` with the band laid over its own pixels only (source-atop):
// what is transparent stays transparent.
[[nodiscard]] QImage galleryShimmerComposite(const QImage& placeholder, double t, const QColor& colour);

class GalleryShimmer final : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kPass{1200};

  // Takes `placeholder` and shows it with the sheen over it.
  explicit GalleryShimmer(QWidget* placeholder, QWidget* parent = nullptr);
  ~GalleryShimmer() override;

  [[nodiscard]] QWidget* placeholder() const { return placeholder_; }
  // Where the pass stands, 0 to 1.
  [[nodiscard]] double progress() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Sheen;

  void refresh();

  QWidget* placeholder_;
  Sheen* sheen_;
  AnimationController* const pass_;
};

}  // namespace ravureda
