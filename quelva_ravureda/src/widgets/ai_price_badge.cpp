/*
 * Draws a price pill with a sparkle icon, and a button label that joins action text to such a
 * pill. No layout is involved between the two: the label asks the pill for its size hint, gives
 * the text what is left, and sets the pill's geometry by hand. Size hints, placement and painting
 * read the same fonts and scaled paddings, so a change to one has to be matched in the others. A
 * separate function swaps a finished label into a button's holder and ties the button's minimum
 * size to it.
 */
#include "quelva_ravureda/src/widgets/ai_price_badge.h"

#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

// Unscaled design sizes: they have to pass through UiScale before they are used as pixels, as the
// size hint and the painting both do.
constexpr double kAiBadgePaddingX = 8;
constexpr double kAiBadgePaddingY = 3;
constexpr double kAiBadgeIconSize = 12;
constexpr double kAiBadgeFontSize = 11;
constexpr double kAiBadgeLineHeight = 1.1;

// A disabled filled button is a light wash of the text colour: its label and
// pill take the disabled text colour instead of the white of the enabled one.
QColor aiDisabledInk() { return withOpacity(currentTheme().colorScheme.onSurface, 60); }

// Disabled is tested before the tone, so both tones look the same on a disabled button. The
// foreground function below tests in the same order, which keeps ink and pill matched.
QColor aiBadgeBackground(AiPriceBadgeTone tone, bool enabled) {
  const auto& scheme = currentTheme().colorScheme;
  if (!enabled) return ThemeRoles::tint(scheme.onSurface, 10);
  if (tone == AiPriceBadgeTone::onFilled) return ThemeRoles::tint(scheme.onPrimary, 22);
  return scheme.surfaceContainerHighest;
}

QColor aiBadgeForeground(AiPriceBadgeTone tone, bool enabled) {
  const auto& scheme = currentTheme().colorScheme;
  if (!enabled) return aiDisabledInk();
  return tone == AiPriceBadgeTone::onFilled ? scheme.onPrimary : scheme.onSurfaceVariant;
}

}  // namespace

