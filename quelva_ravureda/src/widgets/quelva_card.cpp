/*
 * Builds and paints the small widgets that screens share. Constructors create the children and
 * register callbacks with UiScale or the theme; those callbacks turn logical lengths into pixels
 * or refresh stored colours. The card, the alert and the sheet handle then draw themselves in
 * paintEvent, while the badges and the offline bar leave drawing to style sheets. QuelvaCard and
 * Flag look the theme up again in their callbacks, whereas the alert, the outlined badge and the
 * offline bar keep the copy taken at construction.
 */
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_status_bar.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_bands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

QPainterPath roundedCardPath(const QRectF& rect, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

}  // namespace

QuelvaCard::QuelvaCard(QWidget* child, Options options, QWidget* parent)
    : QFrame(parent), options_(std::move(options)), layout_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("quelvaCard"));
  setAttribute(Qt::WA_TranslucentBackground);
  // Fill, outline and brightness are worked out here and stored, so that paintEvent and
  // cardsGround use the same values.
  bindTheme(this, [this] {
    const Theme& theme = currentTheme();
    dark_ = theme.brightness == Brightness::dark;
    fill_ = options_.color.value_or(theme.cardColor);
    // Frosted mode replaces the alpha even when options_.color brought its own: by default 255
    // becomes 100. Only the presence of blur matters here, not its number.
    if (options_.blur) fill_.setAlpha(options_.backgroundAlpha);
    border_ = options_.borderColor.value_or(withAlpha(theme.colorScheme.outline, 50));
    update();
  });
  layout_->setContentsMargins(0, 0, 0, 0);
  if (child != nullptr) layout_->addWidget(child);
  if (options_.onTap) setCursor(Qt::PointingHandCursor);
}

void QuelvaCard::paintEvent(QPaintEvent* event) {
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double borderWidth = scale.scaled(options_.borderWidth);
  // A pen is centred on its path, so the path moves in by half the stroke to keep the whole
  // outline inside the widget. With a border of 1 at scale 1, a 200 by 100 card gets a path from
  // (0.5, 0.5) to (199.5, 99.5).
  const QRectF outer = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
  const double radius = scale.scaled(options_.radius);
  // In bands of the lines in sight: a card around a long list is thousands
  // of lines tall, and its fill and outline at once go to the raster
  // engine's thread pool, whose wake-ups held the window longer than the
  // list's own drawing.
  const QRect exposed = event->rect();
  if (options_.blur) {
    // What lies behind a child widget cannot be read while it paints, so the
    // frosted glass is the translucent fill over this faint gradient.
    QLinearGradient gradient(outer.topLeft(), outer.bottomRight());
    const QColor tone = dark_ ? QColor(255, 255, 255) : QColor(0, 0, 0);
    gradient.setColorAt(0, withOpacity(tone, 5));
    gradient.setColorAt(1, withOpacity(tone, 2));
    const QPainterPath glass = roundedCardPath(outer, radius);
    paintInLineBands(painter, outer, [&] { painter.fillPath(glass, gradient); }, exposed);
  }
  // The fill sits one unit inside the outline.
  const double inset = scale.scaled(1);
  const QRectF inner = outer.adjusted(inset, inset, -inset, -inset);
  // The radius shrinks by the same inset to keep both corners concentric: 19 becomes 18 at scale
  // 1. The floor at zero covers a radius smaller than the inset.
  const QPainterPath filled = roundedCardPath(inner, std::max(0.0, radius - inset));
  paintInLineBands(painter, inner, [&] { painter.fillPath(filled, fill_); }, exposed);
  // A QPen of width 0 still draws a one-pixel cosmetic line, so a card without a border has to
  // skip the outline.
  if (options_.borderWidth > 0) {
    painter.setPen(QPen(border_, borderWidth));
    painter.setBrush(Qt::NoBrush);
    const QPainterPath outline = roundedCardPath(outer, radius);
    paintInLineBands(painter, outer, [&] { painter.drawPath(outline); }, exposed);
  }
}

// Cuts the mask again for the new size. Both clipping modes get the same mask, which also trims
// child widgets at the corners; painting the card's own shape could not do that.
void QuelvaCard::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (options_.clip == ClipBehavior::none) {
    clearMask();
    return;
  }
  const double radius = UiScale::instance().scaled(options_.radius);
  setMask(QRegion(roundedCardPath(QRectF(rect()), radius).toFillPolygon().toPolygon()));
}

