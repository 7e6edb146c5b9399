#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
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
  [](QPointer<RemotePicture> self, QUrl address) -> QCoro::Task<void> {
    auto loading = NetworkImageCache::instance().load(std::move(address));
    const QImage image = co_await std::move(loading);
    if (!self || image.isNull()) co_return;
    self->image_ = image;
    if (self->fallback_) self->fallback_->hide();
    self->update();
  }(QPointer<RemotePicture>(this), QUrl(url));
}

void RemotePicture::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  const double radius = UiScale::instance().scaled(radius_);
  clip.addRoundedRect(QRectF(rect()), radius, radius);
  paintCoverImage(painter, image_, clip);
}

}  // namespace ravureda

#include "moc_remote_picture.cpp"
