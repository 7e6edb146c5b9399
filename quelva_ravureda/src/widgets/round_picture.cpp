/*
 * Paints onto a transparent square, so the corners outside the circle stay see-through in both
 * cases.
 */
#include "quelva_ravureda/src/widgets/round_picture.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"


#include <QPainter>
#include <QPainterPath>

namespace ravureda {

QPixmap roundPicture(const QImage& picture, int side, LineIcon fallback) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath circle;
  circle.addEllipse(QRectF(0, 0, side, side));
  const ColorScheme& scheme = currentTheme().colorScheme;
  if (!picture.isNull()) {
    painter.setClipPath(circle);
    // Expanding makes the shorter edge equal the side, so no gap is left: 200x100 at side 40
    // becomes 80x40, drawn at x -20, and the clip drops the overhang.
    const QImage filled = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(QPoint((side - filled.width()) / 2, (side - filled.height()) / 2), filled);
  } else {
    painter.fillPath(circle, scheme.surfaceContainerHighest);
    // Dividing by 2.0 keeps odd sides centred: 25 gives 12.5 at offset 6.25.
    const double icon = side / 2.0;
    paintLineIcon(painter, QRectF((side - icon) / 2, (side - icon) / 2, icon, icon), fallback, scheme.onSurfaceVariant);
  }
  return pixmap;
}

}  // namespace ravureda