// A tap counts when the left button is released over the card, so dragging off before letting go
// cancels it.
void QuelvaCard::mouseReleaseEvent(QMouseEvent* event) {
  if (options_.onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    options_.onTap();
    event->accept();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

// Starts at the widget itself, gathers card fills with the outermost first, then blends them in
// that order. For a frosted card inside an opaque one, the opaque fill is laid over nothing and
// the tint over that. With no card on the way the result is fully transparent. The gradient of
// frosted cards is not counted.
QColor cardsGround(const QWidget* widget) {
  QList<QColor> fills;
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (const auto* card = qobject_cast<const QuelvaCard*>(w)) {
      fills.prepend(card->fillColor());
      // An opaque fill hides whatever lies further out, so the walk can stop.
      if (card->fillColor().alpha() == 255) break;
    }
  }
  // From the outermost fill inwards.
  QColor ground = QColor::fromRgbF(0, 0, 0, 0);
  for (const QColor& fill : fills) ground = laidOver(fill, ground);
  return ground;
}

AlertCard::AlertCard(QWidget* icon, const QColor& color, const QString& title, QWidget* subtitle, QWidget* trailing,
                     QWidget* parent)
    : QFrame(parent), color_(color) {
  setObjectName(QStringLiteral("alertCard"));
  setAttribute(Qt::WA_TranslucentBackground);
  const Theme theme = currentTheme();
  auto* row = new QHBoxLayout(this);
  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  if (!title.isEmpty()) {
    title_ = new QLabel(title);
    title_->setObjectName(QStringLiteral("alertCardTitle"));
    title_->setWordWrap(true);
    title_->setTextFormat(Qt::PlainText);
    // The colour is picked against the same 10 % tint that paintEvent lays down, so the two
    // opacities have to change together.
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.readable(color, withOpacity(color, 10)))));
    texts->addWidget(title_);
  }
  if (subtitle != nullptr) texts->addWidget(subtitle);
  row->addWidget(icon, 0, Qt::AlignTop);
  // Joining the row gives the widgets in texts this card as their parent. The stretch takes the
  // spare width and so pushes trailing to the end.
  row->addLayout(texts, 1);
  if (trailing != nullptr) row->addWidget(trailing, 0, Qt::AlignVCenter);
  UiScale::instance().bind(this, [this, row, theme] {
    const UiScale& scale = UiScale::instance();
    row->setContentsMargins(scale.margins(16, 12, 16, 12));
    row->setSpacing(scale.px(16));
    if (title_ != nullptr) title_->setFont(scale.font(theme.textTheme.labelLarge));
  });
}

void AlertCard::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = scale.scaled(12);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setBrush(withOpacity(color_, 10));
  painter.setPen(QPen(withOpacity(color_, 50), scale.scaled(1)));
  painter.drawRoundedRect(box, radius, radius);
}

QuBadge::QuBadge(const QString& label, const QColor& color, QWidget* parent) : QLabel(label, parent) {
  setObjectName(QStringLiteral("quBadge"));
  setTextFormat(Qt::PlainText);
  const Theme theme = currentTheme();
  // Style sheets hold plain pixel numbers, so the sheet is rebuilt for a new scale. Each arg call
  // fills the lowest marker left, which fixes the order: colour (both uses of %1), border, radius,
  // vertical padding, horizontal padding.
  UiScale::instance().bind(this, [this, color, theme] {
    const UiScale& scale = UiScale::instance();
    TextStyle style = theme.textTheme.labelSmall;
    style.size = 10;
    setFont(scale.font(style));
    setStyleSheet(QStringLiteral("QLabel#quBadge { color: %1; border: %2px solid %1; border-radius: %3px;"
                                 " padding: %4px %5px; background: transparent; }")
                      .arg(cssColor(color))
                      .arg(scale.px(1))
                      .arg(scale.px(20))
                      .arg(scale.px(1))
                      .arg(scale.px(3)));
  });
}

// A given label passes an empty function on, so no language binding is made and the text is set
// once. An empty string still counts as given and shows a blank flag.
Flag::Flag(const std::optional<QString>& label, QWidget* parent)
    : Flag(label ? std::function<QString()>() : [] {
        return LocaleSettings::instance().currentTranslations().app().general().empty();
      }, parent) {
  if (label) setText(*label);
}

