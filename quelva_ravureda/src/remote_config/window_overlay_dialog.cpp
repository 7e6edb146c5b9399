#include "quelva_ravureda/src/remote_config/window_overlay_dialog.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

namespace {

// A box blur `reach` pixels either side, along the rows and then down the
// columns, the edge pixels standing in beyond the edges. Both passes read
// and write whole rows (the columns' sums are kept a row at a time), so the
// picture is walked in memory order.
void boxBlur(QImage& image, int reach) {
  const int w = image.width();
  const int h = image.height();
  const int span = 2 * reach + 1;
  // The rounded average of every sum a box can hold, looked up rather than
  // divided (four divisions a pixel a pass were most of the blur's time).
  std::vector<int> averages(size_t(255 * span + 1));
  for (size_t sum = 0; sum < averages.size(); ++sum) averages[sum] = (int(sum) + reach) / span;
  const auto average = [&averages](int sum) { return averages[size_t(sum)]; };
  std::vector<QRgb> row(size_t(w) + 2 * size_t(reach));
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = -reach; x < w + reach; ++x) row[size_t(x + reach)] = line[std::clamp(x, 0, w - 1)];
    std::array<int, 4> sum{};
    for (int x = 0; x < span; ++x) {
      const QRgb pixel = row[size_t(x)];
      sum[0] += qRed(pixel), sum[1] += qGreen(pixel), sum[2] += qBlue(pixel), sum[3] += qAlpha(pixel);
    }
    for (int x = 0; x < w; ++x) {
      line[x] = qRgba(average(sum[0]), average(sum[1]), average(sum[2]), average(sum[3]));
      if (x + 1 == w) break;
      const QRgb enters = row[size_t(x + span)];
      const QRgb leaves = row[size_t(x)];
      sum[0] += qRed(enters) - qRed(leaves), sum[1] += qGreen(enters) - qGreen(leaves);
      sum[2] += qBlue(enters) - qBlue(leaves), sum[3] += qAlpha(enters) - qAlpha(leaves);
    }
  }
  // Down the columns: the sums of every column at once, moved a row at a time.
  const QImage rows = image.copy();
  std::vector<std::array<int, 4>> sums(size_t(w), std::array<int, 4>{});
  const auto rowAt = [&rows, h](int y) { return reinterpret_cast<const QRgb*>(rows.constScanLine(std::clamp(y, 0, h - 1))); };
  for (int y = -reach; y <= reach; ++y) {
    const QRgb* line = rowAt(y);
    for (int x = 0; x < w; ++x) {
      sums[size_t(x)][0] += qRed(line[x]), sums[size_t(x)][1] += qGreen(line[x]);
      sums[size_t(x)][2] += qBlue(line[x]), sums[size_t(x)][3] += qAlpha(line[x]);
    }
  }
  for (int y = 0; y < h; ++y) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    const QRgb* enters = rowAt(y + reach + 1);
    const QRgb* leaves = rowAt(y - reach);
    for (int x = 0; x < w; ++x) {
      std::array<int, 4>& sum = sums[size_t(x)];
      out[x] = qRgba(average(sum[0]), average(sum[1]), average(sum[2]), average(sum[3]));
      sum[0] += qRed(enters[x]) - qRed(leaves[x]), sum[1] += qGreen(enters[x]) - qGreen(leaves[x]);
      sum[2] += qBlue(enters[x]) - qBlue(leaves[x]), sum[3] += qAlpha(enters[x]) - qAlpha(leaves[x]);
    }
  }
}

}  // namespace

namespace {

// How much smaller than `pixels` a blur of `reach` device pixels is made: a
// blur that spans two of them or more is made at half the size and drawn
// back at the whole. What it hides is the detail the half drops, and it
// costs an eighth (a quarter of the pixels, half the reach).
int blurShrink(double reach, const QSize& pixels) {
  return reach >= 2 && pixels.width() >= 4 && pixels.height() >= 4 ? 2 : 1;
}

// `small` (opaque RGB32 or premultiplied, its fourth byte blurred as alpha)
// blurred by `reach` of its own pixels, then brought to `pixels` at `ratio`.
QImage blurredToSize(QImage small, double reach, const QSize& pixels, double ratio) {
  small.setDevicePixelRatio(1);
  // Three box blurs in a row make a Gaussian: each box as wide as gives the
  // three together the variance of sigma (a box of width w adds (w^2 - 1) / 12).
  const int box = std::max(0, int(std::lround((std::sqrt(4 * reach * reach + 1) - 1) / 2)));
  for (int pass = 0; pass < 3 && box > 0; ++pass) boxBlur(small, box);
  QImage out = small.size() != pixels ? small.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : small;
  out.setDevicePixelRatio(ratio);
  return out;
}

}  // namespace

QImage blurredImage(const QImage& image, double sigma) {
  if (image.isNull()) return image;
  // In device pixels.
  const double reach = sigma * image.devicePixelRatio();
  const int shrink = blurShrink(reach, image.size());
  QImage source = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  source.setDevicePixelRatio(1);
  if (shrink > 1) source = source.scaled(source.size() / shrink, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return blurredToSize(std::move(source), reach / shrink, image.size(), image.devicePixelRatio());
}

QImage blurredPictureOf(QWidget* widget, double sigma) {
  if (!widget || widget->size().isEmpty()) return {};
  const double ratio = widget->devicePixelRatioF();
  const QSize pixels = (QSizeF(widget->size()) * ratio).toSize();
  const double reach = sigma * ratio;
  const int shrink = blurShrink(reach, pixels);
  // Drawn straight at the size the blur is made at: the whole-size picture
  // would only be shrunk before the blur.
  QImage small(pixels / shrink, QImage::Format_ARGB32_Premultiplied);
  small.fill(Qt::transparent);
  {
    QPainter painter(&small);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(double(small.width()) / widget->width(), double(small.height()) / widget->height());
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  }
  return blurredToSize(std::move(small), reach / shrink, pixels, ratio);
}

}  // namespace ravureda

#include "moc_window_overlay_dialog.cpp"
