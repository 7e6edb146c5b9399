#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace ravureda {
namespace {

// A label that turns its switch when pressed.
class ToggleSwitchLabel final : public QLabel {
 public:
  ToggleSwitchLabel(const QString& text, ToggleSwitch* toggle) : QLabel(text), toggle_(toggle) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && toggle_->isEnabled())
      toggle_->click();
    QLabel::mouseReleaseEvent(event);
  }

 private:
  ToggleSwitch* toggle_;
};

}  // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  UiScale::instance().bind(this, [this] { updateGeometry(); });
  bindTheme(this, [this] { update(); });
}

QSize ToggleSwitch::sizeHint() const { return UiScale::instance().size(44, 26); }

void ToggleSwitch::setThumbMark(std::optional<LineIcon> mark) {
  thumbMark_ = mark;
  update();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.38);
  const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double radius = track.height() / 2;
  const bool on = isChecked();
  painter.setPen(on ? Qt::NoPen : QPen(colors.outline, UiScale::instance().scaled(1.5)));
  painter.setBrush(on ? colors.primary : colors.surfaceContainerHighest);
  painter.drawRoundedRect(track, radius, radius);
  // The thumb sits at the end side while on: the right, the left in right to left.
  const bool atRight = on != (layoutDirection() == Qt::RightToLeft);
  const double thumb = on || isDown() || thumbMark_ ? track.height() - UiScale::instance().scaled(8)
                                                    : track.height() - UiScale::instance().scaled(12);
  const double centreX = atRight ? track.right() - radius : track.left() + radius;
  const QPointF centre(centreX, track.center().y());
  painter.setPen(Qt::NoPen);
  // A marked thumb stays light while off, so that its mark reads on it.
  painter.setBrush(on || thumbMark_ ? colors.onPrimary : colors.outline);
  painter.drawEllipse(centre, thumb / 2, thumb / 2);
  if (thumbMark_) {
    const int side = qMax(1, qRound(thumb * 0.7));
    const QPixmap mark = lineIcon(*thumbMark_, on ? colors.primary : colors.outline, side).pixmap(side, side);
    painter.drawPixmap(QRectF(centre.x() - side / 2.0, centre.y() - side / 2.0, side, side), mark, mark.rect());
  }
  if (hasFocus()) {
    painter.setPen(QPen(withOpacity(colors.primary, 50), UiScale::instance().scaled(2)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1, radius + 1);
  }
}

FilterChip::FilterChip(const QString& text, QWidget* parent) : QAbstractButton(parent) {
  setText(text);
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  UiScale::instance().bind(this, [this] {
    setFont(UiScale::instance().font(currentTheme().textTheme.labelLarge));
    updateGeometry();
  });
  setAttribute(Qt::WA_Hover);
  bindTheme(this, [this] { update(); });
  connect(this, &QAbstractButton::toggled, this, [this] { updateGeometry(); });
}

QSize FilterChip::sizeHint() const {
  const UiScale& scale = UiScale::instance();
  const int textWidth = fontMetrics().horizontalAdvance(text());
  // 12 at the sides; on, the check mark of 18 and 8 after it take the start.
  const int width = scale.px(isChecked() ? 8 + 18 + 8 + 16 : 16 + 16) + textWidth;
  return {width, scale.px(32)};
}

void FilterChip::paintEvent(QPaintEvent*) {
  const ColorScheme& colors = currentTheme().colorScheme;
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.38);
  const bool on = isChecked();
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = scale.scaled(8);
  painter.setPen(on ? Qt::NoPen : QPen(colors.outlineVariant, 1));
  painter.setBrush(on ? colors.secondaryContainer : (underMouse() ? withOpacity(colors.onSurface, 8) : Qt::transparent));
  painter.drawRoundedRect(box, radius, radius);
  const QColor ink = on ? colors.onSecondaryContainer : colors.onSurfaceVariant;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  QRect textBox = rect().adjusted(scale.px(16), 0, -scale.px(16), 0);
  if (on) {
    const int mark = scale.px(18);
    const int start = scale.px(8);
    const QRect markBox(rtl ? width() - start - mark : start, (height() - mark) / 2, mark, mark);
    paintLineIcon(painter, markBox, LineIcon::check, ink);
    textBox = rtl ? rect().adjusted(scale.px(16), 0, -(start + mark + scale.px(8)), 0)
                  : rect().adjusted(start + mark + scale.px(8), 0, -scale.px(16), 0);
  }
  painter.setPen(ink);
  painter.setFont(font());
  painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignHCenter, text());
  if (hasFocus()) {
    painter.setPen(QPen(withOpacity(colors.primary, 60), scale.scaled(2)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
  }
}

QWidget* labelledToggleSwitch(ToggleSwitch* toggle, const QString& label) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(UiScale::instance().px(8));
  line->addWidget(toggle, 0, Qt::AlignVCenter);
  line->addWidget(new ToggleSwitchLabel(label, toggle), 0, Qt::AlignVCenter);
  return row;
}

QWidget* labelledToggleSwitch(ToggleSwitch* toggle, std::function<QString()> label) {
  QWidget* row = labelledToggleSwitch(toggle, QString());
  auto* text = row->findChild<ToggleSwitchLabel*>();
  bindTexts(text, [text, label = std::move(label)] { text->setText(label()); });
  return row;
}

}  // namespace ravureda

#include "moc_toggle_controls.cpp"