// The amount is formatted once, here, and no setter exists, so a new price needs a new badge.
AiPriceBadge::AiPriceBadge(double priceDzd, QString currencyLabel, AiPriceBadgeTone tone, QWidget* parent)
    : QWidget(parent),
      priceDzd_(priceDzd),
      currencyLabel_(std::move(currencyLabel)),
      tone_(tone),
      text_(moneyText(MoneyForm::aiPrice, priceDzd)) {
  setObjectName(QStringLiteral("aiPriceBadge"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  UiScale::instance().bind(this, [this] { updateGeometry(); });
}

// Built from the theme on each call and not from the widget's own font, so measuring and painting
// agree and a font set on the button does not reach the amount.
QFont AiPriceBadge::amountFont() const {
  TextStyle style = currentTheme().textTheme.labelSmall;
  style.size = kAiBadgeFontSize;
  style.weight = 600;
  return UiScale::instance().font(style);
}

QSize AiPriceBadge::sizeHint() const {
  ensurePolished();
  const UiScale& scale = UiScale::instance();
  const QFontMetrics metrics(amountFont());
  const int textHeight = static_cast<int>(std::ceil(scale.scaled(kAiBadgeFontSize * kAiBadgeLineHeight)));
  // The taller of text line and icon sets the height. If scaling leaves numbers unchanged, the
  // text takes ceil(11 * 1.1) = 13 against 12 for the icon, and the pill is 13 + 2 * 3 = 19 high.
  const int content = std::max(textHeight, scale.px(kAiBadgeIconSize));
  return {static_cast<int>(std::ceil(QFontMetricsF(amountFont()).horizontalAdvance(text_))) + scale.px(kAiBadgeIconSize) + 2 * scale.px(kAiBadgePaddingX),
          content + 2 * scale.px(kAiBadgePaddingY)};
}

void AiPriceBadge::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = rect();
  QPainterPath pill;
  pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
  painter.fillPath(pill, aiBadgeBackground(tone_, isEnabled()));

  const QColor ink = aiBadgeForeground(tone_, isEnabled());
  const double iconSize = scale.scaled(kAiBadgeIconSize);
  const QRectF inner = box.adjusted(scale.px(kAiBadgePaddingX), 0, -scale.px(kAiBadgePaddingX), 0);
  // Amount then icon in the reading direction, with no gap between them.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // In an unscaled pill 60 wide and 19 high, the inner box runs from 8 to 52. Left to right, the
  // icon takes 40 to 52 and the text 8 to 40; right to left, the icon takes 8 to 20 and the text
  // the rest.
  const QRectF iconBox(rtl ? inner.left() : inner.right() - iconSize, box.center().y() - iconSize / 2, iconSize,
                       iconSize);
  const QRectF textBox = rtl ? inner.adjusted(iconSize, 0, 0, 0) : inner.adjusted(0, 0, -iconSize, 0);
  painter.setFont(amountFont());
  painter.setPen(ink);
  const QString shown = QFontMetrics(painter.font()).elidedText(text_, Qt::ElideRight, int(textBox.width()));
  // A number reads left to right in either language.
  painter.drawText(textBox, Qt::AlignVCenter | startSide(*this), shown);
  paintLineIcon(painter, iconBox, LineIcon::sparkle, ink);
}

AiGenerateLabelWithPrice::AiGenerateLabelWithPrice(QString label, std::optional<double> priceDzd,
                                                   QString currencyLabel, bool hideWhenFree, AiPriceBadgeTone tone,
                                                   double spacing, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), spacing_(spacing), tone_(tone) {
  setObjectName(QStringLiteral("aiGenerateLabel"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  // The price is read only once it is known to exist. With hideWhenFree a price of 0 or less gives
  // no badge; without it, 0 still shows one.
  const bool showBadge = priceDzd && !(hideWhenFree && *priceDzd <= 0);
  // Every caller's button is filled in the primary colour, so the pill
  // takes the on-filled look whatever tone the label was given.
  if (showBadge) badge_ = new AiPriceBadge(*priceDzd, std::move(currencyLabel), AiPriceBadgeTone::onFilled, this);
  // updateGeometry() only tells the parent's layout that the hint changed. If the label's size
  // then stays the same no resize event follows, so the badge is placed here as well.
  UiScale::instance().bind(this, [this] {
    updateGeometry();
    placeBadge();
  });
}

namespace {

// Whole pixels that hold the text: elision measures in fractions, so a width
// rounded down would cut the last letter.
int aiLabelTextWidth(const QFont& font, const QString& text) {
  return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

}  // namespace

QSize AiGenerateLabelWithPrice::sizeHint() const {
  ensurePolished();
  const QFontMetrics metrics(font());
  int width = aiLabelTextWidth(font(), label_);
  int height = metrics.height();
  if (badge_) {
    const QSize pill = badge_->sizeHint();
    width += UiScale::instance().px(spacing_) + pill.width();
    height = std::max(height, pill.height());
  }
  return {width, height};
}

// The label may shrink until only the ellipsis is left of its text; the gap and the pill are
// counted whole.
QSize AiGenerateLabelWithPrice::minimumSizeHint() const {
  ensurePolished();
  const QFontMetrics metrics(font());
  const int ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
  if (!badge_) return {ellipsis, metrics.height()};
  const QSize pill = badge_->sizeHint();
  return {ellipsis + UiScale::instance().px(spacing_) + pill.width(), std::max(metrics.height(), pill.height())};
}

int AiGenerateLabelWithPrice::textWidth() const {
  if (!badge_) return width();
  // At a width of 100 with a gap of 8 and a pill of 40, the text gets 52. The floor of 0 keeps a
  // very narrow label from passing a negative width to elision and painting.
  return std::max(0, width() - UiScale::instance().px(spacing_) - badge_->sizeHint().width());
}

QString AiGenerateLabelWithPrice::shownLabel() const {
  return QFontMetrics(font()).elidedText(label_, Qt::ElideRight, textWidth());
}

void AiGenerateLabelWithPrice::placeBadge() {
  if (!badge_) return;
  const QSize pill = badge_->sizeHint();
  // The smaller width makes the badge follow the text instead of the far edge. With 52 available
  // and a text of 35, start is 35 + 8 = 43; mirrored in a label 100 wide, the pill of 40 goes to
  // 100 - 43 - 40 = 17.
  const int text = std::min(textWidth(), aiLabelTextWidth(font(), label_));
  const int start = text + UiScale::instance().px(spacing_);
  const int y = (height() - pill.height()) / 2;
  const int x = layoutDirection() == Qt::RightToLeft ? width() - start - pill.width() : start;
  badge_->setGeometry(x, y, pill.width(), pill.height());
}

void AiGenerateLabelWithPrice::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeBadge();
}

void AiGenerateLabelWithPrice::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // These changes can alter the text's width or side without a resize. Enabling and disabling need
  // no case, as QWidget::changeEvent() already asks for a repaint.
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::StyleChange:
      updateGeometry();
      placeBadge();
      break;
    default:
      break;
  }
}

void AiGenerateLabelWithPrice::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const auto& scheme = currentTheme().colorScheme;
  if (!isEnabled()) {
    painter.setPen(aiDisabledInk());
  } else {
    painter.setPen(tone_ == AiPriceBadgeTone::onFilled ? scheme.onPrimary : scheme.onSurface);
  }
  // The box hugs the reading edge: right to left it starts after the pill's share, so the text
  // ends at the label's right border.
  const QRect box(layoutDirection() == Qt::RightToLeft ? width() - textWidth() : 0, 0, textWidth(), height());
  painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, shownLabel());
}

void showGenerateLabel(QWidget* holder, QWidget* label) {
  // The holder must already have a layout. Deleting the items taken from it leaves their widgets
  // alive as children of the holder, which is why the next loop is needed.
  QLayout* holderRow = holder->layout();
  while (QLayoutItem* old = holderRow->takeAt(0)) delete old;
  // Only direct children are listed: deleting one also deletes its own children, which a recursive
  // list would still point to. The new label is spared in case it already sits in the holder.
  for (QWidget* old : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (old != label) delete old;
  label->setParent(holder);
  // A fixed width counts whole in the layouts' minimum: the label never
  // gives way inside its button.
  label->setSizePolicy(QSizePolicy::Fixed, label->sizePolicy().verticalPolicy());
  holderRow->addWidget(label);
  QWidget* button = holder->parentWidget();
  if (!button || !button->layout() || button->layout()->sizeConstraint() == QLayout::SetMinimumSize) return;
  // The row's minimum becomes the button's: the holder keeps the height the
  // button had.
  holder->setMinimumHeight(std::max({holder->minimumHeight(), button->minimumHeight(), button->sizeHint().height()}));
  // Comes after the heights are read: from here on the layout sets the button's minimum size
  // itself, replacing the earlier minimum height. It also marks the button as done, so a later
  // call returns above.
  button->layout()->setSizeConstraint(QLayout::SetMinimumSize);
}

}  // namespace ravureda

#include "moc_ai_price_badge.cpp"
