/*
 * Draws and lays out the places on the canvas where a dragged component can land. Boxes stand
 * between and after tiles, a grid target wraps one child together with an indicator, and a half
 * split lays a see-through overlay on a tile. The boxes, grid targets and overlays keep a hovering
 * flag that is set from outside; setting it to a new value asks for a repaint, and paintEvent then
 * reads the flag and the current theme. Nothing here decides whether a drop is accepted or changes
 * the template.
 */
#include "quelva_ravureda/src/stores/views/template_editor/canvas_parts.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas_pieces.h"
#include "quelva_ravureda/src/stores/views/template_editor/drag_manager.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

// ---------------------------------------------------------------------------
// Drop looks.

void paintTemplateZigZag(QPainter& painter, const QRectF& box, const QColor& color, double stroke, double amplitude,
                         double waveLength) {
  // A wave length of zero would leave the loop below stuck at one x, and a negative one would move
  // away from its end, so both are refused.
  if (box.width() <= 0 || waveLength <= 0) return;
  QPainterPath path;
  const double middle = box.center().y();
  path.moveTo(box.left(), middle);
  bool up = true;
  // The loop runs up to half a wave past the right edge and clamps the point, so the line ends
  // exactly at the edge. With a box from 0 to 11 and a wave length of 5 the points lie at 2.5, 5,
  // 7.5, 10 and 11, the last one clamped from 12.5.
  for (double x = box.left() + waveLength / 2; x < box.right() + waveLength / 2; x += waveLength / 2) {
    path.lineTo(std::min(x, box.right()), middle + (up ? -amplitude : amplitude));
    up = !up;
  }
  // The save and restore pair keeps the caller's pen, brush and render hint as they were.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  painter.restore();
}

