/*
 * Shows one template as a tappable card: a preview picture, or a placeholder until there is one,
 * with the name on a fading strip along the bottom. The constructor starts the picture's load,
 * which finishes later and asks for a repaint. Painting works in layers inside one rounded clip,
 * from the picture up to the selection and the press shade. The selected state is held in the
 * options and changed by the owner through setSelected; a tap here only calls the owner's
 * callback.
 */
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace ravureda {

namespace {

constexpr double kTemplateCardRadius = 12;

// Falls back to the plain surface when the theme leaves the highest container colour unset, which
// shows as an invalid colour.
QColor templateCardSurface(const Theme& theme) {
  const QColor highest = theme.colorScheme.surfaceContainerHighest;
  return highest.isValid() ? highest : theme.colorScheme.surface;
}

// `text` in at most two lines of `width`, the second cut with an ellipsis,
// each line at `side` of the box (fixed sides: the painter would mirror a
// plain one by the window's direction) and in the text's own direction.
void paintTwoLines(QPainter& painter, const QString& text, const QFont& font, const QRectF& box, Qt::Alignment side) {
  const QFontMetricsF metrics(font);
  const QStringList lines = linesWithin(text, font, box.width(), 2);
  painter.setFont(font);
  const double height = metrics.lineSpacing();
  // Centres the lines as a block. In a box two lines high, a one-line name starts half a line down
  // and a two-line name at the top; the floor of 0 keeps text taller than the box from starting
  // above it.
  double y = box.top() + std::max(0.0, (box.height() - height * lines.size()) / 2);
  for (const QString& line : lines) {
    const QRectF row(box.left(), y, box.width(), height);
    const Qt::Alignment align = Qt::AlignVCenter | side;
    drawCutDataText(painter, row.toRect(), int(align), line, isolatedText(line));
    y += height;
  }
}

}  // namespace

LandingPageTemplateCard::LandingPageTemplateCard(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName(QStringLiteral("landingPageTemplateCard"));
  setCursor(Qt::PointingHandCursor);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without this flag a layout would not ask heightForWidth, and the card would lose its aspect
  // ratio when its width changes.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setAccessibleName(options_.name);
  if (!options_.previewImageUrl.isEmpty()) loadPreview();
}

LandingPageTemplateCard::~LandingPageTemplateCard() = default;

// Sets the state without calling onTap, so an owner may call it from inside that callback.
void LandingPageTemplateCard::setSelected(bool selected) {
  if (options_.selected == selected) return;
  options_.selected = selected;
  update();
}

QCoro::Task<void> LandingPageTemplateCard::loadPreview() {
  // The card may be destroyed while the load is suspended. The guarded pointer turns null then,
  // and it must be checked after the wait before any member is touched.
  QPointer<LandingPageTemplateCard> self(this);
  loading_ = true;
  auto loading = NetworkImageCache::instance().load(QUrl(options_.previewImageUrl));
  const QImage picture = co_await std::move(loading);
  if (!self) co_return;
  loading_ = false;
  // A null picture is stored as it is: paintEvent then keeps drawing the placeholder.
  preview_ = picture;
  update();
}

int LandingPageTemplateCard::heightForWidth(int width) const {
  // A ratio of zero or less counts as square, which also avoids dividing by zero. Adding 0.5
  // rounds to the nearest pixel: width 160 at ratio 0.75 gives 213.3, so 213.
  const double ratio = options_.aspectRatio > 0 ? options_.aspectRatio : 1.0;
  return int(width / ratio + 0.5);
}

QSize LandingPageTemplateCard::sizeHint() const {
  const int width = UiScale::instance().px(160);
  return {width, heightForWidth(width)};
}

void LandingPageTemplateCard::paintPlaceholder(QPainter& painter, const QRectF& box) const {
  const Theme theme = currentTheme();
  painter.fillRect(box, templateCardSurface(theme));
  const QColor ink = theme.colorScheme.onSurfaceVariant.isValid() ? theme.colorScheme.onSurfaceVariant
                                                                  : theme.colorScheme.onSurface;
  const UiScale& scale = UiScale::instance();
  const double icon = scale.px(32);
  const QFont font = theme.textTheme.labelSmall.font(scale.zoom());
  // Room under the icon for two lines of text and the gap above them, or nothing without a name.
  // The icon and this room are centred together, so an unnamed card has its icon in the middle.
  const double lines = options_.name.isEmpty() ? 0 : QFontMetricsF(font).lineSpacing() * 2 + scale.px(8);
  const double top = box.center().y() - (icon + lines) / 2;
  paintLineIcon(painter, QRectF(box.center().x() - icon / 2, top, icon, icon), LineIcon::image, ink, 1.5);
  if (options_.name.isEmpty()) return;
  painter.setPen(ink);
  const double inset = scale.px(8);
  // The gap is counted in `lines`, so it is taken off again here to leave a box of exactly two
  // lines.
  paintTwoLines(painter, options_.name, font,
                QRectF(box.left() + inset, top + icon + scale.px(8), box.width() - 2 * inset, lines - scale.px(8)),
                Qt::AlignHCenter);
}

void LandingPageTemplateCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  // The half-pixel inset keeps the antialiased outline inside the widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = scale.px(kTemplateCardRadius);
  QPainterPath outline;
  outline.addRoundedRect(box, radius, radius);
  painter.save();
  painter.setClipPath(outline);

  if (!preview_.isNull()) {
    // Cover: the picture scaled to fill, its middle kept.
    const QSizeF scaled = QSizeF(preview_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // A 400 by 200 picture in a 100 by 100 box is scaled to 200 by 100 and placed 50 to the left
    // of the box; the clip cuts off both overhanging sides.
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(),
                        scaled.height());
    painter.drawImage(target, preview_);
  } else {
    paintPlaceholder(painter, box);
  }

  // The name strip: the surface colour fading in from its top.
  const QColor surface = templateCardSurface(theme);
  const QFont nameFont = [&] {
    QFont f = theme.textTheme.labelSmall.font(scale.zoom());
    f.setWeight(QFont::DemiBold);
    return f;
  }();
  const double pad = scale.px(8);
  // Two lines of the name, the padding above and below, and 12 more so that the fade has begun
  // before the text starts.
  const double stripHeight = QFontMetricsF(nameFont).lineSpacing() * 2 + 2 * pad + scale.px(12);
  const QRectF strip(box.left(), box.bottom() - stripHeight, box.width(), stripHeight);
  QLinearGradient fade(strip.topLeft(), strip.bottomLeft());
  // The same colour at alpha 0, so that only the opacity changes down the strip.
  QColor clear = surface;
  clear.setAlpha(0);
  fade.setColorAt(0, clear);
  fade.setColorAt(1, surface);
  painter.fillRect(strip, fade);
  if (!options_.name.isEmpty()) {
    painter.setPen(theme.colorScheme.onSurface);
    // The box stands on the bottom padding, where the fade is nearly opaque and the name reads
    // best over a picture.
    paintTwoLines(painter, options_.name, nameFont,
                  QRectF(strip.left() + pad, strip.bottom() - pad - QFontMetricsF(nameFont).lineSpacing() * 2,
                         strip.width() - 2 * pad, QFontMetricsF(nameFont).lineSpacing() * 2),
                  startSide(*this));
  }

  // The tint is laid on last, so it colours the picture, the strip and the badge alike.
  if (options_.selected) {
    const double badge = scale.px(30);
    const double inset = scale.px(8);
    const QRectF circle(box.right() - inset - badge, box.top() + inset, badge, badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    paintLineIcon(painter, circle.adjusted(2, 2, -2, -2), LineIcon::checkCircleOutline, theme.colorScheme.primary);
    QColor tint = theme.colorScheme.primary;
    tint.setAlphaF(0.2);
    painter.fillRect(box, tint);
  }
  // Still inside the clip, so the shade keeps the rounded corners.
  if (pressed_) painter.fillRect(box, QColor(0, 0, 0, 24));
  painter.restore();
}

void LandingPageTemplateCard::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to the base class, which ignores the press and lets it travel on to the
  // parent.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  update();
}

// A tap needs a left press that began on this card and a release within its bounds, so dragging
// off before letting go cancels it. The pressed state is cleared in either case, and before the
// callback runs.
void LandingPageTemplateCard::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  update();
  if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint()) &&
      options_.onTap)
    options_.onTap();
}

}  // namespace ravureda

#include "moc_landing_page_template_card.cpp"
