#include "quelva_ravureda/src/remote_config/window_overlay_dialog.h"

#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>

namespace ravureda {

WindowOverlayDialog::WindowOverlayDialog(QWidget* window, QColor barrier)
    : QDialog(window ? window->window() : nullptr),
      window_(window ? window->window() : nullptr),
      barrier_(barrier) {
  // A child widget of the window, not a window of its own (QDialog makes
  // itself one by default).
  setWindowFlags(Qt::Widget);
  // The dialog lives inside the window, so it draws its own barrier and the
  // window's palette must not paint over it.
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
  if (window_) {
    window_->installEventFilter(this);
    follow();
  }
}

WindowOverlayDialog::~WindowOverlayDialog() {
  if (window_) window_->removeEventFilter(this);
}

void WindowOverlayDialog::setBackdrop(QImage backdrop) {
  backdrop_ = std::move(backdrop);
  update();
}

void WindowOverlayDialog::tapBarrier() {
  if (dismissible_ && barrierDismisses_) QDialog::reject();
}

void WindowOverlayDialog::reject() {
  if (dismissible_) QDialog::reject();
}

bool WindowOverlayDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) follow();
  return QDialog::eventFilter(watched, event);
}

void WindowOverlayDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!backdrop_.isNull()) painter.drawImage(rect(), backdrop_);
  painter.fillRect(rect(), barrier_);
}

void WindowOverlayDialog::mousePressEvent(QMouseEvent* event) {
  // Only presses that no child took reach the dialog itself: the barrier.
  if (event->button() == Qt::LeftButton) tapBarrier();
  event->accept();
}

void WindowOverlayDialog::showEvent(QShowEvent* event) {
  follow();
  raise();
  setFocus(Qt::OtherFocusReason);
  QDialog::showEvent(event);
}

void WindowOverlayDialog::follow() {
  if (window_) setGeometry(window_->rect());
}

QImage blurredImage(const QImage& image, double sigma) {
  if (image.isNull()) return image;
  // In device pixels. A blur that spans two of them or more is made at half
  // the size and drawn back at the whole: what it hides is the detail the
  // half drops, and it costs an eighth (a quarter of the pixels, half the
  // reach), some 20 ms less for a window's backdrop.
  const double reach = sigma * image.devicePixelRatio();
  const int shrink = reach >= 2 && image.width() >= 4 && image.height() >= 4 ? 2 : 1;
  QImage source = image;
  source.setDevicePixelRatio(1);
  if (shrink > 1) source = source.scaled(source.size() / shrink, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QGraphicsScene scene;
  auto* item = scene.addPixmap(QPixmap::fromImage(source));
  auto* blur = new QGraphicsBlurEffect;
  // Qt's blur radius spans about two and a half standard deviations.
  blur->setBlurRadius(reach / shrink * 2.5);
  blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
  item->setGraphicsEffect(blur);
  QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  {
    QPainter painter(&out);
    const QRectF area(QPointF(0, 0), QSizeF(source.size()));
    scene.render(&painter, area, area);
  }
  if (shrink > 1) out = out.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  out.setDevicePixelRatio(image.devicePixelRatio());
  return out;
}

}  // namespace ravureda

#include "moc_window_overlay_dialog.cpp"
