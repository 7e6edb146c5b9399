/*
 * Draws a card with a soft shadow and two translucent buttons, and holds the geometry of that card
 * in free functions. Height, face and corner are worked out from the same shadow constants that
 * the painting uses, so a change to one of them moves layout and drawing together. GlassContainer
 * decides once, in its constructor, how its child is placed: by hand when the aspect ratio is
 * usable, through a layout otherwise; later methods tell the two apart by layout(). Each resize
 * refits the padding, while highlighting only runs an animation value whose changes repaint the
 * card.
 */
#include "quelva_ravureda/src/uploader/cubit/widgets/glass_components.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ravureda {

namespace {

using namespace std::chrono_literals;

// The glass of the small buttons: a white gradient from 45 % to 20 %, top
// left to bottom right, with a white border at 35 %.
void paintGlassButtonFace(QPainter& painter, const QRectF& box, bool pressed) {
  const double scale = UiScale::instance().zoom();
  QLinearGradient fill(box.topLeft(), box.bottomRight());
  // While pressed, the gradient runs from about 59 % (150 of 255) to 31 % (80 of 255), so the
  // button lights up under the pointer.
  fill.setColorAt(0, QColor(255, 255, 255, pressed ? 150 : 115));
  fill.setColorAt(1, QColor(255, 255, 255, pressed ? 80 : 51));
  // The inset is half the border's width, which keeps the whole stroke inside the box instead of
  // clipping its outer half.
  const QRectF face = box.adjusted(0.5 * scale, 0.5 * scale, -0.5 * scale, -0.5 * scale);
  const double radius = 12 * scale;
  painter.setPen(QPen(QColor(255, 255, 255, 89), 1 * scale));
  painter.setBrush(fill);
  painter.drawRoundedRect(face, radius, radius);
}

}  // namespace

// Written as a negated comparison so that NaN is refused along with zero and negative ratios. At a
// scale of 1, a width of 344 and a ratio of 16/9 give a face of 320 by 180, and 180 + 4 + 22 makes
// a card 206 high. A width smaller than the shadow's room counts as a face of 0.
std::optional<int> uploaderCardHeight(int width, double aspectRatio) {
  if (!(aspectRatio > 0) || !std::isfinite(aspectRatio)) return std::nullopt;
  const UiScale& scale = UiScale::instance();
  const int face = std::max(0, width - 2 * scale.px(GlassContainer::kShadowSide));
  return int(std::lround(face / aspectRatio)) + scale.px(GlassContainer::kShadowTop) +
         scale.px(GlassContainer::kShadowBottom);
}

QRect uploaderCardFace(QSize size) {
  const UiScale& scale = UiScale::instance();
  const int side = scale.px(GlassContainer::kShadowSide);
  const int top = scale.px(GlassContainer::kShadowTop);
  return {side, top, std::max(0, size.width() - 2 * side),
          std::max(0, size.height() - top - scale.px(GlassContainer::kShadowBottom))};
}

// QRect::right() is the last column inside the rectangle, so 1 is added to reach the edge. At a
// scale of 1, a card of 344 by 206 has its face from x 12 to 332; a button 32 wide with a gap of
// 12 lands at x 288, y 16.
QRect uploaderCardCorner(QSize card, QSize button, int gap) {
  const QRect face = uploaderCardFace(card);
  return {QPoint(face.right() + 1 - gap - button.width(), face.top() + gap), button};
}

