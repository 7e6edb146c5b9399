/*
 * Starts an image load on construction and paints the result as a clipped cover picture. Until the
 * load callback stores an image, painting does nothing and the fallback, centred in a layout, is
 * what is seen. The callback then hides the fallback and asks for a repaint.
 */
#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

namespace ravureda {

RemotePicture::RemotePicture(const QString& url, double size, double radius, QWidget* fallback, QWidget* parent)
    : QWidget(parent), radius_(radius), fallback_(fallback) {
  setObjectName(QStringLiteral("remotePicture"));
  setFixedSize(UiScale::instance().size(size, size));
  if (fallback_) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fallback_, 0, Qt::AlignCenter);
  }
  // No address (a user without a photo): the fallback stays, nothing to ask.
  if (url.isEmpty()) return;
  NetworkImageCache::instance().loadFor(this, QUrl(url), [this](const QImage& image) {
    image_ = image;
    // A child widget paints above its parent, so a fallback left visible would cover the picture.
    if (fallback_) fallback_->hide();
    update();
  });
}

void RemotePicture::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  // The radius is kept unscaled and scaled here, while the widget's size was scaled once in the
  // constructor.
  const double radius = UiScale::instance().scaled(radius_);
  clip.addRoundedRect(QRectF(rect()), radius, radius);
  paintCoverImage(painter, image_, clip);
}

}  // namespace ravureda

#include "moc_remote_picture.cpp"
