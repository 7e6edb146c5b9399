/*
 * Draws an image shape as a thin outlined box inside a square widget: the ratio is fitted into
 * logical units first, then scaled, centred and stroked at each paint.
 */
#include "quelva_ravureda/src/tools/ai/widgets/aspect_ratio_icon_widget.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QPainter>

namespace ravureda {

namespace {
constexpr double kAspectIconSide = 20;
constexpr double kAspectIconRadius = 2;
}  // namespace

// A ratio of 16:9 gives 20 by 11.25 and 9:16 gives 11.25 by 20; exactly 1 takes the last branch
// and gives the full square. Zero or less would leave a box without a usable width, so it falls
// back to the square too.
QSizeF aspectIconRect(std::optional<double> ratio) {
  if (!ratio || *ratio <= 0) return {kAspectIconSide, kAspectIconSide};
  if (*ratio > 1) return {kAspectIconSide, kAspectIconSide / *ratio};
  return {kAspectIconSide * *ratio, kAspectIconSide};
}

AspectRatioIconWidget::AspectRatioIconWidget(ImageAspectRatio aspectRatio, bool isSelected, QWidget* parent)
    : QWidget(parent), aspectRatio_(aspectRatio), isSelected_(isSelected) {
  setObjectName(QStringLiteral("aspectRatioIcon"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // sizeHint() depends on the scale, so the layout has to be told to ask for it again.
  UiScale::instance().bind(this, [this] { updateGeometry(); });
}

QSize AspectRatioIconWidget::sizeHint() const {
  const int side = UiScale::instance().px(kAspectIconSide);
  return {side, side};
}

void AspectRatioIconWidget::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  const auto& scheme = currentTheme().colorScheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QSizeF logical = aspectIconRect(imageAspectRatioNumber(aspectRatio_));
  const QSizeF shown(scale.scaled(logical.width()), scale.scaled(logical.height()));
  const double stroke = scale.scaled(1);
  // The pen straddles the outline, so the box is inset by half a stroke.
  QRectF box(QPointF(0, 0), shown);
  box.moveCenter(QRectF(rect()).center());
  // With a stroke of 1 a box of 20 by 11.25 becomes 19 by 10.25, and its ink again reaches 20 by
  // 11.25.
  box.adjust(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  painter.setPen(QPen(isSelected_ ? scheme.primary : scheme.onSurfaceVariant, stroke));
  painter.setBrush(Qt::NoBrush);
  const double radius = scale.scaled(kAspectIconRadius);
  painter.drawRoundedRect(box, radius, radius);
}

}  // namespace ravureda

#include "moc_aspect_ratio_icon_widget.cpp"