GlassContainer::GlassContainer(double aspectRatio, QWidget* child, bool highlighted, QWidget* parent)
    : QWidget(parent),
      aspectRatio_(aspectRatio),
      highlighted_(highlighted),
      highlight_(new AnimationController(220ms, this)),
      child_(child) {
  setObjectName(QStringLiteral("glassContainer"));
  // Set before the signal is connected, so a card built highlighted starts in its final look
  // without running the animation.
  highlight_->setValue(highlighted ? 1 : 0);
  connect(highlight_, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  // The width of 0 is only a probe: a height comes back for any finite positive ratio, whatever
  // the width.
  if (uploaderCardHeight(0, aspectRatio_)) {
    // The box comes from the aspect ratio alone: the child is placed in it
    // (fitPadding), with no layout to hand its own height up.
    if (child_) child_->setParent(this);
  } else {
    auto* layout = new QVBoxLayout(this);
    if (child_) layout->addWidget(child_);
  }
  fitPadding();
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(aspectRatio_ > 0);
  setSizePolicy(policy);
}

GlassContainer::~GlassContainer() = default;

// Recomputes the room around the child and applies it, to the layout's margins if there is one and
// to the child's geometry if not. padding_ is stored in both cases, since padding() and
// minimumSizeHint() read it.
void GlassContainer::fitPadding() {
  const UiScale& scale = UiScale::instance();
  const int faceWidth = width() - 2 * scale.px(kShadowSide);
  const int faceHeight = height() - scale.px(kShadowTop) - scale.px(kShadowBottom);
  int padding = scale.px(kPadding);
  // A face of 320 by 180 gives 180 / 10 = 18; one of 60 by 60 gives 6, raised to 8. Without a
  // positive face there is nothing to measure and the full padding stays.
  if (faceWidth > 0 && faceHeight > 0) padding = std::clamp(std::min(faceWidth, faceHeight) / 10, scale.px(8), padding);
  // Room for the shadow around the card, deepest below it.
  const QMargins margins(padding + scale.px(kShadowSide), padding + scale.px(kShadowTop),
                         padding + scale.px(kShadowSide), padding + scale.px(kShadowBottom));
  padding_ = margins;
  if (layout()) {
    // New margins make the layout start over, so they are set only when they differ.
    if (layout()->contentsMargins() != margins) layout()->setContentsMargins(margins);
  } else if (child_) {
    child_->setGeometry(rect().marginsRemoved(margins));
  }
}

void GlassContainer::resizeEvent(QResizeEvent* event) {
  fitPadding();
  QWidget::resizeEvent(event);
}

void GlassContainer::setHighlighted(bool highlighted) {
  // A repeated call must not start the animation again.
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  if (highlighted) highlight_->forward();
  else highlight_->reverse();
}

void GlassContainer::setOnTap(std::function<void()> onTap) {
  onTap_ = std::move(onTap);
  setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GlassContainer::mouseReleaseEvent(QMouseEvent* event) {
  // The release has to end inside the widget, so dragging out before letting go cancels the tap.
  // The test uses the whole widget, including the room of the shadow.
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    onTap_();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

// value_or would evaluate its argument even with a height at hand, and that is the call which can
// come back here.
int GlassContainer::heightForWidth(int width) const {
  // Not value_or: the layout's own answer asks the face, which asks the card.
  if (const std::optional<int> height = uploaderCardHeight(width, aspectRatio_)) return *height;
  return QWidget::heightForWidth(width);
}

// Without a layout the child's own minimum is left out, so the card can shrink down to its padding
// and shadow room.
QSize GlassContainer::minimumSizeHint() const {
  if (layout()) return QWidget::minimumSizeHint();
  return {padding_.left() + padding_.right(), padding_.top() + padding_.bottom()};
}

QSize GlassContainer::sizeHint() const {
  const int width = UiScale::instance().px(320);
  return {width, aspectRatio_ > 0 ? heightForWidth(width) : QWidget::sizeHint().height()};
}

void GlassContainer::paintEvent(QPaintEvent*) {
  const Theme theme = currentTheme();
  const double scale = UiScale::instance().zoom();
  // The controller's value is eased here, at painting; the border and the shadow both follow this
  // one eased value.
  const double t = easeOutCubicCurve().valueForProgress(highlight_->value());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // 0.7 is half of the 1.4 wide border, so the stroke stays within the card's room.
  const QRectF card = QRectF(rect()).adjusted((kShadowSide + 0.7) * scale, (kShadowTop + 0.7) * scale,
                                              -(kShadowSide + 0.7) * scale, -(kShadowBottom + 0.7) * scale);
  const double radius = kRadius * scale;
  // The shadow: black at 18 % moved 10 down, spread over 18 (26 when
  // highlighted), as rings that fade outwards so it has no edge. The room
  // left around the card holds all of it.
  const double spread = std::min((18 + 8 * t) / 2, double(kShadowSide)) * scale;
  const int rings = 8;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, int(std::lround(0.18 * 255 / rings))));
  // The rings overlap, so their faint alpha of 6 adds up towards the card: one layer at the outer
  // edge, eight next to it, about 17 % in total.
  for (int i = rings; i >= 1; --i) {
    const double grow = spread * i / rings;
    painter.drawRoundedRect(card.translated(0, 10 * scale).adjusted(-grow, -grow, grow, grow), radius + grow,
                            radius + grow);
  }
  painter.setBrush(theme.colorScheme.surface);
  // The border's alpha goes from 76 at rest to 165 when highlighted.
  painter.setPen(QPen(QColor(255, 255, 255, int((0.3 + 0.35 * t) * 255)), 1.4 * scale));
  painter.drawRoundedRect(card, radius, radius);
}

GlassIconButton::GlassIconButton(LineIcon icon, const QString& tooltip, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
  setToolTip(tooltip);
  setAccessibleName(tooltip);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  // Calling an empty std::function throws, so a button without an action is left unconnected.
  if (onTap) connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

QSize GlassIconButton::sizeHint() const {
  const int side = UiScale::instance().px(20 + 2 * 6);
  return {side, side};
}

void GlassIconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintGlassButtonFace(painter, rect(), isDown());
  const double pad = UiScale::instance().scaled(6);
  paintLineIcon(painter, QRectF(rect()).adjusted(pad, pad, -pad, -pad), icon_, Qt::white);
}

GlassButton::GlassButton(const QString& text, std::function<void()> onTap, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setCursor(Qt::PointingHandCursor);
  TextStyle style = currentTheme().textTheme.labelLarge;
  style.weight = 600;
  setFont(UiScale::instance().font(style));
  if (onTap) connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

QSize GlassButton::sizeHint() const {
  const QFontMetrics metrics(font());
  const int pad = UiScale::instance().px(14);
  // The text counts as at least 20 high, which with 6 above and below gives the 32 of the icon
  // button.
  return {metrics.horizontalAdvance(text()) + 2 * pad, std::max(metrics.height(), UiScale::instance().px(20)) +
                                                          2 * UiScale::instance().px(6)};
}

void GlassButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintGlassButtonFace(painter, rect(), isDown());
  painter.setPen(Qt::white);
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace ravureda

#include "moc_glass_components.cpp"