TemplateDropBox::TemplateDropBox(TemplateDropLook look, QWidget* parent) : QWidget(parent), look_(look) {
  setObjectName(QStringLiteral("templateDropBox"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The height depends on the look alone, so hovering a box never shifts the tiles around it
  // during a drag.
  setFixedHeight(heightOf(look));
  // The words are painted, not held by a label, so new texts show only after a repaint reads them
  // again.
  bindTexts(this, [this] { update(); });
}

int TemplateDropBox::heightOf(TemplateDropLook look) {
  switch (look) {
    case TemplateDropLook::gap:
      return 4;
    case TemplateDropLook::sectionEnd:
      return 44;
    case TemplateDropLook::emptySection:
      return 60;
    case TemplateDropLook::slotFull:
      return 10;
    case TemplateDropLook::gridEmpty:
    case TemplateDropLook::gridEnd:
      return 40;
  }
  // Every look returns above, so this is reached only by a value outside the enum.
  return 0;
}

void TemplateDropBox::setHovering(bool hovering) {
  if (hovering_ == hovering) return;
  hovering_ = hovering;
  update();
}

// The looks without words give an empty string; paintEvent returns before drawing text for them.
QString TemplateDropBox::text() const {
  const auto& texts = canvasTexts();
  switch (look_) {
    case TemplateDropLook::sectionEnd:
    case TemplateDropLook::gridEnd:
      return texts.dropHere();
    case TemplateDropLook::emptySection:
      return hovering_ ? texts.dropHere() : texts.dragComponentsHere();
    // This one target speaks English in every language.
    case TemplateDropLook::gridEmpty:
      return hovering_ ? QStringLiteral("Drop here") : QStringLiteral("Drag components here");
    default:
      return {};
  }
}

void TemplateDropBox::paintEvent(QPaintEvent*) {
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = rect();
  // The pen is centred on the outline, so the box shrinks by half the stroke to keep the whole
  // border inside the widget: a stroke of 1 insets it by 0.5. Without a stroke the pen must be
  // off, because Qt draws a pen of width 0 as a thin line.
  const auto fillRounded = [&](double radius, const QColor& fill, const QColor& border, double stroke) {
    painter.setPen(stroke > 0 ? QPen(border, stroke) : Qt::NoPen);
    painter.setBrush(fill.alpha() > 0 ? QBrush(fill) : Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), radius, radius);
  };
  switch (look_) {
    case TemplateDropLook::gap:
      // An idle gap paints nothing but keeps its height, so it still separates the tiles and can
      // be hit by a drag.
      if (!hovering_) return;
      painter.setPen(Qt::NoPen);
      painter.setBrush(canvasAlpha(colors.primary, 0.3));
      painter.drawRoundedRect(box.translated(0, 2), 2, 2);
      painter.setBrush(colors.primary);
      painter.drawRoundedRect(box, 2, 2);
      return;
    case TemplateDropLook::sectionEnd: {
      // A theme may leave the scrim unset; black stands in then. An alpha of 20 out of 255 is
      // about 8 percent.
      QColor idle = colors.scrim.isValid() ? colors.scrim : QColor(Qt::black);
      idle.setAlpha(20);
      painter.setPen(Qt::NoPen);
      painter.setBrush(hovering_ ? canvasAlpha(colors.primary, 0.2) : idle);
      painter.drawPath(superellipsePath(box.size(), 13, 0));
      break;
    }
    case TemplateDropLook::emptySection:
      fillRounded(12, hovering_ ? canvasAlpha(colors.primary, 0.08) : canvasAlpha(colors.surfaceContainerHighest, 0.5),
                  {}, 0);
      break;
    case TemplateDropLook::slotFull:
      // In a box 10 high the middle is 5, so an amplitude of 2 swings the line between 3 and 7.
      paintTemplateZigZag(painter, box.adjusted(8, 0, -8, 0), canvasAlpha(colors.onSurfaceVariant, 0.45), 1, 2, 5);
      return;
    case TemplateDropLook::gridEmpty:
      fillRounded(8, hovering_ ? canvasAlpha(colors.primary, 0.08) : QColor(Qt::transparent),
                  hovering_ ? colors.primary : canvasAlpha(theme.dividerColor, 0.3), 1);
      break;
    case TemplateDropLook::gridEnd:
      // This look is the same with and without hovering; the grid target wrapped around it shows
      // the hover.
      fillRounded(8, canvasAlpha(colors.surfaceContainerHighest, 0.35), {}, 0);
      break;
  }
  QFont font = this->font();
  font.setPixelSize(look_ == TemplateDropLook::gridEmpty || look_ == TemplateDropLook::gridEnd ? 11 : 12);
  painter.setFont(font);
  painter.setPen(colors.onSurfaceVariant);
  painter.drawText(box, Qt::AlignCenter, text());
}

// The indicator is set to its hovered look once and then shown or hidden as a whole. While hidden
// it takes neither height nor spacing in the column.
TemplateGridChildTarget::TemplateGridChildTarget(QWidget* child, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("templateGridChildTarget"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  indicator_ = new TemplateDropBox(TemplateDropLook::gap);
  indicator_->setHovering(true);
  indicator_->hide();
  column->addWidget(indicator_);
  column->addWidget(child);
}

void TemplateGridChildTarget::setHovering(bool hovering) {
  if (hovering_ == hovering) return;
  hovering_ = hovering;
  indicator_->setVisible(hovering);
  // The margin makes room for the dashed border. Together with the indicator of 4 and the spacing
  // of 2, a hovered target asks for 14 more in height.
  layout()->setContentsMargins(hovering ? QMargins(4, 4, 4, 4) : QMargins());
  update();
}

void TemplateGridChildTarget::paintEvent(QPaintEvent*) {
  if (!hovering_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(canvasAlpha(currentTheme().colorScheme.primary, 0.7), 2);
  // Qt counts dash lengths in pen widths. The pen is 2 wide, so the pixel lengths are halved here.
  pen.setDashPattern({DashedBorder::kDash / 2, DashedBorder::kGap / 2});
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

TemplateHalfSplit::TemplateHalfSplit(QWidget* content, std::optional<int> band, QWidget* parent)
    : QWidget(parent), band_(band) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(content);
  // The overlay stays out of the layout so that it can lie on top of the content; resizeEvent
  // gives it its geometry.
  overlay_ = new TemplateInsertOverlay(this);
}

void TemplateHalfSplit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A band is capped at the tile's height: a band of 64 covers 50 of a tile 50 high and 64 of one
  // 200 high. Without a band the whole tile is covered.
  overlay_->setGeometry(0, 0, width(), band_ ? std::min(*band_, height()) : height());
  overlay_->raise();
}

TemplateInsertOverlay::TemplateInsertOverlay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("templateInsertOverlay"));
  // Taps, presses and drags reach the tile beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // A see-through layer over the tile: no background of its own, so that
  // nothing but the hover look is ever drawn over the card's name.
  setAttribute(Qt::WA_NoSystemBackground);
}

void TemplateInsertOverlay::setHovering(bool hovering) {
  if (hovering_ == hovering) return;
  hovering_ = hovering;
  update();
}

void TemplateInsertOverlay::paintEvent(QPaintEvent*) {
  if (!hovering_) return;
  const QColor primary = currentTheme().colorScheme.primary;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(canvasAlpha(primary, 0.08));
  painter.drawRoundedRect(rect(), 12, 12);
  painter.setBrush(primary);
  // The bar leaves 12 free on both sides, so a width of 100 gives a bar of 76. Below 24 the width
  // is held at zero instead of turning negative.
  painter.drawRect(QRectF(12, 0, std::max(0, width() - 24), 2));
}

}  // namespace ravureda
