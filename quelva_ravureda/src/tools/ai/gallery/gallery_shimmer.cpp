/*
 * Draws a moving band of tint over a placeholder widget. Each step of the animation and each
 * resize calls refresh, which renders the placeholder into a transparent image, lets
 * galleryShimmerComposite tint its painted pixels and gives the result to the Sheen, a child
 * widget stacked on top. The gradient and the composite depend on their arguments alone.
 */
#include "quelva_ravureda/src/tools/ai/gallery/gallery_shimmer.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QPainter>
#include <QVBoxLayout>

namespace ravureda {

namespace {

QColor galleryShimmerShade(const QColor& colour, double opacity) {
  QColor shade = colour;
  shade.setAlphaF(float(opacity));
  return shade;
}

}  // namespace

QLinearGradient galleryShimmerGradient(double t, double width, const QColor& colour) {
  // The band is half the box wide. For a width of 200 it spans 0 to 100 at t = 0, 150 to 250 at t
  // = 0.5 and 300 to 400 at t = 1. Beyond its ends a gradient repeats its end colours by default,
  // so the rest of the box keeps the 6 % tint.
  const double x = -1 + 3 * t;
  // Alignment a lies at (a + 1) / 2 of the width.
  const double from = (x + 1) / 2 * width;
  const double to = (x + 2) / 2 * width;
  QLinearGradient band(QPointF(from, 0), QPointF(to, 0));
  band.setStops({{0.1, galleryShimmerShade(colour, 0.06)},
                 {0.5, galleryShimmerShade(colour, 0.14)},
                 {0.9, galleryShimmerShade(colour, 0.06)}});
  return band;
}

QImage galleryShimmerComposite(const QImage& placeholder, double t, const QColor& colour) {
  QImage out = placeholder.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The band is laid out in device-independent pixels, as the placeholder is.
  const double ratio = out.devicePixelRatio();
  QPainter painter(&out);
  painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  // The painter scales by the image's pixel ratio, so the pixel size is divided by it: 400 pixels
  // at ratio 2 are filled as 200 units.
  painter.fillRect(QRectF(QPointF(0, 0), QSizeF(out.size()) / ratio),
                   galleryShimmerGradient(t, out.width() / ratio, colour));
  return out;
}

// Above the placeholder: the placeholder's last picture with the band on it.
class GalleryShimmer::Sheen final : public QWidget {
 public:
  explicit Sheen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("galleryShimmerSheen"));
    // The sheen covers the placeholder, so mouse events must pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
  }
  void setPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture_);
  }

 private:
  QImage picture_;
};

GalleryShimmer::GalleryShimmer(QWidget* placeholder, QWidget* parent)
    : QWidget(parent), placeholder_(placeholder), pass_(new AnimationController(kPass, this)) {
  setObjectName(QStringLiteral("galleryShimmer"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout makes the placeholder a child of this widget, which then deletes it.
  layout->addWidget(placeholder_);
  // The sheen stays out of the layout, so resizeEvent places it by hand. It must exist before the
  // animation is connected and started, because refresh uses it.
  sheen_ = new Sheen(this);
  sheen_->raise();
  connect(pass_, &AnimationController::valueChanged, this, [this] { refresh(); });
  pass_->repeat();
}

GalleryShimmer::~GalleryShimmer() = default;

double GalleryShimmer::progress() const { return pass_->value(); }

void GalleryShimmer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  sheen_->setGeometry(placeholder_->geometry());
  refresh();
}

void GalleryShimmer::refresh() {
  // A hidden shimmer skips the rendering on each step, and an empty size would give a null image
  // that cannot be painted on.
  if (!isVisible() || placeholder_->size().isEmpty()) return;
  const ColorScheme& scheme = currentTheme().colorScheme;
  const QColor colour = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
  // The placeholder alone, without what lies behind it.
  QImage picture(placeholder_->size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(devicePixelRatioF());
  // A new QImage holds undefined pixels; left unfilled, they would count as paint and take the
  // tint.
  picture.fill(Qt::transparent);
  // Only the placeholder is rendered, not this widget, so the previous sheen never gets into the
  // new picture.
  placeholder_->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  sheen_->setPicture(galleryShimmerComposite(picture, pass_->value(), colour));
}

}  // namespace ravureda

#include "moc_gallery_shimmer.cpp"
