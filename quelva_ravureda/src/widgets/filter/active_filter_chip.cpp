/*
 * Builds a fixed-height row of icon, label and clear button, and turns mouse clicks into two
 * separate callbacks. The press callback is kept in a field and reached through press(), called
 * directly or from a left release on the chip; the clear callback lives only in the button's click
 * connection. Colours and sizes are read once in the constructor, so a later theme or scale change
 * does not reach an existing chip.
 */
#include "quelva_ravureda/src/widgets/filter/active_filter_chip.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace ravureda {

ActiveFilterChip::ActiveFilterChip(const QIcon& icon, const QString& label, std::function<void()> onPress,
                                   std::function<void()> onClear, QWidget* parent)
    : QWidget(parent), label_(label), onPress_(std::move(onPress)) {
  setObjectName(QStringLiteral("activeFilterChip"));
  // A plain QWidget subclass paints no style sheet background without this attribute, so the
  // rounded fill set below would not show.
  setAttribute(Qt::WA_StyledBackground);
  setCursor(Qt::PointingHandCursor);
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  setFixedHeight(scale.px(38));
  setStyleSheet(QStringLiteral("#activeFilterChip{background:%1;border-radius:%2px;}")
                    .arg(theme.colorScheme.secondaryContainer.name(QColor::HexArgb))
                    .arg(scale.px(14)));
  const QColor ink = withOpacity(theme.colorScheme.onSurface, 80);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(scale.px(8), 0, scale.px(2), 0);
  row->setSpacing(scale.px(4));
  auto* glyph = new QLabel(this);
  glyph->setPixmap(icon.pixmap(scale.size(16, 16)));
  glyph->setFixedSize(scale.size(16, 16));
  auto* text = new QLabel(label, this);
  text->setObjectName(QStringLiteral("activeFilterChipLabel"));
  // Plain text keeps a label that contains markup characters from being read as rich text.
  text->setTextFormat(Qt::PlainText);
  QFont font = text->font();
  font.setPixelSize(scale.px(12));
  text->setFont(font);
  QPalette palette = text->palette();
  palette.setColor(QPalette::WindowText, ink);
  text->setPalette(palette);
  clear_ = new QToolButton(this);
  clear_->setObjectName(QStringLiteral("activeFilterChipClear"));
  clear_->setAutoRaise(true);
  clear_->setIcon(lineIcon(LineIcon::close, theme.roles.danger, scale.px(16)));
  clear_->setIconSize(scale.size(16, 16));
  connect(clear_, &QToolButton::clicked, this, [onClear = std::move(onClear)] {
    if (onClear) onClear();
  });
  row->addWidget(glyph);
  row->addWidget(text);
  row->addWidget(clear_);
  row->addSpacing(scale.px(2));
}

void ActiveFilterChip::press() {
  if (onPress_) onPress_();
}

// The clear button takes its own clicks, so they do not arrive here, while a release over the
// labels propagates up to the chip. The rect check drops a press that was dragged outside before
// the release.
void ActiveFilterChip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace ravureda

#include "moc_active_filter_chip.cpp"
