/*
 * Loads product pictures on demand and keeps them by address, and composes the row of round
 * thumbnails. A caller asks with picture() or cover(), gets a null image at first, and asks again
 * after arrived() has been emitted. Three containers carry this: the addresses asked for, the
 * pictures loaded and the latest scaled cover of each address.
 */
#include "quelva_ravureda/src/pos/pos_pictures.h"

#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/widgets/round_picture.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace ravureda {

PosPictures::PosPictures(QObject* parent) : QObject(parent) {}

PosPictures::~PosPictures() = default;

QImage PosPictures::picture(const std::optional<QString>& url) {
  if (!url || url->isEmpty()) return {};
  if (const auto found = loaded_.constFind(*url); found != loaded_.constEnd()) return *found;
  if (asked_.contains(*url)) return {};
  // Marked before the load starts, so repeated paints during the wait do not start it again. A
  // failed load leaves the mark and emits nothing.
  asked_.insert(*url);
  // The coroutine takes its values as parameters, which are copied into its frame; captures would
  // be lost with the temporary lambda. The QPointer tells after the wait whether the object still
  // exists.
  [](QPointer<PosPictures> self, QString address) -> QCoro::Task<void> {
    const QImage image = co_await NetworkImageCache::instance().load(QUrl(address));
    if (!self || image.isNull()) co_return;
    self->loaded_.insert(address, image);
    emit self->arrived(address);
  }(this, *url);
  return {};
}

QImage PosPictures::cover(const std::optional<QString>& url, QSize size) {
  const QImage image = picture(url);
  // A non-null image also proves that the address has a value, which the lookups below rely on.
  if (image.isNull() || size.isEmpty()) return {};
  const auto kept = covers_.constFind(*url);
  if (kept != covers_.constEnd() && kept->size == size) return kept->image;
  QImage scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  covers_.insert(*url, Cover{size, scaled});
  return scaled;
}

QPixmap posThumbnailRow(const QList<QImage>& pictures, int more, int side, const QColor& ring, const QColor& badge,
                        Qt::LayoutDirection direction) {
  const int count = static_cast<int>(pictures.size()) + (more > 0 ? 1 : 0);
  if (count == 0) return {};
  // Each circle covers the one before by a third.
  const int step = side * 2 / 3;
  // With a side of 42 the step is 28, so three pictures and a badge need 42 + 3 * 28 = 126 pixels.
  // From right to left, index 0 then sits at x = 84 and the badge at 0.
  const int width = side + step * (count - 1);
  QPixmap row(width, side);
  row.fill(Qt::transparent);
  QPainter painter(&row);
  painter.setRenderHint(QPainter::Antialiasing);
  const auto place = [&](int index) {
    const int x = index * step;
    return direction == Qt::RightToLeft ? width - side - x : x;
  };
  const int ringWidth = std::max(1, side / 14);
  const auto ringAt = [&](int x) {
    painter.setPen(QPen(ring, ringWidth));
    painter.setBrush(Qt::NoBrush);
    // The outline is inset by half its width, since a pen paints to both sides of the line: a ring
    // of 3 on a side of 42 stays within the circle's square.
    painter.drawEllipse(QRectF(x + ringWidth / 2.0, ringWidth / 2.0, side - ringWidth, side - ringWidth));
  };
  for (int i = 0; i < pictures.size(); ++i) {
    const int x = place(i);
    painter.drawPixmap(x, 0, roundPicture(pictures[i], side));
    ringAt(x);
  }
  if (more > 0) {
    const int x = place(static_cast<int>(pictures.size()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(badge);
    painter.drawEllipse(QRect(x, 0, side, side));
    ringAt(x);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::max(8, side * 2 / 5));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(x, 0, side, side), Qt::AlignCenter, QStringLiteral("+%1").arg(more));
  }
  return row;
}

}  // namespace ravureda

#include "moc_pos_pictures.cpp"