Flag::Flag(std::function<QString()> word, QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("flag"));
  setTextFormat(Qt::PlainText);
  if (word) bindTexts(this, [this, word = std::move(word)] { setText(word()); });
  UiScale::instance().bind(this, [this] { style(); });
  onThemeChanged(this, [this] { style(); });
}

// Hides QWidget::style(), so inside this class the name restyles the label instead of returning
// its QStyle. Scale and theme are both read afresh, because the sheet mixes pixel lengths with
// theme colours.
void Flag::style() {
  const UiScale& scale = UiScale::instance();
  const Theme& theme = currentTheme();
  TextStyle text = theme.textTheme.labelSmall;
  text.size = 11;
  setFont(scale.font(text));
  setStyleSheet(QStringLiteral("QLabel#flag { color: %1; background: %2; border-radius: %3px; padding: 0 %4px; }")
                    .arg(cssColor(theme.colorScheme.onPrimary), cssColor(theme.colorScheme.primary))
                    .arg(scale.px(8))
                    .arg(scale.px(8)));
}

QWidget* textOrFlag(const std::optional<QString>& text, const std::optional<QString>& flagLabel) {
  if (text && !text->isEmpty()) {
    auto* label = new DataLabel(*text);
    placeDataTextAtStart(*label);
    return label;
  }
  // The holder and its stretch keep the flag at its natural size at the start of the line; placed
  // directly in a layout, its coloured background could be stretched across the width.
  auto* holder = new QWidget;
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new Flag(flagLabel), 0, Qt::AlignLeading | Qt::AlignVCenter);
  layout->addStretch(1);
  return holder;
}

ButtomSheetHandler::ButtomSheetHandler(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("bottomSheetHandle"));
  // The sum of the lengths in paintEvent, 10 + 4 + 10, so a change to one needs a change to the
  // other.
  UiScale::instance().bind(this, [this] { setFixedHeight(UiScale::instance().px(24)); });
}

void ButtomSheetHandler::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(currentTheme().roles.neutral);
  const QRectF bar((width() - scale.scaled(50)) / 2, scale.scaled(10), scale.scaled(50), scale.scaled(4));
  painter.drawRoundedRect(bar, scale.scaled(20), scale.scaled(20));
}

// Online or offline is settled here: the online form has no layout, children or callbacks, so a
// change of connection needs a new widget.
OfflineIndicator::OfflineIndicator(bool offline, std::function<void()> onRetry, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("offlineIndicator"));
  if (!offline) {
    setFixedSize(0, 0);
    return;
  }
  const Theme theme = currentTheme();
  const QColor foreground = theme.colorScheme.onErrorContainer;
  auto* row = new QHBoxLayout(this);
  auto* text = new QLabel(LocaleSettings::instance().currentTranslations().statusBar().offlineCachedData());
  text->setObjectName(QStringLiteral("offlineText"));
  text->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(foreground)));
  row->addWidget(text, 1);
  QPushButton* retry = nullptr;
  // Calling an empty std::function throws, so the button exists only with something to call; the
  // scale callback below tests for its absence.
  if (onRetry) {
    retry = new QPushButton(LocaleSettings::instance().currentTranslations().app().general().retry());
    retry->setObjectName(QStringLiteral("offlineRetry"));
    setThemeRole(retry, ThemeRole::textButton);
    retry->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(foreground)));
    connect(retry, &QPushButton::clicked, this, [onRetry] { onRetry(); });
    row->addWidget(retry);
  }
  // The object name keeps the background to the bar itself: QLabel is a QFrame too, so the bare
  // type would also match offlineText.
  setStyleSheet(QStringLiteral("QFrame#offlineIndicator { background: %1; }").arg(cssColor(theme.colorScheme.errorContainer)));
  UiScale::instance().bind(this, [row, text, retry, theme] {
    const UiScale& scale = UiScale::instance();
    row->setContentsMargins(scale.margins(16, 8, 16, 8));
    row->setSpacing(scale.px(8));
    text->setFont(scale.font(theme.textTheme.bodySmall));
    if (retry != nullptr) retry->setFont(scale.font(theme.textTheme.bodySmall));
  });
}

}  // namespace ravureda

#include "moc_quelva_card.cpp"
